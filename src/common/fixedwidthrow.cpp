#include "common/fixedwidthrow.h"

#include "storage/recordlayout.h"
#include "storage/windows1252.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tavoredo {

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

FixedWidthRow& FixedWidthRow::joined(QStringView first, QStringView second, int width,
                                     const QString& separator) {
    pieces_.push_back({Windows1252::encode(separator), slot(first), slot(second), width});
    const Piece& piece = pieces_.back();
    maxLength_ +=
        std::max(width, piece.first.capacity + int(piece.literal.size()) + piece.second.capacity);
    return *this;
}

namespace {
// Copies n bytes, n up to 32 with two overlapping moves of fixed size that the compiler inlines:
// a row's pieces are a few to a few dozen bytes, and a call to memcpy for each cost more than
// the copying when a search keys every card it lists.
inline void copyShort(char* to, const char* from, std::size_t n) {
    if (n >= 16 && n <= 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8 && n < 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 32) {
        std::memcpy(to, from, n);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

// n blanks, in the same way.
inline void fillBlanks(char* to, std::size_t n) {
    static constexpr char kBlanks[33] = "                                ";
    for (; n > 32; n -= 32, to += 32)
        std::memcpy(to, kBlanks, 32);
    copyShort(to, kBlanks, n);
}

char* put(char* at, QByteArrayView bytes) {
    copyShort(at, bytes.data(), std::size_t(bytes.size()));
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
            at = put(at, piece.literal);
            at = put(at, storedText(image, piece.second.offset, piece.second.capacity));
        }
        if (piece.width > 0) {
            // One byte is one character, so cutting the bytes cuts the text.
            char* const end = start + piece.width;
            if (at < end)
                fillBlanks(at, std::size_t(end - at));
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
    if (maxLength_ > qsizetype(sizeof stack)) {
        heap.resize(std::size_t(maxLength_));
        bytes = heap.data();
    }
    const QByteArrayView row = TrimControlBytes(QByteArrayView(bytes, write(image, bytes)));
    return quickHash(row.data(), row.size());
}

} // namespace tavoredo
