#include "platform/launcher.h"

#include <QDesktopServices>
#include <QUrl>

namespace tavoredo {

namespace {
std::function<void(const QString&)>& opener() {
    static std::function<void(const QString&)> function;
    return function;
}

bool isAddress(const QString& target) {
    return target.startsWith(QLatin1StringView("http://"), Qt::CaseInsensitive) ||
           target.startsWith(QLatin1StringView("https://"), Qt::CaseInsensitive) ||
           target.startsWith(QLatin1StringView("mailto:"), Qt::CaseInsensitive);
}
} // namespace

void TMisc::Open(const QString& target) {
    if (opener()) {
        opener()(target);
        return;
    }
    // A file path becomes a file URL, so blanks, quotation marks and semicolons stay part of
    // the one path; addresses arrive already encoded by their makers.
    const QUrl url =
        isAddress(target) ? QUrl(target, QUrl::TolerantMode) : QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}

void TMisc::setOpener(std::function<void(const QString&)> function) {
    opener() = std::move(function);
}

} // namespace tavoredo
