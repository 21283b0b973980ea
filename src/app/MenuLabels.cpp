// The status menu's shortcut lines, with the keys named as the desktop names them.
// SPDX-License-Identifier: MIT
#include "app/AppDelegate.h"
#include "core/GlobalState.h"
#include "platform/Text.h"
#include "ui/KeyNames.h"

namespace tarno {

namespace {

AttributedString coloured(const QString& text, Color color) {
    AttributedString::Attributes attributes;
    attributes.foregroundColor = color;
    return AttributedString(text, attributes);
}

// A light gray: 200 / 255 is about 0.784 for red, green and blue, at full opacity.
Color shortcutGray() {
    constexpr double c = 200.0 / 255.0;
    return Color::calibrated(c, c, c, 1);
}

}  // namespace

// The title is built from the activation keys as they are now, so this must run again after they
// change. The item is disabled because it only informs.
void AppDelegate::updateActivationKeyLabel() {
    const QString title = QStringLiteral("Activation Keys: ") + activationKeyLabel();
    activationKeysMenuItem()->setEnabled(false);
    activationKeysMenuItem()->setAttributedTitle(coloured(title, Color::gray()));
}

// Takes a snapshot of the activation keys, the reopen key and the two double-click settings; a
// change to any of them shows only after another call. The menu items are dereferenced directly,
// so loadMainInterface must have connected them first.
void AppDelegate::updateShortCutLabels() {
    const QString g = activationKeyLabel();
    const QString reopenLetter = reopenKeyLabel();
    // The combined wording stands when both settings are equal, thus also when both are off; the
    // two tests below replace it only when exactly one is on.
    QString doubleClick = QStringLiteral("Maximizing/Centering: ");
    if (maximizingEnabled && !centeringEnabled) doubleClick = QStringLiteral("Maximizing: ");
    if (centeringEnabled && !maximizingEnabled) doubleClick = QStringLiteral("Centering: ");

    // Pairs each item with its finished text, so that both loops below cover the same items. With
    // the activation keys shown as "⌘Ctrl", the left line reads "Left: ⌘Ctrl + ←".
    const std::pair<MenuItem*, QString> lines[] = {
        {draggingMenuItem(), QStringLiteral("Dragging: ") + g + QStringLiteral(" + Left Mouse")},
        {minimizingMenuItem(), QStringLiteral("Minimizing: ") + g + QStringLiteral(" + Right Mouseclick")},
        {reopenMenuItem(), QStringLiteral("Reopen minimized Window: ") + g + QStringLiteral(" + ") + reopenLetter},
        {maximizingMenuItem(), doubleClick + g + QStringLiteral(" + Left Doubleclick")},
        {leftMenuItem(), QStringLiteral("Left: ") + g + QStringLiteral(" + \u2190")},
        {rightMenuItem(), QStringLiteral("Right: ") + g + QStringLiteral(" + \u2192")},
        {topMenuItem(), QStringLiteral("Top: ") + g + QStringLiteral(" + \u2191")},
        {bottomMenuItem(), QStringLiteral("Bottom: ") + g + QStringLiteral(" + \u2193")},
        {topLeftMenuItem(), QStringLiteral("Top Left: ") + g + QStringLiteral(" + \u2190\u2191")},
        {topRightMenuItem(), QStringLiteral("Top Right: ") + g + QStringLiteral(" + \u2191\u2192")},
        {bottomLeftMenuItem(), QStringLiteral("Bottom Left: ") + g + QStringLiteral(" + \u2190\u2193")},
        {bottomRightMenuItem(), QStringLiteral("Bottom Right: ") + g + QStringLiteral(" + \u2193\u2192")},
    };
    for (const auto& [item, title] : lines) item->setAttributedTitle(coloured(title, shortcutGray()));
    // Quit stays out of the list: it gets a plain title and is not disabled, since it must remain
    // clickable.
    quitMenuItem()->setTitle(QStringLiteral("Quit TARNO: ") + g + QStringLiteral(" + T"));
    for (const auto& [item, title] : lines) item->setEnabled(false);
}

}  // namespace tarno
