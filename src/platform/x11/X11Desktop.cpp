// The X11 desktop: its parts put together, the event loop that feeds them through the one
// dispatcher, and the seam methods (what the system asks of the desktop) answered from them.
// SPDX-License-Identifier: MIT
#include "platform/x11/X11Desktop.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/UserDefaults.h"
#include "platform/qt/Alert.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/TrayStatusItem.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Events.h"
#include "platform/x11/X11Grab.h"
#include "platform/x11/X11Input.h"
#include "platform/x11/X11Instance.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/X11Settings.h"
#include "platform/x11/X11TrayHost.h"
#include "platform/x11/X11Windows.h"
#include "platform/x11/XlibFatal.h"
#include "platform/xdg/XdgAutostart.h"
#include "platform/xkb/Keysyms.h"

namespace tarno {

namespace x11 {

class X11Element : public DesktopElement {
public:
    X11Element(Kind kind, pid_type pid, xcb_window_t window) : DesktopElement(kind, pid, window) {}
    std::string description() const override;
    xcb_window_t window() const { return static_cast<xcb_window_t>(DesktopElement::window()); }
};

}  // namespace x11

using namespace x11;

// The desktop's private state: nothing but its parts, each with its own state and a small
// interface. Each says which events it wants; one dispatcher gives every event to each part that
// wants it; what one part needs of another it asks by a call.
//   X11Connection    the connection, its atoms, the one reply path and error sink, event masks
//   ScreenCache      monitors and free areas (PropertyNotify, DestroyNotify, RandR)
//   WindowCache      windows and the window manager (Property-, Configure-, Reparent-, DestroyNotify)
//   TrayWatcher      the tray's host (ClientMessage MANAGER, DestroyNotify)
//   DesktopSettings  the double-click time (ClientMessage MANAGER, PropertyNotify, DestroyNotify)
//   Grab             the grab, its watchdog thread and the keeper process (no events)
//   InputDecoder     keys, buttons, motion, XInput, XKB, and the tap and monitors they reach
//   InstanceLock     one TARNO per display (ClientMessage, SelectionClear)
struct X11Desktop::Impl {
    // The parts, made once the display is open; each receives the events it wants from `events`.
    X11Connection x;
    EventDispatcher events{x};
    std::unique_ptr<ScreenCache> screens;
    std::unique_ptr<WindowCache> windows;
    std::unique_ptr<TrayWatcher> tray;
    std::unique_ptr<DesktopSettings> settings;
    std::unique_ptr<Grab> grab;
    std::unique_ptr<InputDecoder> input;
    std::unique_ptr<InstanceLock> instance;
    bool open();
    // Once Qt runs: the event loop, the watchdog.
    void start();

    // From the socket, or only what waits in the queue already (replies read elsewhere leave
    // events there without waking the socket).
    enum class Reading { Socket, QueuedOnly };
    void processEvents(Reading reading = Reading::Socket);
    std::vector<xcb_generic_event_t*> eventBatch;  // processEvents' own, kept for its room

    QPointer<QObject> delegate;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<JsonFileUserDefaults> defaults;
    std::unique_ptr<TrayStatusItem> statusItem;
    bool waitedForWindowManager = false;
    RootRect primaryRect() { return screens->primary(); }

    ~Impl();
};

namespace {

// How long start-up waits for a window manager: 30 s, or TARNO_WM_WAIT seconds (0 to 300).
int windowManagerWaitSeconds() {
    constexpr int Default = 30;
    const char* text = std::getenv("TARNO_WM_WAIT");
    if (!text || !*text) return Default;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 300) {
        qCWarning(lcTarno, "TARNO_WM_WAIT must be a number of seconds from 0 to 300, not \"%s\"; waiting %d s", text,
                  Default);
        return Default;
    }
    return int(value);
}

}  // namespace

