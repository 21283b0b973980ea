// The login item on a real autostart folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "settings/LoginController.h"

namespace tarno {
namespace {

// Points XDG_CONFIG_HOME at a temporary folder for each test, so entries are written to real files
// without touching the autostart folder of whoever runs the tests.
class LoginControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // Read before the next line overwrites it, so that TearDown can put the old value back.
        saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved); }

    QString folder() const { return home.path() + QStringLiteral("/autostart"); }
    // Creates the autostart folder when needed and replaces a file of the same name. A failed open
    // marks the test as failed but returns only from this helper; the caller runs on.
    void write(const QString& name, const QByteArray& text) {
        QDir().mkpath(folder());
        QFile f(folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Sorted by name, so expected lists have to be written in that order. Folders are left out,
    // and a missing autostart folder gives an empty list.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    // An Exec line, escaped as the entry file holds it, starting `program`.
    static QByteArray execLine(const QString& program) {
        // Two layers, in this order: execValue prepares the path for the command line, then
        // escapeKeyFileString prepares that value for the file.
        return "Exec=" + LoginController::escapeKeyFileString(LoginController::execValue(program)).toUtf8();
    }

    QTemporaryDir home;
    QByteArray saved;
};

TEST_F(LoginControllerTest, TheSharedListIsMadeOnce) {
    // Comparing addresses shows that one object is shared. As each test has its own home, folder()
    // must follow the current environment when several tests run in one process.
    EXPECT_EQ(&LoginController::sharedFileList(), &LoginController::sharedFileList());
    EXPECT_EQ(LoginController::sharedFileList().folder(), folder());
}

TEST_F(LoginControllerTest, AddingWritesOneEntryForTheRunningProgram) {
    ASSERT_TRUE(LoginController::setOpensAtLogin(true));
    EXPECT_EQ(files(), QStringList{QStringLiteral("tarno.desktop")});
    const auto program = LoginController::entryProgram(folder() + QStringLiteral("/tarno.desktop"));
    ASSERT_TRUE(program);
    EXPECT_TRUE(LoginController::isSameFile(*program, LoginController::applicationPath()));
    EXPECT_TRUE(LoginController::opensAtLogin());
    // Adding again writes the same entry again; nothing piles up.
    ASSERT_TRUE(LoginController::setOpensAtLogin(true));
    EXPECT_EQ(files(), QStringList{QStringLiteral("tarno.desktop")});
}

TEST_F(LoginControllerTest, ProgramPathsSurviveTheQuoting) {
    // Between them the paths hold a space, double quotes, a dollar sign, backticks, a backslash, a
    // percent sign and a tab. The last one contains a real tab character followed by "here".
    const QString paths[] = {
        QStringLiteral("/opt/my apps/tarno"),     QStringLiteral("/opt/\"quoted\" name/tarno"),
        QStringLiteral("/home/a$HOME/`t`/tarno"), QStringLiteral("/opt/back\\slash/tarno"),
        QStringLiteral("/opt/100% sure/tarno"),   QStringLiteral("/opt/tab\there/tarno"),
    };
    for (const QString& path : paths) {
        // entryText and entryProgram have to be inverses: whatever path goes in must come back
        // unchanged. Every round overwrites the same file.
        write(QStringLiteral("x.desktop"), LoginController::entryText(path));
        QString problem;
        EXPECT_EQ(LoginController::entryProgram(folder() + QStringLiteral("/x.desktop"), &problem), path)
            << qPrintable(path) << qPrintable(problem);
    }
}

TEST_F(LoginControllerTest, TheProgramWithSpacesAndQuotesIsFoundThroughALink) {
    // The running program reached through a folder whose name needs every kind of quoting.
    const QString odd = home.path() + QStringLiteral("/my \"odd\" $dir");
    ASSERT_TRUE(QDir().mkpath(odd));
    ASSERT_TRUE(QFile::link(LoginController::applicationPath(), odd + QStringLiteral("/tarno")));
    write(QStringLiteral("by-hand.desktop"),
          "[Desktop Entry]\nType=Application\n" + execLine(odd + QStringLiteral("/tarno")) + " --quiet %U\n");
    write(QStringLiteral("other.desktop"), "[Desktop Entry]\nExec=/usr/bin/true\n");
    // Items come in file name order, so by-hand.desktop is first. Its program must be the link's
    // path as written, without the --quiet argument and the %U code, yet still be recognised as
    // the running program.
    const auto items = LoginController::loginItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].isApplication);
    EXPECT_EQ(items[0].program, odd + QStringLiteral("/tarno"));
    EXPECT_FALSE(items[1].isApplication);
    EXPECT_TRUE(LoginController::opensAtLogin());
}

