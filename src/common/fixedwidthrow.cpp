#include "common/fixedwidthrow.h"

#include "storage/fixedtext.h"
#include "storage/recordlayout.h"
#include "storage/windows1252.h"

#include <QHash>

#include <stdexcept>

FixedWidthRow::Slot FixedWidthRow::slot(QStringView name) const {
    const int index = layout_->indexOf(name);
    if (index < 0)
        throw std::out_of_range("no such field: " + name.toString().toStdString());
    return {layout_->offset(index), layout_->field(index).capacity};
}

FixedWidthRow& FixedWidthRow::text(const QString& text) {
    pieces_.push_back({Windows1252::encode(text), {}, {}, 0});
    return *this;
}

FixedWidthRow& FixedWidthRow::field(QStringView name, int width) {
    pieces_.push_back({{}, slot(name), {}, width});
    return *this;
}

FixedWidthRow& FixedWidthRow::joined(QStringView first, QStringView second, int width) {
    pieces_.push_back({{}, slot(first), slot(second), width});
    return *this;
}

void FixedWidthRow::appendBytes(QByteArrayView image, QByteArray& out) const {
    for (const Piece& piece : pieces_) {
        if (piece.first.offset < 0) {
            out.append(piece.literal);
            continue;
        }
        const qsizetype start = out.size();
        out.append(FixedTextBytes(image.sliced(piece.first.offset, piece.first.capacity + 1)));
        if (piece.second.offset >= 0) {
            out.append(' ');
            out.append(
                FixedTextBytes(image.sliced(piece.second.offset, piece.second.capacity + 1)));
        }
        if (piece.width > 0) {
            // One byte is one character, so cutting the bytes cuts the text.
            const qsizetype length = out.size() - start;
            if (length > piece.width)
                out.truncate(start + piece.width);
            else
                out.append(piece.width - length, ' ');
        }
    }
}

QString FixedWidthRow::rowText(QByteArrayView image) const {
    QByteArray bytes;
    bytes.reserve(256);
    appendBytes(image, bytes);
    return Windows1252::decode(bytes);
}

quint32 FixedWidthRow::key(QByteArrayView image) const {
    // A scratch buffer per thread keeps a search from allocating once per record.
    thread_local QByteArray bytes;
    bytes.resize(0);
    appendBytes(image, bytes);
    const size_t hash = qHash(TrimControlBytes(bytes), 0);
    return quint32(hash ^ (quint64(hash) >> 32));
}
