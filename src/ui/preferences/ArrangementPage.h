// The second page of Preferences: sizes on a repeated arrow, gaps, windows left alone, taken keys.
// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>

#include "ui/View.h"

class QLineEdit;

namespace tarno {

// A one-line text the user edits, in the page's look; it fills its view.
class EditField : public View {
    Q_OBJECT
public:
    explicit EditField(const Rect& frame = {});
    QLineEdit* lineEdit() const { return edit_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* edit_;
};

// The settings the first page has no room for: `cyclesSizes`, `gapPixels` and
// `leftAloneApplications`, each saved at once, and which of the gestures' keys the desktop
// already holds, with what to do about it. Its back button sends `showMainPage` to the target.
class ArrangementPage : public View {
    Q_OBJECT
public:
    explicit ArrangementPage(const Rect& frame, QObject* target);

    Button* cyclesButton() const { return cycles_; }
    Button* smallerGapButton() const { return smallerGap_; }
    Button* largerGapButton() const { return largerGap_; }
    TextField* gapLabel() const { return gapLabel_; }
    EditField* leftAloneField() const { return leftAlone_; }
    TextField* takenKeysLabel() const { return takenKeys_; }
    Button* backButton() const { return back_; }

    // Shows the settings as they stand and asks nothing of the desktop.
    void updateFromSettings();
    // The lines of the keys another binding holds: the keys, who holds them, what to do.
    static QString takenKeysText();

public slots:
    void cyclesClicked(QObject* sender);
    void smallerGapClicked(QObject* sender);
    void largerGapClicked(QObject* sender);
    // Takes the ids typed, one or more, between commas.
    void leftAloneEdited();

private:
    void setGap(int gap);

    QPointer<Button> cycles_;
    QPointer<Button> smallerGap_;
    QPointer<Button> largerGap_;
    QPointer<TextField> gapLabel_;
    QPointer<EditField> leftAlone_;
    QPointer<TextField> takenKeys_;
    QPointer<Button> back_;
};

}  // namespace tarno
