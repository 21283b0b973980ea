// TARNO's alert in TARNO's own look on every desktop: its title, the message in bold over its
// explanation, one OK button, no icon, no minimize or maximize button, centred on the screen under
// the pointer as TARNO's windows are.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include <QDialog>
#include <QPoint>
#include <QString>

class QLabel;
class QPushButton;

namespace tarno::qt {

class AlertDialog : public QDialog {
    Q_OBJECT
public:
    AlertDialog(const QString& messageText, const QString& informativeText);

    // The title it shows at its top: TARNO, as its window title is.
    QString title() const;
    QString messageText() const;
    QString informativeText() const;
    QPushButton* okButton() const { return ok_; }
    // Puts the alert where TARNO puts its windows: centred across the free part of the screen under
    // the pointer, a third of the room above it.
    void placeUnderPointer();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* informative_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::optional<QPoint> dragOffset_;
};

// Shows the alert and waits until it is dismissed, by its button, the Escape key or the window's
// close button; gives AlertFirstButtonReturn, the answer of its one button.
int runModalAlert(const QString& messageText, const QString& informativeText);

}  // namespace tarno::qt
