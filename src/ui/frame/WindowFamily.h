#pragma once

#include <cstdint>
#include <memory>

#include <QPointer>

#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/about/AboutVC.h"
#include "ui/frame/WindowButton.h"
#include "ui/preferences/PreferencesVC.h"
#include "ui/welcome/WelcomeVC.h"

namespace tarno {

// The frame the system's three windows share: fixed size, the title bar merged into the content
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
    FamilyWindowController(Size contentSize, const QString& closeColor);
    // Builds a new window of the family around a new page and shows it.
    void openFamilyWindow(Window* window, std::shared_ptr<ViewController> page);
    std::shared_ptr<ViewController> page_;

private:
    QPointer<WindowButton> closeButton_;
};

class PreferencesWindowViewController : public FamilyWindowController {
    Q_OBJECT
    Q_PROPERTY(tarno::PreferencesVC* preferenceVc READ preferenceVc)
public:
    explicit PreferencesWindowViewController(Window* window);
    explicit PreferencesWindowViewController(const Coder& coder);

    PreferencesVC* preferenceVc() const;
    virtual void setPreferenceVc(std::shared_ptr<PreferencesVC> page);

public slots:
    virtual void openPreferencesWindow();
};

class AboutWindowViewController : public FamilyWindowController {
    Q_OBJECT
    Q_PROPERTY(tarno::AboutVC* aboutVc READ aboutVc)
public:
    explicit AboutWindowViewController(Window* window);
    explicit AboutWindowViewController(const Coder& coder);

    AboutVC* aboutVc() const;
    virtual void setAboutVc(std::shared_ptr<AboutVC> page);

public slots:
    virtual void openAboutWindow();
};

class WelcomeWindowViewController : public FamilyWindowController {
    Q_OBJECT
    Q_PROPERTY(tarno::WelcomeVC* welcomeVc READ welcomeVc)
public:
    explicit WelcomeWindowViewController(Window* window);
    explicit WelcomeWindowViewController(const Coder& coder);

    WelcomeVC* welcomeVc() const;
    virtual void setWelcomeVc(std::shared_ptr<WelcomeVC> page);

public slots:
    // The Welcome window opens under the same name as the About window.
    virtual void openAboutWindow();
};

// Each document loads its window controller from the storyboard and opens its window. They are
// never saved or read.
class PreferencesDocument : public Document {
    Q_OBJECT
public:
    PreferencesDocument() = default;
    std::shared_ptr<PreferencesWindowViewController> preferencesWindowViewController() const { return controller_; }
    virtual void setPreferencesWindowViewController(std::shared_ptr<PreferencesWindowViewController> controller) {
        controller_ = std::move(controller);
    }
    void makeWindowControllers() override;

private:
    std::shared_ptr<PreferencesWindowViewController> controller_;
};

class AboutDocument : public Document {
    Q_OBJECT
public:
    AboutDocument() = default;
    std::shared_ptr<AboutWindowViewController> aboutWindowViewController() const { return controller_; }
    virtual void setAboutWindowViewController(std::shared_ptr<AboutWindowViewController> controller) {
        controller_ = std::move(controller);
    }
    void makeWindowControllers() override;

private:
    std::shared_ptr<AboutWindowViewController> controller_;
};

class WelcomeDocument : public Document {
    Q_OBJECT
public:
    WelcomeDocument() = default;
    std::shared_ptr<WelcomeWindowViewController> welcomeWindowViewController() const { return controller_; }
    virtual void setWelcomeWindowViewController(std::shared_ptr<WelcomeWindowViewController> controller) {
        controller_ = std::move(controller);
    }
    void makeWindowControllers() override;

private:
    std::shared_ptr<WelcomeWindowViewController> controller_;
};

}  // namespace tarno
