// The Preferences page: activation keys, double-click actions, reopen letter, launch at login.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include <QPointer>

#include "ui/BackgroundImageView.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/preferences/ArrangementPage.h"

namespace tarno {

// The Preferences page: the activation keys, the double-click actions, the reopen letter and
// launching at login. Every click changes the process-wide setting, saves it at once and has the
// menu relabelled.
class PreferencesVC : public ViewController {
    Q_OBJECT
    Q_PROPERTY(tarno::Button* cmdButton READ cmdButton WRITE setCmdButton)
    Q_PROPERTY(tarno::Button* altButton READ altButton WRITE setAltButton)
    Q_PROPERTY(tarno::Button* ctrlButton READ ctrlButton WRITE setCtrlButton)
    Q_PROPERTY(tarno::View* textView READ textView WRITE setTextView)
    Q_PROPERTY(tarno::Button* maximizeButton READ maximizeButton WRITE setMaximizeButton)
    Q_PROPERTY(tarno::Button* centerButton READ centerButton WRITE setCenterButton)
    Q_PROPERTY(tarno::Button* reopenButton READ reopenButton WRITE setReopenButton)
    Q_PROPERTY(tarno::Button* reopenButtonTwo READ reopenButtonTwo WRITE setReopenButtonTwo)
    Q_PROPERTY(tarno::Button* reopenButtonThree READ reopenButtonThree WRITE setReopenButtonThree)
    Q_PROPERTY(tarno::Button* launchButton READ launchButton WRITE setLaunchButton)
    Q_PROPERTY(tarno::TextField* onlyOneButtonLabel READ onlyOneButtonLabel WRITE setOnlyOneButtonLabel)
    Q_PROPERTY(tarno::BackgroundImageView* backgroundImageView READ backgroundImageView WRITE setBackgroundImageView)
public:
    PreferencesVC();
    explicit PreferencesVC(const Coder& coder);

// Each use defines a virtual getter and setter over a member with the same name plus an
// underscore, so every outlet needs a matching QPointer among the private fields. The getter
// returns null until the outlet is set and again once the object is destroyed, so callers check
// it.
#define TARNO_OUTLET(Type, name, setter) \
    virtual Type* name() const {         \
        return name##_;                  \
    }                                    \
    virtual void setter(Type* value) {   \
        name##_ = value;                 \
    }
    // Expands to cmdButton() and setCmdButton() over cmdButton_.
    TARNO_OUTLET(Button, cmdButton, setCmdButton)
    TARNO_OUTLET(Button, altButton, setAltButton)
    TARNO_OUTLET(Button, ctrlButton, setCtrlButton)
    TARNO_OUTLET(View, textView, setTextView)
    TARNO_OUTLET(Button, maximizeButton, setMaximizeButton)
    TARNO_OUTLET(Button, centerButton, setCenterButton)
    TARNO_OUTLET(Button, reopenButton, setReopenButton)
    TARNO_OUTLET(Button, reopenButtonTwo, setReopenButtonTwo)
    TARNO_OUTLET(Button, reopenButtonThree, setReopenButtonThree)
    TARNO_OUTLET(Button, launchButton, setLaunchButton)
    TARNO_OUTLET(TextField, onlyOneButtonLabel, setOnlyOneButtonLabel)
    TARNO_OUTLET(BackgroundImageView, backgroundImageView, setBackgroundImageView)
#undef TARNO_OUTLET

    void viewWillAppear() override;
    void viewDidLoad() override;
    virtual void updateButtonStates();
    virtual void fadeOutNoteLabel();
    // One routine for the three activation-key buttons; the handlers refresh the menu afterwards.
    virtual void toggleActivationKey(Button* button, std::uint16_t keyCode);
    // "normal" or "note"; any other mode changes nothing.
    virtual void updateNoteLabel(const QString& mode);
    virtual void deselectOtherReopenButtons(Button* button);
    // The button that opens the second page, and that page once opened.
    Button* moreButton() const {
        return moreButton_;
    }
    ArrangementPage* arrangementPage() const {
        return arrangementPage_;
    }

    // The light red that marks a word of the note.
    static Color highlightColor() {
        // Components run from 0 to 1, so 118 of 255 is about 0.46.
        return Color::calibrated(1.0, 118.0 / 255, 118.0 / 255, 1.0);
    }

public slots:
    virtual void cmdButtonClicked(QObject* sender);
    virtual void altButtonClicked(QObject* sender);
    virtual void ctrlButtonClicked(QObject* sender);
    virtual void launchButtonClicked(QObject* sender);
    virtual void maximizeButtonClicked(QObject* sender);
    virtual void centerButtonClicked(QObject* sender);
    virtual void reopenButtonClicked(QObject* sender);
    virtual void reopenButtonTwoClicked(QObject* sender);
    virtual void reopenButtonThreeClicked(QObject* sender);
    // The second page over the first, and back.
    virtual void showArrangementPage(QObject* sender);
    virtual void showMainPage(QObject* sender);

private:
    // Stores the final opacity at once; the animation is only the visible transition.
    void fadeNoteLabel(bool in);
    // Takes over the key code only when the button is on, but saves and refreshes the menu either
    // way.
    void reopenClicked(Button* button, std::int64_t keyCode);
    // Does nothing when there is no application control.
    static void refreshMenu();
    // Accepts null, and steps the button only if its state differs from the wanted one.
    static void setButtonState(Button* button, bool on);

    QPointer<Button> cmdButton_;
    QPointer<Button> altButton_;
    QPointer<Button> ctrlButton_;
    QPointer<View> textView_;
    QPointer<Button> maximizeButton_;
    QPointer<Button> centerButton_;
    QPointer<Button> reopenButton_;
    QPointer<Button> reopenButtonTwo_;
    QPointer<Button> reopenButtonThree_;
    QPointer<Button> launchButton_;
    QPointer<TextField> onlyOneButtonLabel_;
    QPointer<BackgroundImageView> backgroundImageView_;
    QPointer<Button> moreButton_;
    QPointer<ArrangementPage> arrangementPage_;
};

}  // namespace tarno
