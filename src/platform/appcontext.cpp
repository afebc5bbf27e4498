#include "platform/appcontext.h"

#include "common/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace tavoredo {

InstallationSettings InstallationSettings::load(const QString& programFolder) {
    InstallationSettings settings;
    try {
        const IniFile ini =
            IniFile::load(QDir(programFolder).filePath(QLatin1StringView(kFileName)));
        settings.webSite = ini.value(u"Editore", u"SitoWeb");
        settings.mail = ini.value(u"Editore", u"Email");
        settings.notice = ini.value(u"Editore", u"Nota");
        settings.istatPage = ini.value(u"ISTAT", u"Rivalutazione");
        settings.initialPassword = ini.value(u"Installazione", u"PasswordIniziale");
    } catch (const IniFileError&) {
        // Unreadable settings leave the links empty; nothing else depends on them.
    }
    return settings;
}

QString AppContext::filePath(const QString& fileName) const {
    return QDir(programFolder).filePath(fileName);
}

QString AppContext::guidePath() const {
    return files.guide.isEmpty() ? filePath(QStringLiteral("Guida.pdf")) : files.guide;
}

void SetTextConventions() {
    // Italian: "," as decimal separator. Its short date format is dd/MM/yy, so dates are
    // always formatted with an explicit "dd/MM/yyyy".
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

// Screens show and take amounts with "," as the decimal separator. The conventions are set once,
// when the application is made, for every program that links the screens (the shell, and tests
// that build a screen alone), instead of by each screen as it is built.
Q_COREAPP_STARTUP_FUNCTION(SetTextConventions)

} // namespace tavoredo
