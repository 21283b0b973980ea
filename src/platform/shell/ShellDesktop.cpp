// The shell desktop: the seam in a Wayland session, put together from its parts (the bus endpoint,
// the input, the windows and monitors) and answered from what the agent pushed.
// SPDX-License-Identifier: MIT
#include "platform/shell/ShellDesktop.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QEventLoop>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include "platform/Log.h"
#include "platform/Pixels.h"
#include "platform/qt/Alert.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/TrayStatusItem.h"
#include "platform/shell/AgentEndpoint.h"
#include "platform/shell/GnomeShell.h"
#include "platform/shell/KWinAgent.h"
#include "platform/shell/ShellIndicator.h"
#include "platform/shell/ShellInput.h"
#include "platform/shell/ShellKeyBindings.h"
#include "platform/shell/ShellProtocol.h"
#include "platform/shell/ShellWindows.h"
#include "platform/xdg/XdgAutostart.h"
#include "platform/xkb/Keysyms.h"

namespace tarno {

using namespace shell;

namespace {

// Windows by the compositor's ids, printed as the agent gives them.
class ShellElement : public DesktopElement {
public:
    using DesktopElement::DesktopElement;
    // The longest text, "<window 18446744073709551615>", takes 29 characters, so 64 bytes hold
    // either form whole.
    std::string description() const override {
        char text[64];
        if (kind() == Kind::Application)
            std::snprintf(text, sizeof text, "<application %d>", pid());
        else
            std::snprintf(text, sizeof text, "<window %llu>", static_cast<unsigned long long>(window()));
        return text;
    }
    // An application element carries 0 here, as createApplicationElement makes it; only a window's
    // kind gives the number a meaning.
    std::uint64_t id() const { return window(); }
};

}  // namespace

// The desktop's private state: its parts, and what the seam keeps besides.
//   AgentEndpoint  the object on the bus, the gate, the long poll and its commands
//   ShellInput     modifiers, keys, clicks and moves as events; holding the input; bound keys
//   ShellWindows   the windows and monitors the agent pushed, and the frames TARNO asked for
struct ShellDesktop::Impl {
    // Input gets a function for the defaults, not a reference, so the settings object is made only
    // when first asked for. `defaults` is declared after `input` and does not exist yet while
    // `input` is constructed, so the function must not be called from that constructor.
    explicit Impl(const QDBusConnection& bus)
        : endpoint(bus),
          windows(endpoint),
          input(endpoint, windows, [this]() -> UserDefaults& { return userDefaults(); }) {}

    // The order of these three is needed: members are made in the order they are declared, and
    // windows and input are built on the endpoint. They are destroyed in reverse, so neither
    // outlives the endpoint it was given.
    AgentEndpoint endpoint;
    ShellWindows windows;
    ShellInput input;
    // Not owned. A QPointer turns null when the object is destroyed, so applicationDelegate then
    // gives null, not a dangling pointer.
    QPointer<QObject> delegate;

    // Made by the first userDefaults() call and kept from then on, so the input part and
    // standardUserDefaults work on one object.
    std::unique_ptr<JsonFileUserDefaults> defaults;
    UserDefaults& userDefaults() {
        if (!defaults) defaults = std::make_unique<JsonFileUserDefaults>(JsonFileUserDefaults::standardPath());
        return *defaults;
    }
    std::unique_ptr<StatusItem> statusItem;
    // Does not own the item, and stays null when the tray icon is used, so it is checked before
    // each use.
    ShellIndicator* indicator = nullptr;  // statusItem, when the agent draws it
    QString kwinScript;                   // the script loaded into KWin; empty elsewhere

    // An empty headline means no known obstacle. It decides whether isProcessTrusted waits at all
    // and which text permissionAlertText gives.
    QString missingHeadline;
    QString missingWhatToDo;
    // Set at the first prompted check that fails, so standard error gets the reason once, however
    // often trust is asked.
    bool saidMissing = false;
    bool waitedForAgent = false;
    // Zero or less switches the wait off.
    int agentWaitMs = 5000;
    // Exists only while isProcessTrusted waits; the endpoint's `met` callback ends the wait
    // through it.
    std::unique_ptr<QEventLoop> waitLoop;

