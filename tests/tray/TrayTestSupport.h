// What the tray tests share.
// SPDX-License-Identifier: MIT
#pragma once
// What the tray tests share: polling the event loop, real input through xdotool, screen grabs, and a
// trayer panel of its own for each test.

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

namespace tarno::traytest {

// Serves events until the condition holds, for at most the limit; gives whether it held.
inline bool pollUntil(const std::function<bool()>& condition, int limitMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Qt replaces the tray's icon window when the tray host changes; the old one goes by deferred delete.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(20);
    }
    return true;
}

// Runs an X client tool and waits for it.
inline bool runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline void clickAt(QPoint p, int button = 1) {
    ASSERT_TRUE(
        runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                                            QStringLiteral("click"), QString::number(button)}));
}

inline QImage grabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

inline bool isArmedRed(QRgb c) {
    return qAbs(qRed(c) - 0xFF) < 24 && qAbs(qGreen(c) - 0x76) < 24 && qAbs(qBlue(c) - 0x76) < 24;
}

inline int countPixels(const QImage& image, const std::function<bool(QRgb)>& match) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += match(image.pixel(x, y)) ? 1 : 0;
    return n;
}

inline int countDifferent(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

// The menu is on the screen where Qt places it, so that a click there reaches it: shown is not yet
// mapped, and mapped is not yet drawn. The menu's left margin, beside its lines, has its background colour.
inline bool menuOnScreen(QMenu& menu) {
    if (!menu.isVisible() || !menu.windowHandle() || !menu.windowHandle()->isExposed()) return false;
    const QRect place = menu.geometry();
    const QImage shot = grabScreen().copy(place);
    if (shot.size() != place.size()) return false;
    const QColor background = menu.palette().color(QPalette::Active, QPalette::Window);
    int matching = 0;
    for (int y = place.height() / 4; y < place.height() * 3 / 4; ++y) {
        // The style may shade the panel a little.
        const QRgb c = shot.pixel(3, y);
        matching += qAbs(qRed(c) - background.red()) <= 12 && qAbs(qGreen(c) - background.green()) <= 12 &&
                            qAbs(qBlue(c) - background.blue()) <= 12
                        ? 1
                        : 0;
    }
    return matching > place.height() / 4;
}

// The window holding the XEmbed tray selection of the first screen, or XCB_NONE: a host has taken the
// tray once it holds it (its panel may show a moment earlier).
inline xcb_window_t trayOwner() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return XCB_NONE;
    xcb_connection_t* c = x11->connection();
    const char name[] = "_NET_SYSTEM_TRAY_S0";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom) return XCB_NONE;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    const xcb_window_t window = owner ? owner->owner : XCB_NONE;
    std::free(owner);
    std::free(atom);
    return window;
}

// Counts the mouse releases a widget receives, so that a test knows when its click has arrived.
class ReleaseCounter : public QObject {
public:
    explicit ReleaseCounter(QWidget& widget) { widget.installEventFilter(this); }
    int releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) ++releases;
        return false;
    }
};

// A trayer panel, the tray host the tests start and stop.
class Trayer {
public:
    ~Trayer() { stop(); }
    // Gives whether the panel started; it takes the tray a moment later.
    bool start() {
        process_.start(QStringLiteral("trayer"),
                       {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                        QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                        QStringLiteral("--height"), QStringLiteral("28")});
        return process_.waitForStarted(5000);
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished(3000);
    }

private:
    QProcess process_;
};

// The icon's place on the screen, once the tray host shows it there: the place is no longer plain
// panel (its corner, which the rounded tile leaves clear, gives the panel's colour).
inline QRect iconPlace(QSystemTrayIcon& icon) {
    QRect g;
    const bool shown = pollUntil([&] {
        g = icon.geometry();
        if (g.width() < 8 || g.height() < 8 || !QGuiApplication::primaryScreen()->geometry().contains(g)) return false;
        const QImage shot = grabScreen().copy(g);
        const int panel = qGray(shot.pixel(0, 0));
        return countPixels(shot, [panel](QRgb c) { return qAbs(qGray(c) - panel) > 40; }) >= 40;
    });
    return shown ? g : QRect();
}

// A trayer panel of its own for each test, holding the tray before the test runs.
class TrayHost : public ::testing::Test {
protected:
    void SetUp() override {
        // A panel that does not come up (it happens under load) is started again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            ASSERT_TRUE(trayer_.start()) << "trayer is not installed (tools/install-deps.sh)";
            if (pollUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 8000)) return;
            trayer_.stop();
        }
        FAIL() << "trayer did not take the tray";
    }
    void TearDown() override { trayer_.stop(); }

    static QRect iconGeometry(QSystemTrayIcon& icon) { return iconPlace(icon); }

    Trayer trayer_;
};

// The menu's lines as the user reads them, separators as "-".
inline QStringList shownLines(QMenu& menu) {
    QStringList lines;
    for (QAction* a : menu.actions()) {
        if (!a->isVisible()) continue;
        lines << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    }
    return lines;
}

}  // namespace tarno::traytest
