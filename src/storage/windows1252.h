#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tavoredo {

// Windows-1252, the code page of every archive and settings file. Qt's own encoder writes
// 0x1A for characters outside the code page; ours writes "?" as the files have always held.
namespace Windows1252 {
// One byte per character (a surrogate pair is one character); "?" where the code page has none.
QByteArray encode(QStringView text);
// Every byte maps to one character; the five unassigned bytes map to the C1 controls.
QString decode(QByteArrayView bytes);
} // namespace Windows1252

// Removes every character of code 32 and below from both ends.
QString TrimControl(QStringView text);
// The same without a copy: the part of text (or of the Windows-1252 bytes, whose codes 32 and
// below are the same characters) between those characters.
QStringView TrimControlView(QStringView text);
// Inline: the searches and summaries trim fields of every record they read.
inline QByteArrayView TrimControlBytes(QByteArrayView bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && static_cast<unsigned char>(bytes[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= 32)
        --end;
    return bytes.sliced(begin, end - begin);
}

} // namespace tavoredo
