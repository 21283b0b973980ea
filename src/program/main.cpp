// The entry point of `tarno`: the system on the X display of `DISPLAY`.
#include <cstdio>
#include <string>

#include <QApplication>
#include <QByteArray>

#include "platform/Desktop.h"
#include "platform/x11/X11Desktop.h"
#include "program/ApplicationMain.h"

int main(int argc, char** argv) {
    (void)argc;  // no arguments are read: Qt sees the program name alone
    // The debug lines are a log: each one is out as soon as it is written, also into a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // The display first: without one nothing else can run.
    static tarno::X11Desktop desktop;
    if (!desktop.connected()) {
        std::fprintf(stderr, "%s\n", desktop.connectionError().c_str());
        return 1;
    }
    // Two instances would each move the window, and the double-click cycle would undo itself.
    std::string error;
    if (!desktop.claimInstance(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    qputenv("QT_QPA_PLATFORM", "xcb");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);

    desktop.start();
    tarno::installDesktop(&desktop);
    tarno::launchApplication(desktop);
    return 0;
}
