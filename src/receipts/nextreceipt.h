#pragma once

#include <QDate>
#include <QHash>
#include <QString>

namespace tavoredo {

// "Nuova dalla precedente": the receipt of the next period of the same lease.

// The months between two instalments, from the property card's instalment period
// (txtPeriodicita): 3 for a quarterly one, 6 for a half-yearly one, 12 for a yearly one, 2 for
// one every two months, else (a monthly one, none known, a text of the user's own) 1.
int InstalmentMonths(const QString& periodicity);

// The card of the next receipt (texts by control name) from the texts of the one shown: number
// `number`, the date moved on by `months` (the last day of a shorter month where the day is past
// its end), and every other text as it was (lease, parties, unit, notes, lines, ISTAT percentage
// and amount, stamp-duty text), not paid. A date that is no date gives `today`.
QHash<QString, QString> NextReceiptTexts(const QHash<QString, QString>& shown,
                                         const QString& number, int months, const QDate& today);

} // namespace tavoredo
