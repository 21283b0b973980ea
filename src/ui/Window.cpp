// TARNO's own top-level windows, drawn as frameless Qt windows.
// SPDX-License-Identifier: MIT
#include "ui/Window.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

#include "platform/Desktop.h"
#include "platform/WindowPlacement.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace tarno {

namespace {

// Off screen there is no window manager to raise, activate or shape a window.
bool onScreen() {
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

}  // namespace

// The message goes through "%s", so a percent sign in it is printed as it stands. abort() ends the
// process without running destructors.
void fatalError(const char* message) {
    qCWarning(lcTarno, "%s", message);
    std::abort();
}

// The order of steps matters: setFrameOrigin subtracts the current height, so the size is fixed
// first, and setContentView sizes its view from contentSize_.
Window::Window(const Rect& contentRect, std::uint64_t styleMask, BackingStoreType backing, bool)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), styleMask_(styleMask), backing_(backing) {
    setAttribute(Qt::WA_TranslucentBackground);
    // A close only hides the window; the object stays valid until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // TARNO has no main window: closing one of its windows never ends it.
    setAttribute(Qt::WA_QuitOnClose, false);
    contentSize_ = contentRect.size();
    setFixedSize(static_cast<int>(contentRect.width + 0.5), static_cast<int>(contentRect.height + 0.5));
    setFrameOrigin(contentRect.origin());
    setWindowTitle(QStringLiteral("TARNO"));
    // The taskbar and the window switcher show TARNO's own icon, not a generic one.
    setWindowIcon(QIcon(QStringLiteral(":/icons/io.github.tarno.Tarno.svg")));
    // Every window starts with an empty content view of its content size.
    setContentView(new View);
}

Window::~Window() = default;

// The title bar comes off the top. With y growing upwards the origin stays put: a titled frame 273
// high leaves content 245 high at the same x and y.
Rect Window::contentRectForFrameRect(const Rect& frame, std::uint64_t styleMask) {
    if ((styleMask & WindowStyle::Titled) && !(styleMask & WindowStyle::FullSizeContentView))
        return {frame.x, frame.y, frame.width, frame.height - titleBarHeight};
    return frame;
}

void Window::setStyleMask(std::uint64_t mask) {
    styleMask_ = mask;
}

void Window::setOpaque(bool flag) {
    opaque_ = flag;
    update();
}

void Window::setBackgroundColor(const Color& color) {
    background_ = color;
    update();
}

void Window::setIgnoresMouseEvents(bool flag) {
    ignoresMouse_ = flag;
    setAttribute(Qt::WA_TransparentForMouseEvents, flag);
}

View* Window::contentView() const {
    // The downcast holds because setContentView is the only place that fills contentView_, and it
    // takes a View. The pointer turns null by itself once the view is deleted.
    return static_cast<View*>(contentView_.data());
}

ViewController* Window::contentViewController() const {
    return static_cast<ViewController*>(contentViewController_.data());
}

// Setting the current view again returns early; going on would delete the very view being
// installed when no controller holds it.
void Window::setContentView(View* view) {
    if (view == contentView()) return;
    View* old = contentView();
    if (old) {
        old->hide();
        // Detaching ends the window's ownership as Qt parent, so a view held by a controller
        // outlives the window.
        old->setParent(nullptr);
        if (!old->owningController()) delete old;
    }
    contentView_ = view;
    if (view) {
        view->setParent(this);
        view->setFrame({0, 0, contentSize_.width, contentSize_.height});
        view->relayout();
        view->move(0, 0);
        // setParent hides a widget, so the view has to be shown again.
        view->show();
    }
    applyShape();
}

// The window only watches the controller and doesn't own it. A null controller leaves the window
// without a content view.
void Window::setContentViewController(ViewController* controller) {
    contentViewController_ = controller;
    setContentView(controller ? controller->view() : nullptr);
}

double Window::primaryScreenHeight() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

// Flips Qt's top-left y to a bottom-left one: on a screen 1080 high, a window 300 high at y 100
// has its origin at 1080 - 100 - 300 = 680. Width and height are the scaled pixel size, not
// contentSize_.
Rect Window::frame() const {
    return {static_cast<double>(x()), primaryScreenHeight() - y() - height(), static_cast<double>(width()),
            static_cast<double>(height())};
}

