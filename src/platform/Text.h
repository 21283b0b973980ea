// Colours and attributed text as the menu and the windows use them.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include <QString>

namespace tarno {

// A colour as the system names it: calibrated RGB with alpha, 0 to 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color brown() { return {0.6, 0.4, 0.2, 1}; }
    static Color calibrated(double r, double g, double b, double a) { return {r, g, b, a}; }
    friend bool operator==(const Color&, const Color&) = default;
};

struct Font {
    double pointSize = 13;
    static Font systemFontOfSize(double size) { return {size}; }
    friend bool operator==(const Font&, const Font&) = default;
};

enum class TextAlignment : int { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };

// A text with attributes over ranges, later ranges laid over earlier ones.
class AttributedString {
public:
    struct Attributes {
        std::optional<Color> foregroundColor;
        std::optional<Font> font;
        std::optional<TextAlignment> alignment;
    };
    struct Run {
        int location = 0;
        int length = 0;
        Attributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(QString text, Attributes whole = {});

    const QString& string() const { return text_; }
    int length() const { return static_cast<int>(text_.size()); }
    const std::vector<Run>& runs() const { return runs_; }
    void addAttributes(const Attributes& attributes, int location, int length);
    // The attributes in effect at one character.
    Attributes attributesAt(int index) const;

private:
    QString text_;
    std::vector<Run> runs_;
};

}  // namespace tarno
