#pragma once

#include "lease/leasetypes.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tavoredo::lease {

// The kinds of what falls due on the cards of the archive.
enum class DeadlineKind {
    RegistrationTax, // "imposta di registro annualità N"
    IstatUpdate,     // "aggiornamento ISTAT", on each anniversary of the lease
    LeaseEnd,        // "fine locazione"
    NoticeDeadline,  // "termine disdetta"
    UnpaidReceipt,   // "ricevuta non pagata" of the current year
    MissingData,     // "dati mancanti": a card whose dates cannot be read
};
// "Imposta di registro", "Aggiornamento ISTAT", ... (the kind filter's entries).
QString DeadlineKindName(DeadlineKind kind);

// One due item of one card (or receipt).
struct DeadlineItem {
    DeadlineKind kind = DeadlineKind::MissingData;
    QDate date;    // invalid for MissingData
    QString title; // "imposta di registro annualità 3", "ricevuta n. 12 non pagata"
    QString property;
    QString tenant;
    std::optional<Cents> amount; // nothing: no amount, or one that is not a number
    bool amountMissing = false;  // an amount was due but the card's text is not a number
    QString detail;              // what is missing, the rule, the notes
    bool overdue = false;        // the day is before today and nothing says it was paid
    qint64 position = 0;         // the card's position in Immobili.pro (index + 1); for a
                                 // receipt, its position in the year's file
    int annuality = 0;           // for RegistrationTax
    QString uid;                 // stable across runs while the card stays where it is
};

// What the scan lists: every item from `from` to `to` (both included) and, with overdue, the
// earlier ones still unpaid (registration tax, receipts). today decides what is overdue.
struct DeadlinePeriod {
    QDate today;
    QDate from;
    QDate to;
    bool overdue = true;
};

// Reads Immobili.pro, F24_ELIDE.pro (to tell a year's registration tax already paid: a line with
// its contract code, its code and its reference year) and the current year's receipts in folder,
// each once and field by field. Missing archives are empty. The items come sorted by date, the
// "dati mancanti" last. Throws ArchiveAccessError when an archive cannot be read.
QList<DeadlineItem> ScanDeadlines(const QString& folder, const DeadlinePeriod& period);

// The amount text of a receipt or F24 box ("650", "1.234,56", "12,5") in cents; nothing for
// anything else.
std::optional<Cents> AmountTextCents(const QString& text);

} // namespace tavoredo::lease
