// The status menu of the main interface file, labelled as start-up labels it, shown in the tray: every
// shortcut line with the current keys, grey and not choosable; Preferences, About and Quit choosable.
// SPDX-License-Identifier: MIT

#include <QTemporaryDir>

#include "TrayTestSupport.h"
#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "core/GlobalState.h"
#include "platform/qt/TrayStatusItem.h"
#include "platform/sim/SimDesktop.h"

namespace {

using namespace tarno::traytest;
using tarno::TrayStatusItem;

TEST_F(TrayHost, TheStatusMenuReadsItsShortcutTitles) {
    tarno::resetProcessState();
    // The simulated desktop names the keys by their glyphs.
    QTemporaryDir home;
    tarno::SimDesktop sim(home.path() + QStringLiteral("/tarno/settings.json"));
    struct Installed {
        explicit Installed(tarno::Desktop* desktop) { tarno::installDesktop(desktop); }
        ~Installed() { tarno::installDesktop(nullptr); }
    } installed(&sim);
    tarno::activationKeys = {55, 59};
    tarno::deminimizeButton = 8;
    tarno::maximizingEnabled = tarno::centeringEnabled = true;
    tarno::AppDelegate delegate;
    ASSERT_TRUE(tarno::loadMainInterface(delegate));
    delegate.updateActivationKeyLabel();
    delegate.updateShortCutLabels();

    TrayStatusItem item;
    ASSERT_NE(item.trayMenu(), nullptr);
    item.setMenu(delegate.menu());
    QMenu& menu = *item.trayMenu();
    const QStringList lines = shownLines(menu);

    struct Line {
        const char* title;
        bool enabled;
    };
    const Line expected[] = {
        {"Activation Keys: \u2318Ctrl", false},
        {"Dragging: \u2318Ctrl + Left Mouse", false},
        {"Left: \u2318Ctrl + \u2190", false},
        {"Top Left: \u2318Ctrl + \u2190\u2191", false},
        {"Bottom Right: \u2318Ctrl + \u2193\u2192", false},
        {"Maximizing/Centering: \u2318Ctrl + Left Doubleclick", false},
        {"Minimizing: \u2318Ctrl + Right Mouseclick", false},
        {"Reopen minimized Window: \u2318Ctrl + C", false},
        {"Quit TARNO: \u2318Ctrl + T", true},
    };
    for (const Line& line : expected) {
        const QString title = QString::fromUtf8(line.title);
        const int index = lines.indexOf(title);
        ASSERT_GE(index, 0) << line.title << " is not in the menu:\n" << qPrintable(lines.join(QLatin1Char('\n')));
        QAction* action = nullptr;
        for (QAction* a : menu.actions())
            if (a->isVisible() && a->text().replace(QStringLiteral("&&"), QStringLiteral("&")) == title) action = a;
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isEnabled(), line.enabled) << line.title;
    }
    // Preferences and About open windows: choosable.
    int choosable = 0;
    for (QAction* a : menu.actions()) choosable += (!a->isSeparator() && a->isEnabled()) ? 1 : 0;
    EXPECT_EQ(choosable, 3) << qPrintable(lines.join(QLatin1Char('\n')));

    // A new activation key reaches the shown menu at once.
    tarno::activationKeys = {58, 55};
    delegate.updateActivationKeyLabel();
    delegate.updateShortCutLabels();
    EXPECT_TRUE(shownLines(menu).contains(QStringLiteral("Quit TARNO: \u2325\u2318 + T")));
    EXPECT_TRUE(shownLines(menu).contains(QStringLiteral("Activation Keys: \u2325\u2318")));
    tarno::resetProcessState();
}

}  // namespace
