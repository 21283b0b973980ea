// Start-up, accessibility trust, quitting and the menu labels.
// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>

#include "DiskFaults.h"
#include "input/KeyInputController.h"
#include "support/SimSession.h"

namespace tarno::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Starts the whole application on a simulated desktop and looks at what a user or the system would
// notice: printed text, stored settings, windows, the status item, the event tap and the menu. A
// test first plants settings or trust answers, then starts, because start-up reads them only then;
// the resulting delegate gives access to the menu items. Ending the process is merely recorded by
// the desktop, so checks can go on after it. Tests that need a desktop of their own install it,
// start on it by hand and put the fixture's desktop back before their local one is destroyed.
class StartupTest : public SimSession {
protected:
    std::string startQuietly() {
        ::testing::internal::CaptureStdout();
        // GoogleTest allows one capture of standard output at a time, so a test must not hold its
        // own while calling this helper.
        start();
        return ::testing::internal::GetCapturedStdout();
    }
    QString title(const char* reference) const {
        // Looks the item up as a Qt property by name. It needs a started delegate and a name that
        // belongs to a menu item; any other name yields a null pointer here.
        return delegate->property(reference).value<MenuItem*>()->displayedTitle();
    }
};

TEST_F(StartupTest, FirstStartSeedsTheSettingsAndOpensTheWelcome) {
    EXPECT_EQ(startQuietly(), "Opened for First Time!\n");
    // A separate store on the same path, so the seeded values are read from the disk and not from
    // the desktop's memory.
    JsonFileUserDefaults stored(settingsPath());
    EXPECT_TRUE(stored.boolForKey("isNotFirstTime"));
    // Command comes first here, [55, 59], while the fallback for an unreadable list is [59, 55].
    // The order shows in the menu: ⌘Ctrl for the seeded keys, Ctrl⌘ for the fallback.
    EXPECT_EQ(stored.arrayForKey("activationKeys"), (QJsonArray{KeyCode::Command, KeyCode::Control}));
    EXPECT_TRUE(stored.boolForKey("maximizingEnabled"));
    EXPECT_TRUE(stored.boolForKey("centeringEnabled"));
    EXPECT_EQ(stored.integerForKey("deminimizeButton"), KeyCode::C);
    // A missing key also reads false, so the next line alone could not tell a seeded false from no
    // entry at all.
    EXPECT_TRUE(stored.dictionaryRepresentation().contains("LoadsOnStartup"));
    EXPECT_FALSE(stored.boolForKey("LoadsOnStartup"));
    EXPECT_TRUE(ownWindowOpen);
    // While the Welcome window is open, neither Preferences nor About can be chosen; the later
    // start below, with no window, has Preferences enabled.
    EXPECT_FALSE(delegate->preferencesMenuItem()->isEnabled());
    EXPECT_FALSE(delegate->aboutMenuItem()->isEnabled());
    EXPECT_EQ(title("activationKeysMenuItem"), QString::fromUtf8("Activation Keys: ⌘Ctrl"));
}