std::string X11Element::description() const {
    char text[64];
    if (kind() == Kind::Application)
        std::snprintf(text, sizeof text, "<application %d>", pid());
    else
        std::snprintf(text, sizeof text, "<window 0x%x>", window());
    return text;
}

bool X11Desktop::Impl::open() {
    if (!x.open()) return false;
    screens = std::make_unique<ScreenCache>(x, events);
    windows = std::make_unique<WindowCache>(x, events, *screens, [this] { return input && input->leftButtonHeld(); });
    tray = std::make_unique<TrayWatcher>(x, events);
    settings = std::make_unique<DesktopSettings>(x, events);
    grab = std::make_unique<Grab>(x, Grab::Calls{[this] { processEvents(); }, [this] { input->keyboardTaken(); },
                                                 [this] { input->updateRawMotion(); }});
    input = std::make_unique<InputDecoder>(
        x, events, *grab, *screens, [this] { windows->flushFrames(); }, [this] { return settings->doubleClickMs(); });
    instance = std::make_unique<InstanceLock>(x, events);
    instance->setSettled([this] { return !windows->waitsOnWindowManager(); });
    grab->startKeeper();
    return true;
}

void X11Desktop::Impl::start() {
    input->setUp();
    settings->follow();
    screens->setUp();
    // Root properties tell when the window manager, the active window or the work areas change;
    // its structure notices carry MANAGER messages of new tray hosts and settings managers.
    x.add(x.root(), Interest::Root, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    xcb_flush(x.conn());
    events.setListening(true);
    grab->beat();
    notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(x.conn()), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { processEvents(); });
    // Replies waited for elsewhere leave events in the queue without waking the socket.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, notifier.get(),
                         [this] { processEvents(Reading::QueuedOnly); });
    grab->startWatch();
    // What the first action will read, read now.
    windows->prefetch();
    xcb_flush(x.conn());
}