    void handleCalls();
    void agentSilent();
};

// The agent's pushes of the state and its menu choices; its input the input part answers.
void ShellDesktop::Impl::handleCalls() {
    input.handleCalls();
    endpoint.on(QStringLiteral("State"), [this](const QDBusMessage& message, const QVariantList& args) {
        if (args.size() != 1 || !args[0].canConvert<QString>()) return endpoint.badArguments(message);
        if (endpoint.tracing()) std::fprintf(stderr, "shell: state %s\n", qPrintable(args[0].toString()));
        QString error;
        // A state that does not apply is answered with the parser's error, and neither the windows
        // nor the input part hears of it.
        if (!windows.state().apply(args[0].toString().toUtf8(), error)) {
            qCWarning(lcTarno, "the agent's state was not taken: %s", qPrintable(error));
            endpoint.replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), error);
            return;
        }
        // From here the push counts as taken; the reply does not depend on what the windows and
        // input parts make of it.
        endpoint.ack(message);
        // The windows part goes first, so the input part looks at the focus after the windows have
        // dealt with the new state.
        windows.pushed();
        input.focusPushed();
        // A refusal outranks a report in the same push. The report is then taken and dropped, so
        // that input is not told in one go that the capture was refused and that it is held or let
        // go.
        if (const auto why = windows.state().takeCaptureRefusal()) {
            input.captureRefused(*why);
            windows.state().takeCapturedReport();
        } else if (const auto held = windows.state().takeCapturedReport()) {
            input.capturedReported(*held);
        }
    });
    endpoint.on(QStringLiteral("Activate"), [this](const QDBusMessage& message, const QVariantList& args) {
        // value() gives an invalid QVariant for an index past the end, so a call with too few
        // arguments reaches the check below and not an out-of-range access.
        const auto menu = numberArgument(args.value(0)), item = numberArgument(args.value(1));
        if (!menu || !item) return endpoint.badArguments(message);
        endpoint.ack(message);
        // Without an indicator the choice is acknowledged and dropped, since the menu belongs to
        // an icon the agent draws.
        if (indicator) indicator->activate(std::uint32_t(*menu), std::uint32_t(*item));
    });
}

// The agent polls no more: in KWin, its script gave TARNO up (stopped or stuck past the script's
// limit) and unloaded itself; TARNO loads it again.
void ShellDesktop::Impl::agentSilent() {
    // Silence alone is no reason to load again: the path is empty outside KWin, and a script that
    // is still loaded may yet resume its poll.
    if (kwinScript.isEmpty() || kwinScriptLoaded(endpoint.bus())) return;
    // The stall is in milliseconds: 2500 is printed as "2.5 s". Zero means TARNO itself was not
    // held up, and the plainer message is used.
    if (const std::int64_t stalled = endpoint.takeStall())
        qCWarning(lcTarno, "TARNO did not run for %.1f s and KWin unloaded its script meanwhile: TARNO loads it again",
                  double(stalled) / 1000);
    else
        qCWarning(lcTarno, "KWin unloaded TARNO's script: TARNO loads it again");
    // The `shell::` is needed: inside this class the bare name finds the member startKWinAgent,
    // which takes no arguments. On failure the path is kept, so the next silence tries again.
    const KWinAgentStart start = shell::startKWinAgent(endpoint.bus(), kwinScript);
    if (!start.script) qCWarning(lcTarno, "%s", qPrintable(start.problem));
}

// --- the seam --------------------------------------------------------------------------------

ShellDesktop::ShellDesktop(const QDBusConnection* bus)
    : d(std::make_unique<Impl>(bus ? *bus : QDBusConnection::sessionBus())) {}

void ShellDesktop::setCompositorName(const QString& busName) {
    d->endpoint.setCompositorName(busName);
}

