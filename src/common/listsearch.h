#pragma once

#include "common/helpers.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavoredo {

// The "Trova" search shared by every list window: finds the next row containing a word.

// Shown instead of searching when the list has no rows.
inline constexpr QLatin1StringView
    kEmptyListMessage("Ricerca non applicabile: la lista non contiene nessuna voce.");

// Searches the rows for the search text, lower-cased (A to Z only) and not trimmed. A text other
// than the last one starts a new search, testing rows from the first; the same text continues
// after the selected row and tests that row last, wrapping round. An empty text matches nothing.
// Stores the lower-cased text in lastSearch.
// Returns the row to select: the row found, otherwise the selection as it stands (the first row
// when none was selected). Returns nothing, with lastSearch unchanged, when the list is empty:
// the caller then shows kEmptyListMessage.
std::optional<int> FindInList(int rowCount, const std::function<QString(int)>& rowText,
                              int selected, const QString& searchText, QString& lastSearch);
std::optional<int> FindInList(const QStringList& rows, int selected, const QString& searchText,
                              QString& lastSearch);

} // namespace tavoredo
