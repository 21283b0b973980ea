// Playing a scripted session on the simulated desktop.
// SPDX-License-Identifier: MIT
#pragma once

#include <istream>
#include <string>

namespace tarno::scenario {

// Plays a scripted session on a fresh simulated desktop with a settings file of its own.
// Gives the process exit status: 0 played, 2 a line that does not parse (nothing played).
int runScenario(std::istream& input, const std::string& name);
// Only parses: whether every line parses (the first that does not is said on standard error).
bool parseScenario(std::istream& input, const std::string& name);

}  // namespace tarno::scenario
