// The second page of Preferences: each control changes its setting and saves it at once; the keys
// another binding holds are named with what to do.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QLineEdit>

#include "input/TakenKeys.h"
#include "support/Shown.h"
#include "support/SimSession.h"
#include "ui/preferences/ArrangementPage.h"

namespace tarno::test {
namespace {

// Drives the arrangement page by clicks and edits, and compares what it shows with the settings in
// memory and the stored defaults. A test first puts its settings or foreign key holds in place,
// then calls startWith, and only then openPage, so the application starts with them already there.
// Where both copies of a setting are checked, it is straight after the action, with no closing
// step between, which is what shows that a change is saved at once.
const char* const pageWords = "tarno::ArrangementPage";

class ArrangementPageTest : public SimSession {
protected:
    // Goes through the button in Preferences, as a user would, so startWith has to come first. A
    // missing page is reported here, before the caller uses the pointer.
    ArrangementPage* openPage() {
        PreferencesVC* preferences = openPreferences();
        preferences->moreButton()->performClick();
        EXPECT_TRUE(preferences->arrangementPage());
        return preferences->arrangementPage();
    }
    // A key that was never written equals neither true nor false, so the checks of a switch cannot
    // pass by default.
    QJsonValue stored(const char* key) { return defaults().dictionaryRepresentation().value(QString::fromLatin1(key)); }
};

TEST_F(ArrangementPageTest, ShowsTheStoredSettingsAndGoesBack) {
    defaults().setBool(true, QStringLiteral("cyclesSizes"));
    defaults().setInteger(12, QStringLiteral("gapPixels"));
    defaults().setObject(QJsonArray{QStringLiteral("remmina"), QStringLiteral("VirtualBox")},
                         QStringLiteral("leftAloneApplications"));
    startWith({KeyCode::Command, KeyCode::Control});
    ArrangementPage* page = openPage();
    EXPECT_EQ(page->cyclesButton()->state(), 1);
    // Only the number is compared, so the label may go on with other words.
    EXPECT_TRUE(page->gapLabel()->stringValue().startsWith(QStringLiteral("12")));
    EXPECT_EQ(page->leftAloneField()->lineEdit()->text(), QStringLiteral("remmina, VirtualBox"));
    EXPECT_TRUE(page->isVisible());
    page->backButton()->performClick();
    // The page is hidden, not destroyed, so the pointer still serves after going back.
    EXPECT_FALSE(page->isVisible());
}

TEST_F(ArrangementPageTest, EachControlSavesAtOnce) {
    startWith({KeyCode::Command, KeyCode::Control});
    ArrangementPage* page = openPage();
    // The first click must give true, so this also relies on a fresh session starting with the
    // setting off.
    page->cyclesButton()->performClick();
    EXPECT_TRUE(cyclesSizes);
    EXPECT_EQ(stored("cyclesSizes"), QJsonValue(true));
    page->cyclesButton()->performClick();
    EXPECT_FALSE(cyclesSizes);
    EXPECT_EQ(stored("cyclesSizes"), QJsonValue(false));

    // Each click moves the gap by 2: two up from 0 give 4, and one down gives 2.
    page->largerGapButton()->performClick();
    page->largerGapButton()->performClick();
    EXPECT_EQ(gapPixels, 4);
    EXPECT_EQ(stored("gapPixels").toInt(), 4);
    page->smallerGapButton()->performClick();
    EXPECT_EQ(gapPixels, 2);

    // Spaces go, empty and repeated ids go; the list is saved as typed otherwise.
    page->leftAloneField()->lineEdit()->setText(QStringLiteral(" remmina ,, xfreerdp, remmina,"));
    // setText alone does not emit editingFinished, so the test emits it as Return or loss of focus
    // would. The five pieces between the commas come down to two ids, in the order they first
    // appear.
    emit page->leftAloneField()->lineEdit()->editingFinished();
    EXPECT_EQ(leftAloneApplications, (std::vector<std::string>{"remmina", "xfreerdp"}));
    EXPECT_EQ(stored("leftAloneApplications"),
              QJsonValue(QJsonArray{QStringLiteral("remmina"), QStringLiteral("xfreerdp")}));
}

// The gap stays within 0 and 64 at both ends, and nothing is written when it cannot move.
TEST_F(ArrangementPageTest, TheGapStaysInItsRange) {
    // From 63 a full step would give 65 and from 1 it would give -1; both must stop at the limit
    // instead of being refused.
    const struct {
        int from;
        bool larger;
        int to;
    } cases[] = {{0, false, 0}, {64, true, 64}, {63, true, 64}, {1, false, 0}};
    for (const auto& c : cases) {
        defaults().setInteger(c.from, QStringLiteral("gapPixels"));
        startWith({KeyCode::Command, KeyCode::Control});
        ArrangementPage* page = openPage();
        (c.larger ? page->largerGapButton() : page->smallerGapButton())->performClick();
        EXPECT_EQ(gapPixels, c.to) << c.from;
        EXPECT_EQ(stored("gapPixels").toInt(), c.to) << c.from;
        // Ends this round's application, so that the next startWith begins from the next stored
        // gap. The pointer is cleared because its object is gone.
        preferencesDocument.reset();
        delete delegate;
        delegate = nullptr;
    }
}

TEST_F(ArrangementPageTest, NamesTheKeysAnotherBindingHolds) {
    // The modifiers are given here in the opposite order to the activation keys; the chord must be
    // recognised all the same, and the label spells it in the activation keys' order.
    sim->holdChordElsewhere({{{KeyCode::Control, KeyCode::Command}, KeyCode::LeftArrow}, QStringLiteral("the panel")});
    // Shift on top of the activation keys still counts as one of TARNO's chords.
    sim->holdChordElsewhere(
        {{{KeyCode::Command, KeyCode::Control, KeyCode::Shift}, KeyCode::Z}, QStringLiteral("an editor")});
    // Option alone does not include the activation keys, so only two of the three holds are
    // expected below.
    sim->holdChordElsewhere({{{KeyCode::Option}, KeyCode::LeftArrow}, QStringLiteral("not these keys")});
    startWith({KeyCode::Command, KeyCode::Control});
    ASSERT_EQ(keysTakenByDesktop().size(), 2u);
    const QString text = openPage()->takenKeysLabel()->stringValue();
    EXPECT_TRUE(text.contains(QStringLiteral("\u2318Ctrl + \u2190"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("the panel"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("an editor"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("not these keys"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(
        shown(pageWords, "Free them in the desktop's keyboard settings, or choose other activation keys.")))
        << qPrintable(text);
}

TEST_F(ArrangementPageTest, NoKeyHeldSaysSo) {
    startWith({KeyCode::Command, KeyCode::Control});
    EXPECT_TRUE(keysTakenByDesktop().empty());
    EXPECT_EQ(openPage()->takenKeysLabel()->stringValue(), shown(pageWords, "None: every gesture's keys are free."));
}

}  // namespace
}  // namespace tarno::test
