// Any bytes parse as an INI file; a value set in it reads back the same before and after a
// write and a new parse, and nothing else in the file changes meaning.
#include "common/inifile.h"
#include "storage/windows1252.h"

#include <cstddef>
#include <cstdint>

using namespace tavoredo;

namespace {
// Cuts the next piece of the input, up to a 0x01 byte.
QByteArrayView take(QByteArrayView& rest) {
    const qsizetype end = rest.indexOf('\x01');
    const QByteArrayView piece = end < 0 ? rest : rest.first(end);
    rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    return piece;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArrayView rest(reinterpret_cast<const char*>(data), qsizetype(size));
    // Input: section 0x01 key 0x01 value 0x01 file. Names and value are UTF-8, so characters
    // outside Windows-1252 are tried as well.
    const QString section = QString::fromUtf8(take(rest));
    const QString key = QString::fromUtf8(take(rest));
    const QString value = QString::fromUtf8(take(rest));
    const QByteArrayView file = rest;

    IniFile ini = IniFile::parse(file);
    const QByteArray original = ini.serialize();
    // Parsing what was written gives back the same lines.
    if (IniFile::parse(original).serialize() != original)
        __builtin_trap();

    const QString otherSection = u"Numerazione Ricevute"_qs;
    const QString otherKey = u"Inizio"_qs;
    const bool hadOther = ini.contains(otherSection, otherKey);
    const QString otherBefore = ini.value(otherSection, otherKey);
    (void)ini.value(section, key);

    if (!ini.setValue(section, key, value)) {
        if (ini.serialize() != original)
            __builtin_trap();
        return 0;
    }
    const QString stored = ini.value(section, key, u"<missing>"_qs);
    if (!ini.contains(section, key))
        __builtin_trap();
    // The stored value is one trimmed line of Windows-1252 characters.
    if (stored != TrimControl(stored) || stored.contains(u'\n') || stored.contains(u'\r') ||
        Windows1252::decode(Windows1252::encode(stored)) != stored)
        __builtin_trap();

    const QByteArray written = ini.serialize();
    const IniFile again = IniFile::parse(written);
    if (again.value(section, key, u"<missing>"_qs) != stored)
        __builtin_trap();
    if (again.serialize() != written)
        __builtin_trap();
    // Another key keeps its value unless it is the one set.
    // Names as setValue stored them: trimmed of blanks and control characters.
    const auto stored1252 = [](const QString& name) {
        return Windows1252::encode(TrimControl(Windows1252::decode(Windows1252::encode(name))));
    };
    const bool sameKey =
        IniFile::parse(QByteArray("[" + stored1252(section) + "]\n" + stored1252(key) + "=1\n"))
            .contains(otherSection, otherKey);
    if (!sameKey && (again.contains(otherSection, otherKey) != hadOther ||
                     again.value(otherSection, otherKey) != otherBefore))
        __builtin_trap();
    return 0;
}
