// The frame the three windows share, their controllers and documents, and the delegate's operations.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "support/Shown.h"
#include "support/SimSession.h"

namespace tarno::test {
namespace {

// Checks what the Preferences, About and Welcome windows have in common, from bare construction up
// to opening and closing them through the delegate. Tables hold what differs between the three,
// and the tests loop over them. The later tests run in a simulated session and follow one cycle:
// the delegate opens a window, which sets ownWindowOpen and disables the menu items, and closing
// it undoes both. Since the session and the global documents are shared by the rounds of a loop, a
// window has to be closed again before the next one opens.
struct FamilyCase {
    const char* name;
    // Gives back a bare pointer made with new, so the caller has to take ownership.
    std::function<Window*(const Rect&, std::uint64_t, BackingStoreType)> make;
    Size size;
    Color background;
};

// The makers pass rectangle, mask and backing on to the constructor unchanged, so a test can make
// requests that the window is expected to override.
const FamilyCase families[] = {
    {"Preferences",
     [](const Rect& r, std::uint64_t m, BackingStoreType b) -> Window* { return new PreferencesWindow(r, m, b, true); },
     {310, 459},
     Color::clear()},
    {"About",
     [](const Rect& r, std::uint64_t m, BackingStoreType b) -> Window* { return new AboutWindow(r, m, b, true); },
     {280, 245},
     Color::clear()},
    {"Welcome",
     [](const Rect& r, std::uint64_t m, BackingStoreType b) -> Window* { return new WelcomeWindow(r, m, b, true); },
     {310, 459},
     Color::calibrated(15.0 / 255, 15.0 / 255, 15.0 / 255, 1)},
};

TEST(FamilyWindowTest, EveryRequestGivesTheSameCentredWindow) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const FamilyCase& f : families) {
        // The two requests differ in position, size, mask and backing, and neither asks for what
        // the window ends up with. Equal results therefore come from the class and not from the
        // arguments.
        for (auto [rect, mask, backing] :
             {std::tuple{Rect{0, 0, 10, 10}, std::uint64_t{0}, BackingStoreType::Retained},
              std::tuple{Rect{900, 40, 2000, 3}, std::uint64_t{15}, BackingStoreType::Nonretained}}) {
            std::unique_ptr<Window> w(f.make(rect, mask, backing));
            // 33025 is 32768 + 256 + 1, and neither requested mask, 0 or 15, shows through. The
            // next check makes sure that the three named styles are not among those bits.
            EXPECT_EQ(w->styleMask(), 33025u) << f.name;
            EXPECT_FALSE(w->styleMask() &
                         (WindowStyle::Closable | WindowStyle::Miniaturizable | WindowStyle::Resizable));
            EXPECT_EQ(w->backingType(), BackingStoreType::Buffered) << f.name;
            EXPECT_EQ(w->contentSize(), f.size) << f.name;
            // The widget is as large as its content, with nothing added for a title bar. This
            // needs a screen with room for the window, since a smaller one makes it scale down.
            EXPECT_EQ(w->size(), QSize(static_cast<int>(f.size.width), static_cast<int>(f.size.height))) << f.name;
            EXPECT_EQ(w->backgroundColor(), f.background) << f.name;
            EXPECT_TRUE(w->titlebarAppearsTransparent());
            EXPECT_FALSE(w->showsToolbarButton());
            EXPECT_FALSE(w->isOpaque());
            EXPECT_TRUE(w->isMovableByWindowBackground());
            EXPECT_TRUE(w->hasShadow());
            EXPECT_FALSE(w->ignoresMouseEvents());
            // Only the horizontal centre is compared, with one pixel allowed for rounding when the
            // widths differ by an odd number.
            EXPECT_NEAR(w->geometry().center().x(), screen.center().x(), 1) << f.name;
            ASSERT_NE(w->contentView(), nullptr);
            ASSERT_NE(w->contentView()->layer(), nullptr);
            EXPECT_TRUE(w->contentView()->layer()->masksToBounds());
            EXPECT_EQ(w->contentView()->layer()->cornerRadius(), 5.0);
            // The content layer is clear in all three, even in Welcome, whose dark colour belongs
            // to the window itself.
            EXPECT_EQ(w->contentView()->layer()->backgroundColor(), Color::clear());
        }
    }
}

