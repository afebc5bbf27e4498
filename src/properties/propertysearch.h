#pragma once

#include "platform/appcontext.h"
#include "platform/archivesearch.h"

#include <optional>

namespace tavoredo {

// The property search: ten criteria over Immobili.pro, one line per card found. A double click
// picks the card; the window that opened the search maps its fields (the property card loads
// it, the receipt and F24 ELIDE cards take the fields they need).
class PropertySearchWindow : public ArchiveSearchWindow {
    Q_OBJECT
public:
    explicit PropertySearchWindow(const AppContext& context, QWidget* parent = nullptr);
};

// Opens a fresh property search with the caller tag ("immobili", "ricevute", "f24") and gives
// back the card picked there, if any.
std::optional<PickedRecord> FindProperty(QWidget* parent, const AppContext& context,
                                         const QString& tag);

} // namespace tavoredo
