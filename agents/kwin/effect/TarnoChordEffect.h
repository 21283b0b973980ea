// TARNO's mouse chord inside KWin: a click with the chord's modifiers held, and what the mouse does
// until its last button is let go, told to the TARNO the agent's script met.
// SPDX-License-Identifier: MIT
#pragma once

#include <kwineffects.h>
#include <QDBusContext>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <memory>
#include <vector>

class QAction;
class QDBusServiceWatcher;

namespace tarno::kwin {

class TarnoChordEffect : public KWin::Effect, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.tarno.KWinChord1")

public:
    TarnoChordEffect();
    ~TarnoChordEffect() override;

    bool isActive() const override { return false; }
    void windowInputMouseEvent(QEvent* event) override;

public Q_SLOTS:
    // From the agent's script only (KWin's own connection): the TARNO it met and the chord's
    // modifiers in KWin's words ("Meta+Ctrl"); none drops the chord.
    Q_SCRIPTABLE void SetChord(const QString& core, const QString& chord);

private:
    void dropChord();
    void registerChord();
    void chordClicked(Qt::MouseButton button);
    void stopIntercepting();
    void tell(const QString& method, const QVariantList& arguments);
    void sendMotion();
    void checkHeartbeat();
    std::uint32_t now() const { return std::uint32_t(clock_.elapsed()); }

    QString core_;
    std::uint32_t flags_ = 0;
    std::vector<std::unique_ptr<QAction>> actions_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    bool intercepting_ = false;
    bool suspended_ = false;  // TARNO stopped answering: no pointer shortcuts until it does
    // The calls TARNO has not answered yet, by when they went; TARNO stopped while the chord is
    // held loses the mouse after 1.5 s.
    QHash<quint64, std::uint32_t> unanswered_;
    quint64 nextCall_ = 0;
    QTimer heartbeat_;
    QTimer pace_;
    bool motionPending_ = false;
    QPoint motion_;
    QElapsedTimer clock_;
};

}  // namespace tarno::kwin
