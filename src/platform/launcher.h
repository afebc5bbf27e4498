#pragma once

#include <QString>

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

    // Tests replace the launcher with a recorder of the targets handed to it; an empty
    // function restores the launcher.
    static void setOpener(std::function<void(const QString&)> opener);
    // Tests replace the desktop (xdg-open) with a function that receives the
    // target as a URL and says whether the desktop took it; an empty function restores it.
    static void setDesktop(std::function<bool(const QUrl&)> desktop);
};

} // namespace tavoredo
