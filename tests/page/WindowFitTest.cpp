// TARNO's windows open inside the free part of their screen, made smaller where they must be.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "support/SimSession.h"

namespace tarno::test {
namespace {

TEST(WindowFit, AWindowIsPlacedInsideTheAreaAndScaledDownOnlyWhereItMust) {
    struct Case {
        const char* what;
        Size content;
        QRect area;
        double scale;  // 1: as it is
    };
    const Case cases[] = {
        {"room to spare", {310, 459}, {0, 0, 1280, 800}, 1},
        {"exactly its size", {310, 459}, {0, 0, 310, 459}, 1},
        // 2x scale: a 1440x900 screen is 720x450 points, a 30-point panel at the top.
        {"too tall", {310, 459}, {0, 30, 720, 420}, 420.0 / 459},
        {"too narrow", {310, 459}, {0, 0, 200, 800}, 200.0 / 310},
        {"both, on a monitor to the right", {310, 459}, {1280, 24, 250, 300}, 300.0 / 459},
        {"the smaller window", {280, 245}, {-1024, 0, 1024, 200}, 200.0 / 245},
    };
    for (const Case& c : cases) {
        const auto [scale, place] = Window::fittedPlacement(c.content, c.area);
        EXPECT_NEAR(scale, c.scale, 1e-9) << c.what;
        EXPECT_TRUE(c.area.contains(place))
            << c.what << ": " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        EXPECT_NEAR(place.width(), c.content.width * c.scale, 1) << c.what;
        EXPECT_NEAR(place.height(), c.content.height * c.scale, 1) << c.what;
        // Centred across, with a third of the room above it.
        EXPECT_NEAR(place.center().x(), c.area.center().x(), 1) << c.what;
        EXPECT_NEAR(place.top() - c.area.top(), (c.area.height() - place.height()) / 3, 1) << c.what;
    }
}

// The free part comes from the desktop where it knows the screen: a panel on this monitor alone is
// left out even where Qt's own idea of the free part has it.
class DesktopFreeArea : public SimSession {};

TEST_F(DesktopFreeArea, TheWindowOpensInsideWhatTheDesktopsPanelsLeaveFree) {
    const QRect qtScreen = QGuiApplication::primaryScreen()->geometry();
    if (QGuiApplication::primaryScreen()->devicePixelRatio() != 1.0) GTEST_SKIP() << "runs at 1x";
    struct Case {
        const char* what;
        double left, right, top, bottom;  // the panels, in points
    };
    const Case cases[] = {
        {"a tall panel at the bottom", 0, 0, 0, qtScreen.height() - 400.0},
        {"panels left and top", 300, 0, 200, 0},
        {"no panel", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProcessState();
        SimDesktop screened(settingsPath());
        screened.addScreen({{0, 0, double(qtScreen.width()), double(qtScreen.height())}});
        ASSERT_TRUE(screened.reserveScreenEdges(0, c.left, c.right, c.top, c.bottom));
        installDesktop(&screened);
        const QRect free(int(c.left), int(c.top), qtScreen.width() - int(c.left + c.right),
                         qtScreen.height() - int(c.top + c.bottom));
        std::unique_ptr<Window> window(new WelcomeWindow({}, 0, BackingStoreType::Buffered, false));
        EXPECT_TRUE(free.contains(window->geometry())) << window->geometry().x() << "," << window->geometry().y() << " "
                                                       << window->width() << "x" << window->height();
        EXPECT_EQ(window->contentScale() < 1, free.height() < 459 || free.width() < 310);
        window.reset();
        installDesktop(sim.get());
    }
}

// Run on a screen of 720x450 points (1440x900 pixels at 2x, tests/page/small-screen.json), where the
// Welcome window's 459 points do not fit.
class SmallScreen : public SimSession {
protected:
    void SetUp() override {
        SimSession::SetUp();
        if (QGuiApplication::primaryScreen()->availableGeometry().height() >= 459)
            GTEST_SKIP() << "runs on a screen too small for the windows (tests/page/small-screen.json)";
    }
};

// Collects every view on the window, nested ones included.
void collect(View* view, std::vector<View*>& into) {
    into.push_back(view);
    for (View* v : view->subviews()) collect(v, into);
}

TEST_F(SmallScreen, EveryWindowOpensInsideTheScreenAtASmallerScale) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    start();  // the first start opens the Welcome window
    struct Case {
        const char* name;
        std::function<Window*()> open;
    };
    const Case cases[] = {
        {"Welcome", [] { return welcomeDocument->welcomeWindowViewController()->window(); }},
        {"Preferences",
         [&] {
             welcomeDocument->welcomeWindowViewController()->close();
             delegate->openPreferences(nullptr);
             return preferencesDocument->preferencesWindowViewController()->window();
         }},
        {"About",
         [&] {
             preferencesDocument->preferencesWindowViewController()->close();
             delegate->openAbout(nullptr);
             return aboutDocument->aboutWindowViewController()->window();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = c.open();
        ASSERT_NE(window, nullptr);
        settleAnimations();
        const double scale = window->contentScale();
        EXPECT_LE(window->height(), area.height());
        EXPECT_TRUE(area.contains(window->geometry())) << window->geometry().y() << " " << window->height();
        EXPECT_NEAR(window->width(), window->contentSize().width * scale, 1);
        EXPECT_NEAR(window->height(), window->contentSize().height * scale, 1);
        // Every view keeps its place in points: it sits on the window scaled as the window is.
        std::vector<View*> views;
        collect(window->contentView(), views);
        for (View* v : views) {
            if (!v->isVisibleTo(window)) continue;
            EXPECT_NEAR(v->width(), v->frame().width * scale, 1) << v->metaObject()->className();
            EXPECT_NEAR(v->height(), v->frame().height * scale, 1) << v->metaObject()->className();
        }
        // The close disc is drawn, at its place.
        const QImage picture = window->grab().toImage();
        const QPoint disc = window->contentView()->subviews().back()->geometry().center() * picture.devicePixelRatio();
        EXPECT_GT(qAlpha(picture.pixel(disc)), 200);
    }
}

}  // namespace
}  // namespace tarno::test
