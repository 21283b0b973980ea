// The key bindings GNOME and KDE Plasma keep for themselves, read as key combinations of the system.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "platform/Desktop.h"

namespace tarno::shell {

// A binding of the desktop's own: the combination and who holds it, in the desktop's words.
using Binding = HeldChord;

// A GTK accelerator ("<Super><Control>Left", "<Primary><Shift>z"); absent for one that names a key
// or a modifier the system has no code for.
std::optional<KeyChord> chordOfAccelerator(const QString& accelerator);
// A Qt shortcut as KDE writes it ("Meta+Ctrl+Left", "Meta+Shift+Z").
std::optional<KeyChord> chordOfShortcut(const QString& shortcut);

// The bindings in what `gsettings list-recursively SCHEMA` writes: "SCHEMA KEY ['<Super>Left', ...]".
std::vector<Binding> gnomeBindings(const QString& listing);
// The bindings in a kglobalshortcutsrc file: "[component]" sections of "action=active,default,name"
// lines, the active shortcuts between tabs; TARNO's own ("TARNO ...") are left out.
std::vector<Binding> kdeBindings(const QString& file);

// Which of `wanted` a binding holds, the modifiers compared as a set.
std::vector<HeldChord> heldAmong(const std::vector<KeyChord>& wanted, const std::vector<Binding>& bindings);

// The bindings of this session's desktop: GNOME's window-manager, shell and mutter key bindings
// (through gsettings), or KDE Plasma's shortcut registry as it keeps it in the user's
// kglobalshortcutsrc; none elsewhere.
std::vector<Binding> sessionBindings();

}  // namespace tarno::shell
