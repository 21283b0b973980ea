// A window or application as the accessibility calls see it: its attributes, read and written.
// SPDX-License-Identifier: MIT
#include "accessibility/AccessibilityElement.h"

#include <cmath>

#include "platform/Desktop.h"

namespace tarno {

namespace {

// Reads a point or a size: only a value that declares exactly that type is unpacked.
template <typename Pair>
std::optional<Pair> readPair(const ElementRef& element, const char* attribute, AXValueType wanted) {
    // A value has to pass every step: the call succeeds, a value is there, it is an AXValue, and
    // its declared type is the wanted one. A failure at any of them gives nullopt, so callers
    // cannot tell a missing attribute from a malformed one.
    std::optional<Value> value;
    if (desktop().copyAttributeValue(element, attribute, value) != AXError::Success || !value) return std::nullopt;
    if (value->typeId() != ValueKind::AXValue) return std::nullopt;
    const AXValueType declared = value->axValueType();
    // Pair and wanted must belong together, as Point with AXValueType::Point, because getValue
    // fills the pair according to the declared type.
    if (declared != wanted) return std::nullopt;
    Pair pair{};
    if (!value->getValue(declared, &pair)) return std::nullopt;
    return pair;
}

// The outcome of the write is not reported, so callers carry on as if it had been taken.
void writeBoolean(const ElementRef& element, const char* attribute, bool flag) {
    desktop().setAttributeValue(element, attribute, Value::boolean(flag));
}

}  // namespace

AccessibilityElement::AccessibilityElement(ElementRef elementRef) : elementRef_(std::move(elementRef)) {}

std::optional<Point> AccessibilityElement::position() const {
    return readPair<Point>(elementRef_, AXAttribute::Position, AXValueType::Point);
}

// Arithmetic on extreme frames can overflow; a window is never given an infinite or NaN frame.
void AccessibilityElement::setPosition(std::optional<Point> position) {
    // One bad coordinate drops the whole write: with x at 10 and y NaN, the window keeps its old
    // position in both directions.
    if (!position || !std::isfinite(position->x) || !std::isfinite(position->y)) return;
    desktop().setAttributeValue(elementRef_, AXAttribute::Position, Value::point(*position));
}

std::optional<Size> AccessibilityElement::size() const {
    return readPair<Size>(elementRef_, AXAttribute::Size, AXValueType::Size);
}

void AccessibilityElement::setSize(std::optional<Size> size) {
    // Same rule as for the position: an absent, infinite or NaN side leaves both sides unwritten.
    if (!size || !std::isfinite(size->width) || !std::isfinite(size->height)) return;
    desktop().setAttributeValue(elementRef_, AXAttribute::Size, Value::size(*size));
}

std::optional<pid_type> AccessibilityElement::pid() const {
    pid_type pid = 0;
    if (desktop().getPid(elementRef_, pid) != AXError::Success) return std::nullopt;
    return pid;
}

// Three answers: true, false, or nullopt when the attribute cannot be read or is not a number.
// Callers must not take nullopt for "not minimized" unawares.
std::optional<bool> AccessibilityElement::minimized() const {
    std::optional<Value> value;
    if (desktop().copyAttributeValue(elementRef_, AXAttribute::Minimized, value) != AXError::Success || !value ||
        value->typeId() != ValueKind::Number)
        return std::nullopt;
    return value->boolValue();
}

void AccessibilityElement::makeMain() {
    std::optional<Value> value;
    const AXError read = desktop().copyAttributeValue(elementRef_, AXAttribute::Main, value);
    // The write is skipped only when the element surely is main already. A failed read, an absent
    // value or one of another kind still leads to the write.
    if (read == AXError::Success && value && value->typeId() == ValueKind::Number && value->boolValue()) return;
    writeBoolean(elementRef_, AXAttribute::Main, true);
}

void AccessibilityElement::minimize() {
    writeBoolean(elementRef_, AXAttribute::Minimized, true);
}

// Gives up front and main status before minimizing, with all three attributes written to this same
// element. No write depends on the one before having worked.
void AccessibilityElement::resignAndMinimize() {
    writeBoolean(elementRef_, AXAttribute::Frontmost, false);
    writeBoolean(elementRef_, AXAttribute::Main, false);
    writeBoolean(elementRef_, AXAttribute::Minimized, true);
}

void AccessibilityElement::deminimize() {
    writeBoolean(elementRef_, AXAttribute::Minimized, false);
}

// Goes from the frontmost process to its application element and from there to the focused window.
// It gives nullopt when there is no frontmost application, no focused window, or a value that is
// not an element.
std::optional<ElementRef> AccessibilityElement::frontmostFocusedWindow() {
    const std::optional<pid_type> pid = desktop().frontmostApplicationPid();
    if (!pid) return std::nullopt;
    const ElementRef application = desktop().createApplicationElement(*pid);
    std::optional<Value> value;
    if (desktop().copyAttributeValue(application, AXAttribute::FocusedWindow, value) != AXError::Success || !value)
        return std::nullopt;
    // A value of the element kind may still hold an empty reference, which is turned down here so
    // that callers get a usable one or none.
    if (value->typeId() != ValueKind::Element || !value->elementValue()) return std::nullopt;
    return value->elementValue();
}

// An empty reference gets a fixed text, so the result can be printed without testing the element
// first.
std::string AccessibilityElement::description() const {
    return elementRef_ ? elementRef_->description() : std::string("<no element>");
}

}  // namespace tarno
