#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace tavoredo {

class RecordLayout;

// A column of fixed-width rows, for a list that keeps its last columns in view in a window too
// narrow for the whole row: the characters from first on, width of them. A column with fewest
// above 0 may give up characters, down to that many, and its text is then cut short.
struct RowColumn {
    int first = 0;
    int width = 0;
    int fewest = 0;
};

// A list row built from a record's fields in fixed-width columns, so that the columns line up in
// a fixed-pitch font. Each field is taken as stored and trimmed, then cut or padded with blanks
// to its width. The row is put together in Windows-1252 bytes, one byte per character, and
// decoded once at the end.
class FixedWidthRow {
public:
    explicit FixedWidthRow(const RecordLayout& layout) : layout_(&layout) {}

    // Text written as it is; characters outside Windows-1252 become "?".
    FixedWidthRow& text(const QString& text);
    // The named field, cut and padded to width characters; width 0 takes it as stored.
    FixedWidthRow& field(QStringView name, int width = 0);
    // Two fields joined by the separator (one blank unless told), the whole cut and padded to
    // width.
    FixedWidthRow& joined(QStringView first, QStringView second, int width = 0,
                          const QString& separator = QStringLiteral(" "));

    void appendBytes(QByteArrayView image, QByteArray& out) const;
    // The most bytes a row can take.
    qsizetype maxLength() const { return maxLength_; }
    QString rowText(QByteArrayView image) const;
    // Rows whose texts are equal once trimmed have equal keys.
    quint32 key(QByteArrayView image) const;

private:
    struct Slot {
        int offset = -1;
        int capacity = 0;
    };
    struct Piece {
        QByteArray literal; // the text, or the separator of two joined fields; 32 blanks after it
        Slot first;
        Slot second; // offset -1 unless two fields are joined
        int width = 0;
    };
    Slot slot(QStringView name) const;
    // Writes the row into out, which holds maxLength() bytes and 64 more that write() may
    // scribble on; returns the row's length.
    qsizetype write(QByteArrayView image, char* out) const;

    const RecordLayout* layout_;
    std::vector<Piece> pieces_;
    qsizetype maxLength_ = 0;
};

} // namespace tavoredo
