#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tavoredo {

// What the receipts need from the property card of a receipt's tenant, read from the property
// archive (Immobili.pro) of the program folder.
struct TenantProperty {
    QString email;             // txtEmailCon01, trimmed
    QString periodicity;       // txtPeriodicita, trimmed
    bool subjectToVat = false; // chkContrIva
};

struct TenantLookup {
    bool readable = true;
    // The cards of the tenant: those describing the receipt's unit when some among several do.
    QList<TenantProperty> cards;

    // The value every card gives, or nothing when there is no card or they disagree: which card
    // is meant is never guessed.
    template <typename T> std::optional<T> common(T TenantProperty::*member) const {
        if (cards.isEmpty())
            return std::nullopt;
        for (const TenantProperty& card : cards) {
            if (card.*member != cards.front().*member)
                return std::nullopt;
        }
        return cards.front().*member;
    }
};

// The tenant of a receipt: their tax code when the receipt has one (compared without blanks and
// case), otherwise their surname and name (without blanks at the ends and case).
struct ReceiptTenant {
    QString taxCode;
    QString surname;
    QString name;
    QString unit;
};

TenantLookup FindTenantProperty(const QString& programFolder, const ReceiptTenant& tenant);

} // namespace tavoredo