void X11Desktop::Impl::processEvents(Reading reading) {
    xcb_connection_t* c = x.conn();
    if (events.dispatching() || !c) return;
    xcb_generic_event_t* first = nullptr;
    if (reading == Reading::QueuedOnly) {
        // Called before every sleep of the event loop: nothing waiting, nothing to do.
        first = xcb_poll_for_queued_event(c);
        if (!first) return;
    }
    events.setDispatching(true);
    grab->beat();
    if (grab->takeTimeoutNotice()) input->deliverTimeoutNotice();
    // One read of the socket per wake-up takes all that has come; what handling reads meanwhile
    // (with replies) waits in the queue. Another read would most often find nothing.
    if (reading == Reading::Socket) first = xcb_poll_for_event(c);
    std::vector<xcb_generic_event_t*>& batch = eventBatch;
    for (;;) {
        batch.clear();
        if (first) batch.push_back(std::exchange(first, nullptr));
        while (auto* event = xcb_poll_for_queued_event(c)) batch.push_back(event);
        if (batch.empty()) break;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // Only the newest of consecutive pointer moves is delivered, except the first one after
            // a press: the drag's first step records where it starts.
            const bool superseded = i + 1 < batch.size() && input->supersedes(batch[i + 1], batch[i]);
            if (!superseded) {
                // Answering events is being alive, also through a long stream of them.
                grab->beat();
                if (grab->takeTimeoutNotice()) input->deliverTimeoutNotice();
                events.dispatch(batch[i]);
                input->eventDone();
                windows->flushFrames(input->isKeyOrButton(batch[i]) ? WindowCache::Pacing::Now
                                                                    : WindowCache::Pacing::Paced);
            }
            std::free(batch[i]);
        }
    }
    input->syncIfStale();
    windows->prefetch();
    input->updateRawMotion();
    events.setDispatching(false);
    if (xcb_connection_has_error(c)) {
        qCWarning(lcTarno, "the X display \"%s\" closed the connection", x.displayName().c_str());
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

X11Desktop::Impl::~Impl() {
    // The Qt objects may outlive the application object at exit; they are left to the process end.
    (void)notifier.release();
}

X11Desktop::X11Desktop() : d(std::make_unique<Impl>()) {
    d->open();
}

X11Desktop::~X11Desktop() = default;

bool X11Desktop::connected() const {
    return d->x.conn() != nullptr;
}
const std::string& X11Desktop::connectionError() const {
    return d->x.error();
}

void X11Desktop::start() {
    if (!connected()) return;
    // Qt's connection to the same display is opened by now; whichever notices a lost display first,
    // the user reads one line.
    x11::sayLostDisplayInTarnosWords();
    d->start();
}

QObject* X11Desktop::applicationDelegate() const {
    return d->delegate;
}
void X11Desktop::setApplicationDelegate(QObject* delegate) {
    d->delegate = delegate;
}

void X11Desktop::terminate(QObject* sender) {
    qt::tellWillTerminate(d->delegate, sender);
    if (connected()) {
        d->grab->release();
        d->x.sync();
    }
    qt::exitAtOnce();
}

void X11Desktop::runLoopRun() {
    QApplication::exec();
}

bool X11Desktop::activateIgnoringOtherApps() {
    return qt::raiseShownWindows();
}

std::shared_ptr<EventTap> X11Desktop::createEventTap(EventTapLocation, EventTapPlacement, EventTapOptions options,
                                                     EventMask mask, EventTapCallBack callback, void* userInfo) {
    if (!connected() || !callback) return nullptr;
    if (!d->x.hasXInput22()) return nullptr;
    (void)options;
    return d->input->createTap(mask, callback, userInfo);
}

void X11Desktop::enableEventTap(EventTap& tap, bool enable) {
    auto* t = dynamic_cast<DesktopEventTap*>(&tap);
    if (!t) return;
    t->enabled = enable;
    if (t == d->input->tap() && enable) d->grab->untrip();
    d->input->updateRawMotion();
}

bool X11Desktop::isEventTapEnabled(const EventTap& tap) const {
    const auto* t = dynamic_cast<const DesktopEventTap*>(&tap);
    return t && t->enabled;
}

void X11Desktop::addEventTapToRunLoop(EventTap& tap) {
    if (auto* t = dynamic_cast<DesktopEventTap*>(&tap)) t->inRunLoop = true;
}

void X11Desktop::setInputCaptured(bool captured) {
    if (!connected()) return;
    // A snap may follow: what the server says of the monitors now is here by then.
    if (captured && !d->grab->captured()) d->screens->askMonitorsAgain();
    d->grab->setCaptured(captured);
    d->input->updateRawMotion();
}

std::optional<MonitorHandle> X11Desktop::addGlobalMonitor(EventMask mask, MonitorHandler handler) {
    if (!connected() || !handler) return std::nullopt;
    return d->input->addMonitor(mask, std::move(handler));
}

void X11Desktop::removeMonitor(MonitorHandle handle) {
    if (d->input) d->input->removeMonitor(handle);
}

Point X11Desktop::mouseLocation() const {
    if (!connected()) return {};
    // During an event, where that event happened; otherwise where the pointer is now.
    const auto [x, y] = d->input->pointerRoot();
    return toScreen(x, y, d->primaryRect());
}

StatusItem& X11Desktop::systemStatusItem() {
    if (!d->statusItem) {
        // The host is followed first, so that the item knows at once whether one is there.
        if (d->tray)
            d->tray->watch([this] {
                if (d->statusItem) d->statusItem->trayHostChanged();
            });
        d->statusItem = std::make_unique<TrayStatusItem>([this] { return d->tray && d->tray->hostPresent(); });
    }
    return *d->statusItem;
}

std::optional<std::vector<Screen>> X11Desktop::screens() const {
    if (!connected()) return std::nullopt;
    const auto& free = d->screens->freeAreas();
    const auto& rects = d->screens->monitors();
    if (rects.empty()) return std::nullopt;
    const RootRect& primary = rects.front();
    const auto inScreenCoordinates = [&](const RootRect& r) {
        return Rect{double(r.x - primary.x), double(primary.y + primary.height - (r.y + r.height)), double(r.width),
                    double(r.height)};
    };
    std::vector<Screen> list;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        Screen screen;
        screen.frame = inScreenCoordinates(rects[i]);
        if (i < free.size() && free[i] != rects[i]) screen.visibleFrame = inScreenCoordinates(free[i]);
        list.push_back(screen);
    }
    return list;
}

