// The Preferences page on a started system: every click changes the setting, saves it and
// relabels the menu.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include "settings/LoginController.h"
#include "support/Shown.h"
#include "support/SimSession.h"

namespace tarno::test {
namespace {

// Clicks the buttons of the Preferences page in a simulated session and compares what follows in
// four places: the live settings such as activationKeys, the stored defaults, the controls of the
// page and the titles in the menu. A test first calls startWith() with the settings it needs, then
// keeps the result of openPreferences() in page, and only then uses the helpers that read the
// page. Expected texts pass through shown() with the context they belong to, so the comparisons
// follow the language of the run. Tests that go through several starting states end and begin the
// session themselves between the cases.
class PreferencesTest : public SimSession {
protected:
    std::vector<std::uint16_t> keys() const { return activationKeys; }
    QString activationLine() const { return delegate->activationKeysMenuItem()->displayedTitle(); }
    double labelOpacity() { return page->onlyOneButtonLabel()->layer()->opacity(); }
    QString labelText() { return page->onlyOneButtonLabel()->stringValue(); }
    // A code other than Command or Option ends at the Ctrl button, so pass nothing but the three
    // activation keys.
    Button* keyButton(std::uint16_t code) {
        return code == KeyCode::Command  ? page->cmdButton()
               : code == KeyCode::Option ? page->altButton()
                                         : page->ctrlButton();
    }
    // Null until the test stores the result of openPreferences() here. The helpers above use it
    // unchecked, and it has to be fetched again after the session or the window was closed.
    PreferencesVC* page = nullptr;
};

QString glyphs(const std::vector<std::uint16_t>& keys) {
    QString out;
    for (auto k : keys)
        out += k == KeyCode::Command  ? QStringLiteral("\u2318")
               : k == KeyCode::Option ? QStringLiteral("\u2325")
                                      : QStringLiteral("Ctrl");
    return out;
}

// The contexts under which shown() is asked for a text: this one for the page, the next for the
// menu titles.
const char* const pageWords = "tarno::PreferencesVC";
const char* const menuLines = "tarno::AppDelegate";
// A function, not a constant: a QString at namespace scope would be built before main() has
// installed the translations.
QString normalText() {
    return shown(pageWords, "Select at least one Activation-Key.");
}
QString noteText() {
    return shown(pageWords, "Note: Selecting only 1 Key suppresses certain Key Commands.");
}

TEST_F(PreferencesTest, ShowsTheSettingsAndTheTitles) {
    // After the keys come the reopen letter, maximizing and centering. So E and Maximize must come
    // up on, and Center off.
    startWith({KeyCode::Option, KeyCode::Control}, KeyCode::E, true, false);
    page = openPreferences();
    EXPECT_EQ(page->view()->frame(), (Rect{0, 0, 310, 459}));
    const std::pair<Button*, const char*> titles[] = {
        {page->cmdButton(), "\u2318"},        {page->altButton(), "\u2325"},    {page->ctrlButton(), "Ctrl"},
        {page->maximizeButton(), "Maximize"}, {page->centerButton(), "Center"}, {page->reopenButton(), "Q"},
        {page->reopenButtonTwo(), "E"},       {page->reopenButtonThree(), "C"},
    };
    for (const auto& [button, title] : titles) {
        // Ends the test on a missing title, because the lines below reach through
        // attributedTitle().
        ASSERT_TRUE(button->attributedTitle());
        EXPECT_EQ(button->title(), shown(pageWords, title));
        const auto attributes = button->attributedTitle()->attributesAt(0);
        EXPECT_EQ(attributes.foregroundColor, Color::gray()) << title;
        EXPECT_EQ(attributes.alignment, TextAlignment::Center) << title;
    }
    EXPECT_EQ(page->cmdButton()->state(), 0);
    EXPECT_EQ(page->altButton()->state(), 1);
    EXPECT_EQ(page->ctrlButton()->state(), 1);
    EXPECT_EQ(page->maximizeButton()->state(), 1);
    EXPECT_EQ(page->centerButton()->state(), 0);
    EXPECT_EQ(page->reopenButtonTwo()->state(), 1);
    EXPECT_EQ(page->launchButton()->state(), 0);
    EXPECT_EQ(page->launchButton()->image()->name, QStringLiteral("launchAtStartOff"));
    EXPECT_EQ(labelOpacity(), 0.0) << "the note starts hidden";
    const auto subviews = page->view()->subviews();
    ASSERT_FALSE(subviews.empty());
    EXPECT_EQ(subviews.front(), page->backgroundImageView()) << "the picture lies beneath every control";
    EXPECT_EQ(page->backgroundImageView()->frame(), (Rect{0, 0, 310, 459}));
    EXPECT_EQ(page->view()->layer()->backgroundColor(), Color::brown());
}

// The relative luminance of a colour on screen, and the contrast of two (1:1 to 21:1).
double luminance(double red, double green, double blue) {
    // Undoes the sRGB curve for one component from 0 to 1: 0.5 becomes (0.555 / 1.055)^2.4, about
    // 0.21. The three weights below add up to 1, so white has luminance 1 and black 0.
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}
// The lighter value always goes on top, so the arguments may come in either order. White on black
// gives 1.05 / 0.05 = 21, two equal colours give 1.
double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The grey titles of the buttons that are on read well on what an on button draws under them.
TEST_F(PreferencesTest, TheTitleOfAButtonThatIsOnReadsWellOnItsFill) {
    startWith({KeyCode::Option, KeyCode::Control}, KeyCode::E, true, false);
    page = openPreferences();
    const Color title = Color::gray();
    const double titleLuminance = luminance(title.red, title.green, title.blue);
    View* view = page->view();
    QImage image(view->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The fill gives a known colour wherever the page paints
    // nothing.
    image.fill(Qt::black);
    view->render(&image);
    // Exactly the buttons that the start above turns on. The state is asserted before measuring,
    // so a changed start cannot lead to the fill of an off button being judged.
    for (Button* button : {page->altButton(), page->ctrlButton(), page->maximizeButton(), page->reopenButtonTwo()}) {
        ASSERT_EQ(button->state(), 1);
        // Left of the centred title, inside the edge, with the page under it.
        const QColor fill = image.pixelColor(button->mapTo(view, QPoint(6, button->height() / 2)));
        // redF() and its siblings give 0 to 1, the range luminance() works on; red() would give 0
        // to 255.
        const double ratio = contrast(titleLuminance, luminance(fill.redF(), fill.greenF(), fill.blueF()));
        EXPECT_GE(ratio, 4.5) << qPrintable(button->title()) << ": grey on " << qPrintable(fill.name());
    }
}

TEST_F(PreferencesTest, ActivationKeyClicksFollowTheNoteRules) {
    struct Case {
        std::vector<int> start;
        std::uint16_t clicked;
        std::vector<std::uint16_t> keys;
        // The text left in the label, whether visible or not. It is empty where the click never
        // wrote to the label, and it stays normalText() in the case that ends at opacity 0 after
        // dropping from three keys to two.
        QString text;
        double opacity;
        // False where the click is refused: the stored keys must then equal those read before the
        // click.
        bool saved;
    };
    const Case cases[] = {
        // The last key cannot go: it is switched back on and nothing is saved.
        {{KeyCode::Command}, KeyCode::Command, {KeyCode::Command}, normalText(), 1.0, false},
        {{KeyCode::Command, KeyCode::Control}, KeyCode::Control, {KeyCode::Command}, noteText(), 1.0, true},
        {{KeyCode::Command, KeyCode::Option, KeyCode::Control},
         KeyCode::Option,
         {KeyCode::Command, KeyCode::Control},
         normalText(),
         0.0,
         true},
        // Keys stay in the order they were chosen.
        {{KeyCode::Control}, KeyCode::Command, {KeyCode::Control, KeyCode::Command}, QString(), 0.0, true},
        {{KeyCode::Option, KeyCode::Command},
         KeyCode::Control,
         {KeyCode::Option, KeyCode::Command, KeyCode::Control},
         QString(),
         0.0,
         true},
    };
    for (const Case& c : cases) {
        // GoogleTest runs this pair once per test, not per case. Without it a case would inherit
        // the settings and the open page of the one before. The last session is ended by the
        // regular TearDown().
        TearDown();
        SetUp();
        startWith(c.start);
        page = openPreferences();
        // Read after the start and before the click, as the refused click is measured against it.
        QJsonArray before = storedKeys();
        keyButton(c.clicked)->performClick();
        EXPECT_EQ(keys(), c.keys) << c.clicked;
        EXPECT_EQ(labelText(), c.text) << c.clicked;
        EXPECT_EQ(labelOpacity(), c.opacity) << c.clicked;
        // The comparison yields 0 or 1, like the state. In the first case Command stays among the
        // keys, so its button must be back at 1 although it was just clicked.
        EXPECT_EQ(keyButton(c.clicked)->state(), std::find(c.keys.begin(), c.keys.end(), c.clicked) != c.keys.end());
        QJsonArray expected;
        // Filled only for a saved case. Arrays compare element by element, so the stored order of
        // the keys is checked too.
        for (auto k : c.saved ? c.keys : std::vector<std::uint16_t>{}) expected.append(k);
        EXPECT_EQ(storedKeys(), c.saved ? expected : before) << c.clicked;
        EXPECT_EQ(activationLine(), shown(menuLines, "Activation Keys: %1", {glyphs(c.keys)})) << c.clicked;
    }
}

TEST_F(PreferencesTest, SelectingASecondKeyHidesTheNoteAgain) {
    startWith({KeyCode::Command});
    page = openPreferences();
    // Command is the only key, so this click is refused and brings up the label with the normal
    // text.
    page->cmdButton()->performClick();
    // Must hold first: otherwise the opacity of 0 expected after the next click would show nothing
    // about hiding.
    ASSERT_EQ(labelOpacity(), 1.0);
    page->ctrlButton()->performClick();
    EXPECT_EQ(keys(), (std::vector<std::uint16_t>{KeyCode::Command, KeyCode::Control}));
    EXPECT_EQ(labelOpacity(), 0.0);
    EXPECT_EQ(labelText(), normalText()) << "fading out leaves the text";
    // With two keys the label stays as it is when a third comes.
    page->altButton()->performClick();
    EXPECT_EQ(labelOpacity(), 0.0);
}

TEST_F(PreferencesTest, TheNoteModesHaveTheirFontsAndHighlights) {
    startWith({KeyCode::Command, KeyCode::Control});
    page = openPreferences();
    struct Case {
        const char* mode;
        QString text;
        double size;
        int location;
        int length;
        const char* word;  // the highlighted run: where a translation puts its own, it is there
    };
    // Location and length count characters of the English text: in "Select at least one
    // Activation-Key." the word "one" starts at 16 and is 3 long. Change them together with the
    // sentence.
    const Case cases[] = {{"normal", normalText(), 12, 16, 3, "one"}, {"note", noteText(), 8, 0, 4, "Note"}};
    const Color red = Color::calibrated(1.0, 118.0 / 255, 118.0 / 255, 1.0);
    for (const Case& c : cases) {
        page->updateNoteLabel(QString::fromLatin1(c.mode));
        const AttributedString value = page->onlyOneButtonLabel()->attributedStringValue();
        const QString word = shown(pageWords, c.word, {}, "highlighted word");
        // A translation may put the word elsewhere, so it is searched for there. indexOf() gives
        // -1 when the sentence lacks it, which the assertion below reports.
        const int location = inEnglish() ? c.location : static_cast<int>(c.text.indexOf(word));
        const int length = inEnglish() ? c.length : static_cast<int>(word.size());
        ASSERT_GE(location, 0) << qPrintable(word) << " is not in " << qPrintable(c.text);
        EXPECT_EQ(value.string(), c.text);
        // Goes through every character, so that both ends of the run are checked: in the English
        // normal text 16 to 18 are red, 15 and 19 grey.
        for (int i = 0; i < value.length(); ++i) {
            const auto a = value.attributesAt(i);
            EXPECT_EQ(a.font, Font::systemFontOfSize(c.size)) << c.mode << i;
            const bool marked = i >= location && i < location + length;
            EXPECT_EQ(a.foregroundColor, marked ? red : Color::gray()) << c.mode << i;
        }
    }
    // The last case left the label in "note" mode, so that text must still stand after an unknown
    // mode.
    page->updateNoteLabel(QStringLiteral("loud"));
    EXPECT_EQ(labelText(), noteText()) << "another mode changes nothing";
}

TEST_F(PreferencesTest, TheNoteFadesInAndOutWithAnOpacityAnimation) {
    startWith({KeyCode::Command});
    page = openPreferences();
    Layer* layer = page->onlyOneButtonLabel()->layer();
    page->cmdButton()->performClick();
    // Fetched before settleAnimations(), since the layer drops the animation once it has run.
    auto in = layer->animationForKey(QStringLiteral("opacity"));
    ASSERT_TRUE(in);
    EXPECT_EQ(in->fromValue(), 0.0);
    EXPECT_EQ(in->toValue(), 1.0);
    EXPECT_EQ(in->repeatCount(), 1.0);
    EXPECT_EQ(layer->opacity(), 1.0) << "the model value is set before the animation runs";
    settleAnimations();
    EXPECT_FALSE(layer->animationForKey(QStringLiteral("opacity")));
    // A second key hides the label again, so the same animation key must now hold the way back
    // from 1 to 0.
    page->ctrlButton()->performClick();
    auto out = layer->animationForKey(QStringLiteral("opacity"));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->fromValue(), 1.0);
    EXPECT_EQ(out->toValue(), 0.0);
    EXPECT_EQ(layer->opacity(), 0.0);
}

TEST_F(PreferencesTest, TheReopenLetterShowsAndSavesAsOneGroup) {
    struct Shown {
        std::int64_t stored;
        int q, e, c;
    };
    // C stands last on purpose: its session stays open after the loop, and the clicks below start
    // from C being chosen.
    for (const Shown& s : {Shown{KeyCode::E, 0, 1, 0}, Shown{KeyCode::Q, 1, 0, 0}, Shown{KeyCode::C, 0, 0, 1}}) {
        TearDown();
        SetUp();
        startWith({KeyCode::Command, KeyCode::Control}, s.stored);
        page = openPreferences();
        EXPECT_EQ(page->reopenButton()->state(), s.q) << s.stored;
        EXPECT_EQ(page->reopenButtonTwo()->state(), s.e) << s.stored;
        EXPECT_EQ(page->reopenButtonThree()->state(), s.c) << s.stored;
    }
    // Choosing Q turns C off, saves it and relabels the menu.
    page->reopenButton()->performClick();
    EXPECT_EQ(deminimizeButton, KeyCode::Q);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("deminimizeButton")), KeyCode::Q);
    EXPECT_EQ(page->reopenButtonThree()->state(), 0);
    EXPECT_EQ(delegate->reopenMenuItem()->displayedTitle(),
              shown(menuLines, "Reopen minimized Window: %1 + %2", {"\u2318Ctrl", "Q"}));
    // Clicking the chosen letter off keeps the key, still saves it, and no letter shows chosen.
    defaults().setInteger(0, QStringLiteral("deminimizeButton"));
    // Storage was just set to 0, so finding Q there again proves that this click saved, even
    // though the key itself did not change.
    page->reopenButton()->performClick();
    EXPECT_EQ(deminimizeButton, KeyCode::Q);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("deminimizeButton")), KeyCode::Q);
    // The states are 0 or 1, so the sum is 0 only when all three letters are off.
    EXPECT_EQ(page->reopenButton()->state() + page->reopenButtonTwo()->state() + page->reopenButtonThree()->state(), 0);
}

