// tarno-window-shots FOLDER: opens each of the system's windows in turn on the current display and
// saves a picture of it as FOLDER/NAME.png. Used by tools/screenshot-windows.sh.
#include <cstdio>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include "core/GlobalState.h"
#include "program/StoryboardClasses.h"
#include "ui/Layer.h"
#include "ui/frame/WindowFamily.h"

using namespace tarno;

namespace {

// Lets the window manager map and paint the window.
void pump(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

bool save(Window* window, const QString& path) {
    settleAnimations();
    QElapsedTimer timer;
    timer.start();
    while (window->windowHandle() && !window->windowHandle()->isExposed() && timer.elapsed() < 5000) pump(20);
    window->repaint();
    // The window manager may still be taking the window in; give it time before the picture.
    static bool first = true;
    pump(first ? 1500 : 500);
    first = false;
    QPixmap picture;
    QScreen* screen = window->screen();
    if (QGuiApplication::platformName() != QLatin1String("offscreen") && screen) {
        // What the display shows, a margin around the window included.
        const QRect area = window->frameGeometry().adjusted(-16, -16, 16, 16);
        picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    } else {
        picture = window->grab();
    }
    const bool ok = picture.save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarno-window-shots FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    registerStoryboardClasses();
    activationKeys = {55, 59};
    deminimizeButton = 8;
    maximizingEnabled = true;
    centeringEnabled = true;
    bool ok = true;

    {
        auto document = std::make_shared<PreferencesDocument>();
        document->makeWindowControllers();
        auto controller = document->preferencesWindowViewController();
        ok &= save(controller->window(), folder + QStringLiteral("/preferences.png"));
        // Down to one key: the note appears under the keys.
        PreferencesVC* page = controller->preferenceVc();
        page->ctrlButton()->performClick();
        ok &= save(controller->window(), folder + QStringLiteral("/preferences-note.png"));
        controller->close();
    }
    activationKeys = {55, 59};
    {
        auto document = std::make_shared<WelcomeDocument>();
        document->makeWindowControllers();
        auto controller = document->welcomeWindowViewController();
        for (int page = 1; page <= 4; ++page) {
            if (page > 1) controller->welcomeVc()->nextButton()->performClick();
            ok &= save(controller->window(), folder + QStringLiteral("/welcome-%1.png").arg(page));
        }
        controller->close();
    }
    {
        auto document = std::make_shared<AboutDocument>();
        document->makeWindowControllers();
        ok &= save(document->aboutWindowViewController()->window(), folder + QStringLiteral("/about.png"));
        document->aboutWindowViewController()->close();
    }
    return ok ? 0 : 1;
}