std::optional<Screen> X11Desktop::mainScreen() const {
    auto list = screens();
    if (!list || list->empty()) return std::nullopt;
    return list->front();
}

namespace {

// What the display lacks now. Started at login before the window manager, TARNO gives one time
// to come up, once.
x11::DisplayLacks whatTheDisplayLacks(X11Desktop::Impl& d) {
    x11::DisplayLacks lacks;
    if (d.x.conn() && !xcb_connection_has_error(d.x.conn())) {
        lacks.answer = d.x.ask(xcb_get_input_focus(d.x.conn())).take(xcb_get_input_focus_reply) == nullptr;
    } else {
        lacks.answer = true;
    }
    if (lacks.answer) return lacks;
    if (!d.x.hasXInput22()) {
        lacks.xinput = true;
        if (d.x.xiOpcode()) {
            lacks.xiMajor = d.x.xiMajor();
            lacks.xiMinor = d.x.xiMinor();
        }
    }
    if (!d.windows->supportingWmWindow() && !d.waitedForWindowManager) {
        d.waitedForWindowManager = true;
        const int seconds = windowManagerWaitSeconds();
        if (seconds > 0) {
            qCWarning(lcTarno, "no EWMH window manager runs yet; waiting up to %d s for one", seconds);
            d.windows->waitForWindowManager(seconds * 1000);
        }
    }
    lacks.windowManager = !d.windows->supportingWmWindow();
    return lacks;
}

}  // namespace

bool X11Desktop::isProcessTrusted(bool prompt) {
    const x11::DisplayLacks lacks = whatTheDisplayLacks(*d);
    if (prompt) {
        const auto say = [](const QString& line) { qCWarning(lcTarno, "%s", qPrintable(line)); };
        if (lacks.answer) say(QCoreApplication::translate("X11Desktop", "the X display does not answer"));
        if (lacks.xinput && (lacks.xiMajor || lacks.xiMinor))
            say(QCoreApplication::translate("X11Desktop", "the X server offers no XInput 2.2 (it has %1.%2)")
                    .arg(lacks.xiMajor)
                    .arg(lacks.xiMinor));
        else if (lacks.xinput)
            say(QCoreApplication::translate("X11Desktop", "the X server offers no XInput 2.2 (it has no XInput)"));
        if (lacks.windowManager)
            say(QCoreApplication::translate(
                "X11Desktop", "no EWMH window manager runs on this display (start one, such as openbox)"));
    }
    return !lacks.any();
}

PermissionAlertText X11Desktop::permissionAlertText() const {
    return x11::permissionAlertText(whatTheDisplayLacks(*d));
}

