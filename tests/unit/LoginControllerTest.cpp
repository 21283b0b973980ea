// The login item on the simulated desktop: what is added, what is removed, what is said.
// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>

#include "DiskFaults.h"
#include "settings/LoginController.h"
#include "support/SimSession.h"

namespace tarno::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LoginControllerTest : public SimSession {
protected:
    SimLoginItems& items() { return sim->loginItems(); }
    std::vector<QString> names() {
        std::vector<QString> out;
        for (const LoginItem& item : LoginController::loginItems()) out.push_back(item.name);
        return out;
    }
};

TEST_F(LoginControllerTest, TheSharedListIsTheDesktops) {
    EXPECT_EQ(&LoginController::sharedFileList(), &sim->loginItems());
}

TEST_F(LoginControllerTest, AddingInsertsEveryTimeWithoutPilingUp) {
    ASSERT_TRUE(LoginController::setOpensAtLogin(true));
    EXPECT_TRUE(LoginController::opensAtLogin());
    ASSERT_TRUE(LoginController::setOpensAtLogin(true));
    EXPECT_THAT(items().calls(), ElementsAre("insert", "insert"));
    EXPECT_THAT(names(), ElementsAre("tarno.desktop"));
}

TEST_F(LoginControllerTest, RemovingTakesEveryEntryOfTheProgramAndLeavesTheRest) {
    items().addEntry(QStringLiteral("added-by-hand.desktop"), SimLoginItems::applicationProgram());
    items().addEntry(QStringLiteral("tarno.desktop"), SimLoginItems::applicationProgram());
    items().addEntry(QStringLiteral("other.desktop"), QStringLiteral("/usr/bin/true"));
    items().addEntry(QStringLiteral("broken.desktop"), std::nullopt, QStringLiteral("its quote never ends"));

    StderrPipe err;
    EXPECT_TRUE(LoginController::setOpensAtLogin(false));
    const std::string said = err.take();

    EXPECT_THAT(items().calls(), ElementsAre("remove added-by-hand.desktop", "remove tarno.desktop"));
    EXPECT_THAT(names(), ElementsAre("broken.desktop", "other.desktop"));
    EXPECT_THAT(said, HasSubstr("left the login entry login items/broken.desktop alone: its quote never ends"));
    EXPECT_EQ(lineCount(said), 1) << said;
    EXPECT_FALSE(LoginController::opensAtLogin());
}

TEST_F(LoginControllerTest, AFailedChangeIsSaidOnceAndGivesFalse) {
    items().setWriteFailure(QStringLiteral("login items/tarno.desktop cannot be written (disk full)"));
    StderrPipe err;
    EXPECT_FALSE(LoginController::setOpensAtLogin(true));
    std::string said = err.take();
    EXPECT_EQ(said, "tarno: cannot start TARNO at login: login items/tarno.desktop cannot be written (disk full)\n");
    EXPECT_FALSE(LoginController::opensAtLogin());

    // A removal that fails still tries every other entry.
    items().addEntry(QStringLiteral("a.desktop"), SimLoginItems::applicationProgram());
    items().addEntry(QStringLiteral("b.desktop"), SimLoginItems::applicationProgram());
    items().setRemoveFailure(QStringLiteral("a.desktop"));
    StderrPipe again;
    EXPECT_FALSE(LoginController::setOpensAtLogin(false));
    said = again.take();
    EXPECT_THAT(said, HasSubstr("cannot stop TARNO starting at login: login items/a.desktop cannot be removed"));
    EXPECT_EQ(lineCount(said), 1) << said;
    EXPECT_THAT(names(), ElementsAre("a.desktop"));
}

}  // namespace
}  // namespace tarno::test