TEST_F(PreferencesTest, MaximizeAndCenterAreIndependentAndMayBothBeOff) {
    // Started without the last arguments, both maximizing and centering are on, which the first
    // click and its checks rely on.
    startWith({KeyCode::Command, KeyCode::Control});
    page = openPreferences();
    page->maximizeButton()->performClick();
    EXPECT_FALSE(maximizingEnabled);
    EXPECT_TRUE(centeringEnabled);
    EXPECT_EQ(delegate->maximizingMenuItem()->displayedTitle(),
              shown(menuLines, "Centering: %1 + Left Doubleclick", {"\u2318Ctrl"}));
    page->centerButton()->performClick();
    EXPECT_FALSE(centeringEnabled);
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("maximizingEnabled")));
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("centeringEnabled")));
    // With both off the title names both again, not an empty choice; with one on it names just
    // that one.
    EXPECT_EQ(delegate->maximizingMenuItem()->displayedTitle(),
              shown(menuLines, "Maximizing/Centering: %1 + Left Doubleclick", {"\u2318Ctrl"}));
    page->maximizeButton()->performClick();
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("maximizingEnabled")));
}

TEST_F(PreferencesTest, LaunchAtLoginWritesAndRemovesTheAutostartEntry) {
    startWith({KeyCode::Command, KeyCode::Control});
    page = openPreferences();
    page->launchButton()->performClick();
    // Compares the whole list: one insert, and no call made merely by opening the page.
    EXPECT_EQ(sim->loginItems().calls(), std::vector<QString>{QStringLiteral("insert")});
    EXPECT_TRUE(LoginController::opensAtLogin());
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("LoadsOnStartup")));
    EXPECT_EQ(page->launchButton()->image()->name, QStringLiteral("launchAtStartOn"));

    // The next opening shows the entry that is there.
    preferencesDocument->preferencesWindowViewController()->close();
    // Closing ended the earlier page, so the pointer is fetched anew before any button is read.
    page = openPreferences();
    EXPECT_EQ(page->launchButton()->state(), 1);
    EXPECT_EQ(page->launchButton()->image()->name, QStringLiteral("launchAtStartOn"));

    // The button came up on from the existing entry, so this click turns it off and has to remove
    // the entry.
    page->launchButton()->performClick();
    EXPECT_FALSE(LoginController::opensAtLogin());
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("LoadsOnStartup")));
    EXPECT_EQ(page->launchButton()->image()->name, QStringLiteral("launchAtStartOff"));
}

TEST_F(PreferencesTest, ALoginItemThatCannotBeWrittenLeavesTheButtonAndTheSetting) {
    startWith({KeyCode::Command, KeyCode::Control});
    defaults().setBool(false, QStringLiteral("LoadsOnStartup"));
    page = openPreferences();
    // Set after the page is open and before the click, so it is the click that meets the failure.
    sim->loginItems().setWriteFailure(QStringLiteral("login items/tarno.desktop cannot be written"));
    // Capturing encloses just the click, which keeps other output out of the line count below.
    testing::internal::CaptureStderr();
    page->launchButton()->performClick();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(page->launchButton()->state(), 0);
    EXPECT_EQ(page->launchButton()->image()->name, QStringLiteral("launchAtStartOff"));
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("LoadsOnStartup")));
    // One newline means one reported line: silence fails here, and so does reporting the same
    // failure twice.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("tarno.desktop"), std::string::npos) << err;
}

}  // namespace
}  // namespace tarno::test