TEST(FamilyWindowTest, TheContentFillsTheWholeFrame) {
    // With mask 33025 the content keeps the full height of 459, while Titled alone takes 28 points
    // off it and leaves 431. The origin stays at 100, 100 in both cases.
    EXPECT_EQ(Window::contentRectForFrameRect({100, 100, 310, 459}, 33025), (Rect{100, 100, 310, 459}));
    EXPECT_EQ(Window::contentRectForFrameRect({100, 100, 310, 459}, WindowStyle::Titled), (Rect{100, 100, 310, 431}));
}

TEST(FamilyWindowDeathTest, CannotBeBuiltFromAnArchive) {
    // In this style the child process starts the test program afresh instead of going on from a
    // bare fork, which matters once other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Coder coder(nullptr, QStringLiteral("window"), {});
    // The expected text is a regular expression, hence the escaped parentheses. The constructor
    // dies in a child process, so the two checks below still run.
    EXPECT_DEATH(PreferencesWindow{coder}, "init\\(coder:\\) has not been implemented");
    EXPECT_DEATH(AboutWindow{coder}, "init\\(coder:\\) has not been implemented");
    EXPECT_DEATH(WelcomeWindow{coder}, "init\\(coder:\\) has not been implemented");
}

TEST(DocumentTest, IsNeverWrittenOrRead) {
    PreferencesDocument preferences;
    AboutDocument about;
    WelcomeDocument welcome;
    for (Document* d : std::initializer_list<Document*>{&preferences, &about, &welcome}) {
        DocumentError error;
        EXPECT_FALSE(d->dataOfType(QStringLiteral("any"), &error));
        EXPECT_EQ(error.domain, QStringLiteral("NSOSStatusErrorDomain"));
        EXPECT_EQ(error.code, -4);
        EXPECT_TRUE(error.userInfo.isEmpty());
        // A second, fresh error object, so that the -4 left by dataOfType cannot pass for one set
        // by readFromData.
        DocumentError readError;
        EXPECT_FALSE(d->readFromData("x", QStringLiteral("any"), &readError));
        EXPECT_EQ(readError.code, -4);
    }
}

// The three windows, each opened as the delegate opens it.
struct FamilyMember {
    const char* name;
    std::function<void(AppDelegate&)> open;
    // Must be called after open, because it reads the global document that open has just set. The
    // pointer is borrowed from a shared one and is not the caller's to delete.
    std::function<FamilyWindowController*()> controller;
};
// The order counts: the test of titles and keys pairs its own expected values with these entries
// by index.
const FamilyMember members[] = {
    {"Preferences", [](AppDelegate& d) { d.openPreferences(nullptr); },
     [] { return preferencesDocument->preferencesWindowViewController().get(); }},
    {"About", [](AppDelegate& d) { d.openAbout(nullptr); },
     [] { return aboutDocument->aboutWindowViewController().get(); }},
    {"Welcome", [](AppDelegate& d) { d.openWelcomeWindowAndDoc(); },
     [] { return welcomeDocument->welcomeWindowViewController().get(); }},
};

class WindowOperationsTest : public SimSession {
protected:
    // Opens the member's window: the window, shown, or nullptr (with a failure said) when none is.
    Window* openShown(const FamilyMember& member) {
        member.open(*delegate);
        FamilyWindowController* controller = member.controller();
        Window* window = controller ? controller->window() : nullptr;
        if (window && window->isVisible()) return window;
        // ADD_FAILURE records the failure but does not leave the function, and the ASSERT macros
        // cannot be used where a value is returned. Callers therefore check for nullptr
        // themselves.
        ADD_FAILURE() << member.name << " did not open";
        return nullptr;
    }
};

