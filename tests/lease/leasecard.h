#pragma once

#include "lease/leasefacts.h"
#include "storage/propertyrecord.h"

#include <initializer_list>
#include <utility>

// A property card holding only the given fields ("Sì" and "No" tick the check boxes), read as the
// lease rules read it.
inline tavoredo::lease::LeaseFacts
LeaseOfCard(std::initializer_list<std::pair<QString, QString>> fields) {
    tavoredo::PropertyRecord card;
    for (const auto& [name, text] : fields) {
        if (name.startsWith(QStringLiteral("chk")))
            card.setYesNo(name, text == QStringLiteral("Sì"));
        else
            card.setText(name, text);
    }
    return tavoredo::lease::ReadLease(card);
}
