// How the scenario runner's commands and state keys are registered.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QJsonObject>
#include <QJsonValue>

namespace tarno {
class SimDesktop;
class AppDelegate;
}  // namespace tarno

namespace tarno::scenario {

// What a played line can reach.
struct Session {
    SimDesktop& desktop;
    AppDelegate* delegate;  // present once `start` has run
    bool started;
};

// One kind of scenario line, known by its first word. `parse` checks the words after it and gives
// either an error message (the run stops before anything is played) or the action to play.
using Action = std::function<void(Session&)>;
struct Command {
    std::string word;
    std::function<std::optional<std::string>(const std::vector<std::string>& args, Action& action)> parse;
};

void registerCommand(Command command);
// A key of the `state` object, computed when a `state` line is played.
void registerStateKey(std::string key, std::function<QJsonValue(Session&)> value);

// A key only a `show` line prints, when it names it; a `show` line names state keys as well.
void registerShownKey(std::string key, std::function<QJsonValue(Session&)> value);
bool isShownKey(const std::string& key);
QJsonObject shownObject(Session& session, const std::vector<std::string>& keys);

// Called once by the runner before a scenario is read; each module adds its lines and keys here.
void registerExtensions();

}  // namespace tarno::scenario