TEST_F(WindowOperationsTest, EachWindowOpensWithItsPageUnderTheCloseDiscOnTop) {
    startWith({KeyCode::Command, KeyCode::Control});
    struct Case {
        std::function<void()> open;
        std::function<FamilyWindowController*()> controller;
        const char* pageClass;
        Size size;
        Rect closeFrame;
        const char* closeColor;
    };
    // The disc sits equally far from the edge in both sizes: 459 - 431 and 245 - 217 are both 28.
    // The class names carry their namespace because className() reports them that way.
    const Case cases[] = {
        {[&] { delegate->openPreferences(nullptr); },
         [] { return preferencesDocument->preferencesWindowViewController().get(); },
         "tarno::PreferencesVC",
         {310, 459},
         {12, 431, 15, 15},
         "blackColor"},
        {[&] { delegate->openAbout(nullptr); },
         [] { return aboutDocument->aboutWindowViewController().get(); },
         "tarno::AboutVC",
         {280, 245},
         {12, 217, 15, 15},
         "whiteColor"},
        {[&] { delegate->openWelcomeWindowAndDoc(); },
         [] { return welcomeDocument->welcomeWindowViewController().get(); },
         "tarno::WelcomeVC",
         {310, 459},
         {12, 431, 15, 15},
         "whiteColor"},
    };
    for (const Case& c : cases) {
        c.open();
        FamilyWindowController* controller = c.controller();
        ASSERT_NE(controller, nullptr) << c.pageClass;
        Window* window = controller->window();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->contentSize(), c.size);
        ASSERT_NE(controller->pageController(), nullptr);
        EXPECT_STREQ(controller->pageController()->metaObject()->className(), c.pageClass);
        EXPECT_EQ(window->contentView(), controller->pageController()->view());
        const auto subviews = window->contentView()->subviews();
        ASSERT_FALSE(subviews.empty());
        // Later subviews lie above earlier ones, so the disc must be the last, or the page could
        // cover it and take its clicks.
        EXPECT_EQ(subviews.back(), controller->closeButton()) << "the close disc is on top";
        EXPECT_EQ(controller->closeButton()->frame(), c.closeFrame);
        EXPECT_EQ(controller->closeButton()->color(), QString::fromLatin1(c.closeColor));
        EXPECT_EQ(controller->closeButton()->action(), QByteArray("close"));
        EXPECT_EQ(controller->closeButton()->target(), controller);
        EXPECT_TRUE(window->contentView()->layer()->masksToBounds());
        EXPECT_EQ(window->contentView()->layer()->cornerRadius(), 5.0);
        EXPECT_GE(window->shadowInvalidations(), 1);
        EXPECT_TRUE(ownWindowOpen);
        EXPECT_TRUE(itemsDisabled());

        // The disc's target is the controller, so this click runs the controller's close(). It
        // also frees the menu for the next case.
        controller->closeButton()->performClick();
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(ownWindowOpen);
        EXPECT_TRUE(itemsEnabled());
    }
}

// A window closed by the desktop (its close button, Alt+F4) leaves TARNO as the close disc does:
// the flag cleared, the menu items free, and the window can be opened again.
TEST_F(WindowOperationsTest, AWindowTheDesktopClosesFreesTheMenuAsTheCloseDiscDoes) {
    startWith({KeyCode::Command, KeyCode::Control});
    for (const FamilyMember& c : members) {
        SCOPED_TRACE(c.name);
        // The second round shows that a window closed in this way can be opened again.
        for (int round = 0; round < 2; ++round) {
            Window* window = openShown(c);
            ASSERT_NE(window, nullptr);
            // Without this, the check for enabled items after the close would prove nothing.
            ASSERT_TRUE(itemsDisabled());

            QCloseEvent close;
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack and the results can be read on the next line.
            QCoreApplication::sendEvent(window, &close);
            EXPECT_FALSE(window->isVisible());
            EXPECT_FALSE(ownWindowOpen);
            EXPECT_TRUE(itemsEnabled());
        }
    }
}

