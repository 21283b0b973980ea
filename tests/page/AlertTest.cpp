// TARNO's alert: its title and words, its one OK button, no icon and no minimize or maximize
// button, and its place, centred on the screen under the pointer as TARNO's windows are.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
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
    EXPECT_EQ(alert.messageText(), headline);
    EXPECT_EQ(alert.informativeText(), explanation);
    const Qt::WindowFlags flags = alert.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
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

TEST_F(AlertTest, ItOpensCentredOnTheScreenUnderThePointerAndEveryWayOutAnswersOk) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QCursor::setPos(screen->geometry().center());
    const auto area = freeAreaUnderPointer();
    ASSERT_TRUE(area);
    struct Case {
        const char* how;
        std::function<void(qt::AlertDialog&)> dismiss;
    };
    const Case cases[] = {
        {"the OK button", [](qt::AlertDialog& alert) { alert.okButton()->click(); }},
        {"the Return key",
         [](qt::AlertDialog& alert) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QCoreApplication::sendEvent(&alert, &key);
         }},
        {"the Escape key",
         [](qt::AlertDialog& alert) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&alert, &key);
         }},
        {"the window's close button", [](qt::AlertDialog& alert) { alert.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        bool seen = false;
        QRect placed;
        // Looked at while the alert runs, then dismissed.
        QTimer::singleShot(0, [&] {
            auto* alert = qobject_cast<qt::AlertDialog*>(QApplication::activeModalWidget());
            if (!alert) return;
            seen = true;
            placed = alert->frameGeometry();
            c.dismiss(*alert);
        });
        EXPECT_EQ(qt::runModalAlert(headline, explanation), AlertFirstButtonReturn);
        ASSERT_TRUE(seen) << "the alert was not shown modally";
        EXPECT_TRUE(area->contains(placed));
        EXPECT_NEAR(placed.center().x(), area->center().x(), 1);
        EXPECT_NEAR(placed.top() - area->top(), (area->height() - placed.height()) / 3, 1);
    }
}

}  // namespace
}  // namespace tarno::test
