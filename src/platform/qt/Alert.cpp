// TARNO's alert: a small dialog drawn in the colours of TARNO's pages, placed as its windows are.
// SPDX-License-Identifier: MIT
#include "platform/qt/Alert.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Desktop.h"
#include "platform/Log.h"
#include "platform/WindowPlacement.h"

namespace tarno::qt {

namespace {

// The page colours of Preferences and About, and the light red of TARNO's start button.
const char* const alertStyle = R"(
tarno--qt--AlertDialog { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #23262D, stop:1 #15171B); }
QLabel#message { color: #F2F3F5; font-size: 15px; font-weight: bold; }
QLabel#informative { color: #C9CDD3; font-size: 12px; }
QPushButton { color: #FFFFFF; font-size: 13px; font-weight: bold; min-width: 96px; min-height: 30px;
              border-radius: 15px; border: 1px solid rgba(255, 255, 255, 64);
              background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FF8A8A, stop:1 #F06464); }
QPushButton:hover { background: #FF9A9A; }
QPushButton:pressed { background: #E05A5A; }
QPushButton:focus { border: 1px solid #FFFFFF; }
)";

constexpr int alertWidth = 420;

}  // namespace

AlertDialog::AlertDialog(const QString& messageText, const QString& informativeText)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("TARNO"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/io.github.tarno.Tarno.svg")));
    setStyleSheet(QString::fromLatin1(alertStyle));
    setModal(true);

    message_ = new QLabel(messageText);
    message_->setObjectName(QStringLiteral("message"));
    informative_ = new QLabel(informativeText);
    informative_->setObjectName(QStringLiteral("informative"));
    for (QLabel* label : {message_, informative_}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    informative_->setHidden(informativeText.isEmpty());
    ok_ = new QPushButton(QCoreApplication::translate("Alert", "OK"));
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(10);
    layout->addWidget(message_);
    layout->addWidget(informative_);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    setFixedWidth(alertWidth);
    ok_->setFocus();
}

QString AlertDialog::messageText() const {
    return message_->text();
}

QString AlertDialog::informativeText() const {
    return informative_->text();
}

void AlertDialog::placeUnderPointer() {
    // Its size as it will show: the style sheet's fonts and margins in, the words wrapped.
    ensurePolished();
    for (QWidget* child : findChildren<QWidget*>()) child->ensurePolished();
    layout()->activate();
    adjustSize();
    const auto area = freeAreaUnderPointer();
    if (!area) return;
    // The frame (the desktop's title bar and borders) centred, not only the alert's inside.
    const QSize framed = frameGeometry().size();
    const QPoint inside = geometry().topLeft() - frameGeometry().topLeft();
    const QPoint frameAt = fittedPlacement({double(framed.width()), double(framed.height())}, *area).second.topLeft();
    setGeometry(QRect(frameAt + inside, size()));
}

void AlertDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown, the alert knows its frame; it moves where TARNO puts its windows.
    placeUnderPointer();
}

int runModalAlert(const QString& messageText, const QString& informativeText) {
    // Where no window manager shows it, or the alert opens behind other windows, whoever reads the
    // terminal or the session log learns what holds TARNO.
    qCWarning(lcTarno, "%s",
              qPrintable(QCoreApplication::translate("Alert", "waiting for the alert \"%1\" to be dismissed with OK")
                             .arg(messageText)));
    AlertDialog alert(messageText, informativeText);
    // Mapped near its place at once; where it is shown it knows its frame and moves the last pixels.
    alert.placeUnderPointer();
    alert.exec();
    // One button: however the alert went away, its answer is that button's.
    return AlertFirstButtonReturn;
}

}  // namespace tarno::qt