// Each window says who it is: its own title and TARNO's icon. Escape and Ctrl+W close Preferences and
// About as the close disc does; the Welcome pages are walked to their end and stay.
TEST_F(WindowOperationsTest, EachWindowNamesItselfAndClosesByKeysAsTheDiscDoes) {
    startWith({KeyCode::Command, KeyCode::Control});
    // Title and whether the keys close it, for each member in turn.
    const std::pair<QString, bool> expected[] = {{shown("tarno::PreferencesWindow", "TARNO Preferences"), true},
                                                 {shown("tarno::AboutWindow", "About TARNO"), true},
                                                 {shown("tarno::WelcomeWindow", "Welcome to TARNO"), false}};
    const QKeyEvent keys[] = {
        {QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier},
        {QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier},
    };
    // One index serves both tables, so a new member needs its entry in expected at the same
    // position.
    for (std::size_t m = 0; m < std::size(members); ++m) {
        const FamilyMember& c = members[m];
        const auto [title, closesByKeys] = expected[m];
        SCOPED_TRACE(qPrintable(title));
        // Each key gets a window of its own, since the key before it may have closed the last one.
        for (const QKeyEvent& key : keys) {
            Window* window = openShown(c);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->windowTitle(), title);
            EXPECT_FALSE(window->windowIcon().pixmap(32, 32).isNull()) << "no icon of TARNO's own";

            // Other keys leave the window be.
            QKeyEvent other(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier);
            // W without Ctrl must do nothing, which shows that the modifier is looked at and not
            // just the letter.
            QCoreApplication::sendEvent(window, &other);
            EXPECT_TRUE(window->isVisible());

            // The table's events are const and delivery can change an event's accepted flag, so
            // each press is built anew from the entry.
            QKeyEvent press(key.type(), key.key(), key.modifiers());
            QCoreApplication::sendEvent(window, &press);
            EXPECT_EQ(window->isVisible(), !closesByKeys) << key.key();
            EXPECT_EQ(ownWindowOpen, !closesByKeys);
            EXPECT_EQ(itemsEnabled(), closesByKeys);
            // Welcome ignores the keys and is still open here. The disc closes it, so that the
            // next round again starts with no window open.
            if (window->isVisible()) c.controller()->closeButton()->performClick();
            ASSERT_FALSE(ownWindowOpen);
        }
    }
}

// Records what TARNO looked like at the moment the window was hidden.
class HideWitness : public QObject {
public:
    explicit HideWitness(std::function<void()> seen) : seen_(std::move(seen)) {}
    // A filter sees the event before the window does. Returning false lets it go on, so watching
    // does not change how the window hides.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) seen_();
        return false;
    }

private:
    std::function<void()> seen_;
};

TEST_F(WindowOperationsTest, CloseClearsTheFlagBeforeTheWindowGoesAndFreesTheItemsAfter) {
    startWith({KeyCode::Command, KeyCode::Control});
    delegate->openPreferences(nullptr);
    auto controller = preferencesDocument->preferencesWindowViewController();
    // Left empty until a Hide event arrives. An empty optional is not equal to false, so the
    // checks also fail if the window was never hidden.
    std::optional<bool> flagAtHide, itemsAtHide;
    HideWitness witness([&] {
        flagAtHide = ownWindowOpen;
        itemsAtHide = delegate->preferencesMenuItem()->isEnabled();
    });
    // The witness is declared after the two optionals it writes to and so is destroyed before
    // them; its destruction also ends the filtering.
    controller->window()->installEventFilter(&witness);
    controller->close();
    EXPECT_EQ(flagAtHide, false);
    // The items are still off while the window hides and are free only once close() has returned,
    // so a window cannot be opened from the menu halfway through closing.
    EXPECT_EQ(itemsAtHide, false);
    EXPECT_TRUE(itemsEnabled());
}

