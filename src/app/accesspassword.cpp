#include "app/accesspassword.h"

#include "common/helpers.h"
#include "common/inifile.h"
#include "storage/windows1252.h"

#include <QDir>
#include <QFileInfo>

#include <sodium.h>

namespace tavoredo {

namespace {
QString passwordFilePath(const QString& programFolder) {
    return QDir(programFolder).filePath(kPasswordFileName.toString());
}

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

bool isLegacyForm(QStringView value) {
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F')))
            return false;
    }
    return true;
}

quint16 nextKey(quint8 scrambled, quint16 key) {
    return static_cast<quint16>((scrambled + key) * TCrypt::kMultKey + TCrypt::kAddKey);
}

// The costs a stored hash may name. The program writes libsodium's interactive costs (64 MiB,
// 2 passes, 1 lane); a file naming far more (4 GiB, 100,000 passes) would freeze the login
// window for minutes or exhaust memory, so it is treated as unreadable instead.
constexpr qint64 kMaxMemoryKiB = 4 * (crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024);
constexpr qint64 kMaxPasses = 4 * crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr qint64 kMaxLanes = 4;

// Reads "m=..,t=..,p=.." from "$argon2id$v=19$m=65536,t=2,p=1$salt$hash".
bool costsWithinLimits(const QByteArray& record) {
    const QList<QByteArray> parts = record.split('$');
    if (parts.size() != 6)
        return false;
    const QList<QByteArray> costs = parts[3].split(',');
    if (costs.size() != 3)
        return false;
    const std::pair<const char*, qint64> limits[] = {
        {"m=", kMaxMemoryKiB}, {"t=", kMaxPasses}, {"p=", kMaxLanes}};
    for (int i = 0; i < 3; ++i) {
        const QByteArray& cost = costs[i];
        if (!cost.startsWith(limits[i].first) || cost.size() > 12)
            return false;
        bool ok = false;
        const qint64 value = cost.sliced(2).toLongLong(&ok);
        if (!ok || value < 1 || value > limits[i].second)
            return false;
    }
    return true;
}

// An Argon2 string that libsodium can parse. The verify call answers -1 both for a wrong
// password and for a broken string, so the form is checked on its own to tell them apart.
bool isHashRecord(const QByteArray& record) {
    if (!record.startsWith("$argon2id$") && !record.startsWith("$argon2i$"))
        return false;
    if (record.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES))
        return false;
    for (char c : record) {
        if (c <= 32 || c > 126)
            return false;
    }
    return crypto_pwhash_str_needs_rehash(record.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0 &&
           costsWithinLimits(record);
}

std::optional<QString> hashPassword(const QString& normalized) {
    if (!sodiumReady())
        return std::nullopt;
    const QByteArray utf8 = normalized.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return QString::fromLatin1(out);
}

// Writes the hashed password into the file at path, keeping whatever else the file holds.
bool writePassword(const QString& path, const QString& normalized) {
    if (normalized.isEmpty())
        return false;
    const std::optional<QString> hash = hashPassword(normalized);
    if (!hash)
        return false;
    try {
        IniFile ini = IniFile::load(path);
        if (!ini.setValue(kPasswordSection, kPasswordKey, *hash))
            return false;
        ini.save(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (const IniFileError&) {
        return false;
    }
    return true;
}
} // namespace

QString NormalizePassword(QStringView typed) {
    return TrimControl(UpperAsciiLetters(typed.toString()));
}

QString TCrypt::Encripta(QStringView plain) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const qsizetype length = std::min<qsizetype>(plain.size(), kMaxLength);
    QString out;
    out.reserve(length * 2);
    quint16 key = kStartKey;
    for (qsizetype i = 0; i < length; ++i) {
        const auto scrambled = static_cast<quint8>((plain[i].unicode() & 0xFF) ^ (key >> 8));
        out += QLatin1Char(kHex[scrambled >> 4]);
        out += QLatin1Char(kHex[scrambled & 0x0F]);
        key = nextKey(scrambled, key);
    }
    return out;
}

std::optional<QString> TCrypt::Desencripta(QStringView hex) {
    const qsizetype length = std::min<qsizetype>(hex.size() / 2, kMaxLength);
    QString out;
    out.reserve(length);
    quint16 key = kStartKey;
    for (qsizetype i = 0; i < length; ++i) {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        const auto scrambled = static_cast<quint8>(high * 16 + low);
        out += QChar(static_cast<char16_t>(scrambled ^ (key >> 8)));
        key = nextKey(scrambled, key);
    }
    return out;
}

PasswordCheck CheckAccessPassword(const QString& programFolder, const QString& typed) {
    QString stored;
    try {
        stored =
            IniFile::load(passwordFilePath(programFolder)).value(kPasswordSection, kPasswordKey);
    } catch (const IniFileError&) {
        return PasswordCheck::ReadingFailure;
    }
    if (stored.isEmpty())
        return PasswordCheck::NoMatch;

    const QString normalized = NormalizePassword(typed);
    if (stored.contains(u'$')) {
        const QByteArray record = stored.toLatin1();
        if (!sodiumReady() || !isHashRecord(record))
            return PasswordCheck::ReadingFailure;
        if (normalized.isEmpty())
            return PasswordCheck::NoMatch;
        const QByteArray utf8 = normalized.toUtf8();
        return crypto_pwhash_str_verify(record.constData(), utf8.constData(),
                                        static_cast<unsigned long long>(utf8.size())) == 0
                   ? PasswordCheck::Match
                   : PasswordCheck::NoMatch;
    }

    if (!isLegacyForm(stored))
        return PasswordCheck::ReadingFailure;
    const std::optional<QString> plain = TCrypt::Desencripta(stored);
    if (!plain)
        return PasswordCheck::ReadingFailure;
    if (normalized.isEmpty())
        return PasswordCheck::NoMatch;
    return TrimControl(*plain) == normalized ? PasswordCheck::Match : PasswordCheck::NoMatch;
}

bool InitialPasswordInUse(const QString& programFolder, const QString& initialPassword) {
    return CheckAccessPassword(programFolder, initialPassword) == PasswordCheck::Match;
}

bool StoreAccessPassword(const QString& programFolder, const QString& typed) {
    return writePassword(passwordFilePath(programFolder), NormalizePassword(typed));
}

bool InstallInitialPassword(const QString& programFolder, const QString& initialPassword) {
    const QString path = passwordFilePath(programFolder);
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return true;
    return writePassword(path, NormalizePassword(initialPassword));
}

} // namespace tavoredo
