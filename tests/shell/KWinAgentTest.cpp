// The KWin agent's keys: the shortcuts bound for a chord, and when bound keys count as let go.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/Events.h"
#include "platform/shell/KWinAgent.h"

namespace tarno::shell {
namespace {

struct BindCase {
    const char* name;
    std::vector<std::int64_t> activation;
    std::int64_t reopen;
    const char* chord;  // nullptr: KWin cannot bind it
    const char* reopenKey;
};

class BoundKeysTest : public testing::TestWithParam<BindCase> {};

TEST_P(BoundKeysTest, BindsTheSystemsKeysWithTheChord) {
    const BindCase& c = GetParam();
    QString problem;
    const QStringList keys = kwinBoundKeys(c.activation, c.reopen, problem);
    if (!c.chord) {
        EXPECT_TRUE(keys.isEmpty());
        EXPECT_FALSE(problem.isEmpty());
        return;
    }
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    QStringList expected;
    for (const char* key : {"Left", "Right", "Up", "Down", "A", "D", "W", "S", "T"})
        expected << QLatin1String(c.chord) + QLatin1String(key);
    expected << QLatin1String(c.chord) + QLatin1String(c.reopenKey);
    expected << QLatin1String(c.chord) + QLatin1String("Z") << QLatin1String(c.chord) + QLatin1String("N");
    if (!QLatin1String(c.chord).contains(QLatin1String("Shift")))
        expected << QLatin1String(c.chord) + QLatin1String("Shift+Z")
                 << QLatin1String(c.chord) + QLatin1String("Shift+N");
    EXPECT_EQ(keys, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Chords, BoundKeysTest,
    testing::Values(
        BindCase{"SuperControl", {KeyCode::Command, KeyCode::Control}, KeyCode::C, "Meta+Ctrl+", "C"},
        // KWin names modifiers in its own order, whatever order they were chosen in.
        BindCase{"ShiftRightControl", {KeyCode::RightShift, KeyCode::RightControl}, KeyCode::E, "Ctrl+Shift+", "E"},
        BindCase{"AltAlone", {KeyCode::RightOption}, KeyCode::Q, "Alt+", "Q"},
        BindCase{"AllFour",
                 {KeyCode::Shift, KeyCode::Option, KeyCode::Control, KeyCode::RightCommand},
                 KeyCode::C,
                 "Meta+Ctrl+Alt+Shift+",
                 "C"},
        // A reopen setting the system does not read as a letter reads as C.
        BindCase{"ForeignReopen", {KeyCode::Command}, 99, "Meta+", "C"},
        BindCase{"CapsLock", {KeyCode::CapsLock, KeyCode::Control}, KeyCode::C, nullptr, ""},
        BindCase{"Function", {KeyCode::Function}, KeyCode::C, nullptr, ""},
        BindCase{"None", {}, KeyCode::C, nullptr, ""}),
    [](const testing::TestParamInfo<BindCase>& info) { return std::string(info.param.name); });

TEST(BoundKeyReleases, AReleaseIsTakenOnceItsGracePassed) {
    BoundKeyReleases r(60);
    EXPECT_FALSE(r.pressed(KeyCode::LeftArrow));
    r.released(1000);
    EXPECT_TRUE(r.due(1059).empty());
    EXPECT_EQ(r.due(1060), (std::vector<std::int64_t>{KeyCode::LeftArrow}));
    EXPECT_FALSE(r.held());
    EXPECT_TRUE(r.due(2000).empty());
}

TEST(BoundKeyReleases, ASecondKeyPressedWhileTheFirstIsHeldKeepsBoth) {
    // KWin says the first was let go the moment the second goes down: a quarter needs both.
    BoundKeyReleases r(60);
    r.pressed(KeyCode::LeftArrow);
    r.released(1000);
    EXPECT_FALSE(r.pressed(KeyCode::UpArrow));
    EXPECT_TRUE(r.due(1100).empty());
    EXPECT_TRUE(r.held());
    r.released(1500);
    EXPECT_EQ(r.due(1560), (std::vector<std::int64_t>{KeyCode::LeftArrow, KeyCode::UpArrow}));
}

TEST(BoundKeyReleases, APressAnnouncedWithTheReleaseKeepsTheKeyHeld) {
    BoundKeyReleases r(30);
    r.pressed(KeyCode::LeftArrow);
    r.released(1000);
    EXPECT_TRUE(r.announced(1001).empty());
    r.pressed(KeyCode::UpArrow);
    EXPECT_TRUE(r.due(1100).empty());
    r.released(1200);
    EXPECT_EQ(r.due(1230), (std::vector<std::int64_t>{KeyCode::LeftArrow, KeyCode::UpArrow}));
}

TEST(BoundKeyReleases, APressAnnouncedLaterLetsTheHeldKeysGoFirst) {
    // Let go, then the next key soon after: the first is up before the second goes down.
    BoundKeyReleases r(30);
    r.pressed(KeyCode::LeftArrow);
    r.released(1000);
    EXPECT_EQ(r.announced(1030), (std::vector<std::int64_t>{KeyCode::LeftArrow}));
    EXPECT_FALSE(r.pressed(KeyCode::RightArrow));
    EXPECT_TRUE(r.announced(1500).empty());
}

TEST(BoundKeyReleases, AKeyPressedAgainIsSaidToBeHeldAlready) {
    BoundKeyReleases r(60);
    EXPECT_FALSE(r.pressed(KeyCode::T));
    EXPECT_TRUE(r.pressed(KeyCode::T));
    r.released(0);
    EXPECT_EQ(r.due(60), (std::vector<std::int64_t>{KeyCode::T}));
}

TEST(BoundKeyReleases, AReleaseWithNothingHeldIsNoRelease) {
    BoundKeyReleases r(60);
    r.released(0);
    EXPECT_FALSE(r.pendingSince());
    EXPECT_TRUE(r.due(1000).empty());
}

}  // namespace
}  // namespace tarno::shell
