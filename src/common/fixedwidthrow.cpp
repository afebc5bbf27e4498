#include "common/fixedwidthrow.h"

#include "storage/recordlayout.h"
#include "storage/windows1252.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <stdexcept>

FixedWidthRow::Slot FixedWidthRow::slot(QStringView name) const {
    const int index = layout_->indexOf(name);
    if (index < 0)
        throw std::out_of_range("no such field: " + name.toString().toStdString());
    return {layout_->offset(index), layout_->field(index).capacity};
}

FixedWidthRow& FixedWidthRow::text(const QString& text) {
    pieces_.push_back({Windows1252::encode(text), {}, {}, 0});
    maxLength_ += pieces_.back().literal.size();
    return *this;
}

FixedWidthRow& FixedWidthRow::field(QStringView name, int width) {
    pieces_.push_back({{}, slot(name), {}, width});
    maxLength_ += std::max(width, pieces_.back().first.capacity);
    return *this;
}

FixedWidthRow& FixedWidthRow::joined(QStringView first, QStringView second, int width) {
    pieces_.push_back({{}, slot(first), slot(second), width});
    maxLength_ +=
        std::max(width, pieces_.back().first.capacity + 1 + pieces_.back().second.capacity);
    return *this;
}

namespace {
char* put(char* at, QByteArrayView bytes) {
    if (!bytes.isEmpty())
        std::memcpy(at, bytes.data(), std::size_t(bytes.size()));
    return at + bytes.size();
}

// FixedTextBytes of the field at offset, here where the compiler sees it: a search builds the
// key of every row it lists from these.
inline QByteArrayView storedText(QByteArrayView image, int offset, int capacity) {
    const auto* field = reinterpret_cast<const unsigned char*>(image.data()) + offset;
    const unsigned char* begin = field + 1;
    const unsigned char* end = begin + std::min<int>(field[0], capacity);
    while (begin < end && *begin <= 32)
        ++begin;
    while (end > begin && end[-1] <= 32)
        --end;
    return QByteArrayView(reinterpret_cast<const char*>(begin), end - begin);
}
} // namespace

qsizetype FixedWidthRow::write(QByteArrayView image, char* out) const {
    char* at = out;
    for (const Piece& piece : pieces_) {
        if (piece.first.offset < 0) {
            at = put(at, piece.literal);
            continue;
        }
        char* const start = at;
        at = put(at, storedText(image, piece.first.offset, piece.first.capacity));
        if (piece.second.offset >= 0) {
            *at++ = ' ';
            at = put(at, storedText(image, piece.second.offset, piece.second.capacity));
        }
        if (piece.width > 0) {
            // One byte is one character, so cutting the bytes cuts the text.
            char* const end = start + piece.width;
            if (at < end)
                std::memset(at, ' ', std::size_t(end - at));
            at = end;
        }
    }
    return at - out;
}

void FixedWidthRow::appendBytes(QByteArrayView image, QByteArray& out) const {
    const qsizetype start = out.size();
    out.resize(start + maxLength_);
    out.truncate(start + write(image, out.data() + start));
}

QString FixedWidthRow::rowText(QByteArrayView image) const {
    QByteArray bytes;
    appendBytes(image, bytes);
    return Windows1252::decode(bytes);
}

quint32 FixedWidthRow::key(QByteArrayView image) const {
    // A scratch buffer per thread keeps a search from allocating once per record.
    thread_local std::vector<char> bytes;
    if (qsizetype(bytes.size()) < maxLength_)
        bytes.resize(std::size_t(maxLength_));
    const qsizetype length = write(image, bytes.data());
    const size_t hash = qHash(TrimControlBytes(QByteArrayView(bytes.data(), length)), 0);
    return quint32(hash ^ (quint64(hash) >> 32));
}