TEST_F(WindowOperationsTest, TheMenuItemsOpenTheirWindowsAndAreOffWhileOneIsOpen) {
    startWith({KeyCode::Command, KeyCode::Control});
    ASSERT_TRUE(delegate->preferencesMenuItem()->perform());
    ASSERT_TRUE(preferencesDocument);
    EXPECT_TRUE(itemsDisabled());
    // A disabled item refuses to perform and returns false, and no About document is made.
    EXPECT_FALSE(delegate->aboutMenuItem()->perform()) << "About cannot be chosen while Preferences is open";
    EXPECT_FALSE(aboutDocument);
    // Closing frees the items, which is what lets the same About item succeed on the next line.
    preferencesDocument->preferencesWindowViewController()->close();
    ASSERT_TRUE(delegate->aboutMenuItem()->perform());
    ASSERT_TRUE(aboutDocument);
    EXPECT_TRUE(aboutDocument->aboutWindowViewController()->window()->isVisible());
}

TEST_F(WindowOperationsTest, OpeningAgainBuildsEverythingAnewAndDropsTheEarlierDocument) {
    startWith({KeyCode::Command, KeyCode::Control});
    delegate->openPreferences(nullptr);
    // A weak pointer watches the first document without keeping it alive; a shared one would make
    // the expiry check below fail.
    std::weak_ptr<PreferencesDocument> first = preferencesDocument;
    // Keeping the first controller alive means a new one cannot be given the same address, so the
    // comparisons below are meaningful.
    auto firstController = preferencesDocument->preferencesWindowViewController();
    QPointer<Window> firstWindow = firstController->window();
    PreferencesVC* firstPage = firstController->preferenceVc();
    firstController->closeButton()->performClick();
    EXPECT_FALSE(preferencesDocument->isClosed()) << "the close disc closes the window, not the document";

    delegate->openPreferences(nullptr);
    auto second = preferencesDocument->preferencesWindowViewController();
    EXPECT_NE(second, firstController);
    EXPECT_NE(second->window(), firstWindow.data());
    EXPECT_NE(second->preferenceVc(), firstPage);
    EXPECT_NE(second->closeButton(), firstController->closeButton());
    // The test lets go of its own hold on the old controller before it asks whether the old
    // document is gone.
    firstController.reset();
    EXPECT_TRUE(first.expired()) << "the earlier document is dropped";
    EXPECT_FALSE(first.lock());
    EXPECT_TRUE(second->window()->isVisible());
}

TEST_F(WindowOperationsTest, ClosingWithNoDocumentStillRestoresTheMenu) {
    startWith({KeyCode::Command, KeyCode::Control});
    // Both are pointers to member functions of one type, so a single loop can call them on the
    // delegate.
    for (auto close : {&AppDelegate::closeAbout, &AppDelegate::closeWelcome}) {
        // Sets by hand the state of an open window, with no window behind it. Closing then has to
        // clear the flag and free the items although there is no document to close.
        ownWindowOpen = true;
        delegate->toggleShowMenuItems(false);
        (delegate->*close)();
        EXPECT_FALSE(ownWindowOpen);
        EXPECT_TRUE(itemsEnabled());
    }
}

TEST_F(WindowOperationsTest, TheStoryboardGivesTheFamilyControllers) {
    const Storyboard& storyboard = Storyboard::main();
    // The identifiers follow no common pattern: the Preferences controller is filed under
    // MainWindowVC. They are looked up as strings, so a wrong one shows only at run time.
    EXPECT_TRUE(storyboard.instantiate<PreferencesWindowViewController>(QStringLiteral("MainWindowVC")));
    EXPECT_TRUE(storyboard.instantiate<AboutWindowViewController>(QStringLiteral("AboutWc")));
    EXPECT_TRUE(storyboard.instantiate<WelcomeWindowViewController>(QStringLiteral("WelcomeWc")));
    // Capturing has to begin before the lookup, because the message is written during the call. An
    // unknown identifier gives an empty result and is named on stderr.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(storyboard.instantiateControllerWithIdentifier(QStringLiteral("NoSuchScene")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("NoSuchScene"), std::string::npos);
}

}  // namespace
}  // namespace tarno::test
