// GNOME Shell as TARNO finds it: the session's desktop, and TARNO's extension asked for and enabled.
// SPDX-License-Identifier: MIT
#include "platform/shell/GnomeShell.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QThread>
#include <QVariantMap>

#include <algorithm>

namespace tarno::shell {

namespace {

// How long TARNO lets GNOME Shell take to switch on the extension it asked for.
constexpr int EnableWaitMs = 3000;

// The extension states GNOME Shell reports.
enum ExtensionState { Enabled = 1, Disabled = 2, Error = 3, OutOfDate = 4, Initialized = 6, Activating = 8 };

// Only builds the message: the caller sends it and sets how long to wait. The UUID is the sole
// argument that both GetExtensionInfo and EnableExtension take here.
QDBusMessage extensionsCall(const QString& method, const QString& uuid) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                       QStringLiteral("org.gnome.Shell.Extensions"), method);
    call << uuid;
    return call;
}

// The extension's information, empty when GNOME Shell does not know it; false when it did not answer.
bool extensionInfo(QDBusConnection bus, const QString& uuid, QVariantMap& info, QString& error) {
    // Blocks for up to 5 seconds. An error or a timeout comes back as a message of another type,
    // and `info` then keeps what the caller had in it.
    const QDBusMessage reply = bus.call(extensionsCall(QStringLiteral("GetExtensionInfo"), uuid), QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        error = reply.errorMessage();
        return false;
    }
    // An empty map is still an answer and returns true: stateOf reads it as 0, which leads to the
    // advice on installing or logging in again.
    info = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    return true;
}

// Reads the state as a double and cuts it to an int, so 2.0 becomes Disabled. The enum has no 0,
// so 0 is free to mean that the extension is unknown; a map without a state gives 0 too.
int stateOf(const QVariantMap& info) {
    return info.isEmpty() ? 0 : int(info.value(QStringLiteral("state")).toDouble());
}

// The leading number of a version ("51.0" is 51); 0 when there is none.
int majorOf(const QString& version) {
    // Takes the text before the first dot, so "3.38" gives 3. Empty text or a word gives 0, which
    // listedMajors drops and which can never count as newer than a listed version.
    return version.section(QLatin1Char('.'), 0, 0).toInt();
}

// The version of the GNOME Shell that answers, empty when it does not say.
QString shellVersion(QDBusConnection bus) {
    // The version is a property, read through the standard Properties interface: Get takes the
    // interface that owns the property first, then the property's name.
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.gnome.Shell") << QStringLiteral("ShellVersion");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    // Get wraps its value in a D-Bus variant, so the cast first yields a QDBusVariant and
    // variant() then the string inside.
    return qdbus_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toString();
}

// The GNOME Shell versions the installed extension's metadata lists, lowest first (GNOME Shell
// leaves lists out of what it tells of an extension: its file says them).
QList<int> listedMajors(const QVariantMap& info) {
    QFile file(QDir(info.value(QStringLiteral("path")).toString()).filePath(QStringLiteral("metadata.json")));
    QList<int> majors;
    // A file that cannot be opened gives an empty list, as does malformed JSON below; the caller
    // must test for empty before it takes the first or last entry.
    if (!file.open(QIODevice::ReadOnly)) return majors;
    const QJsonArray listed =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("shell-version")).toArray();
    // Entries that are not strings convert to empty text and so to 0, and are left out with
    // anything else that has no leading number.
    for (const QJsonValue& version : listed)
        if (const int major = majorOf(version.toString()); major > 0) majors << major;
    // The file's order is not relied on: "47", "45", "46" becomes 45, 46, 47, so that first() and
    // last() are the range told to the user.
    std::sort(majors.begin(), majors.end());
    return majors;
}

}  // namespace

// The variable is a list separated by colons: "ubuntu:GNOME" counts, in any case of letters. An
// entry must match as a whole, so "GNOME-Classic" alone does not, and an unset variable gives
// false.
bool isGnomeDesktop() {
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    return desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive);
}

// Looks only at the disk, without asking GNOME Shell, which lets ensureGnomeExtension tell an
// extension that is not installed from one not loaded yet. A folder without metadata.json does not
// count as a copy.
QStringList extensionFolders(const QString& uuid) {
    QStringList found;
    for (const QString& base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString folder = QDir(base).filePath(QStringLiteral("gnome-shell/extensions/") + uuid);
        if (QFileInfo::exists(folder + QStringLiteral("/metadata.json"))) found << folder;
    }
    return found;
}

