// The chord's modifiers three ways: TARNO's flags, Qt's modifiers, KWin's names ("Meta+Ctrl"); and
// the button numbers TARNO counts by, and which keys are modifiers.
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

namespace tarno::kwin {

inline constexpr uint NoModifiers = 256;
inline constexpr uint ShiftFlag = 1u << 17, ControlFlag = 1u << 18, AltFlag = 1u << 19, SuperFlag = 1u << 20;

inline Qt::KeyboardModifiers modifiersOf(uint flags) {
    Qt::KeyboardModifiers m;
    if (flags & ShiftFlag) m |= Qt::ShiftModifier;
    if (flags & ControlFlag) m |= Qt::ControlModifier;
    if (flags & AltFlag) m |= Qt::AltModifier;
    if (flags & SuperFlag) m |= Qt::MetaModifier;
    return m;
}

inline uint flagsOf(Qt::KeyboardModifiers m) {
    uint flags = NoModifiers;
    if (m & Qt::ShiftModifier) flags |= ShiftFlag;
    if (m & Qt::ControlModifier) flags |= ControlFlag;
    if (m & Qt::AltModifier) flags |= AltFlag;
    if (m & Qt::MetaModifier) flags |= SuperFlag;
    return flags;
}

// "Meta+Ctrl" as TARNO's flags; a name KWin does not give counts for nothing.
inline uint flagsOfChord(const QString& chord) {
    uint flags = NoModifiers;
    for (const QString& part : chord.split(QLatin1Char('+'))) {
        if (part == QLatin1String("Meta")) flags |= SuperFlag;
        if (part == QLatin1String("Ctrl")) flags |= ControlFlag;
        if (part == QLatin1String("Alt")) flags |= AltFlag;
        if (part == QLatin1String("Shift")) flags |= ShiftFlag;
    }
    return flags;
}

// Whether the held modifiers (TARNO's flags) include every one of the chord's.
inline bool chordHeld(uint held, uint chord) {
    return chord != 0 && chord != NoModifiers && (held & chord) == chord;
}

// A modifier's own key (Qt's key number): its changes reach TARNO as the held modifiers.
inline bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R || key == Qt::Key_Alt || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

inline uint buttonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::MiddleButton:
            return 2;
        case Qt::RightButton:
            return 3;
        default:
            return 0;
    }
}

}  // namespace tarno::kwin
