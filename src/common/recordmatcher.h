#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace tavoredo {

class RecordLayout;

// The criteria of an archive search, matched on the record bytes. A criterion holds when its
// text as typed (not trimmed), with the letters A to Z folded to a to z, occurs in its field's
// stored text folded the same way; accented letters keep their case. Only the criteria's fields
// are looked at, and none of them is decoded.
class RecordMatcher {
public:
    // With no criterion every record matches.
    RecordMatcher() = default;

    // Adds a criterion on the layout's field of that index. A text of codes 32 and below only
    // takes no part; returns whether the criterion takes part.
    bool addCriterion(const RecordLayout& layout, int field, const QString& text);
    int criterionCount() const { return int(criteria_.size()); }

    bool matches(QByteArrayView image) const;

private:
    struct Criterion {
        int offset;
        int capacity;
        QByteArray needle; // folded Windows-1252 bytes
    };
    std::vector<Criterion> criteria_;
    // A criterion holds a character that no Windows-1252 field can hold: nothing matches.
    bool impossible_ = false;
};

// The letters A to Z of Windows-1252 bytes turned to a to z, in place.
void FoldAsciiCase(char* bytes, qsizetype size);

} // namespace tavoredo
