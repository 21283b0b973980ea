// The window family: the frame the three windows share, their controllers and documents.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>

#include <QPointer>

#include "ui/Storyboard.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/about/AboutVC.h"
#include "ui/frame/WindowButton.h"
#include "ui/preferences/PreferencesVC.h"
#include "ui/welcome/WelcomeVC.h"

namespace tarno {

// The frame TARNO's three windows share: fixed size, the title bar merged into the content
// and transparent, no desktop buttons, rounded content corners, movable by the background. The
// rectangle, style and backing a caller passes are disregarded: every window of a class is the same.
class FamilyWindow : public Window {
    Q_OBJECT
public:
    // Titled, textured background, full-size content view.
    static constexpr std::uint64_t familyStyleMask = 33025;

    // Rounds the content view's corners.
    virtual void setupContentView();

protected:
    FamilyWindow(Size contentSize, const Color& background);
};

class PreferencesWindow : public FamilyWindow {
    Q_OBJECT
public:
    static constexpr Size contentSize{310, 459};
    PreferencesWindow(const Rect& contentRect, std::uint64_t styleMask, BackingStoreType backing, bool defer);
    explicit PreferencesWindow(const Coder& coder);
};

class AboutWindow : public FamilyWindow {
    Q_OBJECT
public:
    static constexpr Size contentSize{280, 245};
    AboutWindow(const Rect& contentRect, std::uint64_t styleMask, BackingStoreType backing, bool defer);
    explicit AboutWindow(const Coder& coder);
};

class WelcomeWindow : public FamilyWindow {
    Q_OBJECT
public:
    static constexpr Size contentSize{310, 459};
    // A near-black 15/255 grey behind the pages.
    static Color backgroundColorValue() { return Color::calibrated(15.0 / 255, 15.0 / 255, 15.0 / 255, 1); }
    WelcomeWindow(const Rect& contentRect, std::uint64_t styleMask, BackingStoreType backing, bool defer);
    explicit WelcomeWindow(const Coder& coder);
};

// What the three window controllers share: the close disc and the way a window is opened and closed.
class FamilyWindowController : public WindowController {
    Q_OBJECT
    Q_PROPERTY(tarno::WindowButton* closeButton READ closeButton)
public:
    ~FamilyWindowController() override;

    WindowButton* closeButton() const { return closeButton_; }
    void setWindow(Window* window) override;
    // Puts the close disc on the content, on top, and makes it close this controller.
    void windowDidLoad() override;
    // The page inside the window.
    ViewController* pageController() const { return page_.get(); }

public slots:
    // Clears `ownWindowOpen`, closes the window, then lets the menu items be chosen again.
    void close() override;

protected:
    // An empty colour name gives the close disc its usual black.
    FamilyWindowController(Size contentSize, const QString& closeColor);
    // Whether Escape and Ctrl+W close the window as the close disc does.
    virtual bool closesByKeys() const { return true; }
    static QString whiteCloseDisc() { return QStringLiteral("whiteColor"); }
    // Builds a new window of the family around a new page and shows it.
    void openFamilyWindow(Window* window, std::shared_ptr<ViewController> page);
    std::shared_ptr<ViewController> page_;

private:
    QPointer<WindowButton> closeButton_;
};

// One member of the family: a controller that opens a window of its class around a new page of
// its class. The three controllers below are its instances under the names they are known by.
template <class WindowType, class PageType>
class FamilyMemberController : public FamilyWindowController {
public:
    PageType* page() const { return dynamic_cast<PageType*>(page_.get()); }
    void setPage(std::shared_ptr<PageType> page) { page_ = std::move(page); }

    // A new window and a new page each time; the rectangle is disregarded by the window.
    void openWindow() {
        const Size size = WindowType::contentSize;
        openFamilyWindow(new WindowType({0, 0, size.width, size.height}, WindowStyle::TexturedBackground,
                                        BackingStoreType::Buffered, false),
                         std::make_shared<PageType>());
    }

protected:
    // Made around a window already there.
    FamilyMemberController(Window* window, const QString& closeColor)
        : FamilyWindowController(WindowType::contentSize, closeColor) {
        WindowController::setWindow(window);
    }
    // Made from the storyboard, without a window until one opens.
    explicit FamilyMemberController(const QString& closeColor)
        : FamilyWindowController(WindowType::contentSize, closeColor) {}
};

class PreferencesWindowViewController : public FamilyMemberController<PreferencesWindow, PreferencesVC> {
    Q_OBJECT
    Q_PROPERTY(tarno::PreferencesVC* preferenceVc READ preferenceVc)
public:
    explicit PreferencesWindowViewController(Window* window) : FamilyMemberController(window, {}) {}
    explicit PreferencesWindowViewController(const Coder&) : FamilyMemberController(QString()) {}

