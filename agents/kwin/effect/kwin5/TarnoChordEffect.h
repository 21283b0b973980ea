// TARNO's chord inside KWin 5: while its modifiers are held, every key (the keyboard taken ahead of
// KWin's own shortcuts), and a click with them and what the mouse does until its last button is let
// go, told to the TARNO the agent's script met.
// SPDX-License-Identifier: MIT
#pragma once

#include <kwineffects.h>
#include <QSet>
#include <memory>
#include <vector>

#include "ChordLink.h"

class QAction;

namespace tarno::kwin {

class TarnoChordEffect : public KWin::Effect {
    Q_OBJECT

public:
    TarnoChordEffect();
    ~TarnoChordEffect() override;

    bool isActive() const override { return false; }
    void windowInputMouseEvent(QEvent* event) override;
    void grabbedKeyboardEvent(QKeyEvent* event) override;

private:
    void registerChord();
    void chordClicked(Qt::MouseButton button);
    void stopIntercepting();
    void modifiersChanged(Qt::KeyboardModifiers held);
    void updateGrab();

    ChordLink link_;
    std::vector<std::unique_ptr<QAction>> actions_;
    bool intercepting_ = false;
    int paceMs_ = 8;
    Qt::KeyboardModifiers held_;  // as KWin last told them
    uint reported_ = 0;           // the modifiers TARNO was last told
    bool grabbed_ = false;
    QSet<quint32> keysTaken_;  // pressed while the keyboard was taken: their releases are TARNO's too
};

}  // namespace tarno::kwin
