// A window or application as the accessibility calls see it: its attributes, read and written.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "platform/Accessibility.h"
#include "platform/Geometry.h"

namespace tarno {

// The one place that reads and changes another application's window. Holds its element for as
// long as it lives and caches nothing: every read asks the desktop again.
class AccessibilityElement {
public:
    explicit AccessibilityElement(ElementRef elementRef);

    const ElementRef& elementRef() const { return elementRef_; }

    std::optional<Point> position() const;
    void setPosition(std::optional<Point> position);
    std::optional<Size> size() const;
    void setSize(std::optional<Size> size);
    std::optional<pid_type> pid() const;
    // Whether the window is minimized; absent when the desktop does not say.
    std::optional<bool> minimized() const;
    void makeMain();
    void minimize();
    void resignAndMinimize();
    void deminimize();

    // The focused window of the frontmost application, unwrapped; absent when there is none.
    static std::optional<ElementRef> frontmostFocusedWindow();

    std::string description() const;

private:
    ElementRef elementRef_;
};

}  // namespace tarno
