// Accessibility values: how each kind is made and unpacked.
// SPDX-License-Identifier: MIT
#include "platform/Accessibility.h"

namespace tarno {

Value Value::point(Point p) {
    Value v;
    v.kind_ = ValueKind::AXValue;
    v.axType_ = AXValueType::Point;
    v.numbers_ = {p.x, p.y, 0, 0};
    return v;
}

// Width and height go into the x and y slots of numbers_, where the Size overload of getValue
// reads them: 800 by 600 is stored as 800, 600, 0, 0.
Value Value::size(Size s) {
    Value v;
    v.kind_ = ValueKind::AXValue;
    v.axType_ = AXValueType::Size;
    v.numbers_ = {s.width, s.height, 0, 0};
    return v;
}

Value Value::rect(const Rect& r) {
    Value v;
    v.kind_ = ValueKind::AXValue;
    v.axType_ = AXValueType::Rect;
    v.numbers_ = r;
    return v;
}

// Kept as a Number, 1 or 0, which boolValue compares with zero; getValue refuses it because it is
// not an AXValue.
Value Value::boolean(bool b) {
    Value v;
    v.kind_ = ValueKind::Number;
    v.number_ = b ? 1 : 0;
    return v;
}

Value Value::element(ElementRef e) {
    Value v;
    v.kind_ = ValueKind::Element;
    v.element_ = std::move(e);
    return v;
}

Value Value::string(std::string s) {
    Value v;
    v.kind_ = ValueKind::String;
    v.text_ = std::move(s);
    return v;
}

Value Value::other() {
    return Value{};
}

// The requested type must fit both this overload and the stored type, so a size is never read as a
// point although both use the same slots. On false, `out` is left untouched.
bool Value::getValue(AXValueType type, Point* out) const {
    if (kind_ != ValueKind::AXValue || type != AXValueType::Point || axType_ != type || !out) return false;
    *out = {numbers_.x, numbers_.y};
    return true;
}

bool Value::getValue(AXValueType type, Size* out) const {
    if (kind_ != ValueKind::AXValue || type != AXValueType::Size || axType_ != type || !out) return false;
    *out = {numbers_.x, numbers_.y};
    return true;
}

bool Value::getValue(AXValueType type, Rect* out) const {
    if (kind_ != ValueKind::AXValue || type != AXValueType::Rect || axType_ != type || !out) return false;
    *out = numbers_;
    return true;
}

// A null element, or one that is not a DesktopElement, gives IllegalArgument and leaves `pid`
// unchanged. For a window the stored pid is ignored and `windowPid` is asked with the window id,
// so it must hold a callable.
AXError DesktopElement::pidOf(const ElementRef& element, pid_type& pid, const WindowPid& windowPid) {
    const auto* e = dynamic_cast<const DesktopElement*>(element.get());
    if (!e) return AXError::IllegalArgument;
    if (e->kind() == Kind::Application) {
        pid = e->pid();
        return AXError::Success;
    }
    return windowPid(e->window(), pid);
}

}  // namespace tarno
