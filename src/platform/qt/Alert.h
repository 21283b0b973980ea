// TARNO's alert in TARNO's own look on every desktop: a title, the message in bold over its
// explanation, one OK button, no icon, no minimize or maximize button, centred on the screen under
// the pointer as TARNO's windows are.
// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace tarno::qt {

class AlertDialog : public QDialog {
    Q_OBJECT
public:
    AlertDialog(const QString& messageText, const QString& informativeText);

    QString messageText() const;
    QString informativeText() const;
    QPushButton* okButton() const { return ok_; }
    // Puts the alert where TARNO puts its windows: centred across the free part of the screen under
    // the pointer, a third of the room above it.
    void placeUnderPointer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* message_ = nullptr;
    QLabel* informative_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Shows the alert and waits until it is dismissed, by its button, the Escape key or the window's
// close button; gives AlertFirstButtonReturn, the answer of its one button.
int runModalAlert(const QString& messageText, const QString& informativeText);

}  // namespace tarno::qt
