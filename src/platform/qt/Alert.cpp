// TARNO's alert: a small dialog drawn in the colours of TARNO's pages, placed as its windows are.
// SPDX-License-Identifier: MIT
#include "platform/qt/Alert.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Desktop.h"
#include "platform/Log.h"
#include "platform/WindowPlacement.h"

namespace tarno::qt {

namespace {

// The page colours of Preferences and About, and the light red of TARNO's start button.
const char* const alertStyle = R"(
tarno--qt--AlertDialog { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #23262D, stop:1 #15171B);
                         border: 1px solid #363B45; }
QLabel#title { color: #F2F3F5; font-size: 16px; font-weight: bold; }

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

// The line under a page's title, with its short light-red mark in the middle, as Preferences has.
class TitleRule : public QWidget {
public:
    TitleRule() { setFixedHeight(3); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, 1, width(), 1), QColor(255, 255, 255, 20));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF, 0x76, 0x76));
        painter.drawRoundedRect(QRectF((width() - 40) / 2.0, 0, 40, 3), 1.5, 1.5);
    }
};

}  // namespace

// Frameless as TARNO's other windows are: no desktop draws a minimize or maximize button on it, and
// it carries its title itself, as their pages do.
AlertDialog::AlertDialog(const QString& messageText, const QString& informativeText)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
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

    title_ = new QLabel(windowTitle());
    title_->setObjectName(QStringLiteral("title"));
    title_->setAlignment(Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 14, 24, 18);
    layout->setSpacing(10);
    layout->addWidget(title_);
    layout->addWidget(new TitleRule);
    layout->addSpacing(8);
    layout->addWidget(message_);
    layout->addWidget(informative_);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    setFixedWidth(alertWidth);
    ok_->setFocus();
}

QString AlertDialog::title() const {
    return title_->text();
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
    // As tall as its wrapped words need at its width, no taller.
    setFixedHeight(layout()->totalHeightForWidth(width()));
    const auto area = freeAreaUnderPointer();
    if (!area) return;
    // The frame (the desktop's title bar and borders) centred, not only the alert's inside.
    const QSize framed = frameGeometry().size();
    const QPoint inside = geometry().topLeft() - frameGeometry().topLeft();
    const QPoint frameAt = fittedPlacement({double(framed.width()), double(framed.height())}, *area).second.topLeft();
    setGeometry(QRect(frameAt + inside, size()));
}

// Moved by a press anywhere but on its button, as TARNO's windows are.
void AlertDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void AlertDialog::mouseMoveEvent(QMouseEvent* event) {
    if (dragOffset_ && (event->buttons() & Qt::LeftButton)) move(event->globalPosition().toPoint() - *dragOffset_);
    QDialog::mouseMoveEvent(event);
}

void AlertDialog::mouseReleaseEvent(QMouseEvent* event) {
    dragOffset_.reset();
    QDialog::mouseReleaseEvent(event);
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
