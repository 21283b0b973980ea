// Finds the texts of an SVG picture and writes the picture again with them translated.
// SPDX-License-Identifier: MIT
#include "ui/ImageTexts.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tarno {

namespace {

// The reader's name() gives the local name, so a prefixed element such as svg:text matches as
// well.
bool isTextElement(QStringView name) {
    return name == QLatin1String("text") || name == QLatin1String("tspan");
}

// What a text inherits from the groups around it.
struct Style {
    double fontSize = 12;
    bool bold = false;
    QString textAnchor = QStringLiteral("start");
    QPointF anchor;
};

// Starts from a copy of the enclosing style and overrides only the attributes present. With
// font-size 14 on a group, x=10 y=20 on its text and only y=40 on a tspan inside, the tspan gets
// size 14 at (10, 40).
Style styled(const Style& outer, const QXmlStreamAttributes& attributes) {
    Style style = outer;
    if (attributes.hasAttribute(QLatin1String("font-size")))
        style.fontSize = attributes.value(QLatin1String("font-size")).toDouble();
    if (attributes.hasAttribute(QLatin1String("font-weight")))
        style.bold = attributes.value(QLatin1String("font-weight")) == QLatin1String("bold");
    if (attributes.hasAttribute(QLatin1String("text-anchor")))
        style.textAnchor = attributes.value(QLatin1String("text-anchor")).toString();
    if (attributes.hasAttribute(QLatin1String("x"))) style.anchor.setX(attributes.value(QLatin1String("x")).toDouble());
    if (attributes.hasAttribute(QLatin1String("y"))) style.anchor.setY(attributes.value(QLatin1String("y")).toDouble());
    return style;
}

// The trimmed text itself is the lookup key. Qt hands the key back when no translation is found,
// so an unchanged result tells translatedSvg there is nothing to replace.
QString translated(const QString& text) {
    if (!isTranslatableImageText(text)) return text;
    return QCoreApplication::translate(ImageTextContext, text.toUtf8().constData());
}

}  // namespace

// Malformed input ends the loop early, and the texts read up to that point are still returned.
std::vector<ImageText> imageTexts(const QByteArray& svg) {
    std::vector<ImageText> texts;
    // The open elements, innermost last, each with the style it gives its texts.
    std::vector<std::pair<QString, Style>> open{{QString(), Style{}}};
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            open.emplace_back(reader.name().toString(), styled(open.back().second, reader.attributes()));
        } else if (token == QXmlStreamReader::EndElement) {
            // The unnamed base entry stays, so open.back() is valid even outside the root element.
            if (open.size() > 1) open.pop_back();
        } else if (token == QXmlStreamReader::Characters && !reader.isWhitespace() &&
                   isTextElement(open.back().first)) {
            const Style& style = open.back().second;
            texts.push_back(
                {reader.text().toString().trimmed(), style.anchor, style.textAnchor, style.fontSize, style.bold});
        }
    }
    return texts;
}

bool isTranslatableImageText(const QString& text) {
    if (text == QLatin1String("TARNO")) return false;
    int letters = 0;
    for (const QChar c : text) {
        // Any non-letter restarts the count, so two letters must be adjacent: "A1B" never gets
        // past 1, while "Ctrl" passes at its second letter.
        letters = c.isLetter() ? letters + 1 : 0;
        if (letters == 2) return true;
    }
    return false;
}

QByteArray translatedSvg(const QByteArray& svg) {
    QByteArray out;
    bool changed = false;
    QXmlStreamReader reader(svg);
    QXmlStreamWriter writer(&out);
    std::vector<QString> open;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        // Checked before the token is used, so a picture that breaks midway comes back as it was,
        // not as a half-written copy.
        if (reader.hasError()) return svg;
        if (token == QXmlStreamReader::StartElement) open.push_back(reader.name().toString());
        // Popping here means that text following a closed tspan is judged by the text element
        // around it.
        if (token == QXmlStreamReader::EndElement && !open.empty()) open.pop_back();
        if (token == QXmlStreamReader::Characters && !reader.isWhitespace() && !open.empty() &&
            isTextElement(open.back())) {
            const QString text = reader.text().toString();
            const QString words = translated(text.trimmed());
            // Compared in trimmed form, so surrounding whitespace alone never counts as a
            // translation.
            if (words != text.trimmed()) {
                writer.writeCharacters(words);
                changed = true;
                // Skips the copy below, which would write the original words after the translated
                // ones.
                continue;
            }
        }
        writer.writeCurrentToken(reader);
    }
    // With nothing replaced, the caller gets the input bytes, not the writer's re-serialised form
    // of them.
    return changed ? out : svg;
}

}  // namespace tarno
