// An open window at rest: once drawn, nothing asks for another drawing.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include "support/SimSession.h"

namespace tarno::test {
namespace {

// Counts the drawings, and the requests for one, of a window and everything on it.
class PaintCounter : public QObject {
public:
    // Installed on the application object, the filter sees events of every widget before their
    // receivers do; eventFilter picks out those that matter. The window has to outlive the
    // counter, because window_ is used whenever an event for some widget comes by.
    explicit PaintCounter(QWidget* window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int paints = 0;
    int requests = 0;

protected:
    // Returning false lets each event go on to its receiver, so counting does not hold back the
    // drawing it counts. isAncestorOf looks only within one window, so a separate top-level window
    // opened from this one is not counted.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == window_ || window_->isAncestorOf(widget))) {
            if (event->type() == QEvent::Paint) ++paints;
            if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::UpdateLater) ++requests;
        }
        return false;
    }

private:
    QWidget* window_;
};

// Serves the event loop for a while, as a desktop does for a window nobody touches.
void spin(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        // The sleep gives timers time to come due between rounds: 40 rounds last at least 200 ms,
        // 10 rounds at least 50 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
}

// The name becomes the test's suffix, so it has to be unique and made of letters, digits or
// underscores.
struct IdleCase {
    const char* name;
    std::function<Window*(AppDelegate&)> open;
};

class IdleWindowTest : public SimSession, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleWindowTest, AWindowAtRestIsDrawnNoMore) {
    startWith({KeyCode::Command, KeyCode::Control});
    Window* window = GetParam().open(*delegate);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    // An opening animation still running would be counted as drawing at rest.
    settleAnimations();
    {
        // This block shows that the counter works: a forced repaint has to be counted, or the
        // zeros below would prove nothing. It also serves whatever the opening left in the queue,
        // and its end takes the first filter off again.
        PaintCounter first(window);
        window->repaint();
        spin(10);
        ASSERT_GT(first.paints, 0) << "the window was never drawn";
    }
    PaintCounter idle(window);
    spin(40);
    EXPECT_EQ(idle.paints, 0) << "drawn again while nothing changed";
    EXPECT_EQ(idle.requests, 0) << "asked to be drawn again while nothing changed";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, IdleWindowTest,
    ::testing::Values(IdleCase{"Preferences",
                               [](AppDelegate& d) {
                                   d.openPreferences(nullptr);
                                   return preferencesDocument->preferencesWindowViewController()->window();
                               }},
                      IdleCase{"About",
                               [](AppDelegate& d) {
                                   d.openAbout(nullptr);
                                   return aboutDocument->aboutWindowViewController()->window();
                               }},
                      IdleCase{"Welcome",
                               [](AppDelegate& d) {
                                   d.openWelcomeWindowAndDoc();
                                   return welcomeDocument->welcomeWindowViewController()->window();
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarno::test
