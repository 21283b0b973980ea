// The simulated desktop: input delivered by the desktop's rules, windows and screens in memory, every call recorded.
// SPDX-License-Identifier: MIT
#include "platform/sim/SimDesktop.h"

#include <algorithm>

#include <QMetaObject>

namespace tarno {

namespace {

// The modifier flag bit that a modifier key's code stands for.
std::uint64_t modifierBit(std::uint16_t code) {
    // Left and right keys share one bit, so with both Shift keys held, letting go of one keeps the
    // Shift flag. A code that is no modifier gives 0, which changes nothing when or-ed in.
    switch (code) {
        case KeyCode::RightCommand:
        case KeyCode::Command:
            return ModifierFlag::Command;
        case KeyCode::Shift:
        case KeyCode::RightShift:
            return ModifierFlag::Shift;
        case KeyCode::Option:
        case KeyCode::RightOption:
            return ModifierFlag::Option;
        case KeyCode::Control:
        case KeyCode::RightControl:
            return ModifierFlag::Control;
        case KeyCode::CapsLock:
            return ModifierFlag::CapsLock;
        case KeyCode::Function:
            return ModifierFlag::Function;
        default:
            return 0;
    }
}

// Makes the text that the record of accessibility calls shows for a value.
std::string describeValue(const Value& value) {
    Point p;
    Size s;
    Rect r;
    switch (value.typeId()) {
        case ValueKind::AXValue:
            // The value is tried as each kind in turn, and the first getValue that succeeds
            // settles the text.
            if (value.getValue(AXValueType::Point, &p)) return describe(p);
            if (value.getValue(AXValueType::Size, &s)) return describe(s);
            if (value.getValue(AXValueType::Rect, &r)) return describe(r);
            return "<value>";
        case ValueKind::Number:
            // Numbers are shown by their truth value, since the numeric attributes handled here,
            // such as Minimized and Main, are switches.
            return value.boolValue() ? "true" : "false";
        case ValueKind::Element:
            return value.elementValue() ? value.elementValue()->description() : "<no element>";
        case ValueKind::String:
            return "\"" + value.stringValue() + "\"";
        case ValueKind::Other:
            break;
    }
    return "<other>";
}

// Names its target by process and window id and holds no pointer to the window. It may therefore
// outlive the window: each use looks the id up again, and a closed window is answered with an
// error.
class SimElement : public AXElement {
public:
    SimElement(pid_type pid, std::string windowId) : pid(pid), windowId(std::move(windowId)) {}
    std::string description() const override {
        if (windowId.empty()) return "<application " + std::to_string(pid) + ">";
        return "<window " + windowId + " of application " + std::to_string(pid) + ">";
    }
    pid_type pid;
    std::string windowId;  // empty for an application
};

}  // namespace

// A status item kept in memory. Built without a button, it returns null from button(), as a
// desktop that gives none would, so callers must check.
class SimDesktop::SimStatusItem : public StatusItem {
    class Button : public StatusButton {
    public:
        std::optional<Image> image() const override { return image_; }
        void setImage(const std::optional<Image>& image) override { image_ = image; }
        void setNeedsDisplay() override {}

