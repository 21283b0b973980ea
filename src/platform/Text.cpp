// Colours and attributed text: their names and plain strings.
// SPDX-License-Identifier: MIT
#include "platform/Text.h"

namespace tarno {

// Attributes are kept as runs in the order they were added, and a lookup merges those covering the
// index, field by field.
AttributedString::AttributedString(QString text, Attributes whole) : text_(std::move(text)) {
    addAttributes(whole, 0, length());
}

void AttributedString::addAttributes(const Attributes& attributes, int location, int length) {
    runs_.push_back({location, length, attributes});
}

AttributedString::Attributes AttributedString::attributesAt(int index) const {
    Attributes result;
    for (const Run& run : runs_) {
        // The end is exclusive: location 2 with length 3 covers 2, 3 and 4.
        if (index < run.location || index >= run.location + run.length) continue;
        // An unset field leaves the earlier run's value standing.
        if (run.attributes.foregroundColor) result.foregroundColor = run.attributes.foregroundColor;
        if (run.attributes.font) result.font = run.attributes.font;
        if (run.attributes.alignment) result.alignment = run.attributes.alignment;
    }
    return result;
}

}  // namespace tarno
