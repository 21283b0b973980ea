// The desktops' own key bindings as the system's key combinations: GNOME's accelerators from
// gsettings, KDE Plasma's shortcuts from kglobalshortcutsrc, and which of TARNO's they hold.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/Events.h"
#include "platform/shell/ShellKeyBindings.h"

namespace tarno::shell {
namespace {

using Codes = std::vector<std::uint16_t>;

// One table drives both parsers. A row whose text gives no usable combination expects an empty
// optional, so a bare key, a lone modifier and the word none all count as unbound.
TEST(ShellKeyBindings, AcceleratorsAndShortcutsReadAsCombinations) {
    const struct {
        const char* text;
        // Chooses the parser: true sends the text to chordOfAccelerator, false to chordOfShortcut.
        bool gtk;
        // The modifiers stand in the order the text names them: <Primary><Shift>z gives Control,
        // then Shift, and the lower-case z gives the same key code as a capital.
        std::optional<KeyChord> chord;
    } cases[] = {
        {"<Super><Control>Left", true, KeyChord{Codes{KeyCode::Command, KeyCode::Control}, KeyCode::LeftArrow}},
        {"<Primary><Shift>z", true, KeyChord{Codes{KeyCode::Control, KeyCode::Shift}, KeyCode::Z}},
        {"<Alt>F4", true, std::nullopt},    // a key no gesture uses
        {"Super_L", true, std::nullopt},    // a modifier alone
        {"<Hyper>Up", true, std::nullopt},  // a modifier the system has no code for
        {"Meta+Ctrl+Left", false, KeyChord{Codes{KeyCode::Command, KeyCode::Control}, KeyCode::LeftArrow}},
        {"Meta+Shift+N", false, KeyChord{Codes{KeyCode::Command, KeyCode::Shift}, KeyCode::N}},
        {"Left", false, std::nullopt},
        {"none", false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            c.gtk ? chordOfAccelerator(QString::fromLatin1(c.text)) : chordOfShortcut(QString::fromLatin1(c.text)),
            c.chord)
            << c.text;
}

TEST(ShellKeyBindings, GnomeListingsAndKdeFilesGiveTheirBindings) {
    // Three lines name three accelerators, but only <Super><Control>Left survives: Page_Up and F4
    // give no combination, and the empty list @as [] adds nothing. An unreadable first accelerator
    // must not hide the second one on its line.
    const auto gnome = gnomeBindings(QStringLiteral(
        "org.gnome.desktop.wm.keybindings switch-to-workspace-left ['<Super>Page_Up', '<Super><Control>Left']\n"
        "org.gnome.desktop.wm.keybindings close ['<Alt>F4']\n"
        "org.gnome.mutter.keybindings toggle-tiled-left @as []\n"));
    // Stops the test on a wrong count, because the checks below index the first element.
    ASSERT_EQ(gnome.size(), 1u);
    EXPECT_EQ(gnome[0].chord, (KeyChord{Codes{KeyCode::Command, KeyCode::Control}, KeyCode::LeftArrow}));
    EXPECT_TRUE(gnome[0].holder.contains(QStringLiteral("switch-to-workspace-left")));

    // Each value holds the current shortcut, the default and a description, parted by commas. The
    // doubled backslash puts a literal \t into the text, as the file writes it between alternative
    // shortcuts.
    const auto kde =
        kdeBindings(QStringLiteral("[kwin]\n"
                                   "_k_friendly_name=KWin\n"
                                   "Switch One Desktop to the Left=Meta+Ctrl+Left\\tMeta+Z,none,Left\n"
                                   "TARNO Meta+Ctrl+Right=Meta+Ctrl+Right,none,TARNO\n"
                                   "Kill Window=Meta+Ctrl+Esc,Meta+Ctrl+Esc,Kill\n"
                                   "[plasmashell]\n"
                                   "activate task manager entry 1=none,Meta+1,Entry 1\n"));
    // Both bindings come from the one Switch line, a binding for each alternative. The friendly
    // name, TARNO's own entry, the Esc shortcut and the entry whose current shortcut is none add
    // nothing.
    ASSERT_EQ(kde.size(), 2u);
    EXPECT_EQ(kde[0].chord, (KeyChord{Codes{KeyCode::Command, KeyCode::Control}, KeyCode::LeftArrow}));
    EXPECT_EQ(kde[1].chord, (KeyChord{Codes{KeyCode::Command}, KeyCode::Z}));
    EXPECT_TRUE(kde[0].holder.contains(QStringLiteral("Switch One Desktop to the Left")));
}

// Modifiers compare as a set, a right-hand key as its left-hand one; a binding with more
// modifiers, or other ones, holds nothing of TARNO's.
TEST(ShellKeyBindings, HeldAmongComparesTheModifiersAsASet) {
    const std::vector<Binding> bindings{
        {{Codes{KeyCode::Control, KeyCode::Command}, KeyCode::LeftArrow}, QStringLiteral("one")},
        {{Codes{KeyCode::Command, KeyCode::Control, KeyCode::Shift}, KeyCode::Z}, QStringLiteral("two")},
        {{Codes{KeyCode::Command}, KeyCode::RightArrow}, QStringLiteral("three")},
    };
    // Only the first has a match, in "one", despite the other order and the right-hand Command.
    // The second lacks a match because "three" has no Control, the third because "two" also needs
    // Shift.
    const std::vector<KeyChord> wanted{
        {Codes{KeyCode::RightCommand, KeyCode::Control}, KeyCode::LeftArrow},
        {Codes{KeyCode::Command, KeyCode::Control}, KeyCode::RightArrow},
        {Codes{KeyCode::Command, KeyCode::Control}, KeyCode::Z},
    };
    const auto held = heldAmong(wanted, bindings);
    ASSERT_EQ(held.size(), 1u);
    // The result carries the combination that was asked for, paired with the holder's name from
    // the matching binding.
    EXPECT_EQ(held[0].chord, wanted[0]);
    EXPECT_EQ(held[0].holder, QStringLiteral("one"));
}

}  // namespace
}  // namespace tarno::shell
