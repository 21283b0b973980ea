// The effect's line to TARNO: calls as agents/interface/io.github.tarno.Agent1.xml says, each
// watched for its answer on the effect's own clock.
// SPDX-License-Identifier: MIT
#include "ChordLink.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <algorithm>

#include "ChordFlags.h"

namespace tarno::kwin {

namespace {
constexpr const char* AgentPath = "/io/github/tarno/Agent";
constexpr const char* AgentInterface = "io.github.tarno.Agent1";
constexpr const char* ChordPath = "/io/github/tarno/KWinChord";
}  // namespace

ChordLink::ChordLink() {
    clock_.start();
    QDBusConnection::sessionBus().registerObject(ChordPath, this, QDBusConnection::ExportScriptableSlots);
    clockTimer_.setSingleShot(true);
    connect(&clockTimer_, &QTimer::timeout, this, &ChordLink::checkAnswers);
    pace_.setSingleShot(true);
    connect(&pace_, &QTimer::timeout, this, &ChordLink::sendMotion);
}

ChordLink::~ChordLink() {
    QDBusConnection::sessionBus().unregisterObject(ChordPath);
}

void ChordLink::SetChord(const QString& core, const QString& chord) {
    // Only the agent's script, which speaks from KWin's own connection, sets the chord; no other
    // client of the bus can make the mouse or the keys go to anyone.
    if (!calledFromDBus() || message().service() != connection().baseService()) {
        if (calledFromDBus()) sendErrorReply(QDBusError::AccessDenied, "only KWin's own script sets TARNO's chord");
        return;
    }
    drop();
    const uint flags = flagsOfChord(chord);
    if (!core.isEmpty() && flags != NoModifiers) {
        core_ = core;
        chordName_ = chord;
        flags_ = flags;
        lastAnswer_ = now();
        watcher_ = std::make_unique<QDBusServiceWatcher>(core, QDBusConnection::sessionBus(),
                                                         QDBusServiceWatcher::WatchForUnregistration);
        connect(watcher_.get(), &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            drop();
            Q_EMIT chordChanged();
        });
        armClock();
    }
    Q_EMIT chordChanged();
}

// TARNO is gone or asks for no chord: nothing more is told, nothing waits.
void ChordLink::drop() {
    pace_.stop();
    clockTimer_.stop();
    motionPending_ = false;
    watcher_.reset();
    core_.clear();
    flags_ = 0;
    unanswered_.clear();
    suspended_ = false;
}

bool ChordLink::serving() {
    if (core_.isEmpty()) return false;
    checkAnswers();
    return !suspended_;
}

void ChordLink::tell(const QString& method, const QVariantList& arguments) {
    if (core_.isEmpty()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(core_, AgentPath, AgentInterface, method);
    call.setArguments(arguments);
    const quint64 serial = nextCall_++;
    unanswered_.insert(serial, now());
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    const QString core = core_;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, serial, core](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // An error (TARNO refused it, the bus gave up) is no answer: the call stays due.
        if (w->isError() || core != core_) return;
        unanswered_.remove(serial);
        lastAnswer_ = now();
        if (suspended_ && unanswered_.isEmpty()) {
            suspended_ = false;
            Q_EMIT servingChanged(true);
        }
        armClock();
    });
    armClock();
}

// The clock wakes when the oldest call falls due, or, with none waiting, when TARNO is next asked.
void ChordLink::armClock() {
    if (core_.isEmpty()) return;
    const std::uint32_t t = now();
    std::uint32_t wake = lastAnswer_ + PingMs;
    if (!unanswered_.isEmpty()) {
        const std::uint32_t oldest = *std::min_element(unanswered_.cbegin(), unanswered_.cend());
        wake = oldest + std::uint32_t(AnswerLimitMs);
    }
    clockTimer_.start(int(wake > t ? wake - t : 0));
}

void ChordLink::checkAnswers() {
    if (core_.isEmpty()) return;
    const std::uint32_t t = now();
    const bool overdue = std::any_of(unanswered_.cbegin(), unanswered_.cend(),
                                     [t](std::uint32_t sent) { return t - sent >= std::uint32_t(AnswerLimitMs); });
    if (overdue && !suspended_) {
        suspended_ = true;
        // What is due stays due; the next ask finds out when TARNO answers again.
        unanswered_.clear();
        Q_EMIT servingChanged(false);
    }
    // An empty push changes nothing in TARNO: it only asks whether TARNO's main loop runs.
    if (unanswered_.isEmpty() && (suspended_ || t - lastAnswer_ >= std::uint32_t(PingMs)))
        tell(QStringLiteral("State"), {QStringLiteral("{}")});
    armClock();
}

void ChordLink::motion(const QPoint& at, uint flags, int paceMs) {
    motion_ = at;
    motionFlags_ = flags;
    motionPending_ = true;
    pace_.setInterval(paceMs);
    sendMotion();
}

void ChordLink::flushMotion() {
    if (!motionPending_) return;
    pace_.stop();
    sendMotion();
}

// The newest position only, as the pace allows. A move asks for no reply (TARNO sends none): the
// clock and the buttons tell whether TARNO answers.
void ChordLink::sendMotion() {
    if (!motionPending_ || pace_.isActive() || core_.isEmpty()) return;
    motionPending_ = false;
    pace_.start();
    QDBusMessage call = QDBusMessage::createMethodCall(core_, AgentPath, AgentInterface, QStringLiteral("Motion"));
    call.setArguments({motion_.x(), motion_.y(), motionFlags_});
    QDBusConnection::sessionBus().send(call);
}

}  // namespace tarno::kwin
