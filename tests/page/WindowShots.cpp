// tarno-window-shots FOLDER [KEYS]: opens each of TARNO's windows in turn on the current display
// and saves a picture of it as FOLDER/NAME.png, with the activation keys KEYS (codes joined by commas,
// 55,59 when not given) named as the X11 desktop names them. Used by tools/screenshot-windows.sh.
// SPDX-License-Identifier: MIT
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

#include "CaptureCheck.h"
#include "core/GlobalState.h"
#include "platform/qt/Alert.h"
#include "platform/x11/X11Desktop.h"
#include "program/StoryboardClasses.h"
#include "program/Translations.h"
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

bool save(QWidget* window, const QString& path) {
    settleAnimations();
    // A window manager that is still starting may drop the request to map the window: after a while
    // the window is shown once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QElapsedTimer timer;
        timer.start();
        while (window->windowHandle() && !window->windowHandle()->isExposed() && timer.elapsed() < 2500) pump(20);
        if (!window->windowHandle() || window->windowHandle()->isExposed()) break;
        window->hide();
        window->show();
    }
    window->repaint();
    QScreen* screen = window->screen();
    const bool onScreen = QGuiApplication::platformName() != QLatin1String("offscreen") && screen;
    // What the window draws itself, to tell a picture of it from one of the wallpaper.
    QPixmap ownPixmap = window->grab();
    ownPixmap.setDevicePixelRatio(1);
    const QImage own = ownPixmap.toImage().scaled(window->size());
    constexpr int margin = 16;
    QPixmap picture;
    bool shows = !onScreen;
    // The window manager may still be taking the window in (mapping, placing, drawing): the picture
    // is taken again until it shows the window, for a few seconds at most.
    for (int attempt = 0; onScreen && attempt < 8 && !shows; ++attempt) {
        pump(attempt == 0 ? 300 : 500);
        // What the display shows, a margin around the window included.
        const QRect area = window->frameGeometry().adjusted(-margin, -margin, margin, margin);
        picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        const QPoint at = window->geometry().topLeft() - area.topLeft();
        shows = shots::captureShowsWindow(picture.toImage(), own, at);
    }
    if (!onScreen) picture = window->grab();
    if (!shows) {
        // What was captured instead, to see why.
        const QString seen = path.chopped(4) + QStringLiteral(".not-shown.png");
        picture.save(seen);
        std::printf("FAILED %s: the capture shows no window (it shows %s)\n", qPrintable(path), qPrintable(seen));
        return false;
    }
    const bool ok = picture.save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The windows in the language the locale variables ask for, as TARNO shows them.
    installTranslations();
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: tarno-window-shots FOLDER [KEYS]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    registerStoryboardClasses();
    std::vector<std::uint16_t> keys = {KeyCode::Command, KeyCode::Control};
    if (argc == 3) {
        keys.clear();
        for (const QString& code : QString::fromLocal8Bit(argv[2]).split(QLatin1Char(','))) {
            bool ok = false;
            const uint value = code.toUInt(&ok);
            if (!ok || value > 0xffff) {
                std::fprintf(stderr, "tarno-window-shots: \"%s\" is no list of key codes\n", argv[2]);
                return 2;
            }
            keys.push_back(std::uint16_t(value));
        }
    }
    // The key names of the desktop the pictures are taken on.
    X11Desktop x11;
    if (!x11.connected()) {
        std::fprintf(stderr, "%s\n", x11.connectionError().c_str());
        return 1;
    }
    installDesktop(&x11);
    activationKeys = keys;
    deminimizeButton = KeyCode::C;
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
        // The second page: sizes, gaps, windows left alone, the keys the desktop takes.
        page->moreButton()->performClick();
        ok &= save(controller->window(), folder + QStringLiteral("/preferences-arrangement.png"));
        controller->close();
    }
    activationKeys = keys;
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
        // The alert, with the words of a display that lacks a window manager.
        qt::AlertDialog alert(x11::permissionAlertText({.windowManager = true}).messageText,
                              x11::permissionAlertText({.windowManager = true}).informativeText);
        alert.show();
        ok &= save(&alert, folder + QStringLiteral("/alert.png"));
        alert.close();
    }
    {
        auto document = std::make_shared<AboutDocument>();
        document->makeWindowControllers();
        ok &= save(document->aboutWindowViewController()->window(), folder + QStringLiteral("/about.png"));
        document->aboutWindowViewController()->close();
    }
    installDesktop(nullptr);
    return ok ? 0 : 1;
}
