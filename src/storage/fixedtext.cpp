#include "storage/fixedtext.h"

#include "storage/windows1252.h"

#include <algorithm>
#include <cstring>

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
    if (field.isEmpty())
        return {};
    const qsizetype capacity = field.size() - 1;
    qsizetype begin = 1;
    qsizetype end = 1 + std::min<qsizetype>(static_cast<unsigned char>(field[0]), capacity);
    // Bytes 32 and below are exactly the characters 32 and below in Windows-1252, so the
    // trim can run on the bytes and the text is built once.
    while (begin < end && static_cast<unsigned char>(field[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(field[end - 1]) <= 32)
        --end;
    return Windows1252::decode(field.sliced(begin, end - begin));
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
