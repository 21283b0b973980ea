#include "scenario/ScenarioRunner.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "core/GlobalState.h"
#include "platform/sim/SimDesktop.h"
#include "scenario/ScenarioExtensions.h"

namespace tarno::scenario {

namespace {

struct Registry {
    std::map<std::string, Command> commands;
    std::vector<std::pair<std::string, std::function<QJsonValue(Session&)>>> stateKeys;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

struct Line {
    int number = 0;
    std::string word;
    Action action;
};

std::vector<std::string> words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> result;
    for (std::string word; stream >> word;) result.push_back(word);
    return result;
}

// The temporary home of one session: removed at exit, also when the system stops the process.
QTemporaryDir* sessionHome = nullptr;
void removeSessionHome() {
    delete sessionHome;
    sessionHome = nullptr;
}

}  // namespace

void registerCommand(Command command) {
    std::string word = command.word;
    registry().commands[word] = std::move(command);
}

void registerStateKey(std::string key, std::function<QJsonValue(Session&)> value) {
    registry().stateKeys.emplace_back(std::move(key), std::move(value));
}

QJsonObject stateObject(Session& session) {
    QJsonObject state;
    for (auto& [key, value] : registry().stateKeys) state.insert(QString::fromStdString(key), value(session));
    return state;
}

int runScenario(std::istream& input, const std::string& name) {
    static bool registered = false;
    if (!registered) {
        registerExtensions();
        registered = true;
    }

    // Parse everything first: a line that does not parse stops the run before anything plays.
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(input, text); ++number) {
        const auto first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') continue;
        std::vector<std::string> parts = words(text);
        const std::string word = parts.front();
        parts.erase(parts.begin());
        const auto it = registry().commands.find(word);
        if (it == registry().commands.end()) {
            std::fprintf(stderr, "%s:%d: unknown line \"%s\"\n", name.c_str(), number, word.c_str());
            return 2;
        }
        Line line{number, word, {}};
        if (const auto error = it->second.parse(parts, line.action)) {
            std::fprintf(stderr, "%s:%d: %s: %s\n", name.c_str(), number, word.c_str(), error->c_str());
            return 2;
        }
        lines.push_back(std::move(line));
    }

    sessionHome = new QTemporaryDir();
    if (!sessionHome->isValid()) {
        std::fprintf(stderr, "tarno-scenario: cannot make a temporary folder\n");
        return 1;
    }
    std::atexit(removeSessionHome);
    const QString home = sessionHome->path();
    QDir().mkpath(home + QStringLiteral("/config"));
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
            if (session.desktop.terminated() && line.word != "state") continue;
            line.action(session);
        }
    };
    // Once start-up is done, its run loop delivers every later line.
    desktop->setRunLoop(playRemaining);
    playRemaining();

    installDesktop(nullptr);
    desktop.reset();
    removeSessionHome();
    return 0;
}

}  // namespace tarno::scenario
