#include "storage/fixedtext.h"

#include "storage/windows1252.h"

#include <algorithm>
#include <cstring>

namespace tavoredo {

void WriteFixedText(char* field, int capacity, const QString& text) {
    const QByteArray bytes = Windows1252::encode(TrimControl(text));
    const int length = static_cast<int>(std::min<qsizetype>(bytes.size(), capacity));
    field[0] = static_cast<char>(length);
    std::memcpy(field + 1, bytes.constData(), static_cast<std::size_t>(length));
}

QByteArray EncodeFixedText(const QString& text, int capacity) {
    QByteArray field(capacity + 1, '\0');
    WriteFixedText(field.data(), capacity, text);
    return field;
}

QString DecodeFixedText(QByteArrayView field) {
    return Windows1252::decode(FixedTextBytes(field));
}

QByteArray EncodeYesNo(bool checked) {
    return EncodeFixedText(checked ? QStringLiteral("Sì") : QStringLiteral("No"), kYesNoCapacity);
}

std::optional<bool> DecodeYesNo(QByteArrayView field) {
    const QString text = DecodeFixedText(field);
    if (text == QStringLiteral("Sì"))
        return true;
    if (text == QStringLiteral("No"))
        return false;
    return std::nullopt;
}

} // namespace tavoredo
