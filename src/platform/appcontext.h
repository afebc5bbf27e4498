#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tavoredo {

// A record picked in a search window: its image and its position in the archive (index + 1).
struct PickedRecord {
    QByteArray image;
    qint64 position = 0;
};

// Settings of the installation, read from Tavoredo.ini beside the program. The staging of the
// program writes the file with our values when it is missing.
struct InstallationSettings {
    QString webSite;         // publisher's web site, with its scheme
    QString mail;            // publisher's contact mail address
    QString notice;          // publisher notice in the splash window's caption
    QString istatPage;       // page of the ISTAT revaluation of rents
    QString initialPassword; // password written into unins000.dll at installation

    static constexpr const char* kFileName = "Tavoredo.ini";
    // Missing keys read as empty; a missing or unreadable file gives empty settings.
    static InstallationSettings load(const QString& programFolder);
};

// The program's own files, which it reads and never writes. Staged they lie beside the program,
// in the program folder; installed from the package they are elsewhere, under the prefix.
struct ProgramFiles {
    QString guide;        // Guida.pdf; empty: in the program folder
    QString backupModule; // libtavoredo-backup.so; empty: beside the executable
};

// What every screen is handed at construction.
struct AppContext {
    QString programFolder; // staged: the executable's folder; installed: the user's
    InstallationSettings settings;
    std::function<void()> quit; // ends the program; tests record it instead
    // Opens the property search with a caller tag ("f24", "ricevute") and gives back the property
    // card picked there, if any. The shell provides it, so a card of one part of the program can
    // import from another without knowing its screens; the card maps the fields itself.
    std::function<std::optional<PickedRecord>(QWidget* parent, const QString& tag)> findProperty;
    ProgramFiles files{};

    // Opens the deadlines window over parent's screen; the shell provides it, and opens the card
    // or the F24 ELIDE form picked there, so a card can offer it without knowing its screens.
    std::function<void(QWidget* parent)> openDeadlines{};

    QString filePath(const QString& fileName) const;
    // The user guide the help windows open.
    QString guidePath() const;
};

// Makes Italian the default locale ("," as decimal separator) for whatever Qt formats by itself.
// The program's own dates (dd/mm/yyyy) and amounts ("," separator) never depend on it: they go
// through IsDate, ParseAmount and FormatNumber and explicit "dd/MM/yyyy" formats, since the
// Italian locale's short date format is "dd/MM/yy".
void SetTextConventions();

} // namespace tavoredo
