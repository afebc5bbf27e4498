#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QUrl;

namespace tavoredo {

// The desktop launcher: hands a web address, a mail link ("mailto:...") or the full path of a
// file to the desktop, which opens it with its default application. The target travels as one
// argument (to xdg-open, as a URL) and never through a shell. Returns at once. A file that is not
// there is reported in a message that names it; so is a target the desktop cannot open (no
// xdg-open, or xdg-open ending with an error because no application takes that type of file or
// address), as soon as xdg-open says so.
class TMisc {
public:
    static void Open(const QString& target);

    // Starts program (looked up on the PATH) with arguments, each handed over as it is, never
    // through a shell. False when the program cannot be found or started. When it ends with an
    // error later, failedMessage is shown.
    static bool Run(const QString& program, const QStringList& arguments,
                    const QString& failedMessage);

    // Tests replace the launcher with a recorder of the targets handed to it; an empty
    // function restores the launcher.
    static void setOpener(std::function<void(const QString&)> opener);
    // Tests replace the desktop (xdg-open) with a function that receives the
    // target as a URL and says whether the desktop took it; an empty function restores it.
    static void setDesktop(std::function<bool(const QUrl&)> desktop);
    // Tests replace the running of programs with a function that receives the program and its
    // arguments and says whether it started; an empty function restores it.
    static void setRunner(std::function<bool(const QString&, const QStringList&)> runner);
};

} // namespace tavoredo
