// The window family: the frame the three windows share, their controllers and documents.
// SPDX-License-Identifier: MIT
#include "ui/frame/WindowFamily.h"

#include "core/GlobalState.h"
#include "platform/Desktop.h"
#include "ui/ApplicationControl.h"
#include "ui/View.h"

namespace tarno {

// ---- Windows

FamilyWindow::FamilyWindow(Size contentSize, const Color& background)
    : Window(contentRectForFrameRect({100, 100, contentSize.width, contentSize.height}, familyStyleMask),
             familyStyleMask, BackingStoreType::Buffered, false) {
    // Sets up the shared look of the family's windows and runs their opening and closing. The
    // FamilyWindow constructor fixes style, transparency and rounding, and each subclass adds its
    // size, background and title. The controller makes the close disc before there is any window;
    // openFamilyWindow then takes the window, stores the page, makes it the content, has
    // windowDidLoad attach the disc, and shows the result. Closing ends by switching the menu
    // items back on through the application control.
    setTitlebarAppearsTransparent(true);
    setShowsToolbarButton(false);
    setOpaque(false);
    setBackgroundColor(background);
    setMovableByWindowBackground(true);
    setHasShadow(true);
    setStyleMask(familyStyleMask);
    setBackingType(BackingStoreType::Buffered);
    setIgnoresMouseEvents(false);
    // Called from a constructor, this runs FamilyWindow's own version even where a subclass
    // overrides it.
    setupContentView();
    center();
}

void FamilyWindow::setupContentView() {
    View* content = contentView();
    if (!content) return;
    content->setWantsLayer(true);
    if (Layer* layer = content->layer()) {
        layer->setBackgroundColor(Color::clear());
        // The corner radius rounds what lies inside the view only because the layer also clips to
        // its bounds.
        layer->setMasksToBounds(true);
        layer->setCornerRadius(5.0);
    }
}

PreferencesWindow::PreferencesWindow(const Rect&, std::uint64_t, BackingStoreType, bool)
    : FamilyWindow(contentSize, Color::clear()) {
    setWindowTitle(tr("TARNO Preferences"));
}

PreferencesWindow::PreferencesWindow(const Coder&) : FamilyWindow(contentSize, Color::clear()) {
    fatalError("init(coder:) has not been implemented");
}

AboutWindow::AboutWindow(const Rect&, std::uint64_t, BackingStoreType, bool)
    : FamilyWindow(contentSize, Color::clear()) {
    setWindowTitle(tr("About TARNO"));
}

AboutWindow::AboutWindow(const Coder&) : FamilyWindow(contentSize, Color::clear()) {
    fatalError("init(coder:) has not been implemented");
}

WelcomeWindow::WelcomeWindow(const Rect&, std::uint64_t, BackingStoreType, bool)
    : FamilyWindow(contentSize, backgroundColorValue()) {
    setWindowTitle(tr("Welcome to TARNO"));
}

WelcomeWindow::WelcomeWindow(const Coder&) : FamilyWindow(contentSize, backgroundColorValue()) {
    fatalError("init(coder:) has not been implemented");
}

// ---- Window controllers

FamilyWindowController::FamilyWindowController(Size contentSize, const QString& closeColor) {
    const Rect host{0, 0, contentSize.width, contentSize.height};
    // An empty name takes the constructor that leaves the disc's own default, "blackColor", in
    // place.
    closeButton_ = closeColor.isEmpty() ? new WindowButton(host) : new WindowButton(host, closeColor);
}

FamilyWindowController::~FamilyWindowController() {
    // The disc belongs to the controller, not to the window it sits on.
    if (closeButton_) closeButton_->removeFromSuperview();
    // The window is let go while the page is still alive, because it was handed the page as a raw
    // pointer.
    setWindow(nullptr);
    page_.reset();
    delete closeButton_.data();
}

void FamilyWindowController::setWindow(Window* newWindow) {
    // The disc leaves the old window before another takes over; setting the same window again
    // keeps it where it is.
    if (closeButton_ && window() != newWindow) closeButton_->removeFromSuperview();
    WindowController::setWindow(newWindow);
}

void FamilyWindowController::windowDidLoad() {
    if (window() && window()->contentView() && closeButton_) window()->contentView()->addSubview(closeButton_);
    if (closeButton_) {
        closeButton_->setTarget(this);
        closeButton_->setAction("close");
    }
    // Escape and Ctrl+W do what the close disc does, where the window closes by keys.
    if (window() && closesByKeys()) {
        // The handler holds a guarded pointer, so a key pressed after the disc is gone does
        // nothing. The click it performs reaches close through the target and action set above.
        window()->setCloseKeyHandler([disc = QPointer<WindowButton>(closeButton_)] {
            if (disc) disc->performClick();
        });
    }
}

void FamilyWindowController::close() {
    ownWindowOpen = false;
    WindowController::close();
    if (ApplicationControl* delegate = applicationControl()) delegate->toggleShowMenuItems(true);
}

void FamilyWindowController::openFamilyWindow(Window* newWindow, std::shared_ptr<ViewController> page) {
    setWindow(newWindow);
    page_ = std::move(page);
    if (!window()) return;
    // The page becomes the window's content, with the close disc on top of it.
    window()->setContentViewController(page_.get());
    // This has to follow the change of content: the disc is added to the current content view,
    // which is now the page's. The rounding is repeated below for the same reason.
    windowDidLoad();
    if (View* content = window()->contentView(); content && content->layer()) {
        content->layer()->setMasksToBounds(true);
        content->layer()->setCornerRadius(5.0);
    }
    if (hasDesktop()) desktop().activateIgnoringOtherApps();
    showWindow(this);
    window()->invalidateShadow();
}

}  // namespace tarno
