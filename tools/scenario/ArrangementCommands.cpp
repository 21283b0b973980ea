// The scenario lines of undo, the next screen, the wheel and windows left alone, and `show`.
// SPDX-License-Identifier: MIT
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "actions/SwipeManager.h"
#include "app/AppDelegate.h"
#include "core/GlobalState.h"
#include "platform/Menu.h"
#include "platform/sim/SimDesktop.h"
#include "scenario/ScenarioExtensions.h"

namespace tarno::scenario {

namespace {

using Error = std::optional<std::string>;

// Reads the whole word as a decimal number or gives nothing. The check on end refuses trailing
// characters, so "12px" fails although 12 was read from it. An empty word, a leading plus sign and
// a value too large for 64 bits fail too, while "-3" passes.
std::optional<std::int64_t> integer(const std::string& word) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// A line that names a window and gives it something.
void windowLine(const char* word, std::size_t extra, const char* usage,
                std::function<Error(const std::vector<std::string>&)> check,
                std::function<void(SimDesktop::Window&, const std::vector<std::string>&)> apply) {
    // Captures by value, since the registry keeps this lambda long after windowLine has returned.
    registerCommand({word, [=](const std::vector<std::string>& args, Action& action) -> Error {
                         // extra leaves out the window's id, so minsize with extra 2 needs three
                         // words. This test must precede check and apply, which index args without
                         // looking at its size.
                         if (args.size() != extra + 1) return std::string("expected ") + usage;
                         if (auto e = check(args)) return e;
                         // The action takes its own copy of args, because the parser's list is
                         // gone by the time the line is played.
                         action = [args, apply](Session& s) {
                             // The window is looked up when the line is played, not when it is
                             // parsed: all lines are parsed before any runs, so the window may not
                             // exist yet. An unknown id is reported on standard error and only
                             // this line is dropped; the run goes on.
                             SimDesktop::Window* w = s.desktop.window(args[0]);
                             if (!w) {
                                 std::fprintf(stderr, "tarno-scenario: no window %s\n", args[0].c_str());
                                 return;
                             }
                             apply(*w, args);
                         };
                         return std::nullopt;
                     }});
}

}  // namespace

// Each command works in two phases: its parse function checks the words and stores an action, and
// that action touches the session only when the line is played. Mistakes in the words therefore
// belong in the first phase, where returning a message stops the run before anything has changed.
// The shown keys have no parse phase; their functions read the live session each time a line asks
// for them.
void registerArrangementCommands() {
    // Wheel steps: positive away from the user (grow), negative towards (shrink).
    registerCommand({"wheel", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (args.size() != 1) return std::string("expected STEPS");
                         const auto steps = integer(args[0]);
                         // Zero is refused along with words that are not numbers, so a played
                         // wheel line always moves by at least one step.
                         if (!steps || *steps == 0) return "\"" + args[0] + "\" is not a number of wheel steps";
                         const std::int64_t delta = *steps;
                         action = [delta](Session& s) { s.desktop.scrollWheel(delta); };
                         return std::nullopt;
                     }});
    registerCommand({"unplug", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (!args.empty()) return std::string("takes no arguments");
                         action = [](Session& s) { s.desktop.removeLastScreen(); };
                         return std::nullopt;
                     }});
    windowLine(
        "minsize", 2, "ID WIDTH HEIGHT",
        [](const std::vector<std::string>& args) -> Error {
            // Starts at 1 because args[0] is the window's id. Zero is a valid size, so "minsize a
            // 0 300" passes and "minsize a -1 300" does not.
            for (std::size_t i = 1; i < 3; ++i) {
                const auto v = integer(args[i]);
                if (!v || *v < 0) return "\"" + args[i] + "\" is not a size";
            }
            return std::nullopt;
        },
        [](SimDesktop::Window& w, const std::vector<std::string>& args) {
            // The words are read a second time here. Dereferencing without a test is sound only
            // because the check above has accepted these same words.
            w.minimumSize = {static_cast<double>(*integer(args[1])), static_cast<double>(*integer(args[2]))};
        });
    windowLine(
        "appid", 1, "ID APPLICATION-ID", [](const std::vector<std::string>&) -> Error { return std::nullopt; },
        [](SimDesktop::Window& w, const std::vector<std::string>& args) { w.applicationId = args[1]; });

    // Prints the named keys only: `show windows history`.
    registerCommand({"show", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (args.empty()) return std::string("expected KEY...");
                         // Keys can be checked this early because every registration is finished
                         // before the first line is parsed. That includes the keys registered
                         // further down in this function.
                         for (const std::string& key : args)
                             if (!isShownKey(key)) return "\"" + key + "\" is no key a show line knows";
                         action = [args](Session& s) {
                             // The compact form keeps the answer on one line. QJsonObject orders
                             // its keys itself, so the output does not follow the order of the
                             // words, and a key named twice appears once.
                             const QByteArray json = QJsonDocument(shownObject(s, args)).toJson(QJsonDocument::Compact);
                             std::fputs("show ", stdout);
                             std::fputs(json.constData(), stdout);
                             std::fputc('\n', stdout);
                             // Without the flush, a redirected standard output could hold this
                             // line back behind later messages on standard error.
                             std::fflush(stdout);
                         };
                         return std::nullopt;
                     }});

    // The undo and redo steps of each window, by its id.
    registerShownKey("history", [](Session& s) -> QJsonValue {
        QJsonObject history;
        if (!sharedSwipeManager) return history;
        for (const auto& w : s.desktop.windows()) {
            // The history is looked up by this exact text, for example "<window w1 of application
            // 42>" for id w1 and pid 42. A change in spelling or spacing here would ask for a
            // different key.
            const std::string key = "<window " + w->id + " of application " + std::to_string(w->pid) + ">";
            const auto undo = sharedSwipeManager->history().undoCount(key);
            const auto redo = sharedSwipeManager->history().redoCount(key);
            // Windows with nothing to undo or redo are left out; one with 2 and 0 is listed with
            // both numbers.
            if (undo || redo)
                history.insert(QString::fromStdString(w->id),
                               QJsonObject{{"undo", static_cast<qint64>(undo)}, {"redo", static_cast<qint64>(redo)}});
        }
        return history;
    });
    // The status menu's lines of the gestures beyond the seed, as shown.
    registerShownKey("arrangementMenu", [](Session& s) -> QJsonValue {
        QJsonObject lines;
        // The delegate is null until start has run, so an earlier show line prints an empty object
        // for this key.
        Menu* menu = s.delegate ? s.delegate->menu() : nullptr;
        if (!menu) return lines;
        for (const char* reference :
             {"undoMenuItem", "redoMenuItem", "nextScreenMenuItem", "previousScreenMenuItem", "wheelMenuItem"}) {
            // An item the menu does not have is left out rather than shown as disabled.
            if (MenuItem* item = menu->itemWithReference(QString::fromLatin1(reference)))
                lines.insert(QString::fromLatin1(reference),
                             QJsonObject{{"title", item->displayedTitle()}, {"enabled", item->isEnabled()}});
        }
        return lines;
    });
    // Reads process-wide settings and not the session, so it needs no delegate.
    registerShownKey("arrangement", [](Session&) -> QJsonValue {
        QJsonArray alone;
        for (const std::string& id : leftAloneApplications) alone.append(QString::fromStdString(id));
        return QJsonObject{{"cyclesSizes", cyclesSizes}, {"gapPixels", gapPixels}, {"leftAloneApplications", alone}};
    });
}

}  // namespace tarno::scenario
