#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace tavoredo {

class RecordFile;

// The figures of a year's receipts for the landlord's accountant: for each property card, what
// its tenant's receipts come to, split into rent (the first line), ISTAT update and the other
// lines, paid and unpaid; and the receipts that cannot be put under one card, which are listed
// for checking and never put under a card by guess. QtCore only.
//
// A receipt belongs to the card whose tenant has the receipt's tenant tax code; a receipt
// without a tax code, to the card whose tenant has its surname and first name (the letters A to
// Z without regard to case, blanks between words as one). When several cards match, the one
// whose property description is the receipt's, if it is only one, is taken. A receipt is
// unpaid when its paid flag reads "No", as in the unpaid list.

struct PackAmounts {
    qint64 rentPaid = 0;
    qint64 rentUnpaid = 0;
    qint64 istatPaid = 0;
    qint64 istatUnpaid = 0;
    qint64 otherPaid = 0;
    qint64 otherUnpaid = 0;

    // Rent and ISTAT update: the yearly rent of the lease as the tax return asks for it.
    qint64 leaseRentPaid() const { return rentPaid + istatPaid; }
    qint64 leaseRentUnpaid() const { return rentUnpaid + istatUnpaid; }
    qint64 paid() const { return rentPaid + istatPaid + otherPaid; }
    qint64 unpaid() const { return rentUnpaid + istatUnpaid + otherUnpaid; }
    void add(const PackAmounts& other);
};

// One receipt as the pack lists it (amounts in cents), read from its record when the pack
// comes to it: the figures keep no receipt, so the memory they take does not grow with the
// archive but by an index for each receipt.
struct PackReceipt {
    qint64 index = 0; // in the year's archive, from 0
    QString number;
    QString date;
    QString tenant; // surname and first name
    QString taxCode;
    QString property; // the receipt's own description of the rented unit
    PackAmounts amounts;
    bool paid = true;
    bool amountsRead = true; // false when a line's amount is not a number (then all are 0)
};

// The receipt of a record image of the year's archive.
PackReceipt ReadPackReceipt(QByteArrayView image, qint64 index);

struct PackProperty {
    qint64 position = 0; // of the card in Immobili.pro, from 1
    QString description;
    QString tenant;
    QString taxCode;
    bool flatRate = false; // cedolare secca chosen on the card (chkCedSi01)
    PackAmounts amounts;
    QList<qint32> receipts; // indexes in the year's archive, in archive order
};

struct PackToCheck {
    qint32 receipt = 0; // index in the year's archive
    QString reason;
};

struct AccountantFigures {
    QString year;
    qint64 receiptCount = 0;        // the records of the year's archive
    QList<PackProperty> properties; // the cards with receipts, in card order
    QList<PackToCheck> toCheck;     // "da verificare", in archive order
    PackAmounts total;              // of the properties (the receipts to check left out)
};

// Reads Immobili.pro and the year's archive of programFolder. Throws ArchiveAccessError.
AccountantFigures CollectAccountantFigures(const QString& programFolder, const QString& year);

// The receipts of the year's archive read back one at a time. Throws ArchiveAccessError.
class PackReceiptReader {
public:
    PackReceiptReader(const QString& programFolder, const QString& year);
    ~PackReceiptReader();
    PackReceiptReader(const PackReceiptReader&) = delete;
    PackReceiptReader& operator=(const PackReceiptReader&) = delete;

    PackReceipt read(qint64 index);

private:
    std::unique_ptr<RecordFile> file_;
};

// The reasons a receipt is listed under "da verificare".
namespace packreason {
inline constexpr const char16_t* kNoCard = u"nessuna scheda immobile ha questo conduttore";
inline constexpr const char16_t* kSeveralCards =
    u"più schede immobile hanno questo conduttore (schede %1)";
inline constexpr const char16_t* kBadAmount = u"un importo non è un numero";
inline constexpr const char16_t* kOtherYear = u"la data non è dell'anno %1";
} // namespace packreason

} // namespace tavoredo