void ShellDesktop::startKWinAgent() {
    // Set before the script is loaded, because a greeting counts only from the owner of this name.
    setCompositorName(QStringLiteral("org.kde.KWin"));
    // Kept beyond this call: agentSilent loads the same path again, and takes a non-empty path as
    // the sign of a KWin session.
    d->kwinScript = kwinScriptPath();
    const KWinAgentStart start = shell::startKWinAgent(d->endpoint.bus(), d->kwinScript);
    // Without the script there is no agent, so the reason is kept for the permission alert. A
    // problem beside a loaded script is only logged, since TARNO can still work.
    if (!start.script)
        setMissingAgentReason(QCoreApplication::translate("ShellDesktop", "TARNO could not start its helper in KWin."),
                              start.problem);
    else if (!start.problem.isEmpty())
        qCWarning(lcTarno, "%s", qPrintable(start.problem));
}

void ShellDesktop::switchOnGnomeExtension() {
    setCompositorName(QStringLiteral("org.gnome.Shell"));
    const ExtensionCheck check = ensureGnomeExtension(d->endpoint.bus());
    // A stored reason also makes isProcessTrusted skip its wait, as no greeting is expected then.
    if (!check.ready) setMissingAgentReason(check.headline, check.whatToDo);
}

ShellDesktop::~ShellDesktop() = default;

bool ShellDesktop::connected() const {
    return d->endpoint.bus().isConnected();
}

std::string ShellDesktop::connectionError() const {
    const QString why = d->endpoint.bus().lastError().message();
    // The bus's own reason goes in with its space and brackets, so an empty one leaves no gap:
    // "does not answer (Connection refused): TARNO" or "does not answer: TARNO".
    const QString said = why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why);
    return "tarno: " + QCoreApplication::translate("ShellDesktop",
                                                   "the session bus does not answer%1: TARNO reaches the compositor's "
                                                   "agent only through it; start TARNO inside the GNOME or KDE Plasma "
                                                   "session, where DBUS_SESSION_BUS_ADDRESS names its bus")
                           .arg(said)
                           .toStdString();
}

void ShellDesktop::start() {
    // A second call does nothing, so the handlers are registered once.
    if (d->endpoint.started()) return;
    // The handlers are in place before the endpoint serves the object, so an agent's first call
    // finds them.
    d->handleCalls();
    d->endpoint.start({
        .meeting =
            [this](const QJsonObject& features) {
                // Windows of an earlier agent go before the new one's features are read, so old
                // ids are not mixed with those it will push.
                d->windows.clear();
                d->input.meeting(features);
            },
        .met =
            [this] {
                d->input.met();
                // Pictures made while no agent was met were dropped by the callback in
                // systemStatusItem, so the icon is sent again here.
                if (d->indicator) d->indicator->resend();
                d->input.updateCapture();
                // Last, so that isProcessTrusted goes on only after input and icon are set up.
                // Outside that wait there is no loop to quit.
                if (d->waitLoop) d->waitLoop->quit();
            },
        .gone =
            [this] {
                // From here on lookups by window id find nothing, until another agent pushes its
                // state.
                d->windows.clear();
                d->input.gone();
            },
        .polled = [this] { d->input.polled(); },
        .answered = [this] { d->input.answered(); },
        .silent = [this] { d->agentSilent(); },
        .holdingInput = [this] { return d->input.agentCaptured(); },
    });
}

QStringList ShellDesktop::agentMembersHandled() const {
    return d->endpoint.handledMembers();
}

QStringList ShellDesktop::agentMembersRefused() const {
    return d->endpoint.refusedMembers();
}

bool ShellDesktop::claimInstance(std::string& error) {
    auto* iface = d->endpoint.bus().interface();
    // Qt gives no interface when the connection was never made, and the connection's own error is
    // then the answer.
    if (!iface) {
        error = connectionError();
        return false;
    }
    // Not queueing gives a second TARNO its refusal at once and keeps it from inheriting the name
    // later; not allowing replacement keeps the name with the first one until it leaves.
    const auto reply = iface->registerService(QLatin1String(BusName), QDBusConnectionInterface::DontQueueService,
                                              QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) return true;
    // Asked only after the refusal, so the holder may have left by now; the message then goes
    // without a process number.
    const auto pid = iface->servicePid(QLatin1String(BusName));
    error =
        "tarno: " +
        (pid.isValid() ? QCoreApplication::translate("ShellDesktop", "another TARNO runs in this session (process %1)")
                             .arg(pid.value())
                       : QCoreApplication::translate("ShellDesktop", "another TARNO runs in this session"))
            .toStdString();
    return false;
}

