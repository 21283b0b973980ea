// TARNO's alert: its title and words, its one OK button, no icon and no minimize or maximize
// button, and its place, centred on the screen under the pointer as TARNO's windows are.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "platform/Desktop.h"
#include "platform/WindowPlacement.h"
#include "platform/qt/Alert.h"
#include "support/Shown.h"
#include "support/SimSession.h"

namespace tarno::test {
namespace {

const QString headline = QStringLiteral("TARNO cannot arrange windows on this display");
const QString explanation = QStringLiteral("Start an EWMH window manager, then click OK and start TARNO again.");

class AlertTest : public SimSession {};

TEST_F(AlertTest, TheAlertHasATitleItsWordsAndOneOkButtonAndNoIcon) {
    qt::AlertDialog alert(headline, explanation);
    EXPECT_EQ(alert.windowTitle(), QStringLiteral("TARNO"));
    EXPECT_EQ(alert.title(), QStringLiteral("TARNO")) << "the title it shows itself";
    EXPECT_EQ(alert.messageText(), headline);
    EXPECT_EQ(alert.informativeText(), explanation);
    const Qt::WindowFlags flags = alert.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Frameless, as TARNO's other windows: no desktop adds buttons to it.
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    const auto buttons = alert.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front(), alert.okButton());
    EXPECT_EQ(alert.okButton()->text(), shown("Alert", "OK"));
    EXPECT_TRUE(alert.okButton()->isDefault());
    EXPECT_TRUE(alert.okButton()->icon().isNull()) << "no tick on OK";
    for (const QLabel* label : alert.findChildren<QLabel*>())
        EXPECT_TRUE(label->pixmap().isNull()) << "no picture in the alert";
    // The words wrap inside the alert rather than widen it.
    alert.adjustSize();
    QLabel* longest = nullptr;
    for (QLabel* label : alert.findChildren<QLabel*>())
        if (label->text() == explanation) longest = label;
    ASSERT_NE(longest, nullptr);
    EXPECT_TRUE(longest->wordWrap());
    EXPECT_LE(alert.width(), 480);
}

TEST_F(AlertTest, APressAndADragMoveTheAlertAsTheyMoveTARNOsWindows) {
    qt::AlertDialog alert(headline, explanation);
    alert.show();
    const QPoint start = alert.frameGeometry().topLeft();
    const QPointF inside(6, 6);
    const QPointF globalStart = QPointF(start) + inside;
    QMouseEvent press(QEvent::MouseButtonPress, inside, globalStart, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&alert, &press);
    QMouseEvent move(QEvent::MouseMove, inside + QPointF(30, 20), globalStart + QPointF(30, 20), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&alert, &move);
    EXPECT_EQ(alert.frameGeometry().topLeft(), start + QPoint(30, 20));
    QMouseEvent release(QEvent::MouseButtonRelease, inside + QPointF(30, 20), globalStart + QPointF(30, 20),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&alert, &release);
    // Once let go, a move of the pointer leaves it where it is.
    QMouseEvent later(QEvent::MouseMove, inside + QPointF(90, 90), globalStart + QPointF(90, 90), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&alert, &later);
    EXPECT_EQ(alert.frameGeometry().topLeft(), start + QPoint(30, 20));
}

// Runs the alert with the pointer in the middle of `screen`, dismisses it as `dismiss` does, and
// checks where it was: on that screen, centred across its free part with a third of the room above.
void expectAlertCentredUnderPointer(QScreen* screen, const std::function<void(qt::AlertDialog&)>& dismiss) {
    QCursor::setPos(screen->geometry().center());
    ASSERT_EQ(QGuiApplication::screenAt(QCursor::pos()), screen);
    const auto area = freeAreaUnderPointer();
    ASSERT_TRUE(area);
    bool seen = false;
    QRect placed;
    // Looked at while the alert runs, then dismissed.
    QTimer::singleShot(0, [&] {
        auto* alert = qobject_cast<qt::AlertDialog*>(QApplication::activeModalWidget());
        if (!alert) return;
        seen = true;
        placed = alert->frameGeometry();
        dismiss(*alert);
    });
    EXPECT_EQ(qt::runModalAlert(headline, explanation), AlertFirstButtonReturn);
    ASSERT_TRUE(seen) << "the alert was not shown modally";
    EXPECT_TRUE(screen->geometry().contains(placed)) << qPrintable(screen->name());
    EXPECT_TRUE(area->contains(placed));
    EXPECT_NEAR(placed.center().x(), area->center().x(), 1);
    EXPECT_NEAR(placed.top() - area->top(), (area->height() - placed.height()) / 3, 1);
}

void clickOk(qt::AlertDialog& alert) {
    alert.okButton()->click();
}

TEST_F(AlertTest, ItOpensCentredOnTheScreenUnderThePointerAndEveryWayOutAnswersOk) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const auto press = [](Qt::Key key) {
        return [key](qt::AlertDialog& alert) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&alert, &event);
        };
    };
    const std::pair<const char*, std::function<void(qt::AlertDialog&)>> ways[] = {
        {"the OK button", clickOk},
        {"the Return key", press(Qt::Key_Return)},
        {"the Escape key", press(Qt::Key_Escape)},
        {"the window's close button", [](qt::AlertDialog& alert) { alert.close(); }},
    };
    for (const auto& [how, dismiss] : ways) {
        SCOPED_TRACE(how);
        expectAlertCentredUnderPointer(screen, dismiss);
    }
}

// Run with two screens side by side (tests/page/two-screens.json): the alert follows the pointer.
class TwoScreens : public SimSession {};

TEST_F(TwoScreens, TheAlertOpensOnTheScreenUnderThePointer) {
    const auto screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "run with two screens";
    for (QScreen* screen : screens) {
        SCOPED_TRACE(qPrintable(screen->name()));
        expectAlertCentredUnderPointer(screen, clickOk);
    }
}

}  // namespace
}  // namespace tarno::test
