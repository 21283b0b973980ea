// The keys named as the desktop names them, in the status menu, on the Preferences key buttons and on
// the Welcome pages (their words and their key caps): glyphs on the simulated desktop, words on X11.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "support/Shown.h"
#include "support/SimSession.h"
#include "support/X11NamedDesktop.h"
#include "ui/Storyboard.h"
#include "ui/welcome/KeyCapsView.h"

namespace tarno::test {
namespace {

// Checks that one set of key names reaches the status menu, the Preferences buttons and the
// Welcome pages. A test picks the desktop with useNames, starts the application with startWith,
// and then reads titles, caps and words back from the interface. The desktop has to be chosen
// before the start, and a loop over cases rebuilds the whole session for each one. Expected lines
// mostly go through shown, with the key names filled in, so they follow the language of the run.
enum class Names { Glyphs, X11 };

class KeyNamesTest : public SimSession {
protected:
    // Glyphs are what the session's own desktop gives, so nothing is replaced for them. For X11
    // the fixture's `sim` owns the new desktop and installDesktop gets only a plain pointer, so
    // `sim` must stay in place while the application runs.
    void useNames(Names names) {
        if (names == Names::Glyphs) return;
        sim = std::make_unique<X11NamedDesktop>(settingsPath());
        installDesktop(sim.get());
    }