// `words` and `done` are written only on success and `error` only on failure; the caller's other
// values stay as they were.
bool ShellDesktop::askRunningInstance(bool about, std::string& words, bool& done, std::string& error) {
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(BusName), QLatin1String(ObjectPath),
                                                       QLatin1String(InstanceInterface), QStringLiteral("Open"));
    call << (about ? QStringLiteral("about") : QStringLiteral("preferences"));
    // Blocks the calling thread for up to five seconds and runs no event loop meanwhile.
    const QDBusMessage reply = d->endpoint.bus().call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        error = "it did not answer (" + reply.errorMessage().toStdString() + ")";
        return false;
    }
    words = reply.arguments().at(0).toString().toStdString();
    done = reply.arguments().at(1).toBool();
    return true;
}

void ShellDesktop::setInstanceRequestHandler(InstanceHandler handler) {
    d->endpoint.setInstanceHandler(std::move(handler));
}

// Replaces both texts; an empty headline takes an earlier reason back.
void ShellDesktop::setMissingAgentReason(const QString& headline, const QString& whatToDo) {
    d->missingHeadline = headline;
    d->missingWhatToDo = whatToDo;
}

void ShellDesktop::setAgentWaitMs(int ms) {
    d->agentWaitMs = ms;
}

bool ShellDesktop::agentMet() const {
    return d->endpoint.agentMet();
}

QObject* ShellDesktop::applicationDelegate() const {
    return d->delegate;
}

void ShellDesktop::setApplicationDelegate(QObject* delegate) {
    d->delegate = delegate;
}

void ShellDesktop::terminate(QObject* sender) {
    // The delegate hears of the end first, while the input and the agent still work.
    qt::tellWillTerminate(d->delegate, sender);
    // The agent lets go as soon as TARNO's name is gone; telling it first saves it the wait.
    d->input.delivery().stop();
    if (d->input.agentCaptured()) {
        // A command only waits for the next poll reply, and there will be none after the exit
        // below, so answerPoll sends the release now.
        d->endpoint.commands().release();
        d->endpoint.answerPoll();
    }
    qt::exitAtOnce();
}

void ShellDesktop::runLoopRun() {
    QApplication::exec();
}

bool ShellDesktop::activateIgnoringOtherApps() {
    return qt::raiseShownWindows();
}

// Location, placement and options make no difference here; only the mask chooses what the tap
// gets.
std::shared_ptr<EventTap> ShellDesktop::createEventTap(EventTapLocation, EventTapPlacement, EventTapOptions,
                                                       EventMask mask, EventTapCallBack callback, void* userInfo) {
    if (!callback) return nullptr;
    return d->input.delivery().createTap(mask, callback, userInfo);
}

void ShellDesktop::enableEventTap(EventTap& tap, bool enable) {
    auto* t = dynamic_cast<DesktopEventTap*>(&tap);
    if (!t) return;
    t->enabled = enable;
    // Only the tap in use has a say in holding the input. For another one the flag changes and the
    // capture stays as it is.
    if (t == d->input.delivery().tap().get()) d->input.updateCapture();
}

bool ShellDesktop::isEventTapEnabled(const EventTap& tap) const {
    const auto* t = dynamic_cast<const DesktopEventTap*>(&tap);
    return t && t->enabled;
}

void ShellDesktop::addEventTapToRunLoop(EventTap& tap) {
    if (auto* t = dynamic_cast<DesktopEventTap*>(&tap)) t->inRunLoop = true;
}