// Returns either with `ready` set or with both texts filled in. It blocks the calling thread, as
// each bus call may wait 5 seconds and the wait for enabling comes on top.
ExtensionCheck ensureGnomeExtension(const QDBusConnection& shared, const QString& uuid) {
    QDBusConnection bus = shared;
    ExtensionCheck check;
    QVariantMap info;
    QString error;
    // No answer at all is kept apart from an unknown extension: here GNOME Shell itself cannot be
    // reached, so nothing further is asked and the bus error goes into the advice.
    if (!extensionInfo(bus, uuid, info, error)) {
        check.headline = QCoreApplication::translate("GnomeShell", "GNOME Shell does not answer on the session bus");
        check.whatToDo =
            QCoreApplication::translate("GnomeShell",
                                        "TARNO works in a GNOME session through GNOME Shell (%1). Log in to a GNOME "
                                        "session and start TARNO there.")
                .arg(error);
        return check;
    }
    int state = stateOf(info);
    // Only these two states are worth a request to enable. Error and OutOfDate keep their state,
    // so that the switch below can explain them.
    if (state == Disabled || state == Initialized) {
        // The reply is not read: what counts is the state GNOME Shell reports afterwards.
        bus.call(extensionsCall(QStringLiteral("EnableExtension"), uuid), QDBus::Block, 5000);
        check.enabledNow = true;
        // GNOME Shell 46 and later switch it on once the setting has reached them: ask again a
        // little while for that.
        const QDeadlineTimer deadline(EnableWaitMs);
        // The state is asked before the deadline is looked at, so there is at least one fresh
        // answer after the request. If GNOME Shell stops answering, the && ends the loop with
        // `state` as it last was, Disabled or Initialized, and the default case below reports it.
        // With 20 ms between questions, 3000 ms allow about 150 of them; a slow answer can stretch
        // the wait past that.
        while (extensionInfo(bus, uuid, info, error) && ((state = stateOf(info)) == Disabled || state == Initialized) &&
               !deadline.hasExpired())
            QThread::msleep(20);
    }
    switch (state) {
        case Enabled:
        case Activating:  // GNOME Shell 46 and later switch an extension on in the background
            check.ready = true;
            return check;
        case 0:
            // State 0 has two causes with different remedies: no copy on the disk, or a copy that
            // the running GNOME Shell does not know.
            if (extensionFolders(uuid).isEmpty()) {
                check.headline =
                    QCoreApplication::translate("GnomeShell", "TARNO's GNOME Shell extension is not installed");
                check.whatToDo =
                    QCoreApplication::translate("GnomeShell",
                                                "Install TARNO's package, which puts the extension in "
                                                "/usr/share/gnome-shell/extensions, then log out and log in again.");
            } else {
                check.headline =
                    QCoreApplication::translate("GnomeShell", "GNOME Shell has not loaded TARNO's extension yet");
                check.whatToDo =
                    QCoreApplication::translate("GnomeShell",
                                                "GNOME Shell loads a newly installed extension only at login, and "
                                                "TARNO has switched it on for you: log out and log in again, then "
                                                "start TARNO.");
            }
            return check;
        case Error:
            check.headline = QCoreApplication::translate("GnomeShell", "GNOME Shell could not run TARNO's extension");
            check.whatToDo =
                QCoreApplication::translate("GnomeShell",
                                            "GNOME Shell says: %1. Install the extension that came with this TARNO, "
                                            "then log out and log in again.")
                    .arg(info.value(QStringLiteral("error")).toString());
            return check;
        case OutOfDate: {
            // Asked only in this case, as it costs another blocking call. It may be empty, which
            // majorOf turns into 0.
            const QString running = shellVersion(bus);
            const QList<int> majors = listedMajors(info);
            // With 45 to 47 listed, a running 48 is newer and gets the precise advice, while 44
            // goes on to the general one. The test for empty has to come first, since last() needs
            // an entry.
            if (!majors.isEmpty() && majorOf(running) > majors.last()) {
                check.headline =
                    QCoreApplication::translate("GnomeShell", "GNOME Shell %1 is newer than TARNO's extension knows")
                        .arg(majorOf(running));
                check.whatToDo = QCoreApplication::translate(
                                     "GnomeShell",
                                     "TARNO's extension was made for GNOME Shell %1 to %2. Install a TARNO "
                                     "made for GNOME Shell %3. To try this one until then, switch off GNOME "
                                     "Shell's version check of extensions (gsettings set org.gnome.shell "
                                     "disable-extension-version-validation true), then log out and log in again.")
                                     .arg(majors.first())
                                     .arg(majors.last())
                                     .arg(majorOf(running));
                return check;
            }
            // Reached when the running version is not above the highest one listed, when it is
            // unknown, or when the metadata gave no versions: no range can be named with
            // certainty, so the text names none.
            check.headline = QCoreApplication::translate(
                "GnomeShell", "TARNO's GNOME Shell extension was not made for this GNOME Shell");
            check.whatToDo =
                QCoreApplication::translate("GnomeShell",
                                            "Install the TARNO built for this GNOME Shell version, then log out and "
                                            "log in again.");
            return check;
        }
        // Still Disabled or Initialized after the wait, or a state number the enum does not list.
        default:
            check.headline =
                QCoreApplication::translate("GnomeShell", "GNOME Shell did not switch on TARNO's extension");
            check.whatToDo =
                QCoreApplication::translate("GnomeShell",
                                            "Switch on \"TARNO\" in GNOME's Extensions application, or log out and "
                                            "log in again, then start TARNO.");
            return check;
    }
}

}  // namespace tarno::shell
