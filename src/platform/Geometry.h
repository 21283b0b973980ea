// Points, sizes and rectangles, and the screens they lie on.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace tarno {

// Pairs and quadruples of doubles, as the window actions and screen geometry use them.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    // Half-open on the far edges, so two screens that touch never both hold a point.
    bool contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Stable, readable renderings used by the debug lines.
std::string describe(double value);
std::string describe(Point p);
std::string describe(Size s);
std::string describe(const Rect& r);

}  // namespace tarno
