// Whether TARNO's own windows can open in a Wayland session: Xwayland or Qt's Wayland platform.
// SPDX-License-Identifier: MIT
#include "program/SessionWindows.h"

#include <cstdlib>

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>

namespace tarno {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isSocket(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// A local display (":N", ":N.S") has its server's socket in /tmp/.X11-unix, or the same name in the
// abstract namespace; a display elsewhere is taken on trust.
bool xDisplayThere(const std::string& display) {
    if (display.empty() || display[0] != ':') return true;
    const std::string socket = "/tmp/.X11-unix/X" + display.substr(1, display.find('.', 1) - 1);
    if (isSocket(socket)) return true;
    QFile sockets(QStringLiteral("/proc/net/unix"));
    if (!sockets.open(QIODevice::ReadOnly)) return true;
    const QByteArray abstract = " @" + QByteArray::fromStdString(socket) + '\n';
    while (!sockets.atEnd())
        if (sockets.readLine().endsWith(abstract)) return true;
    return false;
}

// Qt's Wayland platform plugin, where Qt looks for it: its own plugin folder and QT_PLUGIN_PATH.
bool qtWaylandPlatformInstalled() {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    folders << QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : folders)
        if (!QDir(folder + QStringLiteral("/platforms"))
                 .entryList({QStringLiteral("libqwayland*")}, QDir::Files)
                 .isEmpty())
            return true;
    return false;
}

// The compositor's socket: WAYLAND_DISPLAY as a path, or a name in XDG_RUNTIME_DIR.
bool waylandSocketThere(const std::string& display) {
    return isSocket(!display.empty() && display[0] == '/' ? display : variable("XDG_RUNTIME_DIR") + "/" + display);
}

}  // namespace

std::optional<std::string> whyWindowsCannotOpenInSession() {
    // A platform the user chose is the user's to answer for.
    if (!variable("QT_QPA_PLATFORM").empty()) return std::nullopt;
    const std::string display = variable("DISPLAY");
    if (!display.empty()) {
        if (xDisplayThere(display)) return std::nullopt;
        return "tarno: this session's X display \"" + display +
               "\" (Xwayland) is not there: start TARNO inside the GNOME or KDE Plasma session, where DISPLAY "
               "names its Xwayland";
    }
    const std::string wayland = variable("WAYLAND_DISPLAY").empty() ? "wayland-0" : variable("WAYLAND_DISPLAY");
    if (!waylandSocketThere(wayland))
        return "tarno: this session's Wayland display \"" + wayland +
               "\" is not there: start TARNO inside the GNOME or KDE Plasma session, where WAYLAND_DISPLAY and "
               "XDG_RUNTIME_DIR name its compositor";
    if (!qtWaylandPlatformInstalled())
        return "tarno: TARNO's windows need Xwayland (DISPLAY is not set) or Qt's Wayland platform, which is not "
               "installed: install the package qt6-wayland, or switch Xwayland on for this session";
    return std::nullopt;
}

}  // namespace tarno