PermissionAlertText x11::permissionAlertText(const DisplayLacks& lacks) {
    QStringList missing, todo;
    if (lacks.answer) {
        missing << QCoreApplication::translate("X11Desktop", "the X display does not answer");
        todo << QCoreApplication::translate("X11Desktop", "start TARNO on a display that runs");
    }
    if (lacks.xinput) {
        missing << (lacks.xiMajor || lacks.xiMinor
                        ? QCoreApplication::translate(
                              "X11Desktop",
                              "its X server offers no XInput 2.2 (it has %1.%2), which TARNO needs to see "
                              "the keys and the mouse")
                              .arg(lacks.xiMajor)
                              .arg(lacks.xiMinor)
                        : QCoreApplication::translate(
                              "X11Desktop",
                              "its X server offers no XInput, which TARNO needs in version 2.2 to see "
                              "the keys and the mouse"));
        todo << QCoreApplication::translate("X11Desktop",
                                            "run the session on an X server with XInput 2.2 (Xorg 1.12 or later)");
    }
    if (lacks.windowManager) {
        missing << QCoreApplication::translate(
            "X11Desktop", "no EWMH window manager runs on it, which TARNO needs to find and move windows");
        todo << QCoreApplication::translate("X11Desktop",
                                            "start an EWMH window manager (openbox, xfwm4, KWin, Mutter, fluxbox, …)");
    }
    const auto sentence = [](const QStringList& parts) {
        QString text = parts.size() > 1
                           ? parts.mid(0, parts.size() - 1)
                                     .join(QCoreApplication::translate("X11Desktop", ", ", "joins the steps to take")) +
                                 QCoreApplication::translate("X11Desktop", ", and ", "before the last step to take") +
                                 parts.last()
                           : parts.value(0);
        if (!text.isEmpty()) text[0] = text[0].toUpper();
        return text;
    };
    if (missing.isEmpty())
        return {QCoreApplication::translate("X11Desktop", "TARNO can arrange windows on this display"), {}};
    return {QCoreApplication::translate("X11Desktop", "TARNO cannot arrange windows on this display"),
            QCoreApplication::translate(
                "X11Desktop", "This display lacks what TARNO needs: %1. %2, then click OK and start TARNO again.")
                .arg(missing.join(QCoreApplication::translate("X11Desktop", "; ", "joins what the display lacks")),
                     sentence(todo))};
}

std::optional<pid_type> X11Desktop::frontmostApplicationPid() const {
    if (!connected()) return std::nullopt;
    auto active = d->windows->activeWindow();
    if (!active) return std::nullopt;
    return d->windows->pidOfWindow(*active);
}

ElementRef X11Desktop::createApplicationElement(pid_type pid) {
    return std::make_shared<X11Element>(X11Element::Kind::Application, pid, XCB_NONE);
}

ElementRef X11Desktop::activeWindowElement() const {
    if (!connected()) return nullptr;
    auto active = d->windows->activeWindow();
    if (!active) return nullptr;
    return std::make_shared<X11Element>(X11Element::Kind::Window, d->windows->pidOfWindow(*active).value_or(0),
                                        *active);
}

AXError X11Desktop::copyAttributeValue(const ElementRef& element, const std::string& attribute,
                                       std::optional<Value>& value) {
    value.reset();
    const auto* e = dynamic_cast<const X11Element*>(element.get());
    if (!e) return AXError::IllegalArgument;
    if (!connected()) return AXError::CannotComplete;
    if (e->kind() == X11Element::Kind::Application) {
        if (attribute == AXAttribute::FocusedWindow) {
            auto window = d->windows->focusedWindowOf(e->pid());
            if (!window) return AXError::NoValue;
            // The desktop or a panel with the focus is no window to arrange: a right click on it
            // must not take the place of the window minimized last.
            if (d->windows->isFixedKind(*window).value_or(false)) return AXError::NoValue;
            value = Value::element(std::make_shared<X11Element>(X11Element::Kind::Window, e->pid(), *window));
            return AXError::Success;
        }
        if (attribute == AXAttribute::Frontmost) {
            value = Value::boolean(frontmostApplicationPid() == e->pid());
            return AXError::Success;
        }
        return AXError::AttributeUnsupported;
    }
    const xcb_window_t window = e->window();
    if (attribute == AXAttribute::Size) {
        const auto size = d->windows->sizeOf(window);
        if (!size) return AXError::InvalidUIElement;
        value = Value::size({double(size->first), double(size->second)});
        return AXError::Success;
    }
    if (attribute == AXAttribute::Position) {
        const auto position = d->windows->positionOf(window);
        if (!position) return AXError::InvalidUIElement;
        const RootRect primary = d->primaryRect();
        value = Value::point({double(position->first - primary.x), double(position->second - primary.y)});
        return AXError::Success;
    }
    if (attribute == AXAttribute::Minimized) {
        auto minimized = d->windows->isMinimized(window);
        if (!minimized) return AXError::InvalidUIElement;
        value = Value::boolean(*minimized);
        return AXError::Success;
    }
    if (attribute == AXAttribute::Main) {
        if (!d->windows->exists(window)) return AXError::InvalidUIElement;
        value = Value::boolean(d->windows->activeWindow() == window);
        return AXError::Success;
    }
    return AXError::AttributeUnsupported;
}

