#include "app/programlocation.h"

#include "app/accesspassword.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
// The build names it: lib/<triplet>/tavoredo under the prefix /usr, lib/tavoredo elsewhere.
constexpr const char* kInstalledModuleFolder = TAVOREDO_INSTALLED_MODULES;
const QString kSettingsFile = QString::fromLatin1(InstallationSettings::kFileName);

// Whether path is folder or lies inside it; both absolute and clean.
bool isInside(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

// The folder as it is on disk: its own real path where it exists, otherwise the real path of its
// nearest existing parent with the rest of the names after it.
QString realFolder(const QString& folder) {
    QString existing = QDir::cleanPath(folder);
    QString rest;
    while (!QFileInfo::exists(existing) && existing != u"/"_s) {
        const QFileInfo info(existing);
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + u'/' + rest;
        existing = info.path();
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    return rest.isEmpty() ? real : QDir(real).filePath(rest);
}
} // namespace

ProgramLocation LocateProgram(const QString& executableFolder, const QString& homeVariable,
                              const QString& home) {
    ProgramLocation location;
    const QString executable = QFileInfo(executableFolder).canonicalFilePath();
    const QDir beside(executable.isEmpty() ? executableFolder : executable);
    const QString data = QDir::cleanPath(beside.filePath(QLatin1StringView(kInstalledDataFolder)));
    location.installed = !executable.isEmpty() && beside.dirName() == u"bin" &&
                         QFileInfo(QDir(data).filePath(kSettingsFile)).isFile();
    if (!location.installed) {
        location.programFolder = beside.path();
        return location;
    }

    location.dataFolder = data;
    location.files.guide = QDir(data).filePath(u"Guida.pdf"_s);
    location.files.backupModule = QDir::cleanPath(
        beside.filePath(QLatin1StringView(kInstalledModuleFolder) + u"/libtavoredo-backup.so"_s));
    const QString chosen = homeVariable.isEmpty() ? QDir(home).filePath(u"Tavoredo"_s)
                                                  : QDir::current().absoluteFilePath(homeVariable);
    location.programFolder = QDir::cleanPath(chosen);
    const QString prefix = QDir::cleanPath(beside.filePath(u".."_s));
    if (isInside(realFolder(location.programFolder), prefix))
        location.failure =
            u"La cartella del programma\n\n%1\n\nsi trova dentro l'installazione di Tavoredo "
            u"(%2), dove il programma non scrive. Indicare un'altra cartella in TAVOREDO_HOME, "
            u"oppure lasciarla vuota per usare la cartella Tavoredo della propria home."_s.arg(
                QDir::toNativeSeparators(location.programFolder), QDir::toNativeSeparators(prefix));
    return location;
}

bool PrepareProgramFolder(const ProgramLocation& location, QString* failure) {
    const QString folder = location.programFolder;
    const auto fail = [&](const QString& what) {
        *failure = u"Non è possibile preparare la cartella del programma\n\n%1\n\n%2"_s.arg(
            QDir::toNativeSeparators(folder), what);
        return false;
    };
    const QFileInfo info(folder);
    if (!info.exists()) {
        // The archives hold tax codes and rents: the folder is its owner's alone.
        const QString parent = info.absolutePath();
        if (!QDir().mkpath(parent) ||
            !QDir(parent).mkdir(info.fileName(),
                                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            if (!QFileInfo(folder).isDir())
                return fail(u"La cartella non si può creare."_s);
        }
    } else if (!info.isDir()) {
        return fail(u"Con questo nome esiste già un file che non è una cartella."_s);
    }

    // The settings belong to the user once they exist, edited or not: never replaced.
    const QString settings = QDir(folder).filePath(kSettingsFile);
    if (!QFileInfo::exists(settings) && !QFileInfo(settings).isSymLink()) {
        const QString defaults = QDir(location.dataFolder).filePath(kSettingsFile);
        const QString fresh = settings + u".new"_s;
        QFile::remove(fresh);
        if (!QFile::copy(defaults, fresh) ||
            !QFile::setPermissions(fresh, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther) ||
            !QFile::rename(fresh, settings)) {
            QFile::remove(fresh);
            // Another start may have put them there in the meantime.
            if (!QFileInfo::exists(settings))
                return fail(u"Le impostazioni %1 non si possono copiare da %2."_s.arg(
                    kSettingsFile, QDir::toNativeSeparators(defaults)));
        }
    }

    const InstallationSettings loaded = InstallationSettings::load(folder);
    if (!InstallInitialPassword(folder, loaded.initialPassword))
        return fail(u"Il file della password %1 non si può scrivere (manca PasswordIniziale "
                    u"nella sezione Installazione di %2?)."_s.arg(kPasswordFileName.toString(),
                                                                  kSettingsFile));
    return true;
}

} // namespace tavoredo
