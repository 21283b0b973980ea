// The words drawn inside TARNO's pictures (the texts of an SVG image), and those words in the
// user's language.
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <vector>

namespace tarno {

// The context under which the pictures' words are translated.
inline constexpr const char* ImageTextContext = "Images";

// One word or line of a picture: where it is drawn, how, and what it says.
struct ImageText {
    QString text;
    QPointF anchor;      // the x and y attributes
    QString textAnchor;  // "start", "middle" or "end"
    double fontSize = 12;
    bool bold = false;
};

// Every text of the picture, in document order; font sizes and weights inherited from the
// enclosing groups.
std::vector<ImageText> imageTexts(const QByteArray& svg);

// Whether a picture's text is a word to translate: key glyphs, single letters, figures and the
// product name are drawn as they are.
bool isTranslatableImageText(const QString& text);

// The picture with its words in the user's language (the running application's translation);
// unchanged where there is none.
QByteArray translatedSvg(const QByteArray& svg);

}  // namespace tarno
