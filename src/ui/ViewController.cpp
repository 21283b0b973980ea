// View controllers, window controllers and documents: who holds a page, a window, a window's controllers.
// SPDX-License-Identifier: MIT
#include "ui/ViewController.h"

#include "ui/Storyboard.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace tarno {

// Ties the lifetime of views and windows to the controllers that hold them. A page is built late:
// the first view() runs loadView(), falls back to an empty View, then calls viewDidLoad(). Views
// and windows are held in QPointers, so one deleted elsewhere reads as null here. A document
// shares ownership of its window controllers and closes them together.
ViewController::ViewController() = default;

ViewController::ViewController(const Coder& coder) : identifier_(coder.identifier()), scene_(coder.scene()) {}

ViewController::~ViewController() {
    // A view in a window lives on with the window; one that is nowhere goes with its controller.
    if (auto* v = static_cast<View*>(view_.data())) {
        // Clears the back pointer first: Window::setContentView() later deletes a replaced view
        // only if it has no owning controller.
        v->setOwningController(nullptr);
        if (!v->parentWidget()) delete v;
    }
}

View* ViewController::view() {
    if (!view_) {
        loadView();
        if (!view_) setView(new View);
        // Runs once view_ is set, so an override may call view() without loading again. A view
        // given through setView() beforehand skips this hook.
        viewDidLoad();
    }
    return static_cast<View*>(view_.data());
}

void ViewController::setView(View* view) {
    if (view_ == view) return;
    if (auto* old = static_cast<View*>(view_.data())) {
        old->setOwningController(nullptr);
        if (!old->parentWidget()) delete old;
    }
    view_ = view;
    if (view) view->setOwningController(this);
}

void ViewController::loadView() {
    const Storyboard& storyboard = Storyboard::main();
    std::optional<QJsonObject> scene = scene_;
    // The scene from the Coder wins; otherwise the runtime class name is the key, namespace
    // included, such as "tarno::AboutVC".
    if (!scene) scene = storyboard.sceneForClass(QString::fromLatin1(metaObject()->className()));
    if (!scene || !scene->contains(QLatin1String("view"))) return;
    setView(storyboard.buildView(scene->value(QLatin1String("view")).toObject(), this));
    if (auto* v = static_cast<View*>(view_.data()); v && v->identifier().isEmpty()) v->setIdentifier(identifier_);
}

WindowController::WindowController() = default;

WindowController::WindowController(const Coder&) {}

WindowController::~WindowController() {
    delete window_.data();
}

Window* WindowController::window() const {
    return static_cast<Window*>(window_.data());
}

void WindowController::setWindow(Window* window) {
    if (window_ == window) return;
    delete window_.data();
    window_ = window;
    if (!window) return;
    QPointer<WindowController> self(this);
    // The window stores this callback, so it holds a guarded pointer and does nothing once the
    // controller is gone.
    window->setDesktopCloseHandler([self] {
        if (self) self->close();
    });
}

void WindowController::showWindow(QObject*) {
    Window* w = window();
    if (!w) return;
    if (ViewController* content = w->contentViewController()) content->viewWillAppear();
    w->makeKeyAndOrderFront();
}

void WindowController::close() {
    // Only hides the window, so showWindow() can bring the same one back.
    if (Window* w = window()) w->orderOut();
}

Document::~Document() = default;

void Document::addWindowController(const std::shared_ptr<WindowController>& controller) {
    if (!controller) return;
    controller->setDocument(this);
    controllers_.push_back(controller);
}

std::optional<QByteArray> Document::dataOfType(const QString&, DocumentError* error) {
    if (error) *error = {QStringLiteral("NSOSStatusErrorDomain"), unimplementedErr, {}};
    return std::nullopt;
}

bool Document::readFromData(const QByteArray&, const QString&, DocumentError* error) {
    if (error) *error = {QStringLiteral("NSOSStatusErrorDomain"), unimplementedErr, {}};
    return false;
}

void Document::close() {
    // Set before the loop, so isClosed() is already true while the controllers close.
    closed_ = true;
    // A controller may drop the document's last reference while it closes; hold them all first.
    const auto controllers = controllers_;
    for (const auto& controller : controllers) controller->close();
}

}  // namespace tarno
