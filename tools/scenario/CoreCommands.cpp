// The scenario lines and state keys of the spine, the window actions and the screens.
// SPDX-License-Identifier: MIT
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "actions/SwipeManager.h"
#include "app/AppDelegate.h"
#include "core/GlobalState.h"
#include "input/KeyInputController.h"
#include "platform/sim/SimDesktop.h"
#include "program/ApplicationMain.h"
#include "scenario/ScenarioExtensions.h"

namespace tarno::scenario {

// Registers the words a scenario line can begin with and the keys a state report can hold. Each
// line works in two steps: a parse function checks the arguments and either returns an error text
// or fills in an action, and that action later runs on the session. Mistakes in the text itself
// surface in the first step; those that depend on the session, such as an unknown window or menu
// item, are written to stderr by the action. The actions drive the simulated desktop and the
// application that `start` creates, while the state keys read back the desktop, the delegate and
// the program's global variables. The `state` line prints what stateObject returns.
QJsonObject stateObject(Session& session);

namespace {

using Error = std::optional<std::string>;

// A finite number written in full ("12", "-0.5", "1e-320"); "nan", "inf" and numbers beyond a double
// are none, as no line can use them.
std::optional<double> number(const std::string& word) {
    // from_chars ignores the locale, skips no leading blanks and accepts no leading plus sign, so
    // a word has one reading on every machine.
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Parsing stops quietly at the first character that does not fit, so "12px" gives 12 with the
    // end short of the word; comparing the end turns it down. from_chars reads "inf" and "nan"
    // without an error, which is why isfinite is needed as well.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A whole number in the 64-bit range, read as an integer (never through a double).
std::optional<std::int64_t> integer(const std::string& word) {
    // A double holds whole numbers exactly only up to 2^53, so 9007199254740993 would come back as
    // 9007199254740992. "12.0" is refused because parsing stops at the dot, and an empty word or a
    // value beyond 64 bits comes back as an error.
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Both bounds are inclusive. An empty result means the count is right, so callers can write `if
// (auto e = ...) return e;` and may then index the arguments they asked for without another check.
Error needCount(const std::vector<std::string>& args, std::size_t least, std::size_t most, const char* usage) {
    if (args.size() < least || args.size() > most) return std::string("expected ") + usage;
    return std::nullopt;
}

// Parses all arguments as numbers.
Error numbers(const std::vector<std::string>& args, std::size_t from, std::vector<double>& out) {
    // Stops at the first bad word, leaving the values before it in `out`; callers return at once
    // and drop them. Starting from an empty vector, out[i] belongs to args[from + i]: with from =
    // 2, out[0] is the third argument.
    for (std::size_t i = from; i < args.size(); ++i) {
        const auto value = number(args[i]);
        if (!value) return "\"" + args[i] + "\" is not a finite number";
        out.push_back(*value);
    }
    return std::nullopt;
}

// Called from actions, not while parsing, because a window exists only once the action of its
// `window` line has run. Null means the miss has been reported already, so the caller just does
// nothing.
SimDesktop::Window* windowOrReport(Session& session, const std::string& id) {
    SimDesktop::Window* w = session.desktop.window(id);
    if (!w) std::fprintf(stderr, "tarno-scenario: no window %s\n", id.c_str());
    return w;
}

// A line that names a window declared by an earlier `window` line.
void windowCommand(const char* word, std::function<void(Session&, SimDesktop::Window&)> apply) {
    // The outer function parses and the inner one acts. The id is copied into the action, since
    // `args` is only a reference to the parsed words and the action runs later; `apply` is copied
    // for the same reason. `apply` is called only with a window that was found.
    registerCommand({word, [apply](const std::vector<std::string>& args, Action& action) -> Error {
                         if (auto e = needCount(args, 1, 1, "ID")) return e;
                         const std::string id = args[0];
                         action = [id, apply](Session& s) {
                             if (auto* w = windowOrReport(s, id)) apply(s, *w);
                         };
                         return std::nullopt;
                     }});
}

// A line that names a window and one of its attributes.
void windowAttributeCommand(const char* word, std::function<void(SimDesktop::Window&, const std::string&)> apply) {
    // The same two steps as windowCommand with a second word. The attribute is taken as written,
    // without a check against known names, and is handed to `apply` together with the window.
    registerCommand({word, [apply](const std::vector<std::string>& args, Action& action) -> Error {
                         if (auto e = needCount(args, 2, 2, "ID ATTRIBUTE")) return e;
                         const std::string id = args[0];
                         const std::string attribute = args[1];
                         action = [id, attribute, apply](Session& s) {
                             if (auto* w = windowOrReport(s, id)) apply(*w, attribute);
                         };
                         return std::nullopt;
                     }});
}

// A line without arguments.
void plainCommand(const char* word, std::function<void(Session&)> apply) {
    // With no arguments to capture, `apply` itself becomes the action.
    registerCommand({word, [apply](const std::vector<std::string>& args, Action& action) -> Error {
                         if (!args.empty()) return std::string("takes no arguments");
                         action = apply;
                         return std::nullopt;
                     }});
}

// takesClicks decides whether one optional argument is accepted. Without it any argument is an
// error, and the event carries a click count of 1.
void mouseCommand(const char* word, EventType type, bool takesClicks) {
    registerCommand({word, [type, takesClicks](const std::vector<std::string>& args, Action& action) -> Error {
                         if (auto e = needCount(args, 0, takesClicks ? 1 : 0, takesClicks ? "[CLICKS]" : "nothing"))
                             return e;
                         std::int64_t clicks = 1;
                         if (!args.empty()) {
                             const auto value = integer(args[0]);
                             // The empty case is tested first, so the value is read only when
                             // there is one. "leftdown 2" passes on 2, while "leftdown 0" is
                             // reported as not being a click count.
                             if (!value || *value < 1) return "\"" + args[0] + "\" is not a click count";
                             clicks = *value;
                         }
                         action = [type, clicks](Session& s) { s.desktop.mouseButton(type, clicks); };
                         return std::nullopt;
                     }});
}

// One parser serves both kinds of movement; `drag` only picks the desktop call. needCount demands
// exactly two words and `numbers` adds one value for each, so v[0] and v[1] exist when the point
// is built.
void pointerCommand(const char* word, bool drag) {
    registerCommand({word, [drag](const std::vector<std::string>& args, Action& action) -> Error {
                         if (auto e = needCount(args, 2, 2, "X Y")) return e;
                         std::vector<double> v;
                         if (auto e = numbers(args, 0, v)) return e;
                         const Point p{v[0], v[1]};
                         action = [p, drag](Session& s) { drag ? s.desktop.dragMouse(p) : s.desktop.moveMouse(p); };
                         return std::nullopt;
                     }});
}

// Key codes must fit in 16 unsigned bits: 65535 is accepted, 65536 and -1 are reported. The range
// is checked while parsing, so the action can pass the code on as it is.
void keyCommand(const char* word, bool down) {
    registerCommand({word, [down](const std::vector<std::string>& args, Action& action) -> Error {
                         if (auto e = needCount(args, 1, 1, "CODE")) return e;
                         const auto code = integer(args[0]);
                         if (!code || *code < 0 || *code > 65535) return "\"" + args[0] + "\" is not a key code";
                         const std::int64_t k = *code;
                         action = [k, down](Session& s) { down ? s.desktop.keyDown(k) : s.desktop.keyUp(k); };
                         return std::nullopt;
                     }});
}

// The lists hold different integer types, and QJsonValue does not have a constructor for each of
// them; the cast to qint64 picks one without ambiguity. Elements keep the order in which the list
// is iterated, and an empty list gives [].
template <typename List>
QJsonArray toArray(const List& list) {
    QJsonArray array;
    for (const auto& value : list) array.append(static_cast<qint64>(value));
    return array;
}

// Null keeps "no position yet" apart from a real position at the origin, which is written as
// [0,0].
QJsonValue point(const std::optional<Point>& p) {
    if (!p) return QJsonValue::Null;
    return QJsonArray{p->x, p->y};
}

void registerLines() {
    // The scale is optional, so v has four or five values and v[4] may be read only after the size
    // check. "screen 0 0 1440 900" gets scale 1. X and Y may be negative, as a screen can lie left
    // of or above the origin.
    registerCommand({"screen", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (auto e = needCount(args, 4, 5, "X Y W H [SCALE]")) return e;
                         std::vector<double> v;
                         if (auto e = numbers(args, 0, v)) return e;
                         if (v[2] <= 0 || v[3] <= 0) return std::string("a screen needs a positive width and height");
                         if (v.size() > 4 && v[4] <= 0) return std::string("a screen needs a positive scale");
                         const Screen screen{{v[0], v[1], v[2], v[3]}, v.size() > 4 ? v[4] : 1.0};
                         action = [screen](Session& s) { s.desktop.addScreen(screen); };
                         return std::nullopt;
                     }});
    // Panels on the screen added last: the widths they take from its left, right, top and bottom edges.
    registerCommand({"reserve", [](const std::vector<std::string>& args, Action& action) -> Error {
                         // The order is left, right, top, bottom, and zero leaves an edge
                         // untouched: "reserve 0 0 25 70" takes 25 from the top and 70 from the
                         // bottom only.
                         if (auto e = needCount(args, 4, 4, "LEFT RIGHT TOP BOTTOM")) return e;
                         std::vector<double> v;
                         if (auto e = numbers(args, 0, v)) return e;
                         for (double width : v)
                             if (width < 0) return std::string("a reserved edge cannot be negative");
                         action = [v](Session& s) {
                             // Screens are counted when the action runs, so the line applies to
                             // whichever screen is last at that moment. screens() may hold no list
                             // at all; value_or makes that the same as an empty one. The test for
                             // zero must come before `count - 1`, because the unsigned subtraction
                             // would wrap around to a huge index.
                             const std::size_t count = s.desktop.screens().value_or(std::vector<Screen>{}).size();
                             if (count == 0 || !s.desktop.reserveScreenEdges(count - 1, v[0], v[1], v[2], v[3]))
                                 std::fprintf(stderr, "tarno-scenario: no screen that leaves room for these edges\n");
                         };
                         return std::nullopt;
                     }});
    plainCommand("noscreens", [](Session& s) { s.desktop.setScreensAbsent(true); });
    // Everything after the key is one JSON value. Its words are joined again with single spaces,
    // so a value such as [1, 2], split at the space, is put back together before parsing.
    registerCommand({"setting", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (args.size() < 2) return std::string("expected KEY JSON");
                         std::string json;
                         for (std::size_t i = 1; i < args.size(); ++i) json += (i > 1 ? " " : "") + args[i];
                         QJsonParseError error{};
                         // A JSON document has an array or object at the top, so a bare 12 or true
                         // is parsed inside brackets as [12] or [true] and then taken out again.
                         // The size check catches text that is valid only because of the brackets:
                         // "1, 2" would become an array of two.
                         const QByteArray wrapped = QByteArray("[") + QByteArray::fromStdString(json) + "]";
                         const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
                         if (error.error != QJsonParseError::NoError || document.array().size() != 1)
                             return "\"" + json + "\" is not one JSON value";
                         const QString key = QString::fromStdString(args[0]);
                         const QJsonValue value = document.array().at(0);
                         action = [key, value](Session& s) { s.desktop.standardUserDefaults().setObject(value, key); };
                         return std::nullopt;
                     }});
    // Both flags are written each time, so a later line fully replaces an earlier one: "yes" gives
    // trusted, "no" gives neither, and "prompt" gives untrusted now but trusted once prompted.
    registerCommand({"trust", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (auto e = needCount(args, 1, 1, "yes, no or prompt")) return e;
                         const std::string answer = args[0];
                         if (answer != "yes" && answer != "no" && answer != "prompt")
                             return std::string("expected yes, no or prompt");
                         action = [answer](Session& s) {
                             s.desktop.setTrusted(answer == "yes");
                             s.desktop.setTrustedOnPrompt(answer == "prompt");
                         };
                         return std::nullopt;
                     }});
    registerCommand({"alert", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (auto e = needCount(args, 1, 1, "RESPONSE")) return e;
                         const auto response = integer(args[0]);
                         if (!response) return "\"" + args[0] + "\" is not a response code";
                         const int code = static_cast<int>(*response);
                         action = [code](Session& s) { s.desktop.setAlertResponse(code); };
                         return std::nullopt;
                     }});
    // A line switches off one part. The name is checked while parsing, so exactly one of the three
    // tests in the action matches.
    registerCommand({"unavailable", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (auto e = needCount(args, 1, 1, "statusbutton, monitors or tap")) return e;
                         const std::string what = args[0];
                         if (what != "statusbutton" && what != "monitors" && what != "tap")
                             return std::string("expected statusbutton, monitors or tap");
                         action = [what](Session& s) {
                             if (what == "statusbutton") s.desktop.setStatusButtonAvailable(false);
                             if (what == "monitors") s.desktop.setMonitorsAvailable(false);
                             if (what == "tap") s.desktop.setEventTapAvailable(false);
                         };
                         return std::nullopt;
                     }});
    registerCommand({"start", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (!args.empty()) return std::string("takes no arguments");
                         // The application is created when the action runs, so it meets the
                         // desktop as the lines before it have left it. `started` is set first and
                         // a second `start` returns at once, which keeps the running delegate from
                         // being replaced. Until this has run there is no delegate, a case the
                         // `menu` line and the `menu` key both handle.
                         action = [](Session& s) {
                             if (s.started) return;
                             s.started = true;
                             s.delegate = createApplication(s.desktop);
                             s.delegate->applicationDidFinishLaunching(nullptr);
                         };
                         return std::nullopt;
                     }});
    registerCommand({"flags", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (auto e = needCount(args, 1, 2, "CODE [FLAGS]")) return e;
                         const auto code = integer(args[0]);
                         if (!code || *code < 0 || *code > 65535) return "\"" + args[0] + "\" is not a key code";
                         // Stays empty when the second word is left out, so the desktop can tell
                         // "no flags given" from an explicit 0.
                         std::optional<std::uint64_t> flags;
                         if (args.size() == 2) {
                             // Read as a signed number and then checked for being negative, so the
                             // cast to unsigned cannot change the value. The largest flags value a
                             // line can give is therefore 9223372036854775807.
                             const auto value = integer(args[1]);
                             if (!value || *value < 0) return "\"" + args[1] + "\" is not a flags value";
                             flags = static_cast<std::uint64_t>(*value);
                         }
                         const auto k = static_cast<std::uint16_t>(*code);
                         action = [k, flags](Session& s) { s.desktop.pressOrReleaseModifier(k, flags); };
                         return std::nullopt;
                     }});
    keyCommand("keydown", true);
    keyCommand("keyup", false);
    // Among the four button lines `leftdown` alone accepts a click count.
    mouseCommand("leftdown", EventType::LeftMouseDown, true);
    mouseCommand("leftup", EventType::LeftMouseUp, false);
    mouseCommand("rightdown", EventType::RightMouseDown, false);
    mouseCommand("rightup", EventType::RightMouseUp, false);
    pointerCommand("move", false);
    pointerCommand("drag", true);
    plainCommand("tapoff", [](Session& s) { s.desktop.switchTapOff(); });
    registerCommand({"menu", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (auto e = needCount(args, 1, 1, "REF")) return e;
                         const QString reference = QString::fromStdString(args[0]);
                         action = [reference](Session& s) {
                             // Both steps can be null: no delegate before `start`, and possibly no
                             // menu. Either one ends in the same message as an unknown reference,
                             // and nothing is performed.
                             Menu* menu = s.delegate ? s.delegate->menu() : nullptr;
                             MenuItem* item = menu ? menu->itemWithReference(reference) : nullptr;
                             if (!item) {
                                 std::fprintf(stderr, "tarno-scenario: no menu item %s\n", qPrintable(reference));
                                 return;
                             }
                             item->perform();
                         };
                         return std::nullopt;
                     }});
    plainCommand("state", [](Session& s) {
        // Compact output escapes line breaks inside strings, so a report is exactly one line
        // starting with "state ". It is flushed right away because stdout is usually buffered when
        // piped, and a reader would otherwise get the report late.
        const QByteArray json = QJsonDocument(stateObject(s)).toJson(QJsonDocument::Compact);
        std::fputs("state ", stdout);
        std::fputs(json.constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });

    // The process id must be from 1 to 2147483647, the positive range of a signed 32-bit integer.
    // Numbers are read from the third word on, so "window a 100 10 20 300 200" gives v = {10, 20,
    // 300, 200}: position first, then size.
    registerCommand({"window", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (auto e = needCount(args, 6, 6, "ID PID X Y W H")) return e;
                         const auto pid = integer(args[1]);
                         if (!pid || *pid <= 0 || *pid > 2147483647) return "\"" + args[1] + "\" is not a process id";
                         std::vector<double> v;
                         if (auto e = numbers(args, 2, v)) return e;
                         const std::string id = args[0];
                         const auto p = static_cast<pid_type>(*pid);
                         action = [id, p, v](Session& s) {
                             // Later lines find a window by its id, so ids have to be unique. A
                             // second window with an id in use is reported and dropped, and the
                             // first one keeps its process, place and size.
                             if (s.desktop.window(id)) {
                                 std::fprintf(stderr, "tarno-scenario: window %s exists already\n", id.c_str());
                                 return;
                             }
                             s.desktop.addWindow(id, p, {v[0], v[1]}, {v[2], v[3]});
                         };
                         return std::nullopt;
                     }});
    registerCommand({"focus", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (auto e = needCount(args, 1, 1, "ID or none")) return e;
                         const std::string id = args[0];
                         // "none" is tested before any lookup and clears the focus, so a window
                         // with that id cannot be focused by this line. An unknown id is reported
                         // and leaves the focus where it was.
                         action = [id](Session& s) {
                             if (id == "none") {
                                 s.desktop.focus(nullptr);
                             } else if (auto* w = windowOrReport(s, id)) {
                                 s.desktop.focus(w);
                             }
                         };
                         return std::nullopt;
                     }});
    // Attributes add up: each `refuse` or `wrongtype` line inserts one more name for its window
    // and leaves those already there in place.
    windowAttributeCommand("refuse", [](SimDesktop::Window& w, const std::string& a) { w.refusedWrites.insert(a); });
    windowAttributeCommand("wrongtype",
                           [](SimDesktop::Window& w, const std::string& a) { w.wrongTypeReads.insert(a); });
    windowCommand("nopid", [](Session&, SimDesktop::Window& w) { w.pidUnreadable = true; });
    // Clears only the minimized flag on the window itself; its place, size and focus are not
    // touched here.
    windowCommand("restore", [](Session&, SimDesktop::Window& w) { w.minimized = false; });
    windowCommand("close", [](Session& s, SimDesktop::Window& w) { s.desktop.closeWindow(w); });
}

