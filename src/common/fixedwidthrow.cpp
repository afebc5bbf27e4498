#include "common/fixedwidthrow.h"

#include "storage/fixedtext.h"
#include "storage/recordlayout.h"
#include "storage/windows1252.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tavoredo {

namespace {
// A literal with 32 blanks after it, which write() may read past its end.
QByteArray padded(QByteArray literal) {
    return literal.append(32, ' ');
}
} // namespace

FixedWidthRow::Slot FixedWidthRow::slot(QStringView name) const {
    const int index = layout_->indexOf(name);
    if (index < 0)
        throw std::out_of_range("no such field: " + name.toString().toStdString());
    return {layout_->offset(index), layout_->field(index).capacity};
}

FixedWidthRow& FixedWidthRow::text(const QString& text) {
    pieces_.push_back({padded(Windows1252::encode(text)), {}, {}, 0});
    maxLength_ += pieces_.back().literal.size() - 32;
    return *this;
}

FixedWidthRow& FixedWidthRow::field(QStringView name, int width) {
    pieces_.push_back({{}, slot(name), {}, width});
    maxLength_ += std::max(width, pieces_.back().first.capacity);
    return *this;
}

FixedWidthRow& FixedWidthRow::joined(QStringView first, QStringView second, int width,
                                     const QString& separator) {
    pieces_.push_back({padded(Windows1252::encode(separator)), slot(first), slot(second), width});
    const Piece& piece = pieces_.back();
    maxLength_ += std::max(width, piece.first.capacity + int(piece.literal.size() - 32) +
                                      piece.second.capacity);
    return *this;
}

namespace {
// A row is written into a buffer with kSlack bytes to spare, so that a piece of up to 32 bytes
// is copied with one fixed-size move of 32 bytes and padding is laid 32 blanks at a time: the
// bytes written past a piece are overwritten by the next one or lie past the row's end. Variable
// sized copies cost more than the copying when a double click keys every row listed after it.
constexpr qsizetype kSlack = 64;
constexpr char kBlanks[33] = "                                ";

inline void copy32(char* to, const char* from) {
    std::memcpy(to, from, 32);
}

// Copies n bytes from from, which may be read up to readable bytes.
inline char* put(char* at, const char* from, std::size_t n, std::size_t readable) {
    if (n <= 32 && readable >= 32)
        copy32(at, from);
    else
        std::memcpy(at, from, n);
    return at + n;
}

// Blanks from at up to end, and up to 31 past it.
inline void padTo(char* at, char* end) {
    for (; at < end; at += 32)
        copy32(at, kBlanks);
}

// The stored text of the field at offset.
inline QByteArrayView storedText(QByteArrayView image, int offset, int capacity) {
    return FixedTextBytes(image.sliced(offset, capacity + 1));
}

// A stored text put into the row: the record may be read to its end.
inline char* putStored(char* at, QByteArrayView image, QByteArrayView text) {
    const std::size_t readable = std::size_t(image.data() + image.size() - text.data());
    return put(at, text.data(), std::size_t(text.size()), readable);
}
} // namespace

qsizetype FixedWidthRow::write(QByteArrayView image, char* out) const {
    char* at = out;
    for (const Piece& piece : pieces_) {
        // Literals are stored with 32 bytes to spare.
        const auto literalSize = std::size_t(piece.literal.size()) - 32;
        if (piece.first.offset < 0) {
            at = put(at, piece.literal.constData(), literalSize, literalSize + 32);
            continue;
        }
        char* const start = at;
        at = putStored(at, image, storedText(image, piece.first.offset, piece.first.capacity));
        if (piece.second.offset >= 0) {
            at = put(at, piece.literal.constData(), literalSize, literalSize + 32);
            at =
                putStored(at, image, storedText(image, piece.second.offset, piece.second.capacity));
        }
        if (piece.width > 0) {
            // One byte is one character, so cutting the bytes cuts the text.
            char* const end = start + piece.width;
            padTo(at, end);
            at = end;
        }
    }
    return at - out;
}

void FixedWidthRow::appendBytes(QByteArrayView image, QByteArray& out) const {
    const qsizetype start = out.size();
    out.resize(start + maxLength_ + kSlack);
    out.truncate(start + write(image, out.data() + start));
}

QString FixedWidthRow::rowText(QByteArrayView image) const {
    QByteArray bytes;
    appendBytes(image, bytes);
    return Windows1252::decode(bytes);
}

namespace {
// A quick hash of a short text, eight bytes at a time: only equal texts must agree, since rows
// whose keys agree are compared in full.
quint32 quickHash(const char* bytes, qsizetype size) {
    // Two lanes, so that one word's multiplication need not wait for the other's.
    quint64 a = 0x9E3779B97F4A7C15ULL ^ quint64(size);
    quint64 b = 0xC2B2AE3D27D4EB4FULL;
    qsizetype at = 0;
    for (; at + 16 <= size; at += 16) {
        quint64 first;
        quint64 second;
        std::memcpy(&first, bytes + at, 8);
        std::memcpy(&second, bytes + at + 8, 8);
        a = (a ^ first) * 0xFF51AFD7ED558CCDULL;
        b = (b ^ second) * 0xC4CEB9FE1A85EC53ULL;
    }
    quint64 tail[2] = {0, 0};
    std::memcpy(tail, bytes + at, std::size_t(size - at));
    a = (a ^ tail[0]) * 0xFF51AFD7ED558CCDULL;
    b = (b ^ tail[1]) * 0xC4CEB9FE1A85EC53ULL;
    const quint64 hash = (a ^ (a >> 31)) + (b ^ (b >> 29));
    return quint32(hash ^ (hash >> 32));
}
} // namespace

quint32 FixedWidthRow::key(QByteArrayView image) const {
    // Rows are short: a buffer on the stack holds most; a longer one goes to the heap.
    char stack[1024];
    std::vector<char> heap;
    char* bytes = stack;
    if (maxLength_ + kSlack > qsizetype(sizeof stack)) {
        heap.resize(std::size_t(maxLength_ + kSlack));
        bytes = heap.data();
    }
    const QByteArrayView row = TrimControlBytes(QByteArrayView(bytes, write(image, bytes)));
    return quickHash(row.data(), row.size());
}

} // namespace tavoredo