AXError X11Desktop::setAttributeValue(const ElementRef& element, const std::string& attribute, const Value& value) {
    const auto* e = dynamic_cast<const X11Element*>(element.get());
    if (!e) return AXError::IllegalArgument;
    if (!connected()) return AXError::CannotComplete;
    if (e->kind() == X11Element::Kind::Application) return AXError::AttributeUnsupported;
    const xcb_window_t window = e->window();
    if (attribute == AXAttribute::Position) {
        Point p;
        if (!value.getValue(AXValueType::Point, &p)) return AXError::IllegalArgument;
        const auto fixed = d->windows->isFixedKind(window);
        if (!fixed) return AXError::InvalidUIElement;
        if (*fixed) return AXError::CannotComplete;  // the desktop, a panel, a menu: stays where it is
        const RootRect primary = d->primaryRect();
        const std::optional<int> px = x11::rootCoordinateOf(p.x + primary.x);
        const std::optional<int> py = x11::rootCoordinateOf(p.y + primary.y);
        if (!px || !py) return AXError::IllegalArgument;
        const int x = *px;
        const int y = *py;
        d->windows->moveTo(window, x, y);
        return AXError::Success;
    }
    if (attribute == AXAttribute::Size) {
        Size s;
        if (!value.getValue(AXValueType::Size, &s)) return AXError::IllegalArgument;
        const auto fixed = d->windows->isFixedKind(window);
        if (!fixed) return AXError::InvalidUIElement;
        if (*fixed) return AXError::CannotComplete;
        const std::optional<int> width = x11::rootLengthOf(s.width);
        const std::optional<int> height = x11::rootLengthOf(s.height);
        if (!width || !height) return AXError::IllegalArgument;
        d->windows->resizeTo(window, *width, *height);
        return AXError::Success;
    }
    // In order: the frames queued go before any other request (a drag's held move may wait).
    if (attribute != AXAttribute::Main) d->windows->flushFrames();
    if (attribute == AXAttribute::Minimized) {
        if (value.typeId() != ValueKind::Number) return AXError::IllegalArgument;
        const auto fixed = d->windows->isFixedKind(window);
        if (!fixed) return AXError::InvalidUIElement;
        if (value.boolValue()) {
            if (*fixed) return AXError::CannotComplete;
            d->windows->minimize(window);
        } else {
            d->windows->map(window);
            d->windows->activate(window);
        }
        return AXError::Success;
    }
    if (attribute == AXAttribute::Main) {
        if (value.typeId() != ValueKind::Number) return AXError::IllegalArgument;
        if (!value.boolValue()) return AXError::CannotComplete;  // a window cannot give up being main
        if (!d->windows->exists(window)) return AXError::InvalidUIElement;
        // Each drag step makes the window main: only a window that is not active yet asks for it.
        if (d->windows->activeWindow() != window) {
            d->windows->flushFrames();
            d->windows->activate(window);
        }
        return AXError::Success;
    }
    if (attribute == AXAttribute::Frontmost) return AXError::CannotComplete;
    return AXError::AttributeUnsupported;
}

