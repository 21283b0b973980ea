// The entry point of `tarno`: its command line, one instance per X display or Wayland session, and
// the system on the X display of `DISPLAY` or, in a GNOME or Plasma Wayland session, through its
// compositor.
// SPDX-License-Identifier: MIT
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QCommandLineParser>
#include <QStringList>
#include <QTimer>

#include "app/AppDelegate.h"
#include "platform/Desktop.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/shell/GnomeShell.h"
#include "platform/shell/KWinAgent.h"
#include "platform/shell/ShellDesktop.h"
#if TARNO_WITH_X11
#include "platform/x11/X11Desktop.h"
#endif
#include "program/ApplicationMain.h"
#include "program/LaterLaunch.h"
#include "program/SessionWindows.h"
#include "program/Translations.h"

namespace {

// The desktop's reasons come as whole "tarno: ..." lines; the log path adds the prefix itself.
void say(std::string line) {
    const std::string prefix = "tarno: ";
    if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
    qCWarning(lcTarno, "%s", line.c_str());
}

// The application object of the command line: it translates what is said before the desktop's own
// application exists, and gives way to that one, which then takes the translation up.
std::unique_ptr<QCoreApplication>& commandLineApplication() {
    static std::unique_ptr<QCoreApplication> application;
    return application;
}

// Qt's own words in the help and in a refused command line, translated with TARNO's.
[[maybe_unused]] constexpr const char* qtCommandLineTexts[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Usage: %1"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "[options]"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
};

bool waylandSession() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (wayland && *wayland) || (type && std::string(type) == "wayland");
}

