// TARNO's chord inside KWin 6: one input filter for keys and mouse, reported to TARNO as
// agents/interface/io.github.tarno.Agent1.xml says.
// SPDX-License-Identifier: MIT
#include "TarnoChordEffect.h"

#include <core/output.h>
#include <effect/effecthandler.h>
#include <input_event.h>
#include <algorithm>
#include <cstdlib>

#include "ChordFlags.h"

namespace tarno::kwin {

namespace {

// A drag's moves go at most one per refresh of the output under the pointer, the newest each time,
// as on X11. 8 ms where the output says no rate.
int paceAt(const QPoint& at) {
    for (const auto* output : KWin::effects->screens()) {
        if (!output->geometry().contains(at)) continue;
        const int milliHertz = int(output->refreshRate());
        return milliHertz > 1000 ? std::clamp(1000000 / milliHertz, 4, 34) : 8;
    }
    return 8;
}

}  // namespace

ChordFilter::ChordFilter(TarnoChordEffect& effect)
    : KWin::InputEventFilter(KWin::InputFilterOrder::TabBox), effect_(effect) {}
bool ChordFilter::keyboardKey(KWin::KeyboardKeyEvent* event) {
    return effect_.key(*event);
}
bool ChordFilter::pointerButton(KWin::PointerButtonEvent* event) {
    return effect_.button(*event);
}
bool ChordFilter::pointerMotion(KWin::PointerMotionEvent* event) {
    return effect_.motion(*event);
}
bool ChordFilter::pointerAxis(KWin::PointerAxisEvent* event) {
    return effect_.wheel(*event);
}

TarnoChordEffect::TarnoChordEffect() : filter_(std::make_unique<ChordFilter>(*this)) {
    KWin::input()->installInputEventFilter(filter_.get());
    connect(KWin::input(), &KWin::InputRedirection::keyboardModifiersChanged, this,
            [this](Qt::KeyboardModifiers held, Qt::KeyboardModifiers) { modifiersChanged(held); });
    connect(&link_, &ChordLink::chordChanged, this, [this] {
        letGo();
        reported_ = NoReport;
        if (link_.chord()) modifiersChanged(KWin::input()->keyboardModifiers());
    });
    // A TARNO that stopped answering: the mouse and the keys go back to applications until it
    // answers again.
    connect(&link_, &ChordLink::servingChanged, this, [this](bool serving) {
        if (!serving) letGo();
    });
}

TarnoChordEffect::~TarnoChordEffect() {
    KWin::input()->uninstallInputEventFilter(filter_.get());
}

// TARNO hears every change of the held modifiers while it has a chord; it arms on them as on X11.
void TarnoChordEffect::modifiersChanged(Qt::KeyboardModifiers held) {
    const uint flags = flagsOf(held);
    if (flags == reported_ || !link_.chord()) return;
    reported_ = flags;
    const QPoint at = KWin::effects->cursorPos().toPoint();
    link_.tell(QStringLiteral("Modifiers"), {flags, 0u, at.x(), at.y()});
    if (holding_ && !chordHeld(flags, link_.chord())) letGo();
}

bool TarnoChordEffect::key(const KWin::KeyboardKeyEvent& event) {
    const quint32 code = event.nativeScanCode;
    const bool pressed = event.state != KWin::KeyboardKeyState::Released;
    // Modifiers reach applications whatever happens: a window keeps a true picture of what is held.
    if (isModifierKey(event.key)) return false;
    // A key held from before the chord repeats on into it: it stays the window's.
    if (event.state == KWin::KeyboardKeyState::Repeated) return keysTaken_.contains(code);
    if (!pressed) {
        if (!keysTaken_.remove(code)) return false;
        link_.tell(QStringLiteral("Key"), {false, event.nativeVirtualKey, QString(), false, flagsOf(event.modifiers)});
        return true;
    }
    if (!chordHeld(flagsOf(event.modifiers), link_.chord()) || !link_.serving()) return false;
    keysTaken_.insert(code);
    link_.tell(QStringLiteral("Key"), {true, event.nativeVirtualKey, QString(), false, flagsOf(event.modifiers)});
    return true;
}

bool TarnoChordEffect::button(const KWin::PointerButtonEvent& event) {
    const quint32 code = event.nativeButton;
    const bool pressed = event.state == KWin::PointerButtonState::Pressed;
    const uint flags = flagsOf(event.modifiers);
    const QPoint at = event.position.toPoint();
    const uint number = buttonNumber(event.button);
    if (!pressed) {
        if (!buttonsTaken_.remove(code)) return false;
        link_.flushMotion();
        link_.tell(QStringLiteral("Button"), {false, number, at.x(), at.y(), link_.now(), flags});
        if (event.buttons == Qt::NoButton) letGo();
        return true;
    }
    if (!holding_) {
        // A chord click: the left or the right button with the chord held, TARNO answering.
        if (number != 1 && number != 3) return false;
        if (!chordHeld(flags, link_.chord()) || !link_.serving()) return false;
        holding_ = true;
        paceMs_ = paceAt(at);
    }
    buttonsTaken_.insert(code);
    link_.tell(QStringLiteral("Button"), {true, number, at.x(), at.y(), link_.now(), flags});
    return true;
}

// The wheel with the chord held is TARNO's, told as X11 numbers its steps: a press and a release of
// 4 up, of 5 down, one each whole notch (a smooth wheel's deltas add up until they make one).
// Sideways it means nothing to TARNO. While TARNO holds the mouse for a drag the wheel goes nowhere:
// a window's size does not change under a drag, and the window under the pointer is not its to
// scroll meanwhile.
bool TarnoChordEffect::wheel(const KWin::PointerAxisEvent& event) {
    if (holding_) return true;
    const bool chord = chordHeld(flagsOf(event.modifiers), link_.chord()) && link_.serving();
    if (event.orientation != Qt::Vertical || !chord) {
        wheelRest_ = 0;
        return false;
    }
    // KWin counts a notch as 120 of deltaV120, or 15 of delta where the device gives no notches.
    wheelRest_ += event.deltaV120 != 0 ? event.deltaV120 / 120.0 : event.delta / 15.0;
    const int whole = int(wheelRest_);
    wheelRest_ -= whole;
    const QPoint at = event.position.toPoint();
    const uint flags = flagsOf(event.modifiers);
    for (int i = 0; i < std::abs(whole); ++i) {
        const uint number = whole > 0 ? 5u : 4u;  // down is positive
        link_.tell(QStringLiteral("Button"), {true, number, at.x(), at.y(), link_.now(), flags});
        link_.tell(QStringLiteral("Button"), {false, number, at.x(), at.y(), link_.now(), flags});
    }
    return true;
}

bool TarnoChordEffect::motion(const KWin::PointerMotionEvent& event) {
    if (!holding_) return false;
    link_.motion(event.position.toPoint(), flagsOf(event.modifiers), paceMs_);
    return true;
}

// The mouse goes back; the releases of what TARNO took still go to TARNO, never to a window that
// saw no press.
void TarnoChordEffect::letGo() {
    holding_ = false;
    link_.dropMotion();
}

}  // namespace tarno::kwin

KWIN_EFFECT_FACTORY(tarno::kwin::TarnoChordEffect, "../metadata.json")

#include "TarnoChordEffect.moc"
