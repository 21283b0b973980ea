// TARNO's mouse chord inside KWin: pointer shortcuts with the chord's modifiers, the mouse held while
// a chord button is down, reported to TARNO as agents/interface/io.github.tarno.Agent1.xml says.
// SPDX-License-Identifier: MIT
#include "TarnoChordEffect.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QMouseEvent>
#include <algorithm>
#include <type_traits>

namespace tarno::kwin {

namespace {

constexpr const char* AgentPath = "/io/github/tarno/Agent";
constexpr const char* AgentInterface = "io.github.tarno.Agent1";
constexpr const char* ChordPath = "/io/github/tarno/KWinChord";
constexpr int HeartbeatLimitMs = 1500;
// A drag's moves go at most one per refresh of the output under the pointer, the newest each time,
// as on X11: a window is not shown more often than that, and TARNO and KWin do a fraction of the
// work of a 1 kHz mouse. 8 ms where the output says no rate.
constexpr int FallbackPaceMs = 8;
int paceAt(const QPoint& at) {
    const KWin::EffectScreen* screen = KWin::effects->screenAt(at);
    const int milliHertz = screen ? screen->refreshRate() : 0;
    return milliHertz > 1000 ? std::clamp(1000000 / milliHertz, 4, 34) : FallbackPaceMs;
}

constexpr uint NoModifiers = 256;
constexpr uint ShiftFlag = 1u << 17, ControlFlag = 1u << 18, AltFlag = 1u << 19, SuperFlag = 1u << 20;

Qt::KeyboardModifiers modifiersOf(uint flags) {
    Qt::KeyboardModifiers m;
    if (flags & ShiftFlag) m |= Qt::ShiftModifier;
    if (flags & ControlFlag) m |= Qt::ControlModifier;
    if (flags & AltFlag) m |= Qt::AltModifier;
    if (flags & SuperFlag) m |= Qt::MetaModifier;
    return m;
}

uint flagsOf(Qt::KeyboardModifiers m) {
    uint flags = NoModifiers;
    if (m & Qt::ShiftModifier) flags |= ShiftFlag;
    if (m & Qt::ControlModifier) flags |= ControlFlag;
    if (m & Qt::AltModifier) flags |= AltFlag;
    if (m & Qt::MetaModifier) flags |= SuperFlag;
    return flags;
}

// "Meta+Ctrl" as TARNO's flags; a name KWin does not give counts for nothing.
uint flagsOfChord(const QString& chord) {
    uint flags = NoModifiers;
    for (const QString& part : chord.split(QLatin1Char('+'))) {
        if (part == QLatin1String("Meta")) flags |= SuperFlag;
        if (part == QLatin1String("Ctrl")) flags |= ControlFlag;
        if (part == QLatin1String("Alt")) flags |= AltFlag;
        if (part == QLatin1String("Shift")) flags |= ShiftFlag;
    }
    return flags;
}

uint buttonNumber(Qt::MouseButton button) {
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

// The pointer, whole pixels (KWin 6 gives it as a QPointF).
template <typename P>
QPoint wholePixels(const P& at) {
    if constexpr (std::is_same_v<P, QPoint>)
        return at;
    else
        return at.toPoint();
}
QPoint cursor() {
    return wholePixels(KWin::effects->cursorPos());
}

}  // namespace

TarnoChordEffect::TarnoChordEffect() {
    clock_.start();
    QDBusConnection::sessionBus().registerObject(ChordPath, this, QDBusConnection::ExportScriptableSlots);
    heartbeat_.setInterval(250);
    connect(&heartbeat_, &QTimer::timeout, this, &TarnoChordEffect::checkHeartbeat);
    pace_.setSingleShot(true);
    pace_.setInterval(FallbackPaceMs);
    connect(&pace_, &QTimer::timeout, this, &TarnoChordEffect::sendMotion);
}

TarnoChordEffect::~TarnoChordEffect() {
    stopIntercepting();
    QDBusConnection::sessionBus().unregisterObject(ChordPath);
}

void TarnoChordEffect::SetChord(const QString& core, const QString& chord) {
    // Only the agent's script, which speaks from KWin's own connection, sets the chord; no other
    // client of the bus can make the mouse go to anyone.
    if (!calledFromDBus() || message().service() != connection().baseService()) {
        if (calledFromDBus()) sendErrorReply(QDBusError::AccessDenied, "only KWin's own script sets TARNO's chord");
        return;
    }
    dropChord();
    const uint flags = flagsOfChord(chord);
    if (core.isEmpty() || flags == NoModifiers) return;
    core_ = core;
    flags_ = flags;
    watcher_ = std::make_unique<QDBusServiceWatcher>(core, QDBusConnection::sessionBus(),
                                                     QDBusServiceWatcher::WatchForUnregistration);
    connect(watcher_.get(), &QDBusServiceWatcher::serviceUnregistered, this, &TarnoChordEffect::dropChord);
    registerChord();
}

void TarnoChordEffect::registerChord() {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        auto action = std::make_unique<QAction>();
        connect(action.get(), &QAction::triggered, this, [this, button] { chordClicked(button); });
        KWin::effects->registerPointerShortcut(modifiersOf(flags_), button, action.get());
        actions_.push_back(std::move(action));
    }
}

// TARNO is gone, stopped, or asks for no chord: the pointer shortcuts go (KWin forgets an action
// that is deleted) and the mouse is given back.
void TarnoChordEffect::dropChord() {
    stopIntercepting();
    actions_.clear();
    watcher_.reset();
    core_.clear();
    flags_ = 0;
    unanswered_.clear();
    suspended_ = false;
}

void TarnoChordEffect::chordClicked(Qt::MouseButton button) {
    if (core_.isEmpty()) return;
    const QPoint at = cursor();
    if (!intercepting_) {
        pace_.setInterval(paceAt(at));
        KWin::effects->startMouseInterception(this, Qt::ArrowCursor);
        intercepting_ = true;
        heartbeat_.start();
        tell("Modifiers", {flags_, 0u, at.x(), at.y()});
    }
    tell("Button", {true, buttonNumber(button), at.x(), at.y(), now(), flags_});
}

void TarnoChordEffect::windowInputMouseEvent(QEvent* event) {
    if (!intercepting_) return;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const uint flags = flagsOf(mouse->modifiers());
    const QPoint at = mouse->globalPos();
    switch (event->type()) {
        case QEvent::MouseMove:
            motion_ = at;
            motionPending_ = true;
            sendMotion();
            break;
        case QEvent::MouseButtonPress:
            tell("Button", {true, buttonNumber(mouse->button()), at.x(), at.y(), now(), flags});
            break;
        case QEvent::MouseButtonRelease:
            // The last position goes before the release, whatever the pace.
            if (motionPending_) {
                pace_.stop();
                sendMotion();
            }
            tell("Button", {false, buttonNumber(mouse->button()), at.x(), at.y(), now(), flags});
            break;
        default:
            break;
    }
    // The chord let go, or no button held any more: the mouse goes back at once.
    if ((flags & flags_) != flags_ || mouse->buttons() == Qt::NoButton) stopIntercepting();
}

void TarnoChordEffect::stopIntercepting() {
    if (!intercepting_) return;
    intercepting_ = false;
    heartbeat_.stop();
    motionPending_ = false;
    KWin::effects->stopMouseInterception(this);
    const QPoint at = cursor();
    tell("Modifiers", {NoModifiers, 0u, at.x(), at.y()});
}

// The newest position only, as the pace allows. A move asks for no reply (TARNO sends none): the
// heartbeat and the buttons tell whether TARNO answers.
void TarnoChordEffect::sendMotion() {
    if (!motionPending_ || pace_.isActive() || core_.isEmpty()) return;
    motionPending_ = false;
    pace_.start();
    QDBusMessage call = QDBusMessage::createMethodCall(core_, AgentPath, AgentInterface, QStringLiteral("Motion"));
    call.setArguments({motion_.x(), motion_.y(), flags_});
    QDBusConnection::sessionBus().send(call);
}

void TarnoChordEffect::tell(const QString& method, const QVariantList& arguments) {
    if (core_.isEmpty()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(core_, AgentPath, AgentInterface, method);
    call.setArguments(arguments);
    const quint64 serial = nextCall_++;
    unanswered_.insert(serial, now());
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, serial](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        unanswered_.remove(serial);
        // TARNO answers again: its chord clicks are its own again.
        if (suspended_ && unanswered_.isEmpty() && !core_.isEmpty()) {
            suspended_ = false;
            registerChord();
        }
    });
}

void TarnoChordEffect::checkHeartbeat() {
    const std::uint32_t t = now();
    for (const std::uint32_t sent : std::as_const(unanswered_)) {
        if (t - sent > std::uint32_t(HeartbeatLimitMs)) {
            // A TARNO that answers nothing for 1.5 s while the chord is held is stopped or stuck:
            // the mouse goes back, and chord clicks go to applications until TARNO answers.
            stopIntercepting();
            actions_.clear();
            suspended_ = true;
            return;
        }
    }
    // Asked of TARNO's main loop while the mouse is held, so that a TARNO that stopped with
    // nothing left to answer is found too: an empty state push changes nothing.
    if (unanswered_.isEmpty()) tell("State", {QStringLiteral("{}")});
}
}  // namespace tarno::kwin

KWIN_EFFECT_FACTORY(tarno::kwin::TarnoChordEffect, "metadata.json")

#include "TarnoChordEffect.moc"
