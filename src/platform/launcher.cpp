#include "platform/launcher.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
std::function<void(const QString&)>& opener() {
    static std::function<void(const QString&)> function;
    return function;
}

std::function<bool(const QUrl&)>& desktop() {
    static std::function<bool(const QUrl&)> function;
    return function;
}

std::function<bool(const QString&, const QStringList&)>& runner() {
    static std::function<bool(const QString&, const QStringList&)> function;
    return function;
}

bool isMailLink(const QString& target) {
    return target.startsWith(QLatin1StringView("mailto:"), Qt::CaseInsensitive);
}

bool isAddress(const QString& target) {
    return target.startsWith(QLatin1StringView("http://"), Qt::CaseInsensitive) ||
           target.startsWith(QLatin1StringView("https://"), Qt::CaseInsensitive) ||
           isMailLink(target);
}

// The window the user is working in, so the message comes up over it.
QWidget* messageParent() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// The message for a target the desktop did not take.
QString refusedMessage(const QString& target, const QUrl& url) {
    if (isMailLink(target)) {
        const QString address = url.path();
        return u"Impossibile aprire un nuovo messaggio di posta elettronica%1\n\nIl sistema non "
               u"ha un programma di posta elettronica con cui scriverlo."_s.arg(
                   address.isEmpty() ? QString() : u" per\n\n"_s + address);
    }
    if (isAddress(target))
        return u"Impossibile aprire l'indirizzo\n\n%1\n\nIl sistema non ha un browser con cui "
               u"aprirlo."_s.arg(target);
    return u"Impossibile aprire il file\n\n%1\n\nIl sistema non ha un programma con cui "
           u"aprirlo."_s.arg(QDir::toNativeSeparators(target));
}
// Starts the program with its arguments and shows message when it ends with an error, or when
// it fails to start after all. The process is watched, not waited for: with no desktop
// environment xdg-open stays until the application it started is closed. False when there is
// no such program to start.
bool startWatched(const QString& program, const QStringList& arguments, const QString& message) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    auto* process = new QProcess(qApp);
    process->setProgram(path);
    process->setArguments(arguments);
    // Nobody reads what the application prints: it must not fill a pipe and stall.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, message](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status == QProcess::NormalExit && code != 0)
                             ShowMessage(messageParent(), message);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, message](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         ShowMessage(messageParent(), message);
                     });
    process->start();
    return true;
}

// Hands the URL to xdg-open as its one argument and tells the user when it fails: xdg-open ends
// with an error when the desktop has no application for the file's type (or the address's
// scheme, a mail link's above all). QDesktopServices starts it detached and never hears of that.
// False when there is no xdg-open to start.
bool openWithXdgOpen(const QUrl& url, const QString& message) {
    // A URL, never a bare path, so nothing the user named reads as an option.
    return startWatched(u"xdg-open"_s, {QString::fromLatin1(url.toEncoded())}, message);
}
} // namespace

void TMisc::Open(const QString& target) {
    if (opener()) {
        opener()(target);
        return;
    }
    const bool address = isAddress(target);
    // The desktop would hand a missing file to a program that then fails where we cannot see.
    if (!address && !QFileInfo::exists(target)) {
        ShowMessage(messageParent(),
                    u"Impossibile aprire il file\n\n%1\n\nperché non si trova più al suo posto: "
                    u"può essere stato spostato, rinominato o cancellato."_s.arg(
                        QDir::toNativeSeparators(target)));
        return;
    }
    // A file path becomes a file URL, so blanks, quotation marks and semicolons stay part of
    // the one path; addresses arrive already encoded by their makers.
    const QUrl url = address ? QUrl(target, QUrl::TolerantMode) : QUrl::fromLocalFile(target);
    const QString refused = refusedMessage(target, url);
    if (desktop()) {
        if (!desktop()(url))
            ShowMessage(messageParent(), refused);
        return;
    }
    if (openWithXdgOpen(url, refused))
        return;
    // Without xdg-open, Qt's own way; false when the desktop has no launcher at all.
    if (!QDesktopServices::openUrl(url))
        ShowMessage(messageParent(), refused);
}

bool TMisc::Run(const QString& program, const QStringList& arguments,
                const QString& failedMessage) {
    if (runner())
        return runner()(program, arguments);
    return startWatched(program, arguments, failedMessage);
}

void TMisc::setRunner(std::function<bool(const QString&, const QStringList&)> function) {
    runner() = std::move(function);
}

void TMisc::setOpener(std::function<void(const QString&)> function) {
    opener() = std::move(function);
}

void TMisc::setDesktop(std::function<bool(const QUrl&)> function) {
    desktop() = std::move(function);
}

} // namespace tavoredo
