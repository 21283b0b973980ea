// The permission alert's words on an X display, for each thing the display may lack.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/x11/X11Desktop.h"

namespace tarno::x11 {
namespace {

struct AlertCase {
    const char* what;
    DisplayLacks lacks;
    std::vector<const char*> says;     // each is in the informative text
    std::vector<const char*> saysNot;  // none of these is
};

TEST(PermissionAlert, SaysWhatThisDisplayLacksAndWhatToDoThenOk) {
    const AlertCase cases[] = {
        {"no window manager",
         {.windowManager = true},
         {"no EWMH window manager runs", "Start an EWMH window manager (openbox"},
         {"XInput", "does not answer"}},
        {"an old XInput",
         {.xinput = true, .xiMajor = 2, .xiMinor = 0},
         {"no XInput 2.2 (it has 2.0)", "X server with XInput 2.2"},
         {"window manager"}},
        {"no XInput at all", {.xinput = true}, {"offers no XInput,", "X server with XInput 2.2"}, {"it has"}},
        {"both",
         {.xinput = true, .xiMajor = 2, .xiMinor = 1, .windowManager = true},
         {"it has 2.1", "no EWMH window manager", "XInput 2.2 (Xorg 1.12 or later), and start an EWMH"},
         {}},
        {"a display that does not answer", {.answer = true}, {"does not answer"}, {"XInput", "window manager"}},
    };
    for (const AlertCase& c : cases) {
        const PermissionAlertText text = permissionAlertText(c.lacks);
        const std::string info = text.informativeText.toStdString();
        EXPECT_EQ(text.messageText, QStringLiteral("TARNO cannot arrange windows on this display")) << c.what;
        for (const char* part : c.says) EXPECT_NE(info.find(part), std::string::npos) << c.what << ": " << info;
        for (const char* part : c.saysNot) EXPECT_EQ(info.find(part), std::string::npos) << c.what << ": " << info;
        // What to do comes before OK, and the other desktops' settings are never named.
        EXPECT_TRUE(text.informativeText.endsWith(QStringLiteral(", then click OK and start TARNO again."))) << info;
        EXPECT_EQ(info.find("System Preferences"), std::string::npos) << info;
    }
}

}  // namespace
}  // namespace tarno::x11
