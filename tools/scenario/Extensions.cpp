#include "scenario/ScenarioExtensions.h"

namespace tarno::scenario {

void registerCoreCommands();
void registerUiScenarioCommands();

void registerExtensions() {
    registerCoreCommands();
    registerUiScenarioCommands();
}

}  // namespace tarno::scenario