    PreferencesVC* preferenceVc() const { return page(); }
    virtual void setPreferenceVc(std::shared_ptr<PreferencesVC> page) { setPage(std::move(page)); }

public slots:
    virtual void openPreferencesWindow() { openWindow(); }
};

class AboutWindowViewController : public FamilyMemberController<AboutWindow, AboutVC> {
    Q_OBJECT
    Q_PROPERTY(tarno::AboutVC* aboutVc READ aboutVc)
public:
    explicit AboutWindowViewController(Window* window) : FamilyMemberController(window, whiteCloseDisc()) {}
    explicit AboutWindowViewController(const Coder&) : FamilyMemberController(whiteCloseDisc()) {}

    AboutVC* aboutVc() const { return page(); }
    virtual void setAboutVc(std::shared_ptr<AboutVC> page) { setPage(std::move(page)); }

public slots:
    virtual void openAboutWindow() { openWindow(); }
};

class WelcomeWindowViewController : public FamilyMemberController<WelcomeWindow, WelcomeVC> {
    Q_OBJECT
    Q_PROPERTY(tarno::WelcomeVC* welcomeVc READ welcomeVc)
public:
    explicit WelcomeWindowViewController(Window* window) : FamilyMemberController(window, whiteCloseDisc()) {}
    explicit WelcomeWindowViewController(const Coder&) : FamilyMemberController(whiteCloseDisc()) {}

    WelcomeVC* welcomeVc() const { return page(); }
    virtual void setWelcomeVc(std::shared_ptr<WelcomeVC> page) { setPage(std::move(page)); }

protected:
    // The pages are walked to their end; a stray Escape does not end the Welcome.
    bool closesByKeys() const override { return false; }

public slots:
    // The Welcome window opens under the same name as the About window.
    virtual void openAboutWindow() { openWindow(); }
};

// The document of one member: it loads its window controller from the storyboard and opens the
// window. The documents are never saved or read.
template <class Controller>
class FamilyDocument : public Document {
public:
    std::shared_ptr<Controller> controller() const { return controller_; }
    void setController(std::shared_ptr<Controller> controller) { controller_ = std::move(controller); }

    void makeWindowControllers() override {
        auto controller = Storyboard::storyboardWithName(QStringLiteral("Storyboard"))->instantiate<Controller>(scene_);
        setController(controller);
        if (!controller) return;
        addWindowController(controller);
        controller->openWindow();
    }

protected:
    // The storyboard scene the controller is made from.
    explicit FamilyDocument(const char* scene) : scene_(QString::fromLatin1(scene)) {}

private:
    QString scene_;
    std::shared_ptr<Controller> controller_;
};

class PreferencesDocument : public FamilyDocument<PreferencesWindowViewController> {
    Q_OBJECT
public:
    PreferencesDocument() : FamilyDocument("MainWindowVC") {}
    std::shared_ptr<PreferencesWindowViewController> preferencesWindowViewController() const { return controller(); }
    virtual void setPreferencesWindowViewController(std::shared_ptr<PreferencesWindowViewController> controller) {
        setController(std::move(controller));
    }
};

class AboutDocument : public FamilyDocument<AboutWindowViewController> {
    Q_OBJECT
public:
    AboutDocument() : FamilyDocument("AboutWc") {}
    std::shared_ptr<AboutWindowViewController> aboutWindowViewController() const { return controller(); }
    virtual void setAboutWindowViewController(std::shared_ptr<AboutWindowViewController> controller) {
        setController(std::move(controller));
    }
};

class WelcomeDocument : public FamilyDocument<WelcomeWindowViewController> {
    Q_OBJECT
public:
    WelcomeDocument() : FamilyDocument("WelcomeWc") {}
    std::shared_ptr<WelcomeWindowViewController> welcomeWindowViewController() const { return controller(); }
    virtual void setWelcomeWindowViewController(std::shared_ptr<WelcomeWindowViewController> controller) {
        setController(std::move(controller));
    }
};

}  // namespace tarno