void ShellDesktop::setInputCaptured(bool captured) {
    d->input.setCaptured(captured);
}

std::optional<MonitorHandle> ShellDesktop::addGlobalMonitor(EventMask mask, MonitorHandler handler) {
    if (!handler) return std::nullopt;
    return d->input.delivery().addMonitor(mask, std::move(handler));
}

void ShellDesktop::removeMonitor(MonitorHandle handle) {
    d->input.delivery().removeMonitor(handle);
}

Point ShellDesktop::mouseLocation() const {
    return d->input.mouseLocation();
}

// The kind of icon is chosen at the first call and kept: a tray host that appears later does not
// change it. The reference is good for as long as the desktop lives.
StatusItem& ShellDesktop::systemStatusItem() {
    if (!d->statusItem) {
        // With a tray host in the session (an indicator extension), the tray icon; else the agent
        // draws the icon in the top bar. Plasma's panel is the tray host of a Plasma session, and
        // its agent draws nothing.
        auto* iface = d->endpoint.bus().interface();
        // In KDE the bus is not asked at all. Without a bus interface no tray host can be found,
        // and the agent's icon is used.
        const bool tray =
            isKdeDesktop() ||
            (iface && iface->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value());
        if (tray) {
            d->statusItem = std::make_unique<TrayStatusItem>();
        } else {
            auto item = std::make_unique<ShellIndicator>([this](const IndicatorPicture& picture) {
                // Nothing is stored here for later; the `met` callback has the indicator send its
                // picture again.
                if (!d->endpoint.agentMet()) return;
                d->endpoint.commands().indicator(picture.serial, picture.iconBase64, picture.tooltip, picture.items);
                d->endpoint.queued();
            });
            // The address is taken before ownership moves; moving the unique_ptr leaves the object
            // where it is.
            d->indicator = item.get();
            d->statusItem = std::move(item);
        }
    }
    return *d->statusItem;
}

std::optional<std::vector<Screen>> ShellDesktop::screens() const {
    return d->windows.screens();
}

// Takes the first of screens() as the main one, so it depends on that list's order. Unknown and
// empty lists both give none.
std::optional<Screen> ShellDesktop::mainScreen() const {
    auto list = screens();
    if (!list || list->empty()) return std::nullopt;
    return list->front();
}

// Trust means here that an agent is met. Only the first call that finds none may block, and it
// runs a nested event loop, so other handlers can run before it returns.
bool ShellDesktop::isProcessTrusted(bool prompt) {
    if (agentMet()) return true;
    // At login TARNO may start before the compositor loaded its agent: give it a moment.
    if (!d->waitedForAgent) {
        // Set before the loop runs: a check made by an event inside the wait must not start a
        // second wait.
        d->waitedForAgent = true;
        if (d->agentWaitMs > 0 && d->missingHeadline.isEmpty()) {
            d->waitLoop = std::make_unique<QEventLoop>();
            // The loop is the timer's context object, so a greeting that ends the wait early also
            // drops the timer when the loop is destroyed.
            QTimer::singleShot(d->agentWaitMs, d->waitLoop.get(), &QEventLoop::quit);
            d->waitLoop->exec();
            d->waitLoop.reset();
            // The loop ends by greeting or by timeout and does not say which, so the agent is
            // looked up again.
            if (agentMet()) return true;
        }
    }
    // A check without prompt leaves the flag alone, so the message is still there for the first
    // one that prompts.
    if (prompt && !d->saidMissing) {
        d->saidMissing = true;
        if (d->missingHeadline.isEmpty())
            qCWarning(lcTarno, "the compositor's agent did not greet TARNO: is its extension switched on?");
        else
            qCWarning(lcTarno, "%s: %s", qPrintable(d->missingHeadline), qPrintable(d->missingWhatToDo));
    }
    return false;
}

std::optional<pid_type> ShellDesktop::frontmostApplicationPid() const {
    const WindowState* w = d->windows.state().window(d->windows.state().focus());
    if (!w) return std::nullopt;
    return w->pid;
}

