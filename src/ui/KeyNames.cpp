// The keys of the shortcuts as the desktop names them: the activation keys and the reopen letter.
// SPDX-License-Identifier: MIT
#include "ui/KeyNames.h"

#include "core/GlobalState.h"
#include "platform/Desktop.h"
#include "platform/Events.h"

namespace tarno {

QStringList activationKeyNames() {
    QStringList names;
    for (std::uint16_t code : activationKeys)
        if (QString name = desktop().modifierKeyName(code); !name.isEmpty()) names << name;
    return names;
}

QString activationKeyLabel() {
    return activationKeyNames().join(desktop().modifierKeyJoiner());
}

QString reopenKeyLabel() {
    switch (deminimizeButton) {
        case KeyCode::E:
            return QStringLiteral("E");
        case KeyCode::Q:
            return QStringLiteral("Q");
        default:
            return QStringLiteral("C");
    }
}

}  // namespace tarno
