// The login item on the simulated desktop: what is added, removed or switched off, what is said.
// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>

#include "DiskFaults.h"
#include "settings/DataStorageManager.h"
#include "settings/LoginController.h"
#include "support/SimSession.h"

namespace tarno::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LoginControllerTest : public SimSession {
protected:
    SimLoginItems& items() { return sim->loginItems(); }
    // Asks for the list afresh at each call, so it shows the entries as they are after the last
    // change.
    std::vector<QString> names() {
        std::vector<QString> out;
        for (const LoginItem& item : LoginController::loginItems()) out.push_back(item.name);
        return out;
    }
};

TEST_F(LoginControllerTest, TheSharedListIsTheDesktops) {
    // Compares addresses: an equal copy would not do, since changes made through the controller
    // must show up in the desktop's own list.
    EXPECT_EQ(&LoginController::sharedFileList(), &sim->loginItems());
}

TEST_F(LoginControllerTest, AddingInsertsEveryTimeWithoutPilingUp) {
    ASSERT_TRUE(LoginController::setOpensAtLogin(true));
    EXPECT_TRUE(LoginController::opensAtLogin());
    ASSERT_TRUE(LoginController::setOpensAtLogin(true));
    // Both calls reach the list, so an entry that already exists is written again instead of being
    // taken as done; the single name below shows that the second replaced the first.
    EXPECT_THAT(items().calls(), ElementsAre("insert", "insert"));
    EXPECT_THAT(names(), ElementsAre("tarno.desktop"));
}

// Nothing the user wrote is lost: what TARNO wrote goes, an entry of the user's that starts TARNO
// is switched off and kept, and each such is said.
TEST_F(LoginControllerTest, SwitchingOffRemovesOnlyWhatTarnoWroteAndSwitchesTheRestOff) {
    const QString app = SimLoginItems::applicationProgram();
    // With the defaults an entry is the user's and switched on. The fourth argument marks it as
    // written by TARNO, the fifth says whether it is on, and an entry without a program carries in
    // the third the reason why it could not be read.
    items().addEntry(QStringLiteral("my-tarno.desktop"), app);
    items().addEntry(QStringLiteral("tarno.desktop"), app, QString(), true);
    items().addEntry(QStringLiteral("off-already.desktop"), app, QString(), false, false);
    items().addEntry(QStringLiteral("other.desktop"), QStringLiteral("/usr/bin/true"));
    items().addEntry(QStringLiteral("broken.desktop"), std::nullopt, QStringLiteral("its quote never ends"));

    StderrPipe err;
    EXPECT_TRUE(LoginController::setOpensAtLogin(false));
    const std::string said = err.take();

    // Of the five entries two are touched. The one already off and the one that starts another
    // program need no change, and the unreadable one is left because nobody can tell what it
    // starts.
    EXPECT_THAT(items().calls(), ElementsAre("disable my-tarno.desktop", "remove tarno.desktop"));
    EXPECT_THAT(names(), ElementsAre("broken.desktop", "my-tarno.desktop", "off-already.desktop", "other.desktop"));
    EXPECT_THAT(said, HasSubstr("left the login entry login items/broken.desktop alone: its quote never ends"));
    EXPECT_THAT(said, HasSubstr("kept the login entry login items/my-tarno.desktop, which holds lines TARNO did not "
                                "write, and switched it off (Hidden=true)"));
    // One line for the broken entry and one for the kept one; removing TARNO's own entry is not
    // worth a line.
    EXPECT_EQ(lineCount(said), 2) << said;
    EXPECT_FALSE(LoginController::opensAtLogin());
}

