// The second page of Preferences: sizes on a repeated arrow, gaps, windows left alone, taken keys.
// SPDX-License-Identifier: MIT
#include "ui/preferences/ArrangementPage.h"

#include <algorithm>

#include <QLineEdit>
#include <QStringList>

#include "core/GlobalState.h"
#include "input/TakenKeys.h"
#include "platform/Desktop.h"
#include "settings/DataStorageManager.h"

namespace tarno {

namespace {

// Builds a page of settings and passes each change on to the global settings and then to storage.
// The constructor lays the controls out from top to bottom with two small helpers, and
// updateFromSettings fills them. From then on a click or a finished edit changes cyclesSizes,
// gapPixels or leftAloneApplications and has dataStorageManager, when there is one, save that
// value. The text about taken keys is only for reading and is made from what keysTakenByDesktop
// returns.
Color headingColor() {
    return Color::calibrated(1.0, 118.0 / 255, 118.0 / 255, 1.0);
}

Color pageColor() {
    return Color::calibrated(0.12, 0.13, 0.15, 1.0);
}

TextField* text(View* page, const Rect& frame, const QString& words, double size, Color color,
                TextAlignment alignment = TextAlignment::Left) {
    auto* field = new TextField(frame);
    field->setAttributedStringValue(AttributedString(words, {color, Font::systemFontOfSize(size), alignment}));
    page->addSubview(field);
    return field;
}

Button* button(View* page, const Rect& frame, const QString& title, ButtonType type, QObject* target,
               const char* action) {
    auto* b = new Button(frame);
    b->setButtonType(type);
    b->setAttributedTitle(AttributedString(title, {Color::gray(), std::nullopt, TextAlignment::Center}));
    b->setTarget(target);
    // The action is a slot's name as text, so renaming a slot means changing the string passed in
    // here too; the compiler will not notice a mismatch.
    b->setAction(action);
    page->addSubview(b);
    return b;
}

QString keyName(std::uint16_t code) {
    using namespace KeyCode;
    switch (code) {
        case LeftArrow:
            return QStringLiteral("\u2190");
        case RightArrow:
            return QStringLiteral("\u2192");
        case UpArrow:
            return QStringLiteral("\u2191");
        case DownArrow:
            return QStringLiteral("\u2193");
        case W:
            return QStringLiteral("W");
        case A:
            return QStringLiteral("A");
        case S:
            return QStringLiteral("S");
        case D:
            return QStringLiteral("D");
        case C:
            return QStringLiteral("C");
        case Q:
            return QStringLiteral("Q");
        case E:
            return QStringLiteral("E");
        case T:
            return QStringLiteral("T");
        case Z:
            return QStringLiteral("Z");
        case N:
            return QStringLiteral("N");
        default:
            // A key without a case above is shown by its bare number, so a new gesture key needs a
            // case to get a readable name.
            return QString::number(code);
    }
}

QString chordName(const KeyChord& chord) {
    QStringList names;
    for (std::uint16_t modifier : chord.modifiers) {
        const QString name = desktop().modifierKeyName(modifier);
        // A modifier the desktop has no name for is shown as Shift.
        names << (name.isEmpty() ? QStringLiteral("Shift") : name);
    }
    return names.join(desktop().modifierKeyJoiner()) + QStringLiteral(" + ") + keyName(chord.key);
}

}  // namespace

EditField::EditField(const Rect& frame) : View(frame), edit_(new QLineEdit(this)) {
    edit_->setFrame(false);
    edit_->setStyleSheet(
        QStringLiteral("QLineEdit { background: #2C3038; color: #D0D0D0; border: 1px solid "
                       "#4A4F5A; border-radius: 6px; padding: 0 6px; }"));
}

void EditField::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    edit_->setGeometry(0, 0, width(), height());
    QFont font = edit_->font();
    // Adding 0.5 before the cast rounds to the nearest pixel: a scale of 1.5 gives 16.5, then 17.
    // Below a scale of about one half the size stays at 6.
    font.setPixelSize(std::max(6, static_cast<int>(11 * scale() + 0.5)));
    edit_->setFont(font);
}

