// What a later launch asks of the TARNO that runs, and what that TARNO answers, on every desktop.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace tarno {

// What a later launch asks of the TARNO that runs.
enum class InstanceRequest : std::uint32_t { OpenPreferences = 1, OpenAbout = 2 };

// What the running TARNO did: `window` opens, or is open already (another one than asked for,
// while one of TARNO's windows is open) and comes to the front; `repeated`: it was asked the same a
// moment ago and did nothing more this time; `busy`: asked too often just now, it did nothing at all.
enum class InstanceWindow : std::uint32_t { None = 0, Preferences = 1, About = 2, Welcome = 3 };
struct InstanceAnswer {
    InstanceWindow window = InstanceWindow::None;
    bool opens = false;
    bool repeated = false;
    bool busy = false;
};

}  // namespace tarno