// TARNO's entry with lines of the user's (a longer delay, a translated comment) is switched off and
// on again, never written anew.
TEST_F(LoginControllerTest, OffAndOnKeepsTheUsersLinesInTarnosEntry) {
    // It has the name TARNO would use but is not marked as TARNO's writing, so the name alone must
    // not get it removed.
    items().addEntry(QStringLiteral("tarno.desktop"), SimLoginItems::applicationProgram());
    ASSERT_TRUE(LoginController::opensAtLogin());
    StderrPipe err;
    ASSERT_TRUE(LoginController::setOpensAtLogin(false));
    EXPECT_FALSE(LoginController::opensAtLogin());
    ASSERT_TRUE(LoginController::setOpensAtLogin(true));
    EXPECT_TRUE(LoginController::opensAtLogin());
    err.take();
    // Switching on goes through "insert" here too, which has to revive the disabled entry rather
    // than write a new one over it.
    EXPECT_THAT(items().calls(), ElementsAre("disable tarno.desktop", "insert"));
    const auto list = LoginController::loginItems();
    ASSERT_EQ(list.size(), 1u);
    // Still the user's entry: one written anew would be marked as TARNO's.
    EXPECT_FALSE(list[0].ownEntry);
}

// What the launch switch shows: whether an entry that is switched on starts TARNO, whatever the
// stored choice says.
TEST_F(LoginControllerTest, TheSwitchShowsTheEntriesNotTheStoredChoice) {
    // The stored choice says yes while the list is empty, then while the one entry is switched
    // off, and the answer stays false. Later the choice says no and an entry that is on makes it
    // true.
    sim->standardUserDefaults().setBool(true, QStringLiteral("LoadsOnStartup"));
    DataStorageManager store;
    EXPECT_FALSE(store.isLaunchingOnStartup());
    items().addEntry(QStringLiteral("tarno.desktop"), SimLoginItems::applicationProgram(), QString(), true, false);
    EXPECT_FALSE(store.isLaunchingOnStartup());
    sim->standardUserDefaults().setBool(false, QStringLiteral("LoadsOnStartup"));
    items().addEntry(QStringLiteral("my-tarno.desktop"), SimLoginItems::applicationProgram());
    EXPECT_TRUE(store.isLaunchingOnStartup());
}

TEST_F(LoginControllerTest, AFailedChangeIsSaidOnceAndGivesFalse) {
    items().setWriteFailure(QStringLiteral("login items/tarno.desktop cannot be written (disk full)"));
    StderrPipe err;
    EXPECT_FALSE(LoginController::setOpensAtLogin(true));
    std::string said = err.take();
    // Compared as a whole, so a second line about the same failure would show.
    EXPECT_EQ(said, "tarno: cannot start TARNO at login: login items/tarno.desktop cannot be written (disk full)\n");
    EXPECT_FALSE(LoginController::opensAtLogin());

    // A change that fails still tries every other entry.
    for (const char* name : {"a.desktop", "b.desktop", "c.desktop"})
        items().addEntry(QString::fromLatin1(name), SimLoginItems::applicationProgram(), QString(), name[0] != 'c');
    // Entries a and b are TARNO's, c is the user's. The removal of a fails, yet b must still go
    // and c must still be switched off, while the result as a whole is false.
    items().setRemoveFailure(QStringLiteral("a.desktop"));
    StderrPipe again;
    EXPECT_FALSE(LoginController::setOpensAtLogin(false));
    said = again.take();
    EXPECT_THAT(said, HasSubstr("cannot stop TARNO starting at login: login items/a.desktop cannot be removed"));
    EXPECT_THAT(said, HasSubstr("kept the login entry login items/c.desktop"));
    EXPECT_EQ(lineCount(said), 2) << said;
    EXPECT_THAT(names(), ElementsAre("a.desktop", "c.desktop"));

    items().setRemoveFailure(QStringLiteral("a.desktop"));
    // Now a is the user's, so the attempt is to switch it off instead of removing it, and the
    // message says "written" where it said "removed" before. Entry c is already off and adds no
    // line.
    items().addEntry(QStringLiteral("a.desktop"), SimLoginItems::applicationProgram());
    StderrPipe third;
    EXPECT_FALSE(LoginController::setOpensAtLogin(false));
    EXPECT_EQ(third.take(), "tarno: cannot stop TARNO starting at login: login items/a.desktop cannot be written\n");
    // The entry that could not be switched off still starts TARNO, and the answer has to admit it.
    EXPECT_TRUE(LoginController::opensAtLogin());
}

}  // namespace
}  // namespace tarno::test
