// Key caps drawn on the Welcome pages, named after the keys chosen now: "Super" + "Ctrl" + "T".
// SPDX-License-Identifier: MIT
#include "ui/welcome/KeyCapsView.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ui/KeyNames.h"
#include "ui/Storyboard.h"

namespace tarno {

namespace {

// Turns a list of key entries into a centred row of drawn caps joined by "+". caps() expands the
// entries and lays the row out afresh at each call; drawContent() paints the rectangles it
// returns, so no layout is kept between paintings. Both take their fonts and spacing from the
// helpers below, fed with the same cap height and font size, and that is what keeps the measured
// widths true to the drawn text.
const QString activationKeysEntry = QStringLiteral("{keys}");
const QColor capTop(0x3A, 0x3F, 0x49);
const QColor capBottom(0x2A, 0x2E, 0x36);
const QColor capShadow(0x0C, 0x0D, 0x0F);
const QColor capBorder(0x4A, 0x50, 0x5B);
const QColor accent(0xFF, 0x76, 0x76);
const QColor capText(0xE4, 0xE6, 0xEA);
const QColor joinerText(0x8A, 0x90, 0x99);
constexpr double shadowDrop = 3;

// A value that is no array gives an empty list; an entry that is no string becomes an empty string
// and still counts.
QStringList stringsOf(const QJsonValue& value) {
    QStringList strings;
    for (const QJsonValue& entry : value.toArray()) strings << entry.toString();
    return strings;
}

QFont capFont(double size) {
    return toQFont(Font::systemFontOfSize(size), true);
}
QFont joinerFont(double size) {
    return toQFont(Font::systemFontOfSize(size * 0.85), true);
}
QFont captionFont(double size) {
    return toQFont(Font::systemFontOfSize(size * 0.75));
}
double gap(double capHeight) {
    return capHeight * 0.2;
}

}  // namespace

KeyCapsView::KeyCapsView(const Rect& frame) : View(frame) {}

KeyCapsView::KeyCapsView(const Coder& coder) {
    const QJsonObject& element = coder.scene();
    setKeys(stringsOf(element.value(QLatin1String("keys"))), stringsOf(element.value(QLatin1String("highlighted"))));
    caption_ = Storyboard::sceneText(element, QStringLiteral("caption"));
    // The argument is the fallback: without a number in the scene, the member's default (30 here,
    // 14 for the font) stays.
    capHeight_ = element.value(QLatin1String("capHeight")).toDouble(capHeight_);
    fontSize_ = element.value(QLatin1String("fontSize")).toDouble(fontSize_);
    glow_ = element.value(QLatin1String("glow")).toBool();
}

void KeyCapsView::setKeys(const QStringList& keys, const QStringList& highlighted) {
    keys_ = keys;
    highlighted_ = highlighted;
    update();
}

std::vector<KeyCapsView::Cap> KeyCapsView::caps() const {
    std::vector<Cap> caps;
    for (const QString& entry : keys_) {
        // Compared before the text is expanded, so "highlighted" must repeat the entry as written:
        // "{reopen}", not the letter it becomes. Listing "{keys}" marks each activation cap.
        const bool highlighted = highlighted_.contains(entry);
        if (entry == activationKeysEntry) {
            for (const QString& name : activationKeyNames()) caps.push_back({name, highlighted, {}});
        } else {
            caps.push_back({Storyboard::expandText(entry), highlighted, {}});
        }
    }
    // Laid out left to right, the whole row (and the caption) centred in the view.
    const QFontMetricsF capMetrics(capFont(fontSize_));
    const QFontMetricsF joinerMetrics(joinerFont(fontSize_));
    const double joinerWidth = joinerMetrics.horizontalAdvance(QStringLiteral("+")) + 2 * gap(capHeight_);
    double width = 0;
    for (Cap& cap : caps) {
        // Short titles share a minimum width. At cap height 30 a title 10 wide gets 39 (30 * 1.3),
        // one 40 wide gets 61 (40 + 21).
        const double capWidth = std::max(capHeight_ * 1.3, capMetrics.horizontalAdvance(cap.title) + capHeight_ * 0.7);
        cap.rect = QRectF(width, 0, capWidth, capHeight_);
        width += capWidth + joinerWidth;
    }
    // The loop adds a joiner after each cap, the last included; that one is taken off. An empty
    // row has none to take.
    if (!caps.empty()) width -= joinerWidth;
    if (!caption_.isEmpty())
        width += 2 * gap(capHeight_) + QFontMetricsF(captionFont(fontSize_)).horizontalAdvance(caption_);
    const double left = (frame().width - width) / 2;
    // The shadow counts as part of the height: a 30 high cap in a 50 high view starts at 8.5,
    // leaving 8.5 below the shadow.
    const double top = (frame().height - capHeight_ - shadowDrop) / 2;
    for (Cap& cap : caps) cap.rect.translate(left, top);
    return caps;
}

void KeyCapsView::drawContent(QPainter& painter) {
    const std::vector<Cap> row = caps();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = std::max(4.0, capHeight_ * 0.19);
    for (std::size_t i = 0; i < row.size(); ++i) {
        const Cap& cap = row[i];
        // Painted before the cap, which then covers the middle and leaves a rim 4 wide.
        if (glow_ && cap.highlighted) {
            QColor halo = accent;
            halo.setAlphaF(0.18);
            painter.setPen(Qt::NoPen);
            painter.setBrush(halo);
            painter.drawRoundedRect(cap.rect.adjusted(-4, -4, 4, 4), radius + 2, radius + 2);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(capShadow);
        painter.drawRoundedRect(cap.rect.translated(0, shadowDrop), radius, radius);
        QLinearGradient fill(cap.rect.topLeft(), cap.rect.bottomLeft());
        fill.setColorAt(0, capTop);
        fill.setColorAt(1, capBottom);
        painter.setBrush(fill);
        painter.setPen(QPen(cap.highlighted ? accent : capBorder, cap.highlighted ? 2 : 1));
        painter.drawRoundedRect(cap.rect, radius, radius);
        painter.setFont(capFont(fontSize_));
        painter.setPen(cap.highlighted ? QColor(Qt::white) : capText);
        painter.drawText(cap.rect, Qt::AlignCenter, cap.title);
        if (i + 1 < row.size()) {
            // Exactly the joiner width reserved in caps(), so the "+" sits midway.
            const QRectF between(cap.rect.right(), cap.rect.top(), row[i + 1].rect.left() - cap.rect.right(),
                                 cap.rect.height());
            painter.setFont(joinerFont(fontSize_));
            painter.setPen(joinerText);
            painter.drawText(between, Qt::AlignCenter, QStringLiteral("+"));
        }
    }
    // The caption hangs on the last cap, so an empty row must skip it: back() needs an element.
    if (!caption_.isEmpty() && !row.empty()) {
        const QRectF& last = row.back().rect;
        // The offset must match the one added to the width in caps(), or the row is off centre.
        // The area's width is only ample room, as the text is left-aligned.
        const QRectF area(last.right() + 2 * gap(capHeight_), last.top(), frame().width, last.height());
        painter.setFont(captionFont(fontSize_));
        painter.setPen(joinerText);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, caption_);
    }
    painter.restore();
}

}  // namespace tarno