TEST_F(StartupTest, ALaterStartPrintsOnlyTheLoadedKeys) {
    startQuietly();
    // Stands in for the end of the first process: the delegate goes and the globals are reset,
    // while the settings file stays in the temporary home for the next start to find.
    delete delegate;
    delegate = nullptr;
    resetProcessState();
    SimDesktop second(settingsPath());
    installDesktop(&second);
    ::testing::internal::CaptureStdout();
    // start() is tied to the fixture's desktop, so its two steps are repeated here for the second
    // one.
    delegate = createApplication(second);
    delegate->applicationDidFinishLaunching(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[55, 59]\n");
    EXPECT_FALSE(ownWindowOpen);
    EXPECT_TRUE(delegate->preferencesMenuItem()->isEnabled());
    // The second desktop is destroyed when this test body ends, before TearDown runs, so it must
    // not stay installed.
    installDesktop(sim.get());
}

// With no keys TARNO could never arm, and the menu would spell none.
TEST_F(StartupTest, AnEmptyStoredListGivesTheDefaultKeys) {
    // Without the mark this would be a first start, which seeds the keys itself and would hide the
    // empty list.
    sim->standardUserDefaults().setBool(true, "isNotFirstTime");
    sim->standardUserDefaults().setObject(QJsonArray{}, "activationKeys");
    StderrPipe err;
    EXPECT_EQ(startQuietly(), "[59, 55]\n");
    EXPECT_THAT(err.take(), HasSubstr("\"activationKeys\""));
    EXPECT_EQ(title("quitMenuItem"), QString::fromUtf8("Quit TARNO: Ctrl⌘ + T"));
}

TEST_F(StartupTest, StartsDisarmedWithTheInactiveIconWhateverIsHeld) {
    sim->standardUserDefaults().setBool(true, "isNotFirstTime");
    // Set beforehand, so that the false expected below shows that start-up cleared it and not
    // merely that it never changed.
    activated = true;
    startQuietly();
    EXPECT_FALSE(activated);
    EXPECT_EQ(sim->systemStatusItem().button()->image(), imageNamed("Menulet_deactivated"));
    EXPECT_EQ(sim->systemStatusItem().menu(), delegate->menu());
    EXPECT_FALSE(delegate->menu()->autoenablesItems());
    EXPECT_TRUE(sim->tapEnabled());
    // Exactly one monitor of each kind: a second registration would make the same event arrive
    // twice.
    EXPECT_EQ(sim->monitorCount(EventMasks::ModifierChange), 1u);
    EXPECT_EQ(sim->monitorCount(EventMasks::TapKeeper), 1u);
}

// Without a button the status item gets no menu, but start-up does not stop there: the tap still
// runs, so the keys keep working.
TEST_F(StartupTest, WithoutAStatusButtonTheIconAndMenuAreSkipped) {
    sim->setStatusButtonAvailable(false);
    startQuietly();
    EXPECT_EQ(sim->systemStatusItem().menu(), nullptr);
    EXPECT_TRUE(sim->tapEnabled());
}

// --- Accessibility trust ------------------------------------------------------------------

struct TrustCase {
    const char* name;
    bool trusted;                      // at start, asked without the prompt
    bool trustedOnPrompt;              // asked again with the prompt
    std::optional<int> alertResponse;  // the alert's answer, when it is not OK
    // One entry for each question in the order asked; {false, true} means a silent question first
    // and then one with the prompt.
    std::vector<bool> checks;          // the prompt flag of each trust question asked
    bool alert;                        // the alert was shown
    bool goesOn;                       // start-up went on; else the process ended before the settings
};

class TrustTest : public StartupTest, public ::testing::WithParamInterface<TrustCase> {};

TEST_P(TrustTest, StartsOnlyWhenTrusted) {
    const TrustCase& c = GetParam();
    // The answers are planted before the start, since the trust questions are asked during it.
    sim->setTrusted(c.trusted);
    sim->setTrustedOnPrompt(c.trustedOnPrompt);
    if (c.alertResponse) sim->setAlertResponse(*c.alertResponse);
    const std::string output = startQuietly();

    EXPECT_THAT(sim->trustChecks(), ElementsAreArray(c.checks));
    EXPECT_EQ(sim->terminated(), !c.goesOn);
    if (c.alert) {
        // A fatal check, because the next lines index the first alert.
        ASSERT_EQ(sim->alerts().size(), 1u);
        EXPECT_EQ(sim->alerts()[0].messageText, "Enable Tarno Using Accessibility feature");
        EXPECT_EQ(sim->alerts()[0].informativeText,
                  "Once you have enabled Tarno in System Preferences->Security and Privacy -> Privacy, click OK.");
    } else {
        EXPECT_TRUE(sim->alerts().empty());
    }
    if (c.goesOn) {
        EXPECT_TRUE(delegate->keyInputController()->accessEnabled());
        EXPECT_TRUE(sim->tapEnabled());
    } else {
        // A refused start ends before anything is printed, seeded or tapped. The empty dictionary
        // matters most: with the mark already stored, the next start would no longer count as the
        // first.
        EXPECT_EQ(output, "");
        EXPECT_TRUE(sim->standardUserDefaults().dictionaryRepresentation().isEmpty());
        EXPECT_FALSE(sim->tapExists());
    }
}

// The rows follow the questions as they are asked. Trusted at start: one silent question, {false}.
// Not trusted: a second with the prompt, {false, true}, and a yes there goes on without an alert.
// Refused again: the alert appears, and the usual answer ends the process. An answer of 0 leads to
// a third question, {false, true, true}, which is refused as well, so that process ends too.
INSTANTIATE_TEST_SUITE_P(
    Answers, TrustTest,
    ::testing::Values(
        TrustCase{"trustedAtStartAsksNothing", true, false, std::nullopt, {false}, false, true},
        TrustCase{"refusedShowsTheAlertAndQuits", false, false, std::nullopt, {false, true}, true, false},
        TrustCase{"grantedAtThePromptGoesOn", false, true, std::nullopt, {false, true}, false, true},
        TrustCase{"alertAnsweredZeroChecksAgainAndStillQuits", false, false, 0, {false, true, true}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The alert speaks in the words of the desktop it shows on, whatever they are.
TEST_F(StartupTest, TheAlertTakesItsWordsFromTheDesktop) {
    class WordingDesktop : public SimDesktop {
    public:
        using SimDesktop::SimDesktop;
        // Only the wording is overridden; trust, alerts and termination remain those of the
        // simulated desktop, so the refusal takes the usual path.
        PermissionAlertText permissionAlertText() const override {
            return {QStringLiteral("No window manager here"), QStringLiteral("Start one, then click OK.")};
        }
    };
    WordingDesktop wording(settingsPath());
    wording.setTrusted(false);
    installDesktop(&wording);
    delegate = createApplication(wording);
    delegate->applicationDidFinishLaunching(nullptr);
    ASSERT_EQ(wording.alerts().size(), 1u);
    EXPECT_EQ(wording.alerts()[0].messageText, "No window manager here");
    EXPECT_EQ(wording.alerts()[0].informativeText, "Start one, then click OK.");
    EXPECT_TRUE(wording.terminated());
    // Deleted here because TearDown would do it only after the local desktop is gone. Clearing the
    // pointer keeps TearDown from deleting it a second time.
    delete delegate;
    delegate = nullptr;
    installDesktop(sim.get());
}

// --- Quitting -------------------------------------------------------------------------------

enum class QuitWay { Item, KeyWhileArmed, KeyAlone };

class QuitTest : public StartupTest, public ::testing::WithParamInterface<QuitWay> {};

TEST_P(QuitTest, TheQuitItemAndTheQuitKeyEndTheProcess) {
    switch (GetParam()) {
        case QuitWay::Item:
            startQuietly();
            EXPECT_TRUE(delegate->quitMenuItem()->perform());
            EXPECT_TRUE(sim->terminated());
            break;
        case QuitWay::KeyWhileArmed:
            // T while the activation keys are held, through the tap like any key.
            startArmedWith();
            // startArmedWith has already pressed Command and Control, 55 and 59, so T arrives
            // while both are held.
            sim->keyDown(KeyCode::T);
            EXPECT_TRUE(sim->terminated());
            break;
        case QuitWay::KeyAlone:
            // Unarmed, T is the user's letter.
            startArmedWith();
            // The call toggles: Control was pressed by startArmedWith, so this one releases it.
            // Command is still down, which shows that part of the activation keys is not enough.
            sim->pressOrReleaseModifier(KeyCode::Control);
            sim->keyDown(KeyCode::T);
            sim->keyUp(KeyCode::T);
            EXPECT_FALSE(sim->terminated());
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, QuitTest, ::testing::Values(QuitWay::Item, QuitWay::KeyWhileArmed, QuitWay::KeyAlone),
                         [](const auto& info) {
                             switch (info.param) {
                                 case QuitWay::Item:
                                     return std::string("theItem");
                                 case QuitWay::KeyWhileArmed:
                                     return std::string("theKeyWhileArmed");
                                 case QuitWay::KeyAlone:
                                     // Leaves the switch for the return below it, which also gives
                                     // the function a value on each path through it.
                                     break;
                             }
                             return std::string("notTheKeyAlone");
                         });

// --- The menu labels ------------------------------------------------------------------------

struct LabelCase {
    std::vector<std::uint16_t> keys;
    std::int64_t reopen;
    bool maximizing;
    bool centering;
    // The property name that title() looks up, not the text of the item.
    const char* reference;
    const char* title;
};

class MenuLabelTest : public StartupTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(MenuLabelTest, TitlesSpellTheCurrentKeys) {
    startQuietly();
    const LabelCase& c = GetParam();
    // Set after the start, which loads its own seeded values into the same globals and would
    // overwrite these. Both update calls then run for each row, so a row may name any item.
    activationKeys = c.keys;
    deminimizeButton = c.reopen;
    maximizingEnabled = c.maximizing;
    centeringEnabled = c.centering;
    delegate->updateActivationKeyLabel();
    delegate->updateShortCutLabels();
    EXPECT_EQ(title(c.reference), QString::fromUtf8(c.title));
}

const std::vector<std::uint16_t> kCmdCtrl{KeyCode::Command, KeyCode::Control};
// A stored reopen value that is none of C, Q and E.
constexpr std::int64_t kForeignReopen = 3;

// The signs follow the order of the list: Option, Command gives ⌥⌘. Shift, Function, CapsLock
// gives ⇧fn, with nothing for the third key. The reopen value 3 is shown as C, in line with how a
// foreign stored value loads. With both double-click choices off the title reads
// Maximizing/Centering, the same as with both on; only a single choice shortens it.
INSTANTIATE_TEST_SUITE_P(
    Titles, MenuLabelTest,
    ::testing::Values(
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "activationKeysMenuItem", "Activation Keys: ⌘Ctrl"},
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "draggingMenuItem", "Dragging: ⌘Ctrl + Left Mouse"},
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "minimizingMenuItem", "Minimizing: ⌘Ctrl + Right Mouseclick"},
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "reopenMenuItem", "Reopen minimized Window: ⌘Ctrl + C"},
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "maximizingMenuItem",
                  "Maximizing/Centering: ⌘Ctrl + Left Doubleclick"},
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "leftMenuItem", "Left: ⌘Ctrl + ←"},
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "rightMenuItem", "Right: ⌘Ctrl + →"},
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "topMenuItem", "Top: ⌘Ctrl + ↑"},
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "bottomMenuItem", "Bottom: ⌘Ctrl + ↓"},
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "topLeftMenuItem", "Top Left: ⌘Ctrl + ←↑"},
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "topRightMenuItem", "Top Right: ⌘Ctrl + ↑→"},
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "bottomLeftMenuItem", "Bottom Left: ⌘Ctrl + ←↓"},
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "bottomRightMenuItem", "Bottom Right: ⌘Ctrl + ↓→"},
        LabelCase{kCmdCtrl, KeyCode::C, true, true, "quitMenuItem", "Quit TARNO: ⌘Ctrl + T"},
        LabelCase{{KeyCode::Option, KeyCode::Command},
                  KeyCode::C,
                  true,
                  true,
                  "activationKeysMenuItem",
                  "Activation Keys: ⌥⌘"},
        LabelCase{{KeyCode::Shift, KeyCode::Function, KeyCode::CapsLock},
                  KeyCode::C,
                  true,
                  true,
                  "leftMenuItem",
                  "Left: ⇧fn + ←"},
        LabelCase{kCmdCtrl, KeyCode::E, true, true, "reopenMenuItem", "Reopen minimized Window: ⌘Ctrl + E"},
        LabelCase{kCmdCtrl, KeyCode::Q, true, true, "reopenMenuItem", "Reopen minimized Window: ⌘Ctrl + Q"},
        LabelCase{kCmdCtrl, kForeignReopen, true, true, "reopenMenuItem", "Reopen minimized Window: ⌘Ctrl + C"},
        LabelCase{kCmdCtrl, KeyCode::C, true, false, "maximizingMenuItem", "Maximizing: ⌘Ctrl + Left Doubleclick"},
        LabelCase{kCmdCtrl, KeyCode::C, false, true, "maximizingMenuItem", "Centering: ⌘Ctrl + Left Doubleclick"},
        LabelCase{kCmdCtrl, KeyCode::C, false, false, "maximizingMenuItem",
                  "Maximizing/Centering: ⌘Ctrl + Left Doubleclick"}));

