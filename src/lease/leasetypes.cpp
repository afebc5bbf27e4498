#include "lease/leasetypes.h"

using namespace Qt::StringLiterals;

namespace tavoredo::lease {

QString CentsText(Cents amount) {
    const Cents whole = amount < 0 ? -amount : amount;
    return u"%1%2,%3"_s.arg(amount < 0 ? u"-"_s : QString())
        .arg(whole / 100)
        .arg(whole % 100, 2, 10, QChar(u'0'));
}

QString PercentText(qint64 tenThousandths) {
    QString decimals = u"%1"_s.arg(tenThousandths % 10000, 4, 10, QChar(u'0'));
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    const QString whole = QString::number(tenThousandths / 10000);
    return decimals.isEmpty() ? u"%1 %"_s.arg(whole) : u"%1,%2 %"_s.arg(whole, decimals);
}

QString RateText(int basisPoints) {
    return PercentText(qint64(basisPoints) * 100);
}

QString DayText(QDate day) {
    return day.toString(u"dd/MM/yyyy"_s);
}

Outcome MissingDataOutcome(QStringList missing) {
    Outcome outcome;
    outcome.status = Status::MissingData;
    outcome.reason = u"dati mancanti: "_s + missing.join(u", "_s);
    outcome.missing = std::move(missing);
    return outcome;
}

Outcome NotComputedOutcome(QString reason) {
    Outcome outcome;
    outcome.status = Status::NotComputed;
    outcome.reason = std::move(reason);
    return outcome;
}

Outcome NotDueOutcome(QString reason) {
    Outcome outcome;
    outcome.status = Status::NotDue;
    outcome.reason = std::move(reason);
    return outcome;
}

} // namespace tavoredo::lease
