/*
 * Finds the next matching row by going once round the row numbers, fetching each text through
 * rowText. The lastSearch text, kept by the caller between calls, decides whether a call starts
 * afresh or continues.
 */
#include "common/listsearch.h"

namespace tavoredo {

std::optional<int> FindInList(int rowCount, const std::function<QString(int)>& rowText,
                              int selected, const QString& searchText, QString& lastSearch) {
    if (rowCount <= 0)
        return std::nullopt;
    // A selection that no longer fits the list counts as none.
    const int current = (selected >= 0 && selected < rowCount) ? selected : 0;
    const QString needle = LowerAsciiLetters(searchText);
    const bool continued = needle == lastSearch;
    lastSearch = needle;
    // Every text contains the empty text, so without this exit any row would match.
    if (needle.isEmpty())
        return current;

    auto matches = [&](int row) { return LowerAsciiLetters(rowText(row)).contains(needle); };
    const int start = continued ? current : 0;
    if (!continued && matches(start))
        return start;
    // With 4 rows and row 2 selected, a continued search tests rows 3, 0, 1 and lastly 2.
    for (int step = 1; step <= rowCount; ++step) {
        const int row = (start + step) % rowCount;
        if (matches(row))
            return row;
    }
    return current;
}

std::optional<int> FindInList(const QStringList& rows, int selected, const QString& searchText,
                              QString& lastSearch) {
    return FindInList(
        int(rows.size()), [&rows](int row) { return rows.at(row); }, selected, searchText,
        lastSearch);
}

} // namespace tavoredo
