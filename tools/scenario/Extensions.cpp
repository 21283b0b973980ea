#include "scenario/ScenarioExtensions.h"

namespace tarno::scenario {

void registerCoreCommands();

void registerExtensions() {
    registerCoreCommands();
}

}  // namespace tarno::scenario
