// The status menu's shortcut lines, with the keys named as the desktop names them.
// SPDX-License-Identifier: MIT
#include "app/AppDelegate.h"
#include "core/GlobalState.h"
#include "input/TakenKeys.h"
#include "platform/Desktop.h"
#include "platform/Text.h"
#include "ui/KeyNames.h"

namespace tarno {

namespace {

// Rewrites the status menu's lines so that they spell the keys chosen at the moment. Each pass
// asks for the activation keys' label once and puts it into every translated line. The main pass
// covers the items the delegate holds references to, then has the arrangement lines rewritten,
// which are looked up in the menu by reference name, and last refreshes the keys the desktop has
// taken. The shortcut lines are coloured and disabled, while the quit item gets a plain title and
// keeps its enabled state.
AttributedString coloured(const QString& text, Color color) {
    AttributedString::Attributes attributes;
    attributes.foregroundColor = color;
    return AttributedString(text, attributes);
}

// Equal parts of red, green and blue give a neutral gray; 200 of 255 is about 0.78 on the scale
// from 0 to 1.
Color shortcutGray() {
    constexpr double c = 200.0 / 255.0;
    return Color::calibrated(c, c, c, 1);
}

}  // namespace

// updateShortCutLabels does not set this line, so a change of the activation keys needs both
// calls.
void AppDelegate::updateActivationKeyLabel() {
    const QString title = tr("Activation Keys: %1").arg(activationKeyLabel());
    activationKeysMenuItem()->setEnabled(false);
    activationKeysMenuItem()->setAttributedTitle(coloured(title, Color::gray()));
}

// The items are used without a null check, so the menu must be loaded and connected before this
// runs.
void AppDelegate::updateShortCutLabels() {
    const QString g = activationKeyLabel();
    const QString reopenLetter = reopenKeyLabel();
    // Each line whole, the keys as %1, so that a language may put them where it needs them.
    QString doubleClick = tr("Maximizing/Centering: %1 + Left Doubleclick");
    // One switch alone narrows the wording; with both on or both off the combined line stays. The
    // %1 is kept open here and filled in the table below.
    if (maximizingEnabled && !centeringEnabled) doubleClick = tr("Maximizing: %1 + Left Doubleclick");
    if (centeringEnabled && !maximizingEnabled) doubleClick = tr("Centering: %1 + Left Doubleclick");

    // Where a line takes two keys, arg() gets both at once and fills %1 and %2 in one pass, so a
    // percent sign in the first key's name is not taken for a place to fill.
    const std::pair<MenuItem*, QString> lines[] = {
        {draggingMenuItem(), tr("Dragging: %1 + Left Mouse").arg(g)},
        {minimizingMenuItem(), tr("Minimizing: %1 + Right Mouseclick").arg(g)},
        {reopenMenuItem(), tr("Reopen minimized Window: %1 + %2").arg(g, reopenLetter)},
        {maximizingMenuItem(), doubleClick.arg(g)},
        {leftMenuItem(), tr("Left: %1 + ←").arg(g)},
        {rightMenuItem(), tr("Right: %1 + →").arg(g)},
        {topMenuItem(), tr("Top: %1 + ↑").arg(g)},
        {bottomMenuItem(), tr("Bottom: %1 + ↓").arg(g)},
        {topLeftMenuItem(), tr("Top Left: %1 + ←↑").arg(g)},
        {topRightMenuItem(), tr("Top Right: %1 + ↑→").arg(g)},
        {bottomLeftMenuItem(), tr("Bottom Left: %1 + ←↓").arg(g)},
        {bottomRightMenuItem(), tr("Bottom Right: %1 + ↓→").arg(g)},
    };
    for (const auto& [item, title] : lines) item->setAttributedTitle(coloured(title, shortcutGray()));
    quitMenuItem()->setTitle(tr("Quit TARNO: %1 + T").arg(g));
    for (const auto& [item, title] : lines) item->setEnabled(false);
    updateArrangementLabels();
    // The keys just spelt may be held by the desktop already: Preferences says which.
    refreshKeysTakenByDesktop();
}

void AppDelegate::updateArrangementLabels() {
    Menu* shown = menu();
    if (!shown) return;
    const QString g = activationKeyLabel();
    const QString named = desktop().modifierKeyName(KeyCode::Shift);
    // A desktop that gives no name for the key leaves an empty string, which would show as a hole
    // in the line.
    const QString shift = named.isEmpty() ? QStringLiteral("Shift") : named;
    const std::pair<const char*, QString> lines[] = {
        {"undoMenuItem", tr("Undo: %1 + Z").arg(g)},
        {"redoMenuItem", tr("Redo: %1 + %2 + Z").arg(g, shift)},
        {"nextScreenMenuItem", tr("Next Monitor: %1 + N").arg(g)},
        {"previousScreenMenuItem", tr("Previous Monitor: %1 + %2 + N").arg(g, shift)},
        {"wheelMenuItem", tr("Grow/Shrink: %1 + Wheel").arg(g)},
    };
    for (const auto& [reference, title] : lines) {
        MenuItem* item = shown->itemWithReference(QString::fromLatin1(reference));
        // A menu without this item is accepted: the line is passed over and the others are still
        // set.
        if (!item) continue;
        item->setAttributedTitle(coloured(title, shortcutGray()));
        item->setEnabled(false);
    }
}

}  // namespace tarno
