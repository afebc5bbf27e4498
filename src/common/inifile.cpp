/*
 * Holds an INI file as a list of lines, each keeping its raw bytes beside the section or key name
 * decoded from them. load() reads the bytes, parse() splits them and parseLine() sorts each line
 * into its kind. Lookups scan the list from the top, so the order of lines_ carries the section
 * structure. setValue() has to keep raw, name and value in step, because serialize() and save()
 * write only raw while value() returns only the decoded text.
 */
#include "common/inifile.h"

#include "common/filereplace.h"
#include "storage/windows1252.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavoredo {

namespace {
// What the name becomes once written and read back.
QString normalizedName(QStringView name) {
    // Lookups and writes both pass names through this, so a character that Windows-1252 lacks gets
    // the same substitute on both sides, and a key set under such a name is found again.
    return TrimControl(Windows1252::decode(Windows1252::encode(name)));
}

// Windows matches names without regard to ASCII case; other letters must match exactly.
bool sameName(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z')
            y += u'a' - u'A';
        if (x != y)
            return false;
    }
    return true;
}

bool isBlank(QByteArrayView raw) {
    for (char c : raw) {
        // Without the cast, bytes above 127 would be negative where char is signed and would count
        // as blank.
        if (static_cast<unsigned char>(c) > 32)
            return false;
    }
    return true;
}

bool hasLineBreak(QStringView text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
    throw IniFileError(QStringLiteral("%1 %2: %3").arg(what, path, reason).toStdString());
}

// errno must still be that of the failed call, so nothing that may change it belongs between that
// call and this one.
[[noreturn]] void failErrno(const QString& what, const QString& path) {
    fail(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

IniFile IniFile::load(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps a FIFO put in the file's place from hanging the program.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        failErrno(QStringLiteral("Cannot open"), path);
    }
    // Closes the descriptor on every way out, including the exceptions thrown by fail() and
    // failErrno().
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        failErrno(QStringLiteral("Cannot read"), path);
    if (!S_ISREG(info.st_mode))
        fail(QStringLiteral("Cannot read"), path, QStringLiteral("not a regular file"));

    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failErrno(QStringLiteral("Cannot read"), path);
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    return parse(bytes);
}

IniFile IniFile::parse(QByteArrayView bytes) {
    IniFile ini;
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    while (start < size) {
        const void* newline = std::memchr(bytes.data() + start, '\n', size - start);
        // Without a final newline, end is the size and start becomes size + 1, which ends the
        // loop. With one, start lands on size, so no empty extra line is added: "a\r\nb\n" gives
        // "a" and "b".
        const qsizetype end = newline ? static_cast<const char*>(newline) - bytes.data() : size;
        QByteArrayView raw = bytes.sliced(start, end - start);
        if (raw.endsWith('\r'))
            raw.chop(1);
        ini.lines_.push_back(parseLine(raw.toByteArray()));
        start = end + 1;
    }
    return ini;
}

IniFile::Line IniFile::parseLine(QByteArray raw) {
    Line line;
    const QString text = Windows1252::decode(raw);
    line.raw = std::move(raw);
    const QString trimmed = TrimControl(text);
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
        return line;
    // Text after the "]" is left out of the name but stays in raw. A "[" without "]" stays Other
    // and so does not end the current section; "[]" names the section "".
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close >= 0) {
            line.kind = Line::Kind::Section;
            line.name = TrimControl(QStringView(trimmed).sliced(1, close - 1));
        }
        return line;
    }
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return line;
    QString key = TrimControl(QStringView(text).first(equals));
    if (key.isEmpty())
        return line;
    line.kind = Line::Kind::Key;
    line.name = std::move(key);
    line.value = TrimControl(QStringView(text).sliced(equals + 1));
    return line;
}

