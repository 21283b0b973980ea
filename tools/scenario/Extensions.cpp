// The scenario runner's commands and state keys, registered in one place.
// SPDX-License-Identifier: MIT
#include "scenario/ScenarioExtensions.h"

namespace tarno::scenario {

void registerCoreCommands();
void registerUiScenarioCommands();
void registerArrangementCommands();

void registerExtensions() {
    registerCoreCommands();
    registerUiScenarioCommands();
    registerArrangementCommands();
}

}  // namespace tarno::scenario
