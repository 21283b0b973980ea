// The simulated desktop with the names the X11 desktop gives the modifier keys, for the pages that
// show them.
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Events.h"
#include "platform/sim/SimDesktop.h"

namespace tarno::test {

class X11NamedDesktop : public SimDesktop {
public:
    using SimDesktop::SimDesktop;
    QString modifierKeyName(std::uint16_t code) const override {
        switch (code) {
            case KeyCode::Command:
                return QStringLiteral("Super");
            case KeyCode::Shift:
                return QStringLiteral("Shift");
            case KeyCode::Option:
                return QStringLiteral("Alt");
            case KeyCode::Control:
                return QStringLiteral("Ctrl");
            case KeyCode::Function:
                return QStringLiteral("Fn");
            default:
                return {};
        }
    }
    QString modifierKeyJoiner() const override { return QStringLiteral("+"); }
};

}  // namespace tarno::test
