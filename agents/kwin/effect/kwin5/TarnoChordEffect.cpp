// TARNO's mouse chord inside KWin 5: pointer shortcuts with the chord's modifiers, the mouse held
// while a chord button is down, reported to TARNO as agents/interface/io.github.tarno.Agent1.xml says.
// SPDX-License-Identifier: MIT
#include "TarnoChordEffect.h"

#include <QAction>
#include <QMouseEvent>
#include <algorithm>

#include "ChordFlags.h"

namespace tarno::kwin {

namespace {

// A drag's moves go at most one per refresh of the output under the pointer, the newest each time,
// as on X11: a window is not shown more often than that, and TARNO and KWin do a fraction of the
// work of a 1 kHz mouse. 8 ms where the output says no rate.
int paceAt(const QPoint& at) {
    const KWin::EffectScreen* screen = KWin::effects->screenAt(at);
    const int milliHertz = screen ? screen->refreshRate() : 0;
    return milliHertz > 1000 ? std::clamp(1000000 / milliHertz, 4, 34) : 8;
}

QPoint cursor() {
    return KWin::effects->cursorPos();
}

}  // namespace

TarnoChordEffect::TarnoChordEffect() {
    connect(&link_, &ChordLink::chordChanged, this, [this] {
        stopIntercepting();
        actions_.clear();
        reported_ = 0;
        keysTaken_.clear();
        if (link_.chord()) registerChord();
        modifiersChanged(held_);
    });
    // KWin 5 tells modifier changes with the pointer's.
    connect(KWin::effects, &KWin::EffectsHandler::mouseChanged, this,
            [this](const QPoint&, const QPoint&, Qt::MouseButtons, Qt::MouseButtons, Qt::KeyboardModifiers held,
                   Qt::KeyboardModifiers) { modifiersChanged(held); });
    // A TARNO that stopped answering: the mouse goes back, and chord clicks go to applications
    // until it answers again.
    connect(&link_, &ChordLink::servingChanged, this, [this](bool serving) {
        if (serving) {
            registerChord();
            updateGrab();
            return;
        }
        stopIntercepting();
        actions_.clear();
        updateGrab();
    });
}

TarnoChordEffect::~TarnoChordEffect() {
    stopIntercepting();
    if (grabbed_) KWin::effects->ungrabKeyboard();
}

// TARNO hears every change of the held modifiers while it has a chord; it arms on them as on X11.
void TarnoChordEffect::modifiersChanged(Qt::KeyboardModifiers held) {
    held_ = held;
    const uint flags = flagsOf(held);
    if (link_.chord() && flags != reported_) {
        reported_ = flags;
        const QPoint at = cursor();
        link_.tell("Modifiers", {flags, 0u, at.x(), at.y()});
    }
    updateGrab();
}

// The keyboard is TARNO's while the chord is held and TARNO answers (KWin 5 hands a taken keyboard
// every key before its own shortcuts see one), and until the keys pressed meanwhile are let go.
void TarnoChordEffect::updateGrab() {
    const bool want =
        (chordHeld(flagsOf(held_), link_.chord()) && link_.serving()) || (grabbed_ && !keysTaken_.isEmpty());
    if (want == grabbed_) return;
    if (want)
        grabbed_ = KWin::effects->grabKeyboard(this);
    else {
        KWin::effects->ungrabKeyboard();
        grabbed_ = false;
        keysTaken_.clear();
    }
}

void TarnoChordEffect::grabbedKeyboardEvent(QKeyEvent* event) {
    // Modifiers: their changes come through mouseChanged.
    if (isModifierKey(event->key())) return;
    const quint32 code = event->nativeScanCode();
    const uint flags = flagsOf(event->modifiers());
    if (event->type() == QEvent::KeyPress) {
        if (event->isAutoRepeat() || keysTaken_.contains(code)) return;
        keysTaken_.insert(code);
        link_.tell("Key", {true, event->nativeVirtualKey(), QString(), false, flags});
    } else if (event->type() == QEvent::KeyRelease && keysTaken_.remove(code)) {
        link_.tell("Key", {false, event->nativeVirtualKey(), QString(), false, flags});
        updateGrab();
    }
}

// KWin forgets an action that is deleted: clearing actions_ drops the pointer shortcuts.
void TarnoChordEffect::registerChord() {
    actions_.clear();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        auto action = std::make_unique<QAction>();
        connect(action.get(), &QAction::triggered, this, [this, button] { chordClicked(button); });
        KWin::effects->registerPointerShortcut(modifiersOf(link_.chord()), button, action.get());
        actions_.push_back(std::move(action));
    }
}

void TarnoChordEffect::chordClicked(Qt::MouseButton button) {
    if (!link_.serving()) return;
    const QPoint at = cursor();
    if (!intercepting_) {
        paceMs_ = paceAt(at);
        KWin::effects->startMouseInterception(this, Qt::ArrowCursor);
        intercepting_ = true;
        // The chord is held, whatever KWin last told of the modifiers.
        reported_ = flagsOf(held_) | link_.chord();
        link_.tell("Modifiers", {reported_, 0u, at.x(), at.y()});
    }
    link_.tell("Button", {true, buttonNumber(button), at.x(), at.y(), link_.now(), link_.chord()});
}

void TarnoChordEffect::windowInputMouseEvent(QEvent* event) {
    if (!intercepting_) return;
    // KWin hands the wheel here too: only the mouse's own events are read as such.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const uint flags = flagsOf(mouse->modifiers());
    const QPoint at = mouse->globalPos();
    if (type == QEvent::MouseMove) {
        link_.motion(at, link_.chord(), paceMs_);
    } else if (type == QEvent::MouseButtonPress) {
        link_.tell("Button", {true, buttonNumber(mouse->button()), at.x(), at.y(), link_.now(), flags});
    } else {
        // The last position goes before the release, whatever the pace.
        link_.flushMotion();
        link_.tell("Button", {false, buttonNumber(mouse->button()), at.x(), at.y(), link_.now(), flags});
    }
    // The chord let go, or no button held any more: the mouse goes back at once.
    if (!chordHeld(flags, link_.chord()) || mouse->buttons() == Qt::NoButton) stopIntercepting();
}

void TarnoChordEffect::stopIntercepting() {
    if (!intercepting_) return;
    intercepting_ = false;
    link_.dropMotion();
    KWin::effects->stopMouseInterception(this);
    // The modifiers as they are now: the chord may still be held for a key.
    if (!link_.chord()) return;
    const QPoint at = cursor();
    reported_ = flagsOf(held_);
    link_.tell("Modifiers", {reported_, 0u, at.x(), at.y()});
}

}  // namespace tarno::kwin

KWIN_EFFECT_FACTORY(tarno::kwin::TarnoChordEffect, "../metadata.json")

#include "TarnoChordEffect.moc"