    private:
        std::optional<Image> image_;
    };

public:
    explicit SimStatusItem(bool withButton) {
        if (withButton) button_ = std::make_unique<Button>();
    }
    StatusButton* button() override { return button_.get(); }
    void setMenu(Menu* menu) override { menu_ = menu; }
    Menu* menu() const override { return menu_; }

private:
    std::unique_ptr<Button> button_;
    // The menu belongs to someone else; the QPointer turns null when it is deleted.
    QPointer<Menu> menu_;
};

SimDesktop::SimDesktop(QString settingsPath)
    : defaults_(std::make_unique<JsonFileUserDefaults>(std::move(settingsPath))) {}

SimDesktop::~SimDesktop() = default;

// --- Building ------------------------------------------------------------------------------

SimDesktop::Window& SimDesktop::addWindow(const std::string& id, pid_type pid, Point position, Size size) {
    // Windows are held by pointer, so the reference returned stays good while later calls make the
    // vector grow.
    auto window = std::make_unique<Window>();
    window->id = id;
    window->pid = pid;
    window->position = position;
    window->size = size;
    windows_.push_back(std::move(window));
    // The first window of a process becomes its focused window and later ones do not displace it.
    // The frontmost process is left unchanged; that takes focus().
    if (!focusedWindowOf_.count(pid)) focusedWindowOf_[pid] = id;
    return *windows_.back();
}

// Closed windows are found too, since closing only marks them, so callers check `closed`
// themselves. If two windows share an id, the one added first is found.
SimDesktop::Window* SimDesktop::window(const std::string& id) {
    for (auto& w : windows_)
        if (w->id == id) return w.get();
    return nullptr;
}

void SimDesktop::focus(Window* window) {
    // Null means that no application is in front. Each application still remembers its own focused
    // window.
    if (!window) {
        frontmostPid_.reset();
        return;
    }
    frontmostPid_ = window->pid;
    focusedWindowOf_[window->pid] = window->id;
    // Main is exclusive within one process only; the windows of other applications keep their
    // flags.
    for (auto& w : windows_)
        if (w->pid == window->pid) w->main = w.get() == window;
}

void SimDesktop::closeWindow(Window& window) {
    // This is set before refocusAfterLeaving, which would otherwise be free to pick the same
    // window again. The window stays in windows_, so elements that name it get InvalidUIElement.
    window.closed = true;
    window.main = false;
    refocusAfterLeaving(window);
}

// A window that is minimized or closed stops being its application's focused window.
void SimDesktop::refocusAfterLeaving(Window& window) {
    auto it = focusedWindowOf_.find(window.pid);
    // If another window of the process has the focus, nothing needs to change.
    if (it == focusedWindowOf_.end() || it->second != window.id) return;
    focusedWindowOf_.erase(it);
    // The oldest window that is neither closed nor minimized takes over, without becoming main. If
    // there is none, the process is left without an entry, and reading its focused window gives
    // NoValue.
    for (auto& w : windows_) {
        if (w->pid == window.pid && !w->closed && !w->minimized) {
            focusedWindowOf_[w->pid] = w->id;
            break;
        }
    }
}

// Absent in two cases: no application is in front, or the one in front has no focused window left.
std::optional<std::string> SimDesktop::frontmostWindowId() const {
    if (!frontmostPid_) return std::nullopt;
    auto it = focusedWindowOf_.find(*frontmostPid_);
    if (it == focusedWindowOf_.end()) return std::nullopt;
    return it->second;
}

// --- Input ---------------------------------------------------------------------------------

Event SimDesktop::makeEvent(EventType type) const {
    // Key events carry the pointer's position too, so callers that move the pointer set mouse_
    // before they come here.
    Event event;
    event.type = type;
    event.location = mouse_;
    return event;
}

// One method serves both directions: the first call for a code presses the key, the next lets it
// go. `flags`, when given, replaces the computed flags in the event, but the key is still noted as
// held or released.
void SimDesktop::pressOrReleaseModifier(std::uint16_t code, std::optional<std::uint64_t> flags) {
    if (heldModifiers_.count(code)) {
        heldModifiers_.erase(code);
    } else {
        heldModifiers_.insert(code);
    }
    Event event = makeEvent(EventType::FlagsChanged);
    event.keyCode = code;
    if (flags) {
        event.modifierFlags = *flags;
    } else {
        // The flags are those after the change. Pressing Command and then Shift gives the second
        // event both bits, and letting go of Command gives an event with Shift alone.
        event.modifierFlags = ModifierFlag::NonCoalesced;
        for (std::uint16_t held : heldModifiers_) event.modifierFlags |= modifierBit(held);
    }
    deliver(event);
}

void SimDesktop::keyDown(std::int64_t code) {
    Event event = makeEvent(EventType::KeyDown);
    event.keyCode = code;
    // insert() reports false for a code already in the set, so a second keyDown without a keyUp
    // between them is marked as a repeat.
    event.isRepeat = !heldKeys_.insert(code).second;
    deliver(event);
}

void SimDesktop::keyUp(std::int64_t code) {
    // Forgetting the code makes the next keyDown a fresh press. The event goes out even if the key
    // was not held.
    heldKeys_.erase(code);
    Event event = makeEvent(EventType::KeyUp);
    event.keyCode = code;
    deliver(event);
}

void SimDesktop::mouseButton(EventType type, std::int64_t clicks) {
    // Only the left button's state is remembered; events of other buttons are just delivered.
    if (type == EventType::LeftMouseDown) leftButtonDown_ = true;
    if (type == EventType::LeftMouseUp) leftButtonDown_ = false;
    Event event = makeEvent(type);
    event.clickState = clicks;
    deliver(event);
}

void SimDesktop::moveMouse(Point location) {
    mouse_ = location;
    deliver(makeEvent(EventType::MouseMoved));
}

// The drag is sent whether or not the left button is down, so a realistic sequence needs a
// LeftMouseDown through mouseButton first.
void SimDesktop::dragMouse(Point location) {
    mouse_ = location;
    deliver(makeEvent(EventType::LeftMouseDragged));
}

void SimDesktop::scrollWheel(std::int64_t delta) {
    Event event = makeEvent(EventType::ScrollWheel);
    event.scrollDelta = delta;
    deliver(event);
}

// The delivery gets the event that tells a tap it was disabled by timeout, placed at the current
// pointer position.
void SimDesktop::switchTapOff() {
    delivery_.switchTapOff(makeEvent(EventType::TapDisabledByTimeout));
}

void SimDesktop::deliver(Event event) {
    delivery_.deliver(event);
}

// --- Application ---------------------------------------------------------------------------

void SimDesktop::terminate(QObject*) {
    // The flag is set before the delegate is called, so a delegate that calls terminate() again
    // returns here and is not told twice.
    if (terminated_) return;
    terminated_ = true;
    // Delivery stops first, so the delegate cleans up after input has been shut off.
    delivery_.stop();
    if (delegate_)
        QMetaObject::invokeMethod(delegate_, "applicationWillTerminate", Qt::DirectConnection,
                                  Q_ARG(QObject*, nullptr));
}

void SimDesktop::runLoopRun() {
    // Without a function set for the loop, this returns at once instead of waiting for events.
    if (runLoop_) runLoop_();
}

// --- Tap and monitors ----------------------------------------------------------------------

std::shared_ptr<EventTap> SimDesktop::createEventTap(EventTapLocation, EventTapPlacement, EventTapOptions,
                                                     EventMask mask, EventTapCallBack callback, void* userInfo) {
    // Null stands for a desktop that refuses the tap. Location, placement and options have no
    // effect here; only the mask, callback and user data are passed on.
    if (!eventTapAvailable_) return nullptr;
    return delivery_.createTap(mask, callback, userInfo);
}

void SimDesktop::enableEventTap(EventTap& tap, bool enable) {
    // A tap of any other class is ignored here, and isEventTapEnabled reports it as not enabled.
    if (auto* t = dynamic_cast<DesktopEventTap*>(&tap)) t->enabled = enable;
}

bool SimDesktop::isEventTapEnabled(const EventTap& tap) const {
    const auto* t = dynamic_cast<const DesktopEventTap*>(&tap);
    return t && t->enabled;
}

void SimDesktop::addEventTapToRunLoop(EventTap& tap) {
    if (auto* t = dynamic_cast<DesktopEventTap*>(&tap)) t->inRunLoop = true;
}

std::optional<MonitorHandle> SimDesktop::addGlobalMonitor(EventMask mask, MonitorHandler handler) {
    // Absent, as opposed to a handle, tells the caller that the handler was not registered.
    if (!monitorsAvailable_) return std::nullopt;
    return delivery_.addMonitor(mask, std::move(handler));
}

void SimDesktop::removeMonitor(MonitorHandle handle) {
    delivery_.removeMonitor(handle);
}

StatusItem& SimDesktop::systemStatusItem() {
    // The item is made on the first call and kept, so statusButtonAvailable_ counts only if set
    // before then.
    if (!statusItem_) statusItem_ = std::make_unique<SimStatusItem>(statusButtonAvailable_);
    return *statusItem_;
}

// --- Screens -------------------------------------------------------------------------------

std::optional<std::vector<Screen>> SimDesktop::screens() const {
    // Absent means the desktop could not tell its screens, which differs from a list with none in
    // it.
    if (screensAbsent_) return std::nullopt;
    return screenList_;
}

bool SimDesktop::reserveScreenEdges(std::size_t index, double left, double right, double top, double bottom) {
    if (index >= screenList_.size()) return false;
    Screen& screen = screenList_[index];
    const Rect& f = screen.frame;
    // The origin is at the bottom left, so the bottom edge raises y and the top one only takes
    // height. A 1440x900 frame at 0,0 with 25 reserved above and 70 below leaves y 70 and height
    // 805. It starts from the full frame, so a second call replaces the first reservation and does
    // not add to it.
    const Rect free{f.x + left, f.y + bottom, f.width - left - right, f.height - top - bottom};
    // The check comes before the write, so a refused reservation leaves the screen as it was.
    if (left < 0 || right < 0 || top < 0 || bottom < 0 || free.width <= 0 || free.height <= 0) return false;
    screen.visibleFrame = free;
    return true;
}

std::optional<Screen> SimDesktop::mainScreen() const {
    if (screensAbsent_ || screenList_.empty()) return std::nullopt;
    // The first screen in the list is the main one.
    return screenList_.front();
}

// --- Accessibility -------------------------------------------------------------------------

bool SimDesktop::isProcessTrusted(bool prompt) {
    // Each check is recorded with whether it asked for a prompt, before the answer is worked out.
    trustChecks_.push_back(prompt);
    // Trust given on a prompt holds for that call alone: with trusted_ false and trustedOnPrompt_
    // true, a check with prompt succeeds and a later one without it fails.
    return trusted_ || (prompt && trustedOnPrompt_);
}

// Right-hand keys and Caps Lock have no name here and give a null string.
QString SimDesktop::modifierKeyName(std::uint16_t code) const {
    switch (code) {
        case KeyCode::Command:
            return QStringLiteral("\u2318");
        case KeyCode::Shift:
            return QStringLiteral("\u21E7");
        case KeyCode::Option:
            return QStringLiteral("\u2325");
        case KeyCode::Control:
            return QStringLiteral("Ctrl");
        case KeyCode::Function:
            return QStringLiteral("fn");
        default:
            return {};
    }
}

// Nothing is shown and nothing waits: the texts are recorded and the answer set beforehand comes
// back at once.
int SimDesktop::runModalAlert(const QString& messageText, const QString& informativeText) {
    alerts_.push_back({messageText, informativeText});
    return alertResponse_;
}

PermissionAlertText SimDesktop::permissionAlertText() const {
    return {QStringLiteral("Enable Tarno Using Accessibility feature"),
            QStringLiteral("Once you have enabled Tarno in System Preferences->Security and Privacy -> Privacy, "
                           "click OK.")};
}

AXError SimDesktop::record(std::string operation, const ElementRef& element, std::string attribute, std::string value,
                           AXError result) {
    axCalls_.push_back({std::move(operation), element ? element->description() : "<none>", std::move(attribute),
                        std::move(value), result});
    return result;
}

// Any pid gets an element, whether or not it has windows; a missing window shows only when the
// focused one is read.
ElementRef SimDesktop::createApplicationElement(pid_type pid) {
    auto element = std::make_shared<SimElement>(pid, std::string{});
    record("application", element, "", "", AXError::Success);
    return element;
}

// Each call makes a new element, so two elements for one window are different pointers. What
// identifies the window is the id inside.
ElementRef SimDesktop::windowElement(const Window& window) {
    return std::make_shared<SimElement>(window.pid, window.id);
}

// Null for a null element, an application's element, one of another class or an unknown id. A
// closed window is still returned.
SimDesktop::Window* SimDesktop::windowForElement(const ElementRef& element) {
    const auto* sim = dynamic_cast<const SimElement*>(element.get());
    if (!sim || sim->windowId.empty()) return nullptr;
    return window(sim->windowId);
}

AXError SimDesktop::copyAttributeValue(const ElementRef& element, const std::string& attribute,
                                       std::optional<Value>& value) {
    // Cleared first, so that after an error the caller does not find the value of an earlier read.
    value.reset();
    const auto* sim = dynamic_cast<const SimElement*>(element.get());
    if (!sim) return record("copy", element, attribute, "", AXError::IllegalArgument);
    // An application's element answers for its focused window alone; position, size and the rest
    // belong to windows.
    if (sim->windowId.empty()) {
        if (attribute != AXAttribute::FocusedWindow)
            return record("copy", element, attribute, "", AXError::AttributeUnsupported);
        auto it = focusedWindowOf_.find(sim->pid);
        Window* focused = it == focusedWindowOf_.end() ? nullptr : window(it->second);
        if (!focused || focused->closed) return record("copy", element, attribute, "", AXError::NoValue);
        value = Value::element(windowElement(*focused));
        return record("copy", element, attribute, describeValue(*value), AXError::Success);
    }
    Window* w = window(sim->windowId);
    if (!w || w->closed) return record("copy", element, attribute, "", AXError::InvalidUIElement);
    // A read listed in wrongTypeReads still succeeds but yields another kind of value, such as a
    // rectangle for a position or the text "yes" for a switch. Callers must therefore check the
    // kind, not just the result.
    const bool wrongType = w->wrongTypeReads.count(attribute) > 0;
    if (attribute == AXAttribute::Position) {
        value = wrongType ? Value::rect({w->position.x, w->position.y, w->size.width, w->size.height})
                          : Value::point(w->position);
    } else if (attribute == AXAttribute::Size) {
        value = wrongType ? Value::rect({w->position.x, w->position.y, w->size.width, w->size.height})
                          : Value::size(w->size);
    } else if (attribute == AXAttribute::Minimized) {
        value = wrongType ? Value::string(w->minimized ? "yes" : "no") : Value::boolean(w->minimized);
    } else if (attribute == AXAttribute::Main) {
        value = wrongType ? Value::string(w->main ? "yes" : "no") : Value::boolean(w->main);
    } else {
        return record("copy", element, attribute, "", AXError::AttributeUnsupported);
    }
    return record("copy", element, attribute, describeValue(*value), AXError::Success);
}

AXError SimDesktop::setAttributeValue(const ElementRef& element, const std::string& attribute, const Value& value) {
    // Described up front because each exit below records the value, refused writes included.
    const std::string shown = describeValue(value);
    const auto* sim = dynamic_cast<const SimElement*>(element.get());
    if (!sim || sim->windowId.empty()) return record("set", element, attribute, shown, AXError::AttributeUnsupported);
    Window* w = window(sim->windowId);
    if (!w || w->closed) return record("set", element, attribute, shown, AXError::InvalidUIElement);
    // Refusal is set per attribute, so a window can accept its position and refuse its size.
    if (w->refusedWrites.count(attribute)) return record("set", element, attribute, shown, AXError::CannotComplete);
    Point p;
    Size s;
    // The value's kind is part of the condition: a size written to Position matches no branch and
    // ends as IllegalArgument.
    if (attribute == AXAttribute::Position && value.getValue(AXValueType::Point, &p)) {
        w->position = p;
    } else if (attribute == AXAttribute::Size && value.getValue(AXValueType::Size, &s)) {
        // Too small a size is raised to the minimum and still reported as a success. With a
        // minimum of 400x300, asking for 200x500 gives 400x500, so a caller learns the real size
        // only by reading it back.
        w->size = {std::max(s.width, w->minimumSize.width), std::max(s.height, w->minimumSize.height)};
    } else if (attribute == AXAttribute::Minimized && value.typeId() == ValueKind::Number) {
        // The state must change before refocusAfterLeaving runs, which passes over minimized
        // windows when it looks for a successor. Restoring a window does not give it the focus
        // back.
        w->minimized = value.boolValue();
        if (w->minimized) {
            w->main = false;
            refocusAfterLeaving(*w);
        }
    } else if (attribute == AXAttribute::Main && value.typeId() == ValueKind::Number) {
        if (value.boolValue()) {
            // Other windows of the same process lose the main flag. The frontmost process does not
            // change, so this alone does not bring the application forward.
            for (auto& other : windows_)
                if (other->pid == w->pid) other->main = other.get() == w;
            // A minimized window may become main but does not take the focus, in keeping with
            // refocusAfterLeaving.
            if (!w->minimized) focusedWindowOf_[w->pid] = w->id;
        } else {
            w->main = false;
        }
    } else if (attribute == AXAttribute::Frontmost && value.typeId() == ValueKind::Number) {
        // Accepted; a window has nothing to change for it.
    } else {
        return record("set", element, attribute, shown, AXError::IllegalArgument);
    }
    return record("set", element, attribute, shown, AXError::Success);
}

AXError SimDesktop::getPid(const ElementRef& element, pid_type& pid) {
    const auto* sim = dynamic_cast<const SimElement*>(element.get());
    if (!sim) return record("pid", element, "", "", AXError::IllegalArgument);
    // Only window elements are checked; an application's element gives back the pid it was made
    // with. On an error `pid` is left untouched.
    if (!sim->windowId.empty()) {
        Window* w = window(sim->windowId);
        if (!w || w->closed || w->pidUnreadable) return record("pid", element, "", "", AXError::InvalidUIElement);
    }
    pid = sim->pid;
    return record("pid", element, "", std::to_string(pid), AXError::Success);
}

// Unlike the calls above, this leaves no entry in the record.
bool SimDesktop::windowExists(const ElementRef& window) const {
    const auto* sim = dynamic_cast<const SimElement*>(window.get());
    if (!sim || sim->windowId.empty()) return false;
    for (const auto& w : windows_)
        if (w->id == sim->windowId) return !w->closed;
    return false;
}

std::vector<HeldChord> SimDesktop::chordsHeldElsewhere(const std::vector<KeyChord>& chords) {
    std::vector<HeldChord> held;
    for (const HeldChord& other : heldElsewhere_) {
        for (const KeyChord& chord : chords) {
            // Sorted copies make the order of the modifiers irrelevant: Shift, Command matches
            // Command, Shift. The lists must otherwise be equal, so one modifier more or less is
            // no match.
            std::vector<std::uint16_t> a = chord.modifiers, b = other.chord.modifiers;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            // The result carries the chord as the caller wrote it, with the holder's name. A chord
            // with two holders is listed twice.
            if (chord.key == other.chord.key && a == b) held.push_back({chord, other.holder});
        }
    }
    return held;
}

// Follows frontmostWindowId() to the window itself. A window that is closed or has no application
// id gives no answer.
std::optional<std::string> SimDesktop::focusedApplicationId() const {
    const auto id = frontmostWindowId();
    if (!id) return std::nullopt;
    for (const auto& w : windows_)
        if (w->id == *id && !w->closed && !w->applicationId.empty()) return w->applicationId;
    return std::nullopt;
}

}  // namespace tarno