TEST_F(StartupTest, ShortcutLinesAreGreyAndDisabledAndQuitStaysPlain) {
    startQuietly();
    // The light grey of the shortcut lines as a fraction, about 0.784, used for red, green and
    // blue alike.
    const double c = 200.0 / 255.0;
    for (const char* reference : AppDelegate::referenceNames()) {
        const QString name = QString::fromLatin1(reference);
        // "menu" names the menu itself, not an item, so the cast below would give a null pointer.
        // The other three are ordinary commands without the grey styling; Quit is checked after
        // the loop.
        if (name == "menu" || name == "preferencesMenuItem" || name == "aboutMenuItem" || name == "quitMenuItem")
            continue;
        MenuItem* item = delegate->property(reference).value<MenuItem*>();
        // Fatal, because the lines below dereference the attributed title.
        ASSERT_TRUE(item->attributedTitle().has_value()) << reference;
        const auto colour = item->attributedTitle()->attributesAt(0).foregroundColor;
        // Comparing the first and the last character catches a colour that covers only the start
        // of the title, such as the words before the keys. The title must not be empty, or the
        // index would be -1.
        const auto last = item->attributedTitle()->attributesAt(item->attributedTitle()->length() - 1).foregroundColor;
        const Color expected = name == "activationKeysMenuItem" ? Color::gray() : Color::calibrated(c, c, c, 1);
        EXPECT_EQ(colour, expected) << reference;
        EXPECT_EQ(last, expected) << reference;
        EXPECT_FALSE(item->isEnabled()) << reference;
    }
    EXPECT_FALSE(delegate->quitMenuItem()->attributedTitle().has_value());
    EXPECT_TRUE(delegate->quitMenuItem()->isEnabled());
}

}  // namespace
}  // namespace tarno::test