TEST_F(LoginControllerTest, RemovingTakesEveryEntryOfTheProgramAndLeavesTheRest) {
    // This makes tarno.desktop; the hand-written entry below starts the same program under another
    // file name. Removal goes by program, so both have to disappear.
    ASSERT_TRUE(LoginController::setOpensAtLogin(true));
    write(QStringLiteral("added-by-hand.desktop"),
          "# mine\n[Desktop Entry]\nName=by hand\n" + execLine(LoginController::applicationPath()) + "\n");
    write(QStringLiteral("other.desktop"), "[Desktop Entry]\nExec=/usr/bin/true --flag\n");
    // The opening quote is never closed here, and the next entry has no group header before its
    // Exec line. No program can be read from either, so both files are kept and named on stderr.
    write(QStringLiteral("broken.desktop"), "[Desktop Entry]\nExec=\"/usr/bin/unfinished\n");
    write(QStringLiteral("nogroup.desktop"), "Exec=/usr/bin/true\n");
    testing::internal::CaptureStderr();
    // Entries that cannot be read do not make the removal fail.
    EXPECT_TRUE(LoginController::setOpensAtLogin(false));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(files(), (QStringList{QStringLiteral("broken.desktop"), QStringLiteral("nogroup.desktop"),
                                    QStringLiteral("other.desktop")}));
    EXPECT_NE(err.find("broken.desktop"), std::string::npos) << err;
    EXPECT_NE(err.find("nogroup.desktop"), std::string::npos) << err;
    EXPECT_FALSE(LoginController::opensAtLogin());
    // Removing when nothing is there changes nothing.
    testing::internal::CaptureStderr();
    // The three files left are the two unreadable entries and the one of another program.
    // Capturing here only keeps their messages out of the test output.
    EXPECT_TRUE(LoginController::setOpensAtLogin(false));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(files().size(), 3);
}

TEST_F(LoginControllerTest, AnotherProgramsEntryUnderOurNameIsKept) {
    write(QStringLiteral("tarno.desktop"), "[Desktop Entry]\nExec=/usr/bin/true\n");
    ASSERT_TRUE(LoginController::setOpensAtLogin(true));
    // The name is taken by another program, so ours goes to tarno-2.desktop. It is listed first
    // because a hyphen sorts before a dot.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("tarno-2.desktop"), QStringLiteral("tarno.desktop")}));
    EXPECT_EQ(LoginController::entryProgram(folder() + QStringLiteral("/tarno.desktop")),
              QStringLiteral("/usr/bin/true"));
    EXPECT_TRUE(LoginController::opensAtLogin());
}

TEST_F(LoginControllerTest, AnEntryThatCannotBeWrittenIsReported) {
    // A folder of that name makes opening the entry for writing fail whatever the user's
    // permissions are.
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/tarno.desktop")));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoginController::setOpensAtLogin(true));
    const std::string err = testing::internal::GetCapturedStderr();
    // One newline means exactly one line of report.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(LoginController::opensAtLogin());
}

TEST(ExecLineTest, SplitsArgumentsAsTheDesktopEntryRulesSay) {
    struct Case {
        const char* exec;
        std::optional<QStringList> args;
    };
    // In the fourth row a backslash inside quotes keeps the next character literally, giving
    // /a/"b"/$c/`d`/\e. A doubled percent becomes one, and %U and %f vanish. An unclosed quote, a
    // blank line or a lone %U leaves no program, which is nullopt and not an empty list.
    const Case cases[] = {
        {"/usr/bin/tarno", QStringList{"/usr/bin/tarno"}},
        {"  /usr/bin/tarno   --a  ", QStringList{"/usr/bin/tarno", "--a"}},
        {"\"/opt/my apps/tarno\" %U", QStringList{"/opt/my apps/tarno"}},
        {"\"/a/\\\"b\\\"/\\$c/\\`d\\`/\\\\e\"", QStringList{"/a/\"b\"/$c/`d`/\\e"}},
        {"/opt/100%%/tarno %f", QStringList{"/opt/100%/tarno"}},
        {"\"/opt/unfinished", std::nullopt},
        {"   ", std::nullopt},
        {"%U", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LoginController::splitExec(QString::fromUtf8(c.exec)), c.args) << c.exec;
}

TEST(ExecLineTest, ABareProgramNameIsLookedUpOnThePath) {
    QTemporaryDir dir;
    QFile f(dir.path() + QStringLiteral("/e.desktop"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nExec=sh -c true\n");
    // Closing flushes the text to disk before entryProgram opens the file by itself.
    f.close();
    const auto program = LoginController::entryProgram(f.fileName());
    ASSERT_TRUE(program);
    // Where sh lives differs between systems, so only an absolute path to an executable file is
    // required.
    EXPECT_TRUE(program->startsWith(QLatin1Char('/'))) << qPrintable(*program);
    EXPECT_TRUE(QFileInfo(*program).isExecutable());
}

}  // namespace
}  // namespace tarno
