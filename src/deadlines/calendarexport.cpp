#include "deadlines/calendarexport.h"

#include <QSaveFile>

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace tavoredo {

namespace {

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

icaltimetype Day(QDate day) {
    icaltimetype time = icaltime_null_date();
    time.year = day.year();
    time.month = day.month();
    time.day = day.day();
    return time;
}

QString Capitalised(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString Description(const lease::DeadlineItem& item) {
    QStringList lines;
    lines << Capitalised(item.title);
    if (!item.property.isEmpty())
        lines << u"Immobile: "_s + item.property;
    if (!item.tenant.isEmpty())
        lines << u"Conduttore: "_s + item.tenant;
    if (item.amount)
        lines << u"Importo: "_s + lease::CentsText(*item.amount) + u" euro"_s;
    else if (item.amountMissing)
        lines << u"Importo: mancante"_s;
    if (!item.detail.isEmpty())
        lines << item.detail;
    return lines.join(u'\n');
}

} // namespace

QByteArray DeadlineCalendar(const QList<lease::DeadlineItem>& items, const QDateTime& stamp) {
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(),
                               icalproperty_new_prodid("-//Tavoredo//Scadenzario 5.0//IT"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const icaltimetype when = icaltime_from_timet_with_zone(
        static_cast<time_t>(stamp.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
    for (const lease::DeadlineItem& item : items) {
        if (!item.date.isValid())
            continue;
        QString summary = Capitalised(item.title);
        if (!item.property.isEmpty())
            summary += u" - "_s + item.property;
        const QByteArray uid = item.uid.toUtf8();
        const QByteArray summaryText = summary.toUtf8();
        const QByteArray description = Description(item).toUtf8();

        icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(when));
        icalcomponent_add_property(event, icalproperty_new_dtstart(Day(item.date)));
        icalcomponent_add_property(event, icalproperty_new_dtend(Day(item.date.addDays(1))));
        icalcomponent_add_property(event, icalproperty_new_summary(summaryText.constData()));
        icalcomponent_add_property(event, icalproperty_new_description(description.constData()));
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));

        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger;
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        trigger.duration.is_neg = 1;
        trigger.duration.days = 7;
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_property(alarm, icalproperty_new_description(summaryText.constData()));
        icalcomponent_add_component(event, alarm);

        icalcomponent_add_component(calendar.get(), event);
    }
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    QByteArray bytes(text);
    std::free(text);
    return bytes;
}

bool WriteDeadlineCalendar(const QString& path, const QList<lease::DeadlineItem>& items,
                           const QDateTime& stamp) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = DeadlineCalendar(items, stamp);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace tavoredo
