// The accessibility side of the seam: elements, attribute values and their kinds, result codes.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Geometry.h"

namespace tarno {

using pid_type = std::int32_t;

// Result codes of accessibility calls.
enum class AXError : int {
    Success = 0,
    Failure = -25200,
    IllegalArgument = -25201,
    InvalidUIElement = -25202,
    CannotComplete = -25204,
    AttributeUnsupported = -25205,
    APIDisabled = -25211,
    NoValue = -25212,
};

// One accessibility element: an application or a window, owned by the desktop that made it.
class AXElement {
public:
    virtual ~AXElement() = default;
    // Readable, stable text for the debug lines.
    virtual std::string description() const = 0;
};
using ElementRef = std::shared_ptr<const AXElement>;

// An element of a real desktop: an application by its process, or a window by the desktop's own id.
class DesktopElement : public AXElement {
public:
    enum class Kind { Application, Window };
    DesktopElement(Kind kind, pid_type pid, std::uint64_t window) : kind_(kind), pid_(pid), window_(window) {}
    Kind kind() const { return kind_; }
    pid_type pid() const { return pid_; }
    std::uint64_t window() const { return window_; }

    // The process of an element: an application's own; a window's as `windowPid` finds it.
    using WindowPid = std::function<AXError(std::uint64_t window, pid_type& pid)>;
    static AXError pidOf(const ElementRef& element, pid_type& pid, const WindowPid& windowPid);

private:
    Kind kind_;
    pid_type pid_;
    std::uint64_t window_;
};

// What a value is, as a type check tells it.
enum class ValueKind { AXValue, Number, Element, String, Other };
// What an AXValue declares it holds.
enum class AXValueType : int { Illegal = 0, Point = 1, Size = 2, Rect = 3, Range = 4 };

// An attribute value that carries its own type.
class Value {
public:
    static Value point(Point p);
    static Value size(Size s);
    static Value rect(const Rect& r);
    static Value boolean(bool b);
    static Value element(ElementRef e);
    static Value string(std::string s);
    static Value other();

    // The type check: which kind of object this is.
    ValueKind typeId() const { return kind_; }
    // What an AXValue declares; Illegal for every other kind.
    AXValueType axValueType() const { return kind_ == ValueKind::AXValue ? axType_ : AXValueType::Illegal; }
    // Unpacks an AXValue of exactly the requested type; false for anything else.
    bool getValue(AXValueType type, Point* out) const;
    bool getValue(AXValueType type, Size* out) const;
    bool getValue(AXValueType type, Rect* out) const;

    bool boolValue() const { return kind_ == ValueKind::Number && number_ != 0; }
    const ElementRef& elementValue() const { return element_; }
    const std::string& stringValue() const { return text_; }

private:
    ValueKind kind_ = ValueKind::Other;
    AXValueType axType_ = AXValueType::Illegal;
    Rect numbers_;
    double number_ = 0;
    ElementRef element_;
    std::string text_;
};

// Attribute names the system reads and writes.
namespace AXAttribute {
inline constexpr const char* Position = "AXPosition";
inline constexpr const char* Size = "AXSize";
inline constexpr const char* Minimized = "AXMinimized";
inline constexpr const char* Main = "AXMain";
inline constexpr const char* Frontmost = "AXFrontmost";
inline constexpr const char* FocusedWindow = "AXFocusedWindow";
}  // namespace AXAttribute

}  // namespace tarno
