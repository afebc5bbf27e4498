#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <QStringView>

#include <optional>
#include <stdexcept>
#include <vector>

namespace tavoredo {

// A settings file that exists but cannot be read, or cannot be written.
class IniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A Windows INI text file (Windows-1252), read and rewritten line by line.
// Not QSettings: it writes a section name with blanks as [Numerazione%20Ricevute], which the
// files written by the earlier versions and their installer never hold.
//
// A section line holds "[name]"; a key line holds "key=value" (the value is everything after the
// first "="); blanks and control characters around names and values are trimmed. Section and key
// names match case-insensitively (ASCII only). Every other line (comments, blank lines, junk) is
// kept byte for byte. Keys above the first section belong to the section "". A section that
// appears twice counts as one; the first key of a name wins.
class IniFile {
public:
    IniFile() = default;

    // Reads the file at path; a missing file reads as empty. Throws IniFileError when the file
    // exists but cannot be read.
    static IniFile load(const QString& path);
    // Parses file contents; LF or CRLF line ends, with or without a final line end.
    static IniFile parse(QByteArrayView bytes);

    QString value(QStringView section, QStringView key, const QString& defaultValue = {}) const;
    bool contains(QStringView section, QStringView key) const;

    // Rewrites only the line of that key, or adds the key after the last non-blank line of its
    // section, or adds the section at the end of the file. The value is stored as it will read
    // back: one line (line breaks become blanks), trimmed, characters outside Windows-1252 as
    // "?". Returns false, changing nothing, for names no INI line can hold: an empty key, a key
    // with "=" or starting with "[", ";" or "#", a section with "]", a line break in either.
    bool setValue(QStringView section, QStringView key, QStringView value);

    // Windows-1252 bytes with CRLF line ends.
    QByteArray serialize() const;

    // Replaces the file at path atomically, so a failure leaves the old file (or none) in place.
    // permissions, when given, are set on the new file before it takes the place of the old one;
    // otherwise an existing file keeps its permissions and a new one gets the default.
    // Throws IniFileError.
    void save(const QString& path,
              std::optional<QFileDevice::Permissions> permissions = std::nullopt) const;

private:
    struct Line {
        enum class Kind { Other, Section, Key };
        QByteArray raw; // without the line end
        Kind kind = Kind::Other;
        QString name;  // section or key name, trimmed
        QString value; // key value, trimmed
    };

    static Line parseLine(QByteArray raw);
    // Index of the key line, or -1.
    qsizetype find(QStringView section, QStringView key) const;

    std::vector<Line> lines_;
};

} // namespace tavoredo