ElementRef ShellDesktop::createApplicationElement(pid_type pid) {
    return std::make_shared<ShellElement>(ShellElement::Kind::Application, pid, 0);
}

AXError ShellDesktop::copyAttributeValue(const ElementRef& element, const std::string& attribute,
                                         std::optional<Value>& value) {
    // Emptied first, so no failure leaves an older value behind.
    value.reset();
    const auto* e = dynamic_cast<const ShellElement*>(element.get());
    if (!e) return AXError::IllegalArgument;
    // Comes before the window lookup, so a caller can tell an absent agent from a window that is
    // gone (InvalidUIElement).
    if (!agentMet()) return AXError::CannotComplete;
    if (e->kind() == ShellElement::Kind::Application) {
        if (attribute == AXAttribute::FocusedWindow) {
            const auto window = d->windows.state().focusedWindowOf(e->pid());
            if (!window) return AXError::NoValue;
            value = Value::element(std::make_shared<ShellElement>(ShellElement::Kind::Window, e->pid(), *window));
            return AXError::Success;
        }
        if (attribute == AXAttribute::Frontmost) {
            // With no focused window the left side is empty, which never equals a pid, so the
            // answer is false and not an error.
            value = Value::boolean(frontmostApplicationPid() == e->pid());
            return AXError::Success;
        }
        return AXError::AttributeUnsupported;
    }
    const std::uint64_t id = e->id();
    const WindowState* w = d->windows.state().window(id);
    if (!w) return AXError::InvalidUIElement;
    if (attribute == AXAttribute::Position || attribute == AXAttribute::Size) {
        // Relies on the lookup above: the frame is read without a check because the window is
        // known.
        const LayoutRect frame = *d->windows.frameOf(id);
        if (attribute == AXAttribute::Size) {
            value = Value::size({double(frame.width), double(frame.height)});
        } else {
            const LayoutRect primary = d->windows.primary();
            // Positions count from the primary monitor's corner, while frames use the compositor's
            // coordinates. With the primary at x 1920, a window at 2000 reads as 80;
            // setAttributeValue adds the 1920 back.
            value = Value::point({double(frame.x - primary.x), double(frame.y - primary.y)});
        }
        return AXError::Success;
    }
    if (attribute == AXAttribute::Minimized) {
        value = Value::boolean(w->minimized);
        return AXError::Success;
    }
    if (attribute == AXAttribute::Main) {
        value = Value::boolean(d->windows.state().focus() == id);
        return AXError::Success;
    }
    return AXError::AttributeUnsupported;
}

// Success means the request was accepted and passed on, not that the compositor has carried it
// out.
AXError ShellDesktop::setAttributeValue(const ElementRef& element, const std::string& attribute, const Value& value) {
    const auto* e = dynamic_cast<const ShellElement*>(element.get());
    if (!e) return AXError::IllegalArgument;
    if (!agentMet()) return AXError::CannotComplete;
    if (e->kind() == ShellElement::Kind::Application) return AXError::AttributeUnsupported;
    const std::uint64_t id = e->id();
    const auto frame = d->windows.frameOf(id);
    if (!frame) return AXError::InvalidUIElement;
    if (attribute == AXAttribute::Position) {
        Point p;
        if (!value.getValue(AXValueType::Point, &p)) return AXError::IllegalArgument;
        const LayoutRect primary = d->windows.primary();
        // Back to the compositor's coordinates: 80 with the primary at 1920 becomes 2000. Both
        // coordinates must convert before anything is written, so a bad one cannot cause half a
        // move.
        const auto x = pixelCoordinateOf(p.x + primary.x);
        const auto y = pixelCoordinateOf(p.y + primary.y);
        if (!x || !y) return AXError::IllegalArgument;
        // A frame is written whole, so a move repeats the present size, and a resize below repeats
        // the present corner.
        d->windows.writeFrame(id, {*x, *y, frame->width, frame->height});
        return AXError::Success;
    }
    if (attribute == AXAttribute::Size) {
        Size s;
        if (!value.getValue(AXValueType::Size, &s)) return AXError::IllegalArgument;
        const auto width = pixelLengthOf(s.width);
        const auto height = pixelLengthOf(s.height);
        if (!width || !height) return AXError::IllegalArgument;
        d->windows.writeFrame(id, {frame->x, frame->y, *width, *height});
        return AXError::Success;
    }
    if (attribute == AXAttribute::Minimized) {
        if (value.typeId() != ValueKind::Number) return AXError::IllegalArgument;
        if (value.boolValue())
            d->endpoint.commands().minimize(id);
        else
            d->endpoint.commands().unminimize(id);
        d->endpoint.queued();
        return AXError::Success;
    }
    if (attribute == AXAttribute::Main) {
        // The flag is checked before it is read: a value of another kind is an illegal argument
        // and not taken as false.
        if (value.typeId() != ValueKind::Number) return AXError::IllegalArgument;
        if (!value.boolValue()) return AXError::CannotComplete;  // a window cannot give up being main
        // Each drag step makes the window main: only a window that is not focused yet asks for it.
        if (d->windows.state().focus() != id) {
            d->endpoint.commands().focus(id);
            d->endpoint.queued();
        }
        return AXError::Success;
    }
    // Reached for windows only; applications were turned away above with AttributeUnsupported.
    if (attribute == AXAttribute::Frontmost) return AXError::CannotComplete;
    return AXError::AttributeUnsupported;
}