ArrangementPage::ArrangementPage(const Rect& frame, QObject* target) : View(frame) {
    setWantsLayer(true);
    layer()->setBackgroundColor(pageColor());
    text(this, {28, 370, 254, 20}, tr("Sizes"), 13, headingColor());
    cycles_ = button(this, {28, 334, 254, 32}, tr("Repeated arrow: \u00bd \u2192 \u2154 \u2192 \u2153"),
                     ButtonType::PushOnPushOff, this, "cyclesClicked");

    text(this, {28, 298, 254, 20}, tr("Gaps"), 13, headingColor());
    smallerGap_ = button(this, {28, 262, 60, 32}, QStringLiteral("\u2212"), ButtonType::MomentaryPushIn, this,
                         "smallerGapClicked");
    gapLabel_ = text(this, {98, 262, 114, 32}, QString(), 13, Color::gray(), TextAlignment::Center);
    gapLabel_->setVerticallyCentered(true);
    largerGap_ =
        button(this, {222, 262, 60, 32}, QStringLiteral("+"), ButtonType::MomentaryPushIn, this, "largerGapClicked");

    text(this, {28, 226, 254, 20}, tr("Left alone"), 13, headingColor());
    leftAlone_ = new EditField({28, 194, 254, 28});
    addSubview(leftAlone_);
    leftAlone_->lineEdit()->setPlaceholderText(tr("application ids, between commas"));
    connect(leftAlone_->lineEdit(), &QLineEdit::editingFinished, this, &ArrangementPage::leftAloneEdited);
    text(this, {28, 174, 254, 16}, tr("While one has the focus, the keys are its own."), 9, Color::gray());

    text(this, {28, 146, 254, 20}, tr("Keys the desktop takes"), 13, headingColor());
    takenKeys_ = text(this, {28, 40, 254, 104}, QString(), 9, Color::gray());

    // Only this button reports to the target passed in; the others act on the page itself.
    back_ = button(this, {16, 8, 80, 24}, tr("\u2039 Back"), ButtonType::MomentaryPushIn, target, "showMainPage");
    // The gap and taken-key labels were made with empty text and get their words here, so this
    // stays after the last control is built.
    updateFromSettings();
}

QString ArrangementPage::takenKeysText() {
    const auto& taken = keysTakenByDesktop();
    // With nothing taken the closing advice is left out as well, and the text is this single line.
    if (taken.empty()) return tr("None: every gesture's keys are free.");
    QStringList lines;
    for (const HeldChord& held : taken) lines << tr("%1: held by %2").arg(chordName(held.chord), held.holder);
    lines << tr("Free them in the desktop's keyboard settings, or choose other activation keys.");
    return lines.join(QLatin1Char('\n'));
}

void ArrangementPage::updateFromSettings() {
    // setNextState steps the button on from where it is, so it is called only when the button and
    // the setting differ; otherwise a refresh would flip a correct button.
    if (cycles_ && cycles_->state() != (cyclesSizes ? 1 : 0)) cycles_->setNextState();
    setGap(gapPixels);
    if (leftAlone_) {
        QStringList ids;
        for (const std::string& id : leftAloneApplications) ids << QString::fromStdString(id);
        // Setting the text from code does not emit editingFinished, so a refresh does not come
        // back through leftAloneEdited.
        leftAlone_->lineEdit()->setText(ids.join(QStringLiteral(", ")));
    }
    if (takenKeys_)
        takenKeys_->setAttributedStringValue(
            AttributedString(takenKeysText(), {Color::gray(), Font::systemFontOfSize(9), TextAlignment::Left}));
}

// Changes the label only; the callers set gapPixels and save it.
void ArrangementPage::setGap(int gap) {
    if (gapLabel_)
        gapLabel_->setAttributedStringValue(
            AttributedString(tr("%1 px").arg(gap), {Color::gray(), Font::systemFontOfSize(13), TextAlignment::Center}));
}

void ArrangementPage::cyclesClicked(QObject*) {
    // The button already has its new state when the action arrives, so the setting is copied from
    // it and not toggled.
    cyclesSizes = cycles_ && cycles_->state() == 1;
    if (dataStorageManager) dataStorageManager->saveCyclesSizes();
}

void ArrangementPage::smallerGapClicked(QObject*) {
    if (gapPixels <= kSmallestGap) return;
    // Steps are of 2 pixels and stop at the limit: from one pixel above kSmallestGap the gap goes
    // to kSmallestGap, not one below it. At the limit itself the early return skips the save.
    gapPixels = std::max(kSmallestGap, gapPixels - 2);
    setGap(gapPixels);
    if (dataStorageManager) dataStorageManager->saveGapPixels();
}

void ArrangementPage::largerGapClicked(QObject*) {
    if (gapPixels >= kLargestGap) return;
    gapPixels = std::min(kLargestGap, gapPixels + 2);
    setGap(gapPixels);
    if (dataStorageManager) dataStorageManager->saveGapPixels();
}

// Splits at commas, trims each part, and drops empty parts and repeats while keeping the order
// typed: "org.a, , org.b,org.a" becomes org.a and org.b. The field keeps the text as typed until
// the next updateFromSettings.
void ArrangementPage::leftAloneEdited() {
    if (!leftAlone_) return;
    std::vector<std::string> ids;
    for (const QString& part : leftAlone_->lineEdit()->text().split(QLatin1Char(','))) {
        const QString id = part.trimmed();
        if (!id.isEmpty() && std::find(ids.begin(), ids.end(), id.toStdString()) == ids.end())
            ids.push_back(id.toStdString());
    }
    // Leaving the field ends an edit even when nothing was typed, so an unchanged list is not
    // saved again. The comparison minds order: the same ids in another order count as a change.
    if (ids == leftAloneApplications) return;
    leftAloneApplications = std::move(ids);
    if (dataStorageManager) dataStorageManager->saveLeftAloneApplications();
}

}  // namespace tarno