// A GNOME or KDE Plasma Wayland session: the system through TARNO's agent in the compositor (the
// GNOME Shell extension, or the KWin script and effect), for native and Xwayland windows alike.
// One TARNO per session holds the agents' bus name; a later launch asks it for what it would open,
// as on X11.
int runInShell(char* program, bool asked, tarno::InstanceRequest request, bool kwin, bool debug) {
    if (const auto why = tarno::whyWindowsCannotOpenInSession()) {
        say(*why);
        return 1;
    }
    // TARNO's own windows go to Xwayland where the session has it (a Wayland client cannot place
    // its windows, and the pages centre themselves), else to Qt's Wayland platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "wayland;xcb" : "xcb");
    int qtArgc = 1;
    char* qtArgv[] = {program, nullptr};
    commandLineApplication().reset();
    QApplication application(qtArgc, qtArgv);
    tarno::installTranslations();
    QApplication::setQuitOnLastWindowClosed(false);

    static tarno::ShellDesktop desktop;
    if (!desktop.connected()) {
        say(desktop.connectionError());
        return 1;
    }
    desktop.start();
    std::string refusal;
    const bool about = request == tarno::InstanceRequest::OpenAbout;
    if (!desktop.claimInstance(refusal)) {
        std::string words, why;
        bool done = false;
        if (desktop.askRunningInstance(about, words, done, why)) {
            say(refusal + "; " + words);
            return asked && done ? 0 : 1;
        }
        say(refusal + "; " + why);
        return 1;
    }
    // Switched off, TARNO switches its extension on; KWin loads TARNO's script and effect over the
    // bus. What else keeps the agent away is said once, in the permission alert and on standard
    // error.
    if (kwin)
        desktop.startKWinAgent();
    else
        desktop.switchOnGnomeExtension();
    tarno::setDebugLinesWritten(debug || tarno::debugLinesAsked());
    tarno::installDesktop(&desktop);
    desktop.setInstanceRequestHandler([](bool openAbout, bool firstOfBurst) {
        const auto asked = openAbout ? tarno::InstanceRequest::OpenAbout : tarno::InstanceRequest::OpenPreferences;
        return tarno::whatHappened(asked, tarno::openAsAsked(desktop, asked, firstOfBurst));
    });
    if (asked) QTimer::singleShot(0, [request] { tarno::openAsAsked(desktop, request, true); });
    tarno::launchApplication(desktop);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The debug lines are a log: each one is out as soon as it is written, also into a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A write to a display or bus that went away fails with its error, which the connection then
    // reports (one line, status 1); left to SIGPIPE, a drag's moves to a dead server ended TARNO
    // with nothing said.
    std::signal(SIGPIPE, SIG_IGN);

    // The command line first: --help and --version answer without a display or the settings.
    QCoreApplication::setApplicationName(QStringLiteral("tarno"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARNO_VERSION));
    commandLineApplication() = std::make_unique<QCoreApplication>(argc, argv);
    tarno::installTranslations();
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine",
        "Moves and arranges the windows of other applications from the keyboard and the mouse "
        "while the activation keys are held, on X11 desktops and in GNOME and KDE Plasma Wayland "
        "sessions. One TARNO runs per X display or Wayland session; launched again, it opens the "
        "Preferences of the one that runs."));
    // Own help and version options: Qt's would list its own options, which need a display.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QCoreApplication::translate("CommandLine", "Show these options and quit."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QCoreApplication::translate("CommandLine", "Show the version and quit."));
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    const QCommandLineOption preferencesOption(
        QStringLiteral("preferences"),
        QCoreApplication::translate("CommandLine",
                                    "Open Preferences: in the TARNO that runs in this session, or in a new one."));
    parser.addOption(preferencesOption);
    const QCommandLineOption aboutOption(
        QStringLiteral("about"),
        QCoreApplication::translate("CommandLine",
                                    "Open About: in the TARNO that runs in this session, or in a new one."));
    parser.addOption(aboutOption);
    const QCommandLineOption debugOption(
        QStringLiteral("debug"),
        QCoreApplication::translate("CommandLine",
                                    "Write the debug lines on standard output: the keys held at every key and "
                                    "click, the window and screen of every snap, the frames of every maximize and "
                                    "centre (as TARNO_DEBUG_LINES=1 does)."));
    parser.addOption(debugOption);
    if (!parser.parse(arguments)) {
        qCWarning(lcTarno, "%s",
                  qPrintable(QCoreApplication::translate("CommandLine", "%1 (tarno --help lists the options)")
                                 .arg(parser.errorText())));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        QString help = parser.helpText();
        help.replace(QStringLiteral("<executable_name>"), QStringLiteral("tarno"));
        std::fputs(help.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        std::printf("tarno %s\n", TARNO_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        qCWarning(lcTarno, "%s",
                  qPrintable(QCoreApplication::translate(
                                 "CommandLine",
                                 "tarno takes no file or word of its own: \"%1\" (tarno --help lists the "
                                 "options)")
                                 .arg(parser.positionalArguments().constFirst())));
        return 2;
    }
    // What to open: asked for, or, for a plain later launch, Preferences of the one that runs.
    using Request = tarno::InstanceRequest;
    const bool asked = parser.isSet(preferencesOption) || parser.isSet(aboutOption);
    const Request request =
        parser.isSet(aboutOption) && !parser.isSet(preferencesOption) ? Request::OpenAbout : Request::OpenPreferences;
    const bool debug = parser.isSet(debugOption);
    if (waylandSession() && tarno::shell::isGnomeDesktop()) return runInShell(argv[0], asked, request, false, debug);
    if (waylandSession() && tarno::shell::isKdeDesktop()) return runInShell(argv[0], asked, request, true, debug);

#if !TARNO_WITH_X11
    // A build for Wayland alone (a distribution's without X11): GNOME and Plasma are all it serves.
    qCWarning(
        lcTarno, "%s",
        qPrintable(QCoreApplication::translate(
            "CommandLine", "this TARNO was built without X11: it runs in GNOME and KDE Plasma Wayland sessions only")));
    return 1;
#else
    // The display next: without one nothing else can run.
    static tarno::X11Desktop desktop;
    if (!desktop.connected()) {
        say(desktop.connectionError());
        return 1;
    }
    // Two instances would each move the window, and the double-click cycle would undo itself. A later
    // launch opens the running one's Preferences instead (the way to them without a tray).
    std::string refusal;
    if (!desktop.claimInstance(refusal)) {
        std::string why;
        tarno::X11Desktop::InstanceAnswer answer;
        if (desktop.askRunningInstance(request, answer, why)) {
            const auto [words, done] = tarno::whatHappened(request, answer);
            say(refusal + "; " + words);
            return asked && done ? 0 : 1;
        }
        say(refusal + "; " + why);
        return 1;
    }
    if (waylandSession())
        qCWarning(lcTarno, "%s",
                  qPrintable(QCoreApplication::translate(
                      "CommandLine",
                      "this is a Wayland session: TARNO arranges only X11 (Xwayland) windows, "
                      "and only while one of them has the focus; in a GNOME or KDE Plasma session, or on X11, "
                      "it arranges every window")));

    qputenv("QT_QPA_PLATFORM", "xcb");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    commandLineApplication().reset();
    QApplication application(qtArgc, qtArgv);
    tarno::installTranslations();
    QApplication::setQuitOnLastWindowClosed(false);

    // Only when asked: a terminal is read by people, and the session log is not for a line per keystroke.
    tarno::setDebugLinesWritten(debug || tarno::debugLinesAsked());
    desktop.start();
    tarno::installDesktop(&desktop);
    desktop.setInstanceRequestHandler(
        [](Request asked, bool firstOfBurst) { return tarno::openAsAsked(desktop, asked, firstOfBurst); });
    // Once start-up has run, from the event loop.
    if (asked) QTimer::singleShot(0, [request] { tarno::openAsAsked(desktop, request, true); });
    tarno::launchApplication(desktop);
    return 0;
#endif
}
