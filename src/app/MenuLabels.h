#pragma once

#include <QString>

namespace tarno {

// The glyphs of the activation keys, in list order: 55, 59 gives "⌘Ctrl".
QString activationKeyLabel();

}  // namespace tarno
