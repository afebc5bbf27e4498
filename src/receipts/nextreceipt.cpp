#include "receipts/nextreceipt.h"

#include "common/helpers.h"

namespace tavoredo {

using namespace Qt::StringLiterals;

int InstalmentMonths(const QString& periodicity) {
    const QString text = periodicity.toCaseFolded();
    if (text.contains(u"bimestral"_s))
        return 2;
    if (text.contains(u"trimestral"_s))
        return 3;
    if (text.contains(u"semestral"_s))
        return 6;
    if (text.contains(u"annual"_s))
        return 12;
    return 1;
}

QHash<QString, QString> NextReceiptTexts(const QHash<QString, QString>& shown,
                                         const QString& number, int months, const QDate& today) {
    QHash<QString, QString> next = shown;
    next.insert(u"txtNumRic"_s, number);
    const std::optional<QDate> date = DateOf(shown.value(u"txtData"_s));
    next.insert(u"txtData"_s, (date ? date->addMonths(months) : today).toString(u"dd/MM/yyyy"_s));
    next.insert(u"chkSaldata"_s, u"No"_s);
    return next;
}

} // namespace tavoredo