// The inverse of frame(). It depends on the current height, so a later change of size keeps the
// top edge, not this origin.
void Window::setFrameOrigin(Point origin) {
    move(static_cast<int>(origin.x), static_cast<int>(primaryScreenHeight() - origin.y - height()));
}

std::pair<double, QRect> Window::fittedPlacement(Size content, const QRect& area) {
    // The qualified name picks the free function; unqualified, this would call itself.
    return tarno::fittedPlacement(content, area);
}

// Sizes are always worked out from contentSize_, so repeated scaling doesn't add up: 280 by 245
// points at 0.5 gives 140 by 122 pixels, the fraction cut off.
void Window::setContentScale(double scale) {
    if (scale <= 0 || scale == contentScale_) return;
    contentScale_ = scale;
    setFixedSize(std::max(1, static_cast<int>(contentSize_.width * scale)),
                 std::max(1, static_cast<int>(contentSize_.height * scale)));
    if (View* content = contentView()) content->relayout();
    // resizeEvent does this too, but Qt sends none when the pixel size comes out the same, and the
    // corner radius still depends on the scale.
    applyShape();
    update();
}

// Without a free area the window stays where it is. Only the corner of the fitted place is used,
// as setContentScale has already set the size.
void Window::center() {
    const auto area = freeAreaUnderPointer();
    if (!area) return;
    const auto [scale, place] = fittedPlacement(contentSize_, *area);
    setContentScale(scale);
    move(place.topLeft());
}

void Window::makeKeyAndOrderFront() {
    show();
    if (!onScreen()) return;
    raise();
    activateWindow();
}

void Window::orderOut() {
    hide();
}

void Window::closeEvent(QCloseEvent* event) {
    // TARNO itself only ever hides its windows; a close comes from the desktop. The window goes
    // as the desktop asked, and its controller then sets the menu and the open flag right.
    QWidget::closeEvent(event);
    // Qt hides the window only after this event returns, so it is still visible while the handler
    // runs. orderOut() doesn't come through here.
    if (event->isAccepted() && desktopCloseHandler_) desktopCloseHandler_();
}

void Window::keyPressEvent(QKeyEvent* event) {
    // The platform's close shortcut may differ from Ctrl+W, so that is tested as well, with no
    // other modifier held.
    const bool closeKey = event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close) ||
                          (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier);
    if (!closeKey || !closeKeyHandler_) return QWidget::keyPressEvent(event);
    event->accept();
    closeKeyHandler_();
}

void Window::invalidateShadow() {
    ++shadowInvalidations_;
    applyShape();
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyShape();
}

// Without a compositor a translucent window shows black where it is clear, so the rounded
// corners are cut out of the window's shape as well.
void Window::applyShape() {
    double radius = 0;
    if (View* content = contentView(); content && content->layer() && content->layer()->masksToBounds())
        radius = content->layer()->cornerRadius();
    if (!onScreen()) return;
    // Clearing matters when a rounded content view gives way to a square one: the old mask would
    // go on cutting the corners.
    if (radius <= 0) {
        clearMask();
        return;
    }
    // The layer's radius is in points and the mask in pixels: 10 at scale 0.5 becomes 5.
    radius *= contentScale_;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void Window::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source mode replaces pixels instead of blending, so the transparent fill below really clears
    // the window, and a translucent background keeps its own alpha.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    double radius = 0;
    if (View* content = contentView(); content && content->layer() && content->layer()->masksToBounds())
        radius = content->layer()->cornerRadius() * contentScale_;
    painter.fillRect(rect(), Qt::transparent);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, toQColor(background_));
}

void Window::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !movable_) return event->ignore();
    // Where the platform takes over the drag, dragOffset_ stays empty and mouseMoveEvent does
    // nothing. Otherwise the window is moved by hand.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void Window::mouseMoveEvent(QMouseEvent* event) {
    // The offset keeps the grabbed point under the pointer: pressed at x 500 with the window at
    // 420 it is 80, so a pointer at 510 puts the window at 430.
    if (dragOffset_) move(event->globalPosition().toPoint() - *dragOffset_);
}

void Window::mouseReleaseEvent(QMouseEvent*) {
    dragOffset_.reset();
}

}  // namespace tarno
