#pragma once

#include "common/programfiles.h"

#include <QString>

#include <optional>

namespace tavoredo {

// The access password, kept in unins000.dll (INI text) in the program folder.
//
// Passwords are compared and stored normalised (see NormalizePassword). The stored value is
// either an Argon2id hash string ("$argon2id$...", written by every change) or the legacy
// scrambled form (hexadecimal, read only, left by existing installations).

inline constexpr QStringView kPasswordSection = u"Accesso";
inline constexpr QStringView kPasswordKey = u"Valore";

// Upper-cases the letters a to z only, then removes every character of code 32 and below
// from both ends.
QString NormalizePassword(QStringView typed);

// The reversible scrambler of the legacy form. Its constants must stay those with which the
// existing password files were written.
struct TCrypt {
    static constexpr quint16 kStartKey = 981;
    static constexpr quint16 kMultKey = 12674;
    static constexpr quint16 kAddKey = 35891;
    // The character counter of the legacy form is 8 bits wide.
    static constexpr int kMaxLength = 255;

    // Two upper-case hexadecimal digits per character (its low 8 bits); characters beyond
    // kMaxLength are not part of the legacy form and are left out.
    static QString Encripta(QStringView plain);
    // The inverse of Encripta: each recovered byte becomes the character of that code
    // (Latin-1). An odd last character is ignored, as are pairs beyond kMaxLength. No value when
    // a pair is not hexadecimal.
    static std::optional<QString> Desencripta(QStringView hex);
};

enum class PasswordCheck { Match, NoMatch, ReadingFailure };

// Reads the password file and compares the normalised typed text with its value. A missing
// file, section or key, or an empty normalised text, matches nothing. An unreadable file or a
// value in neither form is a reading failure.
PasswordCheck CheckAccessPassword(const QString& programFolder, const QString& typed);

// Whether the password file still holds the initial password of the installation: the login
// window names that password only while it opens the program. False for an empty initial
// password and whenever the check is not a match (a changed password, a missing or unreadable
// file). It hashes as a login does, so it takes as long (a good part of a second).
bool InitialPasswordInUse(const QString& programFolder, const QString& initialPassword);

// Writes the normalised text, hashed, into the password file, keeping its other sections and
// keys; the file is replaced atomically and readable by its owner only. False, with the file
// untouched, when the normalised text is empty or the file cannot be read or written.
bool StoreAccessPassword(const QString& programFolder, const QString& typed);

// Puts the password file in place with the initial password, hashed, unless it already exists.
// True when the file exists afterwards (found or written).
bool InstallInitialPassword(const QString& programFolder, const QString& initialPassword);

} // namespace tavoredo