void registerState() {
    // Registering stores a function and reads nothing yet; the value is fetched each time the
    // function is called. Keys backed by global variables ignore the session they are given.
    registerStateKey("activated", [](Session&) { return QJsonValue(activated); });
    registerStateKey("keysDown", [](Session&) { return QJsonValue(toArray(keysDown)); });
    registerStateKey("pressedKeys", [](Session&) { return QJsonValue(toArray(pressedKeys)); });
    registerStateKey("activationKeys", [](Session&) { return QJsonValue(toArray(activationKeys)); });
    registerStateKey("deminimizeButton", [](Session&) { return QJsonValue(static_cast<qint64>(deminimizeButton)); });
    registerStateKey("maximizingEnabled", [](Session&) { return QJsonValue(maximizingEnabled); });
    registerStateKey("centeringEnabled", [](Session&) { return QJsonValue(centeringEnabled); });
    registerStateKey("ownWindowOpen", [](Session&) { return QJsonValue(ownWindowOpen); });
    registerStateKey("terminated", [](Session& s) { return QJsonValue(s.desktop.terminated()); });
    registerStateKey("tapEnabled", [](Session& s) { return QJsonValue(s.desktop.tapEnabled()); });
    registerStateKey("inputCaptured", [](Session& s) { return QJsonValue(s.desktop.inputCaptured()); });
    // The branches return different types, null in one and a string in the other, so the return
    // type has to be spelled out. Null covers both a missing button and a button without an image.
    registerStateKey("icon", [](Session& s) -> QJsonValue {
        StatusButton* button = s.desktop.systemStatusItem().button();
        if (!button || !button->image()) return QJsonValue::Null;
        return button->image()->name;
    });
    registerStateKey("dragMonitors", [](Session& s) {
        return QJsonValue(static_cast<qint64>(s.desktop.monitorCount(EventMasks::Drag)));
    });
    registerStateKey("previousMousePosition", [](Session&) { return point(previousMousePosition); });
    registerStateKey(
        "settings", [](Session& s) { return QJsonValue(s.desktop.standardUserDefaults().dictionaryRepresentation()); });
    registerStateKey("menu", [](Session& s) -> QJsonValue {
        QJsonObject menu;
        // Before `start` the result is an empty object, not null, so a reader can look up items in
        // the same way at any time.
        if (!s.delegate) return menu;
        for (const char* name : AppDelegate::referenceNames()) {
            if (QString::fromLatin1(name) == QLatin1String("menu")) continue;
            // The reference names double as property names of the delegate. A property that is
            // unset or holds something other than a menu item converts to null and is skipped, so
            // an item missing from the report means there was none to read.
            auto* item = s.delegate->property(name).value<MenuItem*>();
            if (!item) continue;
            menu.insert(QString::fromLatin1(name),
                        QJsonObject{{"title", item->displayedTitle()}, {"enabled", item->isEnabled()}});
        }
        return menu;
    });
    // Windows are keyed by the id from their `window` line. QJsonObject sorts its keys, so the
    // order in the report says nothing about the order in which windows were added.
    registerStateKey("windows", [](Session& s) {
        QJsonObject windows;
        for (const auto& w : s.desktop.windows()) {
            windows.insert(QString::fromStdString(w->id), QJsonObject{{"x", w->position.x},
                                                                      {"y", w->position.y},
                                                                      {"w", w->size.width},
                                                                      {"h", w->size.height},
                                                                      {"minimized", w->minimized},
                                                                      {"main", w->main}});
        }
        return QJsonValue(windows);
    });
    // Without a swipe manager the answer is [], the same as for a manager that has maximized
    // nothing.
    registerStateKey("windowsMaximized", [](Session&) -> QJsonValue {
        return sharedSwipeManager ? QJsonValue(toArray(sharedSwipeManager->windowsMaximized()))
                                  : QJsonValue(QJsonArray{});
    });
    registerStateKey("windowsCentered", [](Session&) -> QJsonValue {
        return sharedSwipeManager ? QJsonValue(toArray(sharedSwipeManager->windowsCentered()))
                                  : QJsonValue(QJsonArray{});
    });
    // Translates the remembered element back into a scenario id, so that the report speaks of
    // windows as the lines do. Null has three causes: no swipe manager, no remembered window, or
    // an element that matches no window on the desktop.
    registerStateKey("previouslyMinimizedWindow", [](Session& s) -> QJsonValue {
        if (!sharedSwipeManager || !sharedSwipeManager->previouslyMinimizedWindow()) return QJsonValue::Null;
        auto* w = s.desktop.windowForElement(sharedSwipeManager->previouslyMinimizedWindow()->elementRef());
        return w ? QJsonValue(QString::fromStdString(w->id)) : QJsonValue::Null;
    });
    // Reports how many accessibility calls the desktop has on record, not what they were.
    registerStateKey("axCalls",
                     [](Session& s) { return QJsonValue(static_cast<qint64>(s.desktop.accessibilityCalls().size())); });
}

}  // namespace

// Nothing here registers itself at load time, so these lines and keys are unknown until this has
// been called.
void registerCoreCommands() {
    registerLines();
    registerState();
}

}  // namespace tarno::scenario
