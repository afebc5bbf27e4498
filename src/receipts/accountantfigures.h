#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace tavoredo {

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

// One receipt as the pack lists it (amounts in cents). The ZIP names each receipt, so a few
// short texts of each are kept; the description of the unit is the card's, or for a receipt
// to check its own, kept with it.
struct PackReceipt {
    qint64 index = 0; // in the year's archive, from 0
    QString number;
    QString date;
    QString tenant; // surname and first name
    QString taxCode;
    PackAmounts amounts;
    bool paid = true;
};

struct PackProperty {
    qint64 position = 0; // of the card in Immobili.pro, from 1
    QString description;
    QString tenant;
    QString taxCode;
    bool flatRate = false; // cedolare secca chosen on the card (chkCedSi01)
    PackAmounts amounts;
    QList<qint32> receipts; // indexes into AccountantFigures::receipts, in archive order
};

struct PackToCheck {
    qint32 receipt = 0; // index into AccountantFigures::receipts
    QString reason;
    QString property; // the receipt's own description of the rented unit
};

struct AccountantFigures {
    QString year;
    QList<PackReceipt> receipts;    // every receipt of the year's archive, in order
    QList<PackProperty> properties; // the cards with receipts, in card order
    QList<PackToCheck> toCheck;     // "da verificare", in archive order
    PackAmounts total;              // of the properties (the receipts to check left out)
};

// Reads Immobili.pro and the year's archive of programFolder. Throws ArchiveAccessError.
AccountantFigures CollectAccountantFigures(const QString& programFolder, const QString& year);

// The reasons a receipt is listed under "da verificare".
namespace packreason {
inline constexpr const char16_t* kNoCard = u"nessuna scheda immobile ha questo conduttore";
inline constexpr const char16_t* kSeveralCards =
    u"più schede immobile hanno questo conduttore (schede %1)";
inline constexpr const char16_t* kBadAmount = u"un importo non è un numero";
inline constexpr const char16_t* kOtherYear = u"la data non è dell'anno %1";
} // namespace packreason

} // namespace tavoredo
