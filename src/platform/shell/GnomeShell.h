// GNOME Shell as TARNO finds it: whether the session is GNOME's, and TARNO's extension switched on.
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class QDBusConnection;

namespace tarno::shell {

inline constexpr const char* GnomeExtensionUuid = "tarno@tarno.github.io";

// A session whose desktop is GNOME (XDG_CURRENT_DESKTOP lists it).
bool isGnomeDesktop();

// What stands between TARNO and its extension: nothing (ready), or a headline and what to do.
struct ExtensionCheck {
    bool ready = false;
    bool enabledNow = false;  // TARNO switched it on just now
    QString headline;
    QString whatToDo;
};

// Where an installed copy of the extension would be: the user's data folder, then the system's.
QStringList extensionFolders(const QString& uuid);

// Asks GNOME Shell about TARNO's extension and switches it on where it is off (the user's
// enabled-extensions setting, written by GNOME Shell itself); says what else it needs.
ExtensionCheck ensureGnomeExtension(const QDBusConnection& bus,
                                    const QString& uuid = QLatin1String(GnomeExtensionUuid));

}  // namespace tarno::shell
