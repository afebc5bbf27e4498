#pragma once

#include "lease/leasetypes.h"

#include <QDate>
#include <QList>
#include <QString>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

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

// One listed item as a list keeps it: what it is sorted, counted and filtered by kind on, in a
// few bytes. Its texts are made from its card (or receipt) when they are shown
// (DeadlineList::item), so a list of every card of a large archive holds no text per row.
struct DeadlineRow {
    static constexpr qint64 kNoDay = std::numeric_limits<qint64>::max();
    qint64 day = kNoDay; // the Julian day; kNoDay for "dati mancanti" (listed last)
    qint64 position = 0; // as DeadlineItem::position
    Cents amount = 0;    // when hasAmount
    qint32 annuality = 0;
    quint16 ordinal = 0; // the item's place among those its card (or receipt) gives
    DeadlineKind kind = DeadlineKind::MissingData;
    bool receipt = false; // from the year's receipts rather than a card
    bool overdue = false;
    bool hasAmount = false;
    bool amountMissing = false;
};

// The rows of a scan, sorted as ScanDeadlines sorts its items, and each row's item made again
// from the archives when asked for.
class DeadlineList {
public:
    DeadlineList();
    ~DeadlineList();
    DeadlineList(DeadlineList&&) noexcept;
    DeadlineList& operator=(DeadlineList&&) noexcept;

    // Reads the archives as ScanDeadlines does, keeping only the rows. Throws
    // ArchiveAccessError.
    static DeadlineList scan(const QString& folder, const DeadlinePeriod& period);

    const std::vector<DeadlineRow>& rows() const;
    qsizetype size() const;
    // The row's item with its texts, its card or receipt read again (the last cards asked for
    // are kept). A card changed since the scan, or one that cannot be read, gives the row's
    // figures with no texts.
    DeadlineItem item(qsizetype row) const;
    // Every row's item, each card read once (the first call reads them, later ones do not).
    // Throws ArchiveAccessError.
    const QList<DeadlineItem>& items() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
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