qsizetype IniFile::find(QStringView section, QStringView key) const {
    const QString wantedSection = normalizedName(section);
    const QString wantedKey = normalizedName(key);
    // Lines before the first header belong to the section "", so a search there starts out inside
    // it. Each header sets the flag again, which is how a repeated section is searched in all its
    // places.
    bool inSection = sameName(QString(), wantedSection);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Line::Kind::Section)
            inSection = sameName(line.name, wantedSection);
        else if (inSection && line.kind == Line::Kind::Key && sameName(line.name, wantedKey))
            return static_cast<qsizetype>(i);
    }
    return -1;
}

QString IniFile::value(QStringView section, QStringView key, const QString& defaultValue) const {
    const qsizetype index = find(section, key);
    return index < 0 ? defaultValue : lines_[index].value;
}

bool IniFile::contains(QStringView section, QStringView key) const {
    return find(section, key) >= 0;
}

bool IniFile::setValue(QStringView section, QStringView key, QStringView value) {
    const QString sectionName = normalizedName(section);
    const QString keyName = normalizedName(key);
    // Tested on the normalized names, since those get written: leading blanks are gone by then, so
    // " ;x" is refused just like ";x".
    if (keyName.isEmpty() || keyName.contains(u'=') || keyName.startsWith(u'[') ||
        keyName.startsWith(u';') || keyName.startsWith(u'#') || hasLineBreak(keyName) ||
        sectionName.contains(u']') || hasLineBreak(sectionName))
        return false;

    QString text = Windows1252::decode(Windows1252::encode(value));
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    text = TrimControl(text);
    const QByteArray encodedValue = Windows1252::encode(text);

    const qsizetype index = find(sectionName, keyName);
    if (index >= 0) {
        // Keep the key as spelt in the file and the blanks after "=".
        Line& line = lines_[index];
        // Setting "b" on the raw line "Key = a" keeps "Key = " and replaces the rest. A key line
        // has an "=" in raw, so the index is valid.
        qsizetype valueStart = line.raw.indexOf('=') + 1;
        while (valueStart < line.raw.size() &&
               static_cast<unsigned char>(line.raw[valueStart]) <= 32)
            ++valueStart;
        line.raw = line.raw.first(valueStart) + encodedValue;
        line.value = text;
        return true;
    }

    Line keyLine;
    keyLine.kind = Line::Kind::Key;
    keyLine.raw = Windows1252::encode(keyName) + '=' + encodedValue;
    keyLine.name = keyName;
    keyLine.value = text;

    // The lines above the first section header form the section "".
    bool inSection = sameName(QString(), sectionName);
    // Ends up after the last non-blank line of the first section of that name, so blank lines
    // before the next header stay below the new key. For "[A]", "x=1", "", "[B]" and section A it
    // becomes 1, then 2, and the loop stops at "[B]": the key goes in at index 2.
    std::size_t insertAt = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Line::Kind::Section) {
            if (inSection)
                break;
            inSection = sameName(line.name, sectionName);
            if (inSection)
                insertAt = i + 1;
        } else if (inSection && !isBlank(line.raw)) {
            insertAt = i + 1;
        }
    }
    // True when the section was found. The section "" always is, so no header is ever added for
    // it.
    if (inSection) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(keyLine));
        return true;
    }

    Line header;
    header.kind = Line::Kind::Section;
    header.raw = '[' + Windows1252::encode(sectionName) + ']';
    header.name = sectionName;
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(keyLine));
    return true;
}

QByteArray IniFile::serialize() const {
    QByteArray out;
    qsizetype size = 0;
    for (const Line& line : lines_)
        size += line.raw.size() + 2;
    out.reserve(size);
    for (const Line& line : lines_) {
        out += line.raw;
        out += "\r\n";
    }
    return out;
}

void IniFile::save(const QString& path, std::optional<QFileDevice::Permissions> permissions) const {
    QString reason;
    if (!ReplaceFile(path, serialize(), permissions, &reason))
        fail(QStringLiteral("Cannot write"), path, reason);
}

} // namespace tavoredo
