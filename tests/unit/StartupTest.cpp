#include <gmock/gmock.h>

#include "SimSession.h"
#include "input/KeyInputController.h"

namespace tarno::test {
namespace {

using ::testing::ElementsAre;

class StartupTest : public SimSession {
protected:
    std::string startQuietly() {
        ::testing::internal::CaptureStdout();
        start();
        return ::testing::internal::GetCapturedStdout();
    }
    QString title(const char* reference) const {
        return delegate->property(reference).value<MenuItem*>()->displayedTitle();
    }
};

TEST_F(StartupTest, FirstStartSeedsTheSettingsAndOpensTheWelcome) {
    EXPECT_EQ(startQuietly(), "Opened for First Time!\n");
    JsonFileUserDefaults stored(settingsPath());
    EXPECT_TRUE(stored.boolForKey("isNotFirstTime"));
    EXPECT_EQ(stored.arrayForKey("activationKeys"), (QJsonArray{55, 59}));
    EXPECT_TRUE(stored.boolForKey("maximizingEnabled"));
    EXPECT_TRUE(stored.boolForKey("centeringEnabled"));
    EXPECT_EQ(stored.integerForKey("deminimizeButton"), 8);
    EXPECT_TRUE(stored.dictionaryRepresentation().contains("LoadsOnStartup"));
    EXPECT_FALSE(stored.boolForKey("LoadsOnStartup"));
    EXPECT_TRUE(ownWindowOpen);
    EXPECT_FALSE(delegate->preferencesMenuItem()->isEnabled());
    EXPECT_FALSE(delegate->aboutMenuItem()->isEnabled());
    EXPECT_EQ(title("activationKeysMenuItem"), QString::fromUtf8("Activation Keys: ⌘Ctrl"));
}

TEST_F(StartupTest, ALaterStartPrintsOnlyTheLoadedKeys) {
    startQuietly();
    delete delegate;
    delegate = nullptr;
    resetProcessState();
    SimDesktop second(settingsPath());
    installDesktop(&second);
    ::testing::internal::CaptureStdout();
    delegate = createApplication(second);
    delegate->applicationDidFinishLaunching(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[55, 59]\n");
    EXPECT_FALSE(ownWindowOpen);
    EXPECT_TRUE(delegate->preferencesMenuItem()->isEnabled());
    installDesktop(sim.get());
}

TEST_F(StartupTest, AnEmptyStoredListLoadsEmpty) {
    sim->standardUserDefaults().setBool(true, "isNotFirstTime");
    sim->standardUserDefaults().setObject(QJsonArray{}, "activationKeys");
    EXPECT_EQ(startQuietly(), "[]\n");
    EXPECT_EQ(title("quitMenuItem"), "Quit TARNO:  + T");
}

TEST_F(StartupTest, StartsDisarmedWithTheInactiveIconWhateverIsHeld) {
    sim->standardUserDefaults().setBool(true, "isNotFirstTime");
    activated = true;
    startQuietly();
    EXPECT_FALSE(activated);
    EXPECT_EQ(sim->systemStatusItem().button()->image(), imageNamed("Menulet_deactivated"));
    EXPECT_EQ(sim->systemStatusItem().menu(), delegate->menu());
    EXPECT_FALSE(delegate->menu()->autoenablesItems());
    EXPECT_TRUE(sim->tapEnabled());
    EXPECT_EQ(sim->monitorCount(4096), 1u);
    EXPECT_EQ(sim->monitorCount(7210), 1u);
}

TEST_F(StartupTest, WithoutAStatusButtonTheIconAndMenuAreSkipped) {
    sim->setStatusButtonAvailable(false);
    startQuietly();
    EXPECT_EQ(sim->systemStatusItem().menu(), nullptr);
    EXPECT_TRUE(sim->tapEnabled());
}

TEST_F(StartupTest, TrustedAtStartAsksNothing) {
    startQuietly();
    EXPECT_THAT(sim->trustChecks(), ElementsAre(false));
    EXPECT_TRUE(sim->alerts().empty());
    EXPECT_TRUE(delegate->keyInputController()->accessEnabled());
}

TEST_F(StartupTest, RefusedTrustShowsTheAlertAndQuitsBeforeLoadingSettings) {
    sim->setTrusted(false);
    const std::string output = startQuietly();
    EXPECT_EQ(output, "");
    EXPECT_TRUE(sim->terminated());
    EXPECT_THAT(sim->trustChecks(), ElementsAre(false, true));
    ASSERT_EQ(sim->alerts().size(), 1u);
    EXPECT_EQ(sim->alerts()[0].messageText, "Enable Tarno Using Accessibility feature");
    EXPECT_EQ(sim->alerts()[0].informativeText,
              "Once you have enabled Tarno in System Preferences->Security and Privacy -> Privacy, click OK.");
    EXPECT_TRUE(sim->standardUserDefaults().dictionaryRepresentation().isEmpty());
    EXPECT_FALSE(sim->tapExists());
}

TEST_F(StartupTest, TrustGrantedAtThePromptGoesOn) {
    sim->setTrusted(false);
    sim->setTrustedOnPrompt(true);
    startQuietly();
    EXPECT_FALSE(sim->terminated());
    EXPECT_TRUE(sim->alerts().empty());
    EXPECT_TRUE(delegate->keyInputController()->accessEnabled());
    EXPECT_TRUE(sim->tapEnabled());
}

TEST_F(StartupTest, AnAlertAnsweredZeroChecksAgainAndStillQuits) {
    sim->setTrusted(false);
    sim->setAlertResponse(0);
    startQuietly();
    EXPECT_THAT(sim->trustChecks(), ElementsAre(false, true, true));
    EXPECT_TRUE(sim->terminated());
}

TEST_F(StartupTest, TheQuitItemAndTheQuitKeyEndTheProcess) {
    startQuietly();
    EXPECT_TRUE(delegate->quitMenuItem()->perform());
    EXPECT_TRUE(sim->terminated());
}

// --- The menu labels ------------------------------------------------------------------------

struct LabelCase {
    std::vector<std::uint16_t> keys;
    std::int64_t reopen;
    bool maximizing;
    bool centering;
    const char* reference;
    const char* title;
};

class MenuLabelTest : public StartupTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(MenuLabelTest, TitlesSpellTheCurrentKeys) {
    startQuietly();
    const LabelCase& c = GetParam();
    activationKeys = c.keys;
    deminimizeButton = c.reopen;
    maximizingEnabled = c.maximizing;
    centeringEnabled = c.centering;
    delegate->updateActivationKeyLabel();
    delegate->updateShortCutLabels();
    EXPECT_EQ(title(c.reference), QString::fromUtf8(c.title));
}

const std::vector<std::uint16_t> kCmdCtrl{55, 59};

INSTANTIATE_TEST_SUITE_P(
    Titles, MenuLabelTest,
    ::testing::Values(
        LabelCase{kCmdCtrl, 8, true, true, "activationKeysMenuItem", "Activation Keys: ⌘Ctrl"},
        LabelCase{kCmdCtrl, 8, true, true, "draggingMenuItem", "Dragging: ⌘Ctrl + Left Mouse"},
        LabelCase{kCmdCtrl, 8, true, true, "minimizingMenuItem", "Minimizing: ⌘Ctrl + Right Mouseclick"},
        LabelCase{kCmdCtrl, 8, true, true, "reopenMenuItem", "Reopen minimized Window: ⌘Ctrl + C"},
        LabelCase{kCmdCtrl, 8, true, true, "maximizingMenuItem", "Maximizing/Centering: ⌘Ctrl + Left Doubleclick"},
        LabelCase{kCmdCtrl, 8, true, true, "leftMenuItem", "Left: ⌘Ctrl + ←"},
        LabelCase{kCmdCtrl, 8, true, true, "rightMenuItem", "Right: ⌘Ctrl + →"},
        LabelCase{kCmdCtrl, 8, true, true, "topMenuItem", "Top: ⌘Ctrl + ↑"},
        LabelCase{kCmdCtrl, 8, true, true, "bottomMenuItem", "Bottom: ⌘Ctrl + ↓"},
        LabelCase{kCmdCtrl, 8, true, true, "topLeftMenuItem", "Top Left: ⌘Ctrl + ←↑"},
        LabelCase{kCmdCtrl, 8, true, true, "topRightMenuItem", "Top Right: ⌘Ctrl + ↑→"},
        LabelCase{kCmdCtrl, 8, true, true, "bottomLeftMenuItem", "Bottom Left: ⌘Ctrl + ←↓"},
        LabelCase{kCmdCtrl, 8, true, true, "bottomRightMenuItem", "Bottom Right: ⌘Ctrl + ↓→"},
        LabelCase{kCmdCtrl, 8, true, true, "quitMenuItem", "Quit TARNO: ⌘Ctrl + T"},
        LabelCase{{58, 55}, 8, true, true, "activationKeysMenuItem", "Activation Keys: ⌥⌘"},
        LabelCase{{56, 63, 57}, 8, true, true, "leftMenuItem", "Left: ⇧fn + ←"},
        LabelCase{kCmdCtrl, 14, true, true, "reopenMenuItem", "Reopen minimized Window: ⌘Ctrl + E"},
        LabelCase{kCmdCtrl, 12, true, true, "reopenMenuItem", "Reopen minimized Window: ⌘Ctrl + Q"},
        LabelCase{kCmdCtrl, 3, true, true, "reopenMenuItem", "Reopen minimized Window: ⌘Ctrl + C"},
        LabelCase{kCmdCtrl, 8, true, false, "maximizingMenuItem", "Maximizing: ⌘Ctrl + Left Doubleclick"},
        LabelCase{kCmdCtrl, 8, false, true, "maximizingMenuItem", "Centering: ⌘Ctrl + Left Doubleclick"},
        LabelCase{kCmdCtrl, 8, false, false, "maximizingMenuItem", "Maximizing/Centering: ⌘Ctrl + Left Doubleclick"}));

TEST_F(StartupTest, ShortcutLinesAreGreyAndDisabledAndQuitStaysPlain) {
    startQuietly();
    const double c = 200.0 / 255.0;
    for (const char* reference : AppDelegate::referenceNames()) {
        const QString name = QString::fromLatin1(reference);
        if (name == "menu" || name == "preferencesMenuItem" || name == "aboutMenuItem" || name == "quitMenuItem")
            continue;
        MenuItem* item = delegate->property(reference).value<MenuItem*>();
        ASSERT_TRUE(item->attributedTitle().has_value()) << reference;
        const auto colour = item->attributedTitle()->attributesAt(0).foregroundColor;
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