    // The key caps of a Welcome page, and all its words.
    struct Page {
        // Held so that `caps`, which points into this controller's view, can still be used after
        // page() returns.
        std::shared_ptr<ViewController> controller;
        // Stays null unless the page has exactly one such view, so a test must check it before
        // use.
        KeyCapsView* caps = nullptr;
        QString words;
    };
    static Page page(const char* identifier) {
        Page page{Storyboard::main().instantiate<ViewController>(QString::fromLatin1(identifier)), nullptr, {}};
        // An unknown identifier gives an empty Page, which the tests notice by its null `caps`.
        if (!page.controller) return page;
        const auto capViews = page.controller->view()->findChildren<KeyCapsView*>();
        if (capViews.size() == 1) page.caps = capViews.front();
        // The line break after each field keeps a searched phrase from matching across two fields.
        for (TextField* field : page.controller->view()->findChildren<TextField*>())
            page.words += field->stringValue() + QLatin1Char('\n');
        return page;
    }
    static QStringList titles(const KeyCapsView& view) {
        QStringList titles;
        for (const auto& cap : view.caps()) titles << cap.title;
        return titles;
    }
    // The titles of the emphasised caps only, in the same order as titles() gives them.
    static QStringList highlighted(const KeyCapsView& view) {
        QStringList titles;
        for (const auto& cap : view.caps())
            if (cap.highlighted) titles << cap.title;
        return titles;
    }
};

TEST_F(KeyNamesTest, TheMenuNamesTheKeysAsTheDesktopDoes) {
    struct Case {
        Names names;
        std::vector<int> keys;
        std::int64_t reopen;
        const char* keyLabel;  // the keys as the lines spell them
        const char* letter;    // the reopen letter
    };
    const Case cases[] = {
        {Names::Glyphs, {KeyCode::Command, KeyCode::Control}, KeyCode::C, "\u2318Ctrl", "C"},
        {Names::Glyphs, {KeyCode::Option, KeyCode::Command}, KeyCode::E, "\u2325\u2318", "E"},
        {Names::X11, {KeyCode::Command, KeyCode::Control}, KeyCode::C, "Super+Ctrl", "C"},
        {Names::X11, {KeyCode::Option, KeyCode::Control}, KeyCode::Q, "Alt+Ctrl", "Q"},
        // In list order; a key without a name adds nothing, not even a joiner.
        {Names::X11, {KeyCode::Control, KeyCode::CapsLock, KeyCode::Command}, KeyCode::E, "Ctrl+Super", "E"},
        {Names::X11, {KeyCode::Shift, KeyCode::Function}, KeyCode::C, "Shift+Fn", "C"},
    };
    const char* lines = "tarno::AppDelegate";
    for (const Case& c : cases) {
        // The framework has already run SetUp before the body, so each round first takes down the
        // session it finds. The last session is left to the framework's own TearDown.
        TearDown();
        SetUp();
        useNames(c.names);
        // Starts only after the names are chosen; the reopen key is part of the case because its
        // letter ends the reopen line.
        startWith(c.keys, c.reopen);
        const QString keys = QString::fromUtf8(c.keyLabel);
        // With Command and Control, %1 becomes "⌘Ctrl" on the glyph desktop and "Super+Ctrl" on
        // X11: glyph names are set side by side, words are joined by a plus.
        EXPECT_EQ(delegate->activationKeysMenuItem()->displayedTitle(), shown(lines, "Activation Keys: %1", {keys}));
        EXPECT_EQ(delegate->quitMenuItem()->displayedTitle(), shown(lines, "Quit TARNO: %1 + T", {keys}));
        EXPECT_EQ(delegate->reopenMenuItem()->displayedTitle(),
                  shown(lines, "Reopen minimized Window: %1 + %2", {keys, QString::fromLatin1(c.letter)}));
        EXPECT_EQ(delegate->topLeftMenuItem()->displayedTitle(), shown(lines, "Top Left: %1 + ←↑", {keys}));
    }
}

TEST_F(KeyNamesTest, ThePreferencesKeyButtonsAndTheirChangesUseTheNames) {
    struct Case {
        Names names;
        const char* command;
        const char* option;
        const char* control;
        const char* afterAlt;  // the keys of the activation line once Alt joins Super and Ctrl
    };
    const Case cases[] = {
        {Names::Glyphs, "\u2318", "\u2325", "Ctrl", "\u2318Ctrl\u2325"},
        {Names::X11, "Super", "Alt", "Ctrl", "Super+Ctrl+Alt"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        useNames(c.names);
        startWith({KeyCode::Command, KeyCode::Control});
        PreferencesVC* page = openPreferences();
        EXPECT_EQ(page->cmdButton()->title(), QString::fromUtf8(c.command));
        EXPECT_EQ(page->altButton()->title(), QString::fromUtf8(c.option));
        EXPECT_EQ(page->ctrlButton()->title(), QString::fromUtf8(c.control));
        // The click appends Option to Command and Control, so Alt comes last in the line. The menu
        // must change without a restart.
        page->altButton()->performClick();
        EXPECT_EQ(delegate->activationKeysMenuItem()->displayedTitle(),
                  shown("tarno::AppDelegate", "Activation Keys: %1", {QString::fromUtf8(c.afterAlt)}));
    }
}

TEST_F(KeyNamesTest, TheWelcomeCapsAndWordsFollowTheChosenKeys) {
    useNames(Names::X11);
    startWith({KeyCode::Option, KeyCode::Control}, KeyCode::E);
    const Page one = page("welcomeOneVc");
    const Page three = page("WelcomeThreeVc");
    const Page four = page("WelcomeFourVc");
    ASSERT_TRUE(one.caps && three.caps && four.caps) << "pages one, three and four draw key caps";
    EXPECT_EQ(titles(*one.caps), (QStringList{"Alt", "Ctrl"}));
    // On page one the caps are the keys to hold, so both are highlighted; on page four only T is,
    // the key to press while the others are held.
    EXPECT_EQ(highlighted(*one.caps), (QStringList{"Alt", "Ctrl"})) << "held";
    EXPECT_EQ(titles(*three.caps), QStringList{"E"});
    EXPECT_EQ(titles(*four.caps), (QStringList{"Alt", "Ctrl", "T"}));
    EXPECT_EQ(highlighted(*four.caps), QStringList{"T"});
    QString words;
    // Page two has no caps to check but its words count too, so all four pages are read again
    // here.
    for (const char* id : {"welcomeOneVc", "welcomeTwoVc", "WelcomeThreeVc", "WelcomeFourVc"}) words += page(id).words;
    QStringList lines;
    // The storyboard text carries the mark {keys}; the expected line is translated first and the
    // mark replaced afterwards.
    for (const char* line : {"Activation Keys: {keys}", "Quit TARNO: {keys} + T"})
        lines << shown("Storyboard", line).replace(QStringLiteral("{keys}"), QStringLiteral("Alt+Ctrl"));
    // The sentences around the keys, where the run speaks the words they are written in.
    if (inEnglish())
        lines << "Hold Alt+Ctrl and press"
              << "With Alt+Ctrl held"
              << "E brings it back";
    for (const QString& line : lines)
        EXPECT_TRUE(words.contains(line)) << qPrintable(line) << " is not in:\n" << qPrintable(words);
    EXPECT_GE(words.count(QStringLiteral("Alt+Ctrl")), 5) << "the keys in every sentence that names them";
    // Command is not among the chosen keys, so "Super" must not appear, and a brace would mean a
    // mark was left unfilled.
    for (const char* other : {"\u2318", "\u2325", "Super", "{"})
        EXPECT_FALSE(words.contains(QString::fromUtf8(other))) << other << " is in:\n" << qPrintable(words);

    // Other keys chosen later: the caps drawn next name them, and the widest row still fits its page.
    activationKeys = {KeyCode::Command, KeyCode::Option, KeyCode::Control};
    // Both settings are changed directly while the pages exist, so the same views must work out
    // their caps afresh when asked.
    deminimizeButton = KeyCode::Q;
    EXPECT_EQ(titles(*one.caps), (QStringList{"Super", "Alt", "Ctrl"}));
    EXPECT_EQ(titles(*three.caps), QStringList{"Q"});
    for (const KeyCapsView* view : {one.caps, three.caps, four.caps}) {
        // Cap rectangles are relative to their view, so the bounds start at 0, 0 whatever the
        // view's place on the page. Page four is the widest row, with three activation keys and T.
        const QRectF bounds(0, 0, view->frame().width, view->frame().height);
        for (const auto& cap : view->caps())
            EXPECT_TRUE(bounds.contains(cap.rect)) << qPrintable(cap.title) << " leaves its row";
    }
}

TEST_F(KeyNamesTest, TheSimulatedDesktopDrawsTheGlyphsOnTheCaps) {
    // Without useNames the session's own desktop stays in place. Even there Control is the word
    // "Ctrl", not a glyph.
    startWith({KeyCode::Command, KeyCode::Control});
    const Page one = page("welcomeOneVc");
    ASSERT_TRUE(one.caps);
    EXPECT_EQ(titles(*one.caps), (QStringList{"\u2318", "Ctrl"}));
}

}  // namespace
}  // namespace tarno::test