std::vector<HeldChord> ShellDesktop::chordsHeldElsewhere(const std::vector<KeyChord>& chords) {
    return heldAmong(chords, sessionBindings());
}

bool ShellDesktop::windowExists(const ElementRef& window) const {
    const auto* e = dynamic_cast<const ShellElement*>(window.get());
    // False as well for null, for an application and for an element of another desktop, since the
    // cast gives null or the kind differs.
    return e && e->kind() == ShellElement::Kind::Window && d->windows.state().window(e->id()) != nullptr;
}

std::optional<std::string> ShellDesktop::focusedApplicationId() const {
    const WindowState* w = d->windows.state().window(d->windows.state().focus());
    // A window without an application id counts as unknown, so callers do not get an empty string
    // to compare with.
    if (!w || w->appId.empty()) return std::nullopt;
    return w->appId;
}

AXError ShellDesktop::getPid(const ElementRef& element, pid_type& pid) {
    return DesktopElement::pidOf(element, pid, [this](std::uint64_t window, pid_type& found) {
        // Looked up in the present state, so a window that has closed gives InvalidUIElement even
        // though its element still exists.
        const WindowState* w = d->windows.state().window(window);
        if (!w) return AXError::InvalidUIElement;
        found = w->pid;
        return AXError::Success;
    });
}

QString ShellDesktop::modifierKeyName(std::uint16_t code) const {
    return QString::fromLatin1(xkb::modifierKeyName(code));
}

QString ShellDesktop::modifierKeyJoiner() const {
    return QString::fromLatin1(xkb::ModifierKeyJoiner);
}

int ShellDesktop::runModalAlert(const QString& messageText, const QString& informativeText) {
    return qt::runModalAlert(messageText, informativeText);
}

PermissionAlertText ShellDesktop::permissionAlertText() const {
    // What keeps the agent away, in GNOME's words, where it is known.
    if (!d->missingHeadline.isEmpty())
        return {d->missingHeadline,
                d->missingWhatToDo + QLatin1Char(' ') + QCoreApplication::translate("ShellDesktop", "Then click OK.")};
    return {QCoreApplication::translate("ShellDesktop", "TARNO's GNOME Shell extension did not answer"),
            QCoreApplication::translate(
                "ShellDesktop",
                "TARNO moves windows through its extension in GNOME Shell. Switch on \"TARNO\" in GNOME's "
                "Extensions application, or log out and log in again, then start TARNO. Then click OK.")};
}

LoginItems& ShellDesktop::loginItems() {
    return sessionLoginItems();
}

UserDefaults& ShellDesktop::standardUserDefaults() {
    return d->userDefaults();
}

}  // namespace tarno
