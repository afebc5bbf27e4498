#include "common/backup.h"

#include "common/programfiles.h"
#include "storage/f24record.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"

#include <QDir>

#include <cerrno>

#include <algorithm>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace backup {
namespace {

constexpr QLatin1StringView kSettingsName(kNumberingFile);
constexpr QLatin1StringView kLogoName(kLogoFile);

QString propertyName() {
    return PropertyLayout().fileName();
}
QString f24Name() {
    return F24Layout().fileName();
}

bool isYearArchive(const QString& name) {
    if (name.size() != 8 || !name.endsWith(u".ric"))
        return false;
    return std::all_of(name.begin(), name.begin() + 4,
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Archives first, then the years in order, then settings, logo and password.
int sortKey(const QString& name) {
    if (name == propertyName())
        return 0;
    if (name == f24Name())
        return 1;
    if (isYearArchive(name))
        return 2;
    if (name == kSettingsName)
        return 3;
    if (name == kLogoName)
        return 4;
    return 5;
}

} // namespace

const FileEntry* Manifest::find(const QString& name) const {
    for (const FileEntry& f : files)
        if (f.name == name)
            return &f;
    return nullptr;
}

bool IsBackupName(const QString& name) {
    return name == propertyName() || name == f24Name() || isYearArchive(name) ||
           name == kSettingsName || name == kLogoName || name == kPasswordFileName;
}

int RecordSizeOf(const QString& name) {
    if (name == propertyName())
        return PropertyRecord::kSize;
    if (name == f24Name())
        return F24Record::kSize;
    if (isYearArchive(name))
        return ReceiptRecord::kSize;
    return 0;
}

QStringList FilesToBackUp(const QString& programFolder) {
    QStringList names;
    for (const QString& name :
         QDir(programFolder).entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden))
        if (IsBackupName(name))
            names << name;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int ka = sortKey(a);
        const int kb = sortKey(b);
        return ka != kb ? ka < kb : a < b;
    });
    return names;
}

bool IsPasswordFile(const QString& name) {
    return name == kPasswordFileName;
}

QString SystemReason(int error) {
    switch (error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return u"il disco è pieno"_s;
    case EACCES:
    case EPERM:
    case EROFS:
        return u"non si possiedono i privilegi di scrittura nella cartella"_s;
    case ENOENT:
        return u"la cartella o il file non esistono"_s;
    case EIO:
        return u"errore di lettura o scrittura sul disco"_s;
    default:
        return u"errore di sistema %1"_s.arg(error);
    }
}

QString SavedFilesFolderName(const QDateTime& now) {
    return u"prima del ripristino "_s + now.toString(u"yyyy-MM-dd hh-mm-ss"_s);
}

} // namespace backup

} // namespace tavoredo