AXError X11Desktop::getPid(const ElementRef& element, pid_type& pid) {
    return DesktopElement::pidOf(element, pid, [this](std::uint64_t window, pid_type& found) {
        if (!connected()) return AXError::CannotComplete;
        const auto known = d->windows->pidOfWindow(static_cast<xcb_window_t>(window));
        if (!known) return AXError::InvalidUIElement;
        found = *known;
        return AXError::Success;
    });
}

bool X11Desktop::windowExists(const ElementRef& window) const {
    const auto* e = dynamic_cast<const X11Element*>(window.get());
    if (!e || e->kind() != X11Element::Kind::Window || !connected()) return false;
    return d->windows->stillKnown(e->window());
}

std::optional<std::string> X11Desktop::focusedApplicationId() const {
    if (!connected()) return std::nullopt;
    const auto active = d->windows->activeWindow();
    if (!active) return std::nullopt;
    return d->windows->applicationIdOf(*active);
}

std::vector<HeldChord> X11Desktop::chordsHeldElsewhere(const std::vector<KeyChord>& chords) {
    std::vector<HeldChord> held;
    if (!connected() || !d->input) return held;
    X11Connection& x = d->x;
    // A key grab another client holds makes the same grab of ours fail with BadAccess: tried and,
    // where it was ours to take, let go at once.
    const auto maskOf = [](std::uint16_t code) -> std::uint16_t {
        switch (code) {
            case KeyCode::Command:
            case KeyCode::RightCommand:
                return XCB_MOD_MASK_4;
            case KeyCode::Control:
            case KeyCode::RightControl:
                return XCB_MOD_MASK_CONTROL;
            case KeyCode::Option:
            case KeyCode::RightOption:
                return XCB_MOD_MASK_1;
            case KeyCode::Shift:
            case KeyCode::RightShift:
                return XCB_MOD_MASK_SHIFT;
            default:
                return 0;
        }
    };
    for (const KeyChord& chord : chords) {
        std::uint16_t modifiers = 0;
        for (std::uint16_t code : chord.modifiers) modifiers |= maskOf(code);
        for (xcb_keycode_t keycode : d->input->keycodesFor(chord.key)) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(x.conn(), 1, x.root(), modifiers, keycode,
                                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(x.conn(), cookie)) {
                const bool access = error->error_code == XCB_ACCESS;
                std::free(error);
                if (access) {
                    held.push_back(
                        {chord, QCoreApplication::translate("X11Desktop",
                                                            "another program on this display (the window manager "
                                                            "or a shortcut tool)")});
                    break;
                }
                continue;
            }
            xcb_ungrab_key(x.conn(), keycode, x.root(), modifiers);
        }
    }
    xcb_flush(x.conn());
    return held;
}

bool X11Desktop::claimInstance(std::string& error) {
    if (!connected()) {
        error = d->x.error();
        return false;
    }
    return d->instance->claim(error);
}

bool X11Desktop::askRunningInstance(InstanceRequest request, InstanceAnswer& answer, std::string& error) {
    if (!connected()) {
        error = d->x.error();
        return false;
    }
    return d->instance->ask(request, answer, error);
}

void X11Desktop::setInstanceRequestHandler(std::function<InstanceAnswer(InstanceRequest, bool)> handler) {
    if (d->instance) d->instance->setHandler(std::move(handler));
}

QString X11Desktop::modifierKeyName(std::uint16_t code) const {
    return QString::fromLatin1(xkb::modifierKeyName(code));
}

QString X11Desktop::modifierKeyJoiner() const {
    return QString::fromLatin1(xkb::ModifierKeyJoiner);
}

int X11Desktop::runModalAlert(const QString& messageText, const QString& informativeText) {
    return qt::runModalAlert(messageText, informativeText);
}

LoginItems& X11Desktop::loginItems() {
    return sessionLoginItems();
}

UserDefaults& X11Desktop::standardUserDefaults() {
    if (!d->defaults) d->defaults = std::make_unique<JsonFileUserDefaults>(JsonFileUserDefaults::standardPath());
    return *d->defaults;
}

}  // namespace tarno
