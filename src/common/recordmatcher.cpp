#include "common/recordmatcher.h"

#include "storage/fixedtext.h"
#include "storage/recordlayout.h"
#include "storage/windows1252.h"

#include <algorithm>
#include <cstring>

namespace tavoredo {

namespace {
constexpr char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Whether needle (folded) occurs in text (folded).
bool contains(const char* text, qsizetype size, const QByteArray& needle) {
    const qsizetype n = needle.size();
    if (n > size)
        return false;
    const char first = needle.front();
    const char* const last = text + (size - n);
    for (const char* at = text; at <= last; ++at) {
        at = static_cast<const char*>(std::memchr(at, first, std::size_t(last - at + 1)));
        if (!at)
            return false;
        if (std::memcmp(at + 1, needle.constData() + 1, std::size_t(n - 1)) == 0)
            return true;
    }
    return false;
}
} // namespace

void FoldAsciiCase(char* bytes, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = fold(bytes[i]);
}

bool RecordMatcher::addCriterion(const RecordLayout& layout, int field, const QString& text) {
    if (TrimControlView(text).isEmpty())
        return false;
    QByteArray needle = Windows1252::encode(text);
    // A character outside the code page is stored as "?", which a field never decodes back to
    // that character: such a criterion can never be met.
    if (Windows1252::decode(needle) != text)
        impossible_ = true;
    FoldAsciiCase(needle.data(), needle.size());
    criteria_.push_back({layout.offset(field), layout.field(field).capacity, std::move(needle)});
    return true;
}

bool RecordMatcher::matches(QByteArrayView image) const {
    if (impossible_)
        return false;
    // A field holds at most 255 bytes: its length is one byte.
    char folded[256];
    for (const Criterion& criterion : criteria_) {
        const QByteArrayView text =
            FixedTextBytes(image.sliced(criterion.offset, criterion.capacity + 1));
        if (text.size() < criterion.needle.size())
            return false;
        std::transform(text.begin(), text.end(), folded, fold);
        if (!contains(folded, text.size(), criterion.needle))
            return false;
    }
    return true;
}

} // namespace tavoredo
