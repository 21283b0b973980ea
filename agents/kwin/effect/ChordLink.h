// The effect's line to TARNO: the chord and the TARNO the agent's script met, the calls that tell
// TARNO what the mouse and the keys do, and whether TARNO still answers them.
// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusContext>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <cstdint>
#include <memory>

class QDBusServiceWatcher;

namespace tarno::kwin {

// A call TARNO leaves unanswered this long (an error or a time-out counts as no answer) means a
// TARNO stopped or stuck: its chord's clicks and keys go to applications until it answers again.
inline constexpr int AnswerLimitMs = 1500;
// While a chord is set and nothing waits for an answer, TARNO is asked this often whether it still
// answers, so that one stopped between two chords is found before the next click.
inline constexpr int PingMs = 500;

class ChordLink : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.tarno.KWinChord1")

public:
    ChordLink();
    ~ChordLink() override;

    // The chord's modifiers as TARNO's flags; 0 while no TARNO set one.
    uint chord() const { return core_.isEmpty() ? 0 : flags_; }
    // Whether the chord is TARNO's now: one is set and TARNO answers. Looked at afresh at each call,
    // so that a click finds a TARNO that stopped answering even before the clock does.
    bool serving();
    std::uint32_t now() const { return std::uint32_t(clock_.elapsed()); }

    void tell(const QString& method, const QVariantList& arguments);
    // The newest pointer position, sent at most once per `paceMs` (a move asks for no answer).
    void motion(const QPoint& at, uint flags, int paceMs);
    // A position not yet sent goes now (before a button's release).
    void flushMotion();
    void dropMotion() { motionPending_ = false; }

public Q_SLOTS:
    // From the agent's script only (KWin's own connection): the TARNO it met and the chord's
    // modifiers in KWin's words ("Meta+Ctrl"); none drops the chord.
    Q_SCRIPTABLE void SetChord(const QString& core, const QString& chord);
    // The chord as last set ("Meta+Ctrl"), "" while none is: for whoever asks whether TARNO has it.
    Q_SCRIPTABLE QString Chord() const { return core_.isEmpty() ? QString() : chordName_; }

Q_SIGNALS:
    // The chord was set or dropped (TARNO gone, or it asked for none).
    void chordChanged();
    // TARNO stopped answering, or answers again.
    void servingChanged(bool serving);

private:
    void drop();
    void checkAnswers();
    void sendMotion();
    void armClock();

    QString core_;
    QString chordName_;
    uint flags_ = 0;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    bool suspended_ = false;
    QHash<quint64, std::uint32_t> unanswered_;  // by serial: when it went
    quint64 nextCall_ = 0;
    std::uint32_t lastAnswer_ = 0;
    QTimer clockTimer_;  // the next answer due, or the next ping
    QTimer pace_;
    bool motionPending_ = false;
    QPoint motion_;
    uint motionFlags_ = 0;
    QElapsedTimer clock_;
};

}  // namespace tarno::kwin
