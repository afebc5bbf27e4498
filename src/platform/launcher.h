#pragma once

#include <QString>

#include <functional>

namespace tavoredo {

// The desktop launcher: hands a web address, a mail link ("mailto:...") or the full path of a
// file to the desktop, which opens it with its default application. The target travels as one
// argument and never through a shell. Returns at once; the outcome is not observed.
class TMisc {
public:
    static void Open(const QString& target);

    // Tests replace the desktop with a recorder; an empty function restores the desktop.
    static void setOpener(std::function<void(const QString&)> opener);
};

} // namespace tavoredo
