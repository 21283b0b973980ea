// TARNO's chord inside KWin 6: while its modifiers are held, every key and the wheel, and the mouse
// from a chord click until its last button is let go, told to the TARNO the agent's script met and
// kept from applications and from KWin's own shortcuts.
// SPDX-License-Identifier: MIT
#pragma once

#include <effect/effect.h>
#include <input.h>
#include <QPoint>
#include <QSet>
#include <memory>

#include "ChordLink.h"

namespace tarno::kwin {

class TarnoChordEffect;

// Placed ahead of KWin's global shortcuts, so that a chord key KWin also binds (Meta+Ctrl+Left
// switches desktops on a stock Plasma) is TARNO's while TARNO runs, and KWin's again after.
class ChordFilter : public KWin::InputEventFilter {
public:
    explicit ChordFilter(TarnoChordEffect& effect);
    bool keyboardKey(KWin::KeyboardKeyEvent* event) override;
    bool pointerButton(KWin::PointerButtonEvent* event) override;
    bool pointerMotion(KWin::PointerMotionEvent* event) override;
    bool pointerAxis(KWin::PointerAxisEvent* event) override;

private:
    TarnoChordEffect& effect_;
};

class TarnoChordEffect : public KWin::Effect {
    Q_OBJECT

public:
    TarnoChordEffect();
    ~TarnoChordEffect() override;

    bool isActive() const override { return false; }

private:
    friend class ChordFilter;
    bool key(const KWin::KeyboardKeyEvent& event);
    bool button(const KWin::PointerButtonEvent& event);
    bool motion(const KWin::PointerMotionEvent& event);
    bool wheel(const KWin::PointerAxisEvent& event);
    void modifiersChanged(Qt::KeyboardModifiers held);
    void letGo();

    ChordLink link_;
    std::unique_ptr<ChordFilter> filter_;
    uint reported_ = NoReport;  // the modifiers TARNO was last told
    bool holding_ = false;      // the mouse is TARNO's, from a chord click to its last button's release
    int paceMs_ = 8;
    double wheelRest_ = 0;  // a smooth wheel's travel short of a whole notch
    QSet<quint32> keysTaken_;  // pressed while the chord was held: their releases are TARNO's too
    QSet<quint32> buttonsTaken_;
    static constexpr uint NoReport = 0;
};

}  // namespace tarno::kwin
