// The shell desktop's input: the agent's reports delivered as the system's events, holding the
// input while armed, and the keys bound as shortcuts by an agent that cannot hold it.
// SPDX-License-Identifier: MIT
#include "platform/shell/ShellInput.h"

#include <algorithm>
#include <cstring>

#include <QJsonArray>
#include <QTimer>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/shell/AgentEndpoint.h"
#include "platform/shell/ShellWindows.h"

namespace tarno::shell {

ShellInput::ShellInput(AgentEndpoint& endpoint, ShellWindows& windows, std::function<UserDefaults&()> defaults)
    : endpoint_(endpoint),
      windows_(windows),
      defaults_(std::move(defaults)),
      releaseTimer_(std::make_unique<QTimer>()) {
    releaseTimer_->setSingleShot(true);
    QObject::connect(releaseTimer_.get(), &QTimer::timeout, [this] { boundKeysDue(); });
}

ShellInput::~ShellInput() = default;

void ShellInput::handleCalls() {
    const auto num = [](const QVariantList& args, int i) { return numberArgument(args.value(i)); };
    endpoint_.on(QStringLiteral("Modifiers"), [this, num](const QDBusMessage& message, const QVariantList& args) {
        const auto flags = num(args, 0), keysym = num(args, 1), x = num(args, 2), y = num(args, 3);
        if (!flags || !keysym || !x || !y) return endpoint_.badArguments(message);
        endpoint_.ack(message);
        modifiersReported(std::uint64_t(*flags), std::uint32_t(*keysym), int(*x), int(*y));
    });
    endpoint_.on(QStringLiteral("Key"), [this, num](const QDBusMessage& message, const QVariantList& args) {
        const auto keysym = num(args, 1), flags = num(args, 4);
        if (args.size() != 5 || !keysym || !flags) return endpoint_.badArguments(message);
        endpoint_.ack(message);
        if (bindsKeys_ && !agentReleases_) {
            // The registry, when the agent names it, says the same earlier.
            if (args[0].toBool() && !releaseListener_)
                boundKeyPressed(keyCodeOf(std::uint32_t(*keysym), {}), std::uint64_t(*flags));
            return;
        }
        deliverKey(args[0].toBool(), keyCodeOf(std::uint32_t(*keysym), args[2].toString()), args[3].toBool());
    });
    endpoint_.on(QStringLiteral("Button"), [this, num](const QDBusMessage& message, const QVariantList& args) {
        const auto button = num(args, 1), x = num(args, 2), y = num(args, 3), time = num(args, 4);
        if (args.size() != 6 || !button || !x || !y || !time) return endpoint_.badArguments(message);
        endpoint_.ack(message);
        buttonReported(args[0].toBool(), int(*button), int(*x), int(*y), *time);
    });
    endpoint_.on(QStringLiteral("Motion"), [this, num](const QDBusMessage& message, const QVariantList& args) {
        const auto x = num(args, 0), y = num(args, 1);
        if (!x || !y) return endpoint_.badArguments(message);
        endpoint_.ack(message);
        motionReported(int(*x), int(*y));
    });
}

Point ShellInput::screenPoint(int x, int y) const {
    return toScreenPoint(x, y, windows_.primary());
}

Point ShellInput::mouseLocation() const {
    if (eventLocation_) return *eventLocation_;
    const auto [x, y] = windows_.state().pointer();
    return screenPoint(x, y);
}

void ShellInput::deliver(const Event& event) {
    eventLocation_ = event.location;
    delivery_.deliver(event);
    eventLocation_.reset();
}

void ShellInput::letModifiersGo() {
    for (const Event& e : modifiers_.update(ModifierFlag::NonCoalesced, 0)) deliver(e);
}

// --- the agent coming and going --------------------------------------------------------------------

void ShellInput::meeting(const QJsonObject& features) {
    agentCaptured_ = false;
    forgetBoundKeys();
    bindsKeys_ = features.value(QLatin1String("capture")) == QJsonValue(false);
    // An agent that tells each bound key's press and release itself, with the modifiers as they
    // change (KWin 6's effect): its keys come as a capturing agent's do.
    agentReleases_ = bindsKeys_ && features.value(QLatin1String("releases")).toString() == QLatin1String("agent");
    if (bindsKeys_ && features.value(QLatin1String("releases")).toString() == QLatin1String("kglobalaccel"))
        releaseListener_ = listenToKWinShortcuts(
            endpoint_.bus(), endpoint_.gate().met(),
            [this](const QString& shortcut) {
                // A shortcut of an earlier chord stays registered until the agent is loaded again.
                const auto key = boundKeyOf(shortcut);
                if (!key || !boundKeys_.contains(shortcut.mid(qsizetype(std::strlen(KWinShortcutPrefix))))) return;
                letBoundKeysGo(boundReleases_.announced(nowMs()));
                boundKeyPressed(key->code, key->flags);
            },
            [this] {
                boundReleases_.released(nowMs());
                releaseTimer_->start(int(BoundKeyReleaseGraceMs));
            });
    if (bindsKeys_) updateBoundKeys();
}

void ShellInput::met() {
    // Its modifiers come in its first push: until then none is held.
    letModifiersGo();
}

void ShellInput::gone() {
    agentCaptured_ = false;
    forgetBoundKeys();
    bindsKeys_ = false;
    // The keys it reported held are let go: nothing says they still are.
    letModifiersGo();
}

void ShellInput::polled() {
    if (checkBoundKeys_ == BoundCheck::Delivered && releaseListener_) {
        checkBoundKeys_ = BoundCheck::None;
        const QStringList taken = kwinTakenKeys(endpoint_.bus(), boundKeys_);
        for (const QString& line : taken) qCWarning(lcTarno, "%s", qPrintable(line));
        if (!taken.isEmpty() && !saidTakenKeys_) {
            saidTakenKeys_ = true;
            alertTakenKeys(taken);
        }
    }
    if (bindsKeys_) updateBoundKeys();  // the activation keys or the reopen letter may have changed
}

void ShellInput::answered() {
    if (checkBoundKeys_ == BoundCheck::Queued) checkBoundKeys_ = BoundCheck::Delivered;
}

// --- reports ---------------------------------------------------------------------------------------

void ShellInput::modifiersReported(std::uint64_t flags, std::uint32_t keysym, int x, int y) {
    windows_.state().setPointer(x, y);
    const Point at = screenPoint(x, y);
    for (Event e : modifiers_.update(flags | ModifierFlag::NonCoalesced, keysym)) {
        e.location = at;
        deliver(e);
    }
}

void ShellInput::deliverKey(bool pressed, std::int64_t code, bool repeat) {
    Event event;
    event.type = pressed ? EventType::KeyDown : EventType::KeyUp;
    event.keyCode = code;
    event.isRepeat = pressed && repeat;
    event.modifierFlags = modifiers_.flags();
    const auto [x, y] = windows_.state().pointer();
    event.location = screenPoint(x, y);
    deliver(event);
}

void ShellInput::buttonReported(bool pressed, int button, int x, int y, std::int64_t time) {
    if (button >= 4 && button <= 7) {
        // The wheel, one step a press: 4 up, 5 down; 6 and 7 (sideways) mean nothing to the system.
        if (!pressed || button > 5) return;
        Event event;
        event.type = EventType::ScrollWheel;
        event.scrollDelta = button == 4 ? 1 : -1;
        event.modifierFlags = modifiers_.flags();
        event.location = screenPoint(x, y);
        deliver(event);
        return;
    }
    windows_.state().setPointer(x, y);
    if (button == 1) leftHeld_ = pressed;
    Event event;
    if (button == 1)
        event.type = pressed ? EventType::LeftMouseDown : EventType::LeftMouseUp;
    else if (button == 3)
        event.type = pressed ? EventType::RightMouseDown : EventType::RightMouseUp;
    else
        event.type = pressed ? EventType::OtherMouseDown : EventType::OtherMouseUp;
    event.clickState =
        pressed ? clicks_.press(button, time, x, y, windows_.state().doubleClickMs()) : clicks_.countFor(button);
    event.modifierFlags = modifiers_.flags();
    event.location = screenPoint(x, y);
    deliver(event);
}

void ShellInput::motionReported(int x, int y) {
    windows_.state().setPointer(x, y);
    Event event;
    event.type = leftHeld_ ? EventType::LeftMouseDragged : EventType::MouseMoved;
    event.modifierFlags = modifiers_.flags();
    event.location = screenPoint(x, y);
    deliver(event);
}

// --- holding the input -------------------------------------------------------------------------------

void ShellInput::setCaptured(bool captured) {
    captured_ = captured;
    updateCapture();
}

// The agent let go by itself (TARNO was too slow): as a tap the desktop switched off, which the
// next input switches on again.
void ShellInput::capturedReported(bool held) {
    agentCaptured_ = held;
    if (held || !captured_) return;
    qCWarning(lcTarno, "the agent gave the keyboard and the mouse back while TARNO was armed");
    leftHeld_ = false;
    delivery_.switchTapOff();
}

// The agent could not take the keyboard (another grab holds it) and holds nothing: said once, as
// keys made while armed reach the application meanwhile.
void ShellInput::captureRefused(const QString& why) {
    agentCaptured_ = false;
    if (saidRefusal_) return;
    saidRefusal_ = true;
    qCWarning(lcTarno,
              "the compositor gave TARNO no keyboard (%s): while that lasts, keys pressed with the activation "
              "keys also reach the application",
              qPrintable(why));
}

void ShellInput::updateCapture() {
    // An agent that binds keys holds no input: it is told nothing of arming, and a snap's frame is
    // the first thing its poll brings.
    if (!endpoint_.agentMet() || bindsKeys_) return;
    const auto tap = delivery_.tap();
    const bool want = captured_ && (!tap || tap->enabled);
    if (want == agentCaptured_) return;
    agentCaptured_ = want;
    if (want)
        endpoint_.commands().capture(modifiers_.flags() & ~ModifierFlag::NonCoalesced);
    else
        endpoint_.commands().release();
    // Holding the input changes how long polls are held: answer the open one now.
    if (endpoint_.polling()) endpoint_.answerPoll();
}

// --- keys bound as shortcuts ---------------------------------------------------------------------------

void ShellInput::updateBoundKeys() {
    // The activation keys and the reopen letter as the settings hold them; Super and Control, and
    // C, where they hold none yet.
    std::vector<std::int64_t> codes{KeyCode::Command, KeyCode::Control};
    if (const auto stored = defaults_().arrayForKey(QStringLiteral("activationKeys"))) {
        codes.clear();
        for (const QJsonValue& v : *stored) codes.push_back(v.toInteger(-1));
    }
    QString problem;
    QStringList keys = kwinBoundKeys(codes, defaults_().integerForKey(QStringLiteral("deminimizeButton")), problem);
    if (!problem.isEmpty() && problem != saidBindProblem_) qCWarning(lcTarno, "%s", qPrintable(problem));
    saidBindProblem_ = problem;
    // While a window left alone has the focus the agent holds no chord: its keys, clicks and wheel
    // reach that window, which TARNO would not arm over anyway.
    if (focusLeftAlone()) keys.clear();
    if (keys == boundKeys_) return;
    boundKeys_ = keys;
    endpoint_.commands().bindKeys(keys);
    endpoint_.queued();
    checkBoundKeys_ = BoundCheck::Queued;
}

bool ShellInput::focusLeftAlone() const {
    const WindowState* focused = windows_.state().window(windows_.state().focus());
    if (!focused || focused->appId.empty()) return false;
    const QString id = QString::fromStdString(focused->appId);
    const auto alone = defaults_().arrayForKey(QStringLiteral("leftAloneApplications"));
    return alone && std::any_of(alone->begin(), alone->end(), [&](const QJsonValue& v) {
               return v.isString() && v.toString().compare(id, Qt::CaseInsensitive) == 0;
           });
}

void ShellInput::focusPushed() {
    if (bindsKeys_) updateBoundKeys();
}

void ShellInput::boundKeyPressed(std::int64_t code, std::uint64_t flags) {
    if (boundReleases_.pressed(code)) deliverKey(false, code, false);  // up before it goes down again
    releaseTimer_->stop();
    const std::uint64_t chord = flags & ~ModifierFlag::NonCoalesced;
    if ((modifiers_.flags() & chord) != chord) {
        for (const Event& e : modifiers_.update(flags | ModifierFlag::NonCoalesced, 0)) deliver(e);
        armedByBoundKey_ = true;
    }
    deliverKey(true, code, false);
    // An agent that says nothing of releases: the key is let go at once.
    if (!releaseListener_) {
        boundReleases_.released(nowMs() - BoundKeyReleaseGraceMs);
        boundKeysDue();
    }
}

void ShellInput::boundKeysDue() {
    const std::vector<std::int64_t> up = boundReleases_.due(nowMs());
    if (up.empty() && boundReleases_.pendingSince()) releaseTimer_->start(5);
    letBoundKeysGo(up);
}

void ShellInput::letBoundKeysGo(const std::vector<std::int64_t>& up) {
    if (up.empty()) return;
    for (const std::int64_t code : up) deliverKey(false, code, false);
    if (!armedByBoundKey_) return;
    armedByBoundKey_ = false;
    letModifiersGo();
}

void ShellInput::forgetBoundKeys() {
    releaseListener_.reset();
    releaseTimer_->stop();
    boundReleases_.clear();
    boundKeys_.clear();
    if (armedByBoundKey_) {
        armedByBoundKey_ = false;
        letModifiersGo();
    }
}

}  // namespace tarno::shell
