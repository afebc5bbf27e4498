#pragma once

#include "storage/windows1252.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <optional>

namespace tavoredo {

// A fixed text field of capacity N takes N + 1 bytes: a length byte, then the text in
// Windows-1252. Bytes after the text carry no meaning.

// Trims codes 32 and below at both ends, encodes, cuts to capacity; returns capacity + 1 bytes.
QByteArray EncodeFixedText(const QString& text, int capacity);
// field holds capacity + 1 bytes. A length byte above the capacity (a damaged file) is
// clamped to the capacity, so decoding never reads into the next field.
QString DecodeFixedText(QByteArrayView field);
// The Windows-1252 bytes DecodeFixedText turns into text: the stored text, its length clamped
// the same way, trimmed. Lets a reader that writes Windows-1252 again skip the conversion.
// Inline, since lists and summaries read fields of every record this way.
inline QByteArrayView FixedTextBytes(QByteArrayView field) {
    if (field.isEmpty())
        return {};
    const qsizetype capacity = field.size() - 1;
    const qsizetype length = std::min<qsizetype>(static_cast<unsigned char>(field[0]), capacity);
    // Bytes 32 and below are exactly the characters 32 and below in Windows-1252, so trimming
    // the bytes equals trimming the text.
    return TrimControlBytes(field.sliced(1, length));
}

// Writes the field in place into a record image (field.size() == capacity + 1).
void WriteFixedText(char* field, int capacity, const QString& text);

// Yes/no fields: capacity 2, "Sì" for a ticked check box and "No" for a clear one.
inline constexpr int kYesNoCapacity = 2;
QByteArray EncodeYesNo(bool checked);
// "Sì" gives true, "No" gives false; anything else gives no value, and the check box keeps
// whatever state it had.
std::optional<bool> DecodeYesNo(QByteArrayView field);

} // namespace tavoredo
