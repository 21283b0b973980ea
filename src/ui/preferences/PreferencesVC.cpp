// The Preferences page: its controls set from the settings, and what each click changes.
// SPDX-License-Identifier: MIT
#include "ui/preferences/PreferencesVC.h"

#include <algorithm>

#include "core/GlobalState.h"
#include "platform/Desktop.h"
#include "platform/Events.h"
#include "settings/DataStorageManager.h"
#include "settings/LoginController.h"
#include "ui/ApplicationControl.h"

namespace tarno {

// Keeps a page of toggle buttons in step with the global settings. viewDidLoad dresses the page,
// and viewWillAppear sets the buttons from the globals. Clicks go the other way: a handler reads
// the state its button has after the click, updates the global and saves it through
// dataStorageManager if there is one. The three activation keys share toggleActivationKey, which
// keeps the last key and drives the note label, while the three reopen buttons act as one choice.
// The launch button asks LoginController first and saves only if that succeeds.
PreferencesVC::PreferencesVC() = default;

PreferencesVC::PreferencesVC(const Coder& coder) : ViewController(coder) {}

void PreferencesVC::viewDidLoad() {
    View* page = view();
    page->setFrame({0, 0, 310, 459});
    setBackgroundImageView(new BackgroundImageView(page->frame(), QStringLiteral("Preferences")));
    if (page->layer()) page->layer()->setBackgroundColor(Color::brown());
    page->addSubview(backgroundImageView(), WindowOrderingMode::Below, page);
    if (TextField* label = onlyOneButtonLabel()) {
        // The note is hidden by opacity, not by hiding the view, and the code that fades it later
        // tests for an opacity of exactly 0 to learn whether it is showing.
        label->setWantsLayer(true);
        label->layer()->setOpacity(0.0);
    }
    // The activation keys by the names the desktop gives them.
    const Desktop& keys = desktop();
    // The letters Q, E and C repeat the key codes that the reopen handlers and updateButtonStates
    // tie to these same buttons, so a change of key has to be made in all three places.
    const std::pair<Button*, QString> titles[] = {
        {cmdButton(), keys.modifierKeyName(KeyCode::Command)},
        {altButton(), keys.modifierKeyName(KeyCode::Option)},
        {maximizeButton(), tr("Maximize")},
        {centerButton(), tr("Center")},
        {reopenButton(), QStringLiteral("Q")},
        {reopenButtonTwo(), QStringLiteral("E")},
        {reopenButtonThree(), QStringLiteral("C")},
        {ctrlButton(), keys.modifierKeyName(KeyCode::Control)},
    };
    for (const auto& [button, title] : titles) {
        if (!button) continue;
        button->setAttributedTitle(AttributedString(title, {Color::gray(), std::nullopt, TextAlignment::Center}));
    }
    // The settings this page has no room for are on a second one.
    moreButton_ = new Button({214, 8, 80, 24});
    moreButton_->setAttributedTitle(
        AttributedString(tr("More \u203a"), {Color::gray(), Font::systemFontOfSize(11), TextAlignment::Center}));
    moreButton_->setTarget(this);
    moreButton_->setAction("showArrangementPage");
    page->addSubview(moreButton_);
}

void PreferencesVC::showArrangementPage(QObject*) {
    View* page = view();
    // The second page is built when first asked for and then kept, since showMainPage only hides
    // it. At 404 of the page's 459 points it leaves the top 55 uncovered.
    if (!arrangementPage_) {
        // Below the title and the close button, which stay in sight.
        arrangementPage_ = new ArrangementPage({0, 0, page->bounds().width, 404}, this);
        page->addSubview(arrangementPage_, WindowOrderingMode::Above, nullptr);
    }
    // The page may have been hidden since the settings last changed, so it is refilled each time
    // before it is shown.
    arrangementPage_->updateFromSettings();
    arrangementPage_->show();
    arrangementPage_->raise();
}

void PreferencesVC::showMainPage(QObject*) {
    if (arrangementPage_) arrangementPage_->hide();
}

void PreferencesVC::viewWillAppear() {
    updateButtonStates();
    Button* launch = launchButton();
    if (!launch) return;
    if (dataStorageManager && dataStorageManager->isLaunchingOnStartup()) {
        launch->setImage(imageNamed(QStringLiteral("launchAtStartOn")));
        launch->setNextState();
    } else {
        launch->setImage(imageNamed(QStringLiteral("launchAtStartOff")));
    }
}

void PreferencesVC::setButtonState(Button* button, bool on) {
    // setNextState moves on from the present state, so it is called only on a mismatch; that lets
    // updateButtonStates run any number of times without flipping a button.
    if (button && button->state() != (on ? 1 : 0)) button->setNextState();
}

void PreferencesVC::updateButtonStates() {
    auto holds = [](std::uint16_t code) {
        return std::find(activationKeys.begin(), activationKeys.end(), code) != activationKeys.end();
    };
    setButtonState(cmdButton(), holds(KeyCode::Command));
    setButtonState(altButton(), holds(KeyCode::Option));
    setButtonState(maximizeButton(), maximizingEnabled);
    setButtonState(centerButton(), centeringEnabled);
    // Any code other than E or Q selects the C button, so one of the three is chosen whatever
    // value is stored.
    Button* chosen = deminimizeButton == KeyCode::E   ? reopenButtonTwo()
                     : deminimizeButton == KeyCode::Q ? reopenButton()
                                                      : reopenButtonThree();
    setButtonState(chosen, true);
    deselectOtherReopenButtons(chosen);
    setButtonState(ctrlButton(), holds(KeyCode::Control));
}

void PreferencesVC::fadeNoteLabel(bool in) {
    TextField* label = onlyOneButtonLabel();
    if (!label || !label->layer()) return;
    auto animation = BasicAnimation::animationWithKeyPath(QStringLiteral("opacity"));
    animation->setRepeatCount(1);
    // The layer takes its final opacity at once and the animation runs over it from the opposite
    // value. Tests for opacity 0 therefore see where the fade is heading, and the label stays
    // there when the animation ends.
    label->layer()->setOpacity(in ? 1.0 : 0.0);
    animation->setFromValue(in ? 0.0 : 1.0);
    animation->setToValue(in ? 1.0 : 0.0);
    label->layer()->addAnimation(animation, QStringLiteral("opacity"));
}

void PreferencesVC::fadeOutNoteLabel() {
    // With more than one key active there is no single-key note to take away.
    if (activationKeys.size() > 1) return;
    TextField* label = onlyOneButtonLabel();
    // A label already hidden is left alone, because the fade starts from full opacity and would
    // make it flash.
    if (label && label->layer() && label->layer()->opacity() == 0) return;
    fadeNoteLabel(false);
}

// The button's state is the one after the click, while n counts the keys before it. Switching one
// off with three active removes it and only changes the label's text; with two active the note
// about a single key appears and one key remains; with one active the request to select at least
// one appears and the button is switched back on.
void PreferencesVC::toggleActivationKey(Button* button, std::uint16_t keyCode) {
    if (!button) return;
    const std::size_t n = activationKeys.size();
    TextField* label = onlyOneButtonLabel();
    const auto labelHidden = [label] { return label && label->layer() && label->layer()->opacity() == 0; };
    if (button->state() == 0) {
        if (n == 2) {
            updateNoteLabel(QStringLiteral("note"));
            if (labelHidden()) fadeNoteLabel(true);
        } else {
            updateNoteLabel(QStringLiteral("normal"));
        }
        if (n > 1) {
            auto it = std::find(activationKeys.begin(), activationKeys.end(), keyCode);
            if (it != activationKeys.end()) activationKeys.erase(it);
        } else {
            // The last key stays: the button goes back on and nothing is saved.
            button->setNextState();
            if (labelHidden()) fadeNoteLabel(true);
            return;
        }
    } else {
        // This comes before the key is added because it looks at the number of keys: going from
        // one to two it sees 1 and fades the note, but after the addition it would see 2 and
        // return.
        fadeOutNoteLabel();
        // The key is added only if absent, so no code is put in the list twice and the count used
        // above stays true.
        if (std::find(activationKeys.begin(), activationKeys.end(), keyCode) == activationKeys.end())
            activationKeys.push_back(keyCode);
    }
    if (dataStorageManager) dataStorageManager->saveKeys();
}

void PreferencesVC::updateNoteLabel(const QString& mode) {
    QString text;
    QString word;  // the run drawn in the highlight colour, as it stands in the text
    double size = 0;
    if (mode == QLatin1String("normal")) {
        //: Shown under the activation keys when the user tries to deselect the last one.
        text = tr("Select at least one Activation-Key.");
        //: The word of "Select at least one Activation-Key." drawn in red, spelt as in its translation.
        word = tr("one", "highlighted word");
        size = 12;
    } else if (mode == QLatin1String("note")) {
        //: Shown under the activation keys when only one of them is left selected.
        text = tr("Note: Selecting only 1 Key suppresses certain Key Commands.");
        //: The word of "Note: Selecting only 1 Key suppresses certain Key Commands." drawn in red, spelt as in its
        //: translation.
        word = tr("Note", "highlighted word");
        size = 8;
    } else {
        // An unknown mode leaves the label as it was.
        return;
    }
    // In English the word one at 16 and Note at 0; a translation puts its own word where it belongs.
    const int found = static_cast<int>(text.indexOf(word));
    // If a translation's word does not occur in its sentence, the range is empty at 0 and the
    // whole text stays gray.
    const int location = found < 0 ? 0 : found;
    const int length = found < 0 ? 0 : static_cast<int>(word.size());
    AttributedString value(text, {Color::gray(), Font::systemFontOfSize(size), std::nullopt});
    value.addAttributes({highlightColor(), std::nullopt, std::nullopt}, location, length);
    if (TextField* label = onlyOneButtonLabel()) label->setAttributedStringValue(value);
}

// Passing null switches off all three, as no button then matches the one to keep.
void PreferencesVC::deselectOtherReopenButtons(Button* button) {
    for (Button* other : {reopenButton(), reopenButtonTwo(), reopenButtonThree()})
        if (other && other != button && other->state() == 1) other->setNextState();
}

void PreferencesVC::refreshMenu() {
    if (ApplicationControl* delegate = applicationControl()) {
        delegate->updateActivationKeyLabel();
        delegate->updateShortCutLabels();
    }
}

void PreferencesVC::cmdButtonClicked(QObject*) {
    toggleActivationKey(cmdButton(), KeyCode::Command);
    refreshMenu();
}

void PreferencesVC::altButtonClicked(QObject*) {
    toggleActivationKey(altButton(), KeyCode::Option);
    refreshMenu();
}

void PreferencesVC::ctrlButtonClicked(QObject*) {
    toggleActivationKey(ctrlButton(), KeyCode::Control);
    refreshMenu();
}

void PreferencesVC::maximizeButtonClicked(QObject*) {
    // Without the button the flag keeps its value, and that value is what gets saved.
    if (maximizeButton()) maximizingEnabled = maximizeButton()->state() == 1;
    if (dataStorageManager) dataStorageManager->saveMaxCenterSettings();
    refreshMenu();
}

void PreferencesVC::centerButtonClicked(QObject*) {
    if (centerButton()) centeringEnabled = centerButton()->state() == 1;
    if (dataStorageManager) dataStorageManager->saveMaxCenterSettings();
    refreshMenu();
}

void PreferencesVC::reopenClicked(Button* button, std::int64_t keyCode) {
    // Only a button that has just been switched on becomes the choice and turns the other two off.
    if (button && button->state() == 1) {
        deminimizeButton = keyCode;
        deselectOtherReopenButtons(button);
    }
    if (dataStorageManager) dataStorageManager->saveDeminimizeButton();
    refreshMenu();
}

void PreferencesVC::reopenButtonClicked(QObject*) {
    reopenClicked(reopenButton(), KeyCode::Q);
}

void PreferencesVC::reopenButtonTwoClicked(QObject*) {
    reopenClicked(reopenButtonTwo(), KeyCode::E);
}

void PreferencesVC::reopenButtonThreeClicked(QObject*) {
    reopenClicked(reopenButtonThree(), KeyCode::C);
}

void PreferencesVC::launchButtonClicked(QObject*) {
    Button* launch = launchButton();
    if (!launch) return;
    const bool on = launch->state() == 1;
    const QString onImage = QStringLiteral("launchAtStartOn");
    const QString offImage = QStringLiteral("launchAtStartOff");
    // The image follows the click at once; if the login item cannot be changed, state and image
    // are both put back below.
    launch->setImage(imageNamed(on ? onImage : offImage));
    // A login item that could not be changed leaves the button and the stored choice as they were.
    if (!LoginController::setOpensAtLogin(on)) {
        launch->setNextState();
        launch->setImage(imageNamed(on ? offImage : onImage));
        return;
    }
    // Reached only after the login item was changed, so the stored choice, which viewWillAppear
    // reads back, agrees with what was accepted.
    if (dataStorageManager) dataStorageManager->saveStartupSettings(on);
}

}  // namespace tarno
