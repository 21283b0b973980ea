// Playing a scripted session on the simulated desktop: parse every line, then play them.
// SPDX-License-Identifier: MIT
#include "scenario/ScenarioRunner.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "app/AppDelegate.h"
#include "core/GlobalState.h"
#include "platform/sim/SimDesktop.h"
#include "scenario/ScenarioExtensions.h"
#include "ui/Layer.h"

namespace tarno::scenario {

namespace {

// Plays a scenario in two passes over a shared registry of commands and keys. The first pass turns
// the text into a list of actions and gives up at the first bad line; the second runs the actions
// in order against a simulated desktop with a temporary home. Registration has to be complete
// before parsing, because commands and key names are looked up then. Key values are computed from
// the session each time they are asked for. The desktop, the delegate and the temporary folder
// live for one run and are taken down in a fixed order.
struct Registry {
    std::map<std::string, Command> commands;
    std::vector<std::pair<std::string, std::function<QJsonValue(Session&)>>> stateKeys;
    std::map<std::string, std::function<QJsonValue(Session&)>> shownKeys;
};

// A local static is built on first use, so registration does not depend on the order in which
// globals are initialised.
Registry& registry() {
    static Registry instance;
    return instance;
}

struct Line {
    int number = 0;
    std::string word;
    Action action;
};

// Splits at whitespace only. There is no quoting, so an argument cannot contain a space.
std::vector<std::string> words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> result;
    for (std::string word; stream >> word;) result.push_back(word);
    return result;
}

// The temporary home of one session: removed at exit, also when the system stops the process.
QTemporaryDir* sessionHome = nullptr;
// Clearing the pointer makes a second call harmless: the normal end of a run calls this, and the
// exit handler calls it again.
void removeSessionHome() {
    delete sessionHome;
    sessionHome = nullptr;
}

}  // namespace

void registerCommand(Command command) {
    // The word is copied first because command is moved from in the next statement. Registering a
    // word again replaces the earlier command.
    std::string word = command.word;
    registry().commands[word] = std::move(command);
}

void registerStateKey(std::string key, std::function<QJsonValue(Session&)> value) {
    registry().stateKeys.emplace_back(std::move(key), std::move(value));
}

void registerShownKey(std::string key, std::function<QJsonValue(Session&)> value) {
    registry().shownKeys[std::move(key)] = std::move(value);
}

bool isShownKey(const std::string& key) {
    if (registry().shownKeys.count(key)) return true;
    for (const auto& entry : registry().stateKeys)
        if (entry.first == key) return true;
    return false;
}

// A key registered for show lines wins over a state key of the same name. A name found in neither
// list adds nothing.
QJsonObject shownObject(Session& session, const std::vector<std::string>& keys) {
    QJsonObject shown;
    for (const std::string& key : keys) {
        if (auto it = registry().shownKeys.find(key); it != registry().shownKeys.end()) {
            shown.insert(QString::fromStdString(key), it->second(session));
            continue;
        }
        for (auto& [name, value] : registry().stateKeys)
            if (name == key) shown.insert(QString::fromStdString(key), value(session));
    }
    return shown;
}

QJsonObject stateObject(Session& session) {
    QJsonObject state;
    for (auto& [key, value] : registry().stateKeys) state.insert(QString::fromStdString(key), value(session));
    return state;
}

namespace {

// Both entry points parse, so this may be reached more than once in a process. Registering again
// would append every state key a second time, since that list does not replace entries.
void registerOnce() {
    static bool registered = false;
    if (registered) return;
    registerExtensions();
    registered = true;
}

// Parses everything first: a line that does not parse stops the run before anything plays.
std::optional<std::vector<Line>> parseLines(std::istream& input, const std::string& name) {
    registerOnce();
    std::vector<Line> lines;
    std::string text;
    // The count also advances for skipped lines, so messages give the line's real place in the
    // file.
    for (int number = 1; std::getline(input, text); ++number) {
        const auto first = text.find_first_not_of(" \t\r");
        // The carriage return is in the set so that blank lines with Windows endings are skipped.
        // A # starts a comment only as the first visible character; later in a line it is part of
        // an ordinary word.
        if (first == std::string::npos || text[first] == '#') continue;
        std::vector<std::string> parts = words(text);
        // Blank in the stream's sense (a vertical tab, a form feed) though not in ours.
        if (parts.empty()) continue;
        const std::string word = parts.front();
        // parse receives only the arguments: "minsize w1 300 200" arrives as three words.
        parts.erase(parts.begin());
        const auto it = registry().commands.find(word);
        if (it == registry().commands.end()) {
            std::fprintf(stderr, "%s:%d: unknown line \"%s\"\n", name.c_str(), number, word.c_str());
            return std::nullopt;
        }
        Line line{number, word, {}};
        if (const auto error = it->second.parse(parts, line.action)) {
            std::fprintf(stderr, "%s:%d: %s: %s\n", name.c_str(), number, word.c_str(), error->c_str());
            return std::nullopt;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

bool parseScenario(std::istream& input, const std::string& name) {
    return parseLines(input, name).has_value();
}

int runScenario(std::istream& input, const std::string& name) {
    auto parsed = parseLines(input, name);
    if (!parsed) return 2;
    std::vector<Line> lines = std::move(*parsed);

    // Held by a global pointer and not on the stack, so the exit handler can remove the folder
    // when the process exits in the middle of a line.
    sessionHome = new QTemporaryDir();
    if (!sessionHome->isValid()) {
        std::fprintf(stderr, "tarno-scenario: cannot make a temporary folder\n");
        return 1;
    }
    // Being static, this adds the exit handler once, however many scenarios the process runs.
    static const bool removedAtExit = std::atexit(removeSessionHome) == 0;
    (void)removedAtExit;
    const QString home = sessionHome->path();
    QDir().mkpath(home + QStringLiteral("/config"));
    // The variables are set before the desktop exists and before any line plays, so code that
    // reads them during the run is pointed at the temporary home.
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.toLocal8Bit());

    resetProcessState();
    auto desktop = std::make_unique<SimDesktop>(home + QStringLiteral("/config/tarno/settings.json"));
    installDesktop(desktop.get());
    Session session{*desktop, nullptr, false};

    std::size_t next = 0;
    const auto playRemaining = [&] {
        while (next < lines.size()) {
            Line& line = lines[next++];
            // After termination only state lines still play, so a scenario can look at what was
            // left behind.
            if (session.desktop.terminated() && line.word != "state") continue;
            line.action(session);
        }
    };
    // Once start-up is done, its run loop delivers every later line.
    desktop->setRunLoop(playRemaining);
    playRemaining();

    // What start-up made goes before the desktop it was made on: the windows, the delegate and,
    // with it, the menu and the settings store.
    settleAnimations();
    resetProcessState();
    delete session.delegate;
    // The desktop is uninstalled before it is destroyed, so the installed pointer never refers to
    // a dead object.
    installDesktop(nullptr);
    desktop.reset();
    // The folder goes last, once the desktop that was given a settings path inside it is gone.
    removeSessionHome();
    return 0;
}

}  // namespace tarno::scenario
