// The XDG autostart entries on a real folder: quoting, reading, writing, and the faults of the disk.
// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "DiskFaults.h"
#include "platform/xdg/XdgAutostart.h"

namespace tarno::test {
namespace {

using ::testing::HasSubstr;

// Checks how autostart entries are written, read, switched and removed, using real files in a
// temporary configuration folder. The fixture points XDG_CONFIG_HOME at that folder before a test
// and restores the old value afterwards, so the user's own entries are not touched. Tests put
// entry files there with write(), act through an XdgAutostart, then look at snapshot(), at the
// folder listing or at the bytes of a file. The tests outside the fixture cover the text functions
// alone, which take an entry or an Exec value and need no folder.
class XdgAutostartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved); }

    QString folder() const { return home.path() + QStringLiteral("/autostart"); }
    // Makes the folder on first use and replaces a file of the same name. A failed assertion here
    // leaves just this helper, not the calling test.
    void write(const QString& name, const QByteArray& text) {
        QDir().mkpath(folder());
        QFile f(folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QStringList files() const {
        // Hidden and System bring in dot files, FIFOs and broken links, so a leftover temporary
        // file would show up in a comparison. The result is sorted by name, and the expected lists
        // follow that order.
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }
    // An Exec line, escaped as the entry file holds it, starting `program`.
    static QByteArray execLine(const QString& program) {
        // Two layers in a fixed order: execValue() quotes the path for the Exec line, then the key
        // file escaping goes over the quoted result. Reading undoes them in reverse.
        return "Exec=" + XdgAutostart::escapeKeyFileString(XdgAutostart::execValue(program)).toUtf8();
    }
    // A real program file at `path` (a link to the running one).
    static void makeProgramAt(const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A link is enough, because a program is recognised by the file it leads to and not by the
        // spelling of its path. The link must not exist yet, or QFile::link fails.
        ASSERT_TRUE(QFile::link(XdgAutostart::runningProgram(), path)) << qPrintable(path);
    }

    QTemporaryDir home;
    QByteArray saved;
};

TEST_F(XdgAutostartTest, TheFolderFollowsTheConfigurationFolder) {
    EXPECT_EQ(XdgAutostart::folder(), folder());
    EXPECT_TRUE(XdgAutostart::isSameFile(XdgAutostart().program(), XdgAutostart::runningProgram()));
}

TEST_F(XdgAutostartTest, AddingWritesOneEntryForTheProgramAndRemovingTakesIt) {
    XdgAutostart list;
    QString problem;
    ASSERT_TRUE(list.insertApplication(&problem)) << qPrintable(problem);
    // Adding a second time finds the entry of the first and makes no `tarno-2.desktop`.
    ASSERT_TRUE(list.insertApplication(&problem)) << qPrintable(problem);
    EXPECT_EQ(files(), QStringList{QStringLiteral("tarno.desktop")});
    auto items = list.snapshot();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].isApplication);
    EXPECT_TRUE(items[0].enabled);
    EXPECT_TRUE(items[0].ownEntry);
    EXPECT_EQ(items[0].location, folder() + QStringLiteral("/tarno.desktop"));
    // A removed program leaves an entry that starts nothing (TryExec), with the icon of the package.
    QFile entry(items[0].location);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = entry.readAll().split('\n');
    EXPECT_TRUE(lines.contains("TryExec=" + list.program().toUtf8())) << qPrintable(list.program());
    EXPECT_TRUE(lines.contains("Icon=io.github.tarno.Tarno"));
    ASSERT_TRUE(list.remove(items[0], &problem)) << qPrintable(problem);
    EXPECT_EQ(files(), QStringList{});
}

TEST_F(XdgAutostartTest, ProgramPathsSurviveTheQuoting) {
    // The tab, the line feed and the single backslash are real characters in these paths. A line
    // feed written raw would cut the Exec line in two, and `%%u` has to come back with both
    // percent signs, not be read as an escaped one.
    const QString paths[] = {
        QStringLiteral("/opt/my apps/tarno"),     QStringLiteral("/opt/\"quoted\" name/tarno"),
        QStringLiteral("/home/a$HOME/`t`/tarno"), QStringLiteral("/opt/back\\slash/tarno"),
        QStringLiteral("/opt/100% sure/tarno"),   QStringLiteral("/opt/tab\there/tarno"),
        QStringLiteral("/opt/new\nline/tarno"),   QStringLiteral("/opt/%%u/tarno"),
    };
    for (const QString& path : paths) {
        QString problem;
        EXPECT_EQ(XdgAutostart::entryProgram(XdgAutostart::entryText(path), &problem), path)
            << qPrintable(path) << qPrintable(problem);
    }
}

TEST_F(XdgAutostartTest, AProgramInAnOddFolderIsWrittenFoundAndRemoved) {
    // The running program reached through a folder whose name needs every kind of quoting.
    const QString odd = home.path() + QStringLiteral("/my apps/\"quoted\" $dollar `tick` 100%/tarno");
    makeProgramAt(odd);
    XdgAutostart list(odd);
    write(QStringLiteral("other.desktop"), "[Desktop Entry]\nExec=/usr/bin/true\n");
    // The extra arguments do not matter for recognising the program: this entry counts as starting
    // it just as the written one does. Yet it does not stop insertApplication() from adding
    // `tarno.desktop`.
    write(QStringLiteral("by-hand.desktop"), "[Desktop Entry]\nType=Application\n" + execLine(odd) + " --quiet %U\n");
    QString problem;
    // The percent sign in the path brings a warning on standard error. It is caught and dropped
    // here, since the next test checks its words.
    StderrPipe err;
    ASSERT_TRUE(list.insertApplication(&problem)) << qPrintable(problem);
    err.take();
    const auto items = list.snapshot();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, QStringLiteral("by-hand.desktop"));
    EXPECT_TRUE(items[0].isApplication);
    EXPECT_FALSE(items[1].isApplication);
    EXPECT_EQ(items[2].name, QStringLiteral("tarno.desktop"));
    EXPECT_TRUE(items[2].isApplication);
    EXPECT_EQ(items[2].program, odd);
}

TEST_F(XdgAutostartTest, APathThatSessionStartersRefuseIsWarnedAbout) {
    struct Case {
        const char* folder;
        const char* said;  // nullptr: nothing is said
    };
    const Case cases[] = {
        {"plain folder", nullptr},
        {"100% sure", "\"%\""},
        {"tab\there", "control characters"},
    };
    for (const Case& c : cases) {
        QTemporaryDir where;
        const QString program = where.path() + QLatin1Char('/') + QString::fromUtf8(c.folder) + "/tarno";
        makeProgramAt(program);
        XdgAutostart list(program);
        QString problem;
        StderrPipe err;
        ASSERT_TRUE(list.insertApplication(&problem)) << qPrintable(problem);
        const std::string said = err.take();
        if (!c.said) {
            EXPECT_EQ(said, "") << c.folder;
        } else {
            EXPECT_THAT(said, HasSubstr(c.said)) << c.folder;
            EXPECT_THAT(said, HasSubstr("some session starters refuse such an entry")) << c.folder;
            EXPECT_EQ(lineCount(said), 1) << said;
        }
        // The configuration folder belongs to the fixture and outlasts one round of the loop, so
        // the entry is removed to let the next case start with the name free.
        QFile::remove(folder() + QStringLiteral("/tarno.desktop"));
    }
}

// A taken name is passed over, not overwritten: the new entry goes to `tarno-2.desktop`. It is
// listed first because '-' sorts before '.'.
TEST_F(XdgAutostartTest, AnotherProgramsEntryUnderOurNameIsKept) {
    write(QStringLiteral("tarno.desktop"), "[Desktop Entry]\nExec=/usr/bin/true\n");
    XdgAutostart list;
    QString problem;
    ASSERT_TRUE(list.insertApplication(&problem));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("tarno-2.desktop"), QStringLiteral("tarno.desktop")}));
    EXPECT_EQ(XdgAutostart::entryProgramAt(folder() + QStringLiteral("/tarno.desktop")),
              QStringLiteral("/usr/bin/true"));
}

TEST_F(XdgAutostartTest, EntriesThatCannotBeReadSayWhyAndNeverBlock) {
    write(QStringLiteral("broken.desktop"), "[Desktop Entry]\nExec=\"/usr/bin/unfinished\n");
    write(QStringLiteral("nogroup.desktop"), "Exec=/usr/bin/true\n");
    write(QStringLiteral("noexec.desktop"), "[Desktop Entry]\nName=x\n");
    // A good Exec line does not save an entry with a malformed line elsewhere; no program is
    // reported for it.
    write(QStringLiteral("notkeyvalue.desktop"), "[Desktop Entry]\nExec=/usr/bin/true\njunk\n");
    // The Exec line is valid and the filler sits in a comment, so the size alone makes this entry
    // fail: the filler has the length of the limit and the other bytes push it over.
    write(QStringLiteral("huge.desktop"),
          "[Desktop Entry]\nExec=/usr/bin/true\n#" + QByteArray(XdgAutostart::kMaximumEntrySize, 'x') + "\n");
    // Opening a FIFO for reading waits until a writer comes, and /dev/zero never ends. Both would
    // hang a reader that opened entries without looking at the file type first. The folder exists
    // by now because write() made it.
    ASSERT_EQ(::mkfifo((folder() + QStringLiteral("/fifo.desktop")).toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder() + QStringLiteral("/zero.desktop")));

    std::map<QString, QString> problems;
    for (const LoginItem& item : XdgAutostart().snapshot()) {
        EXPECT_FALSE(item.program) << qPrintable(item.name);
        problems[item.name] = item.problem;
    }
    EXPECT_EQ(problems[QStringLiteral("broken.desktop")], QStringLiteral("its Exec line has an unterminated quote"));
    EXPECT_EQ(problems[QStringLiteral("nogroup.desktop")], QStringLiteral("it has no [Desktop Entry] group"));
    EXPECT_EQ(problems[QStringLiteral("noexec.desktop")], QStringLiteral("it has no Exec line"));
    EXPECT_EQ(problems[QStringLiteral("notkeyvalue.desktop")], QStringLiteral("it holds a line that is not Key=value"));
    EXPECT_EQ(problems[QStringLiteral("huge.desktop")], QStringLiteral("it is larger than 65536 bytes"));
    // A device through a link is listed and never read; a FIFO is not even listed.
    EXPECT_EQ(problems[QStringLiteral("zero.desktop")], QStringLiteral("it is not a regular file"));
    // count() is used because operator[] would add the missing name and hide the difference
    // between unlisted and listed without a problem.
    EXPECT_EQ(problems.count(QStringLiteral("fifo.desktop")), 0u);
    EXPECT_EQ(XdgAutostart::entryProgramAt(folder() + QStringLiteral("/fifo.desktop")), std::nullopt);
}

// Entries that start TARNO with lines of the user's: switched off and on with every line kept.
TEST_F(XdgAutostartTest, OffAndOnKeepEveryLineTheUserWrote) {
    const QString program = XdgAutostart::runningProgram();
    // TARNO's entry with a longer delay and a translated comment; an entry of the user's own.
    QByteArray edited = XdgAutostart::entryText(program);
    // The text searched for has to match what entryText() writes, since replace() changes nothing
    // when it finds no match.
    edited.replace("X-GNOME-Autostart-Delay=2", "X-GNOME-Autostart-Delay=15");
    edited += "Comment[de]=Fenster mit Tastatur und Maus anordnen\n";
    const QByteArray own = "[Desktop Entry]\nType=Application\nName=My TARNO\n" + execLine(program) + " --about\n";
    write(QStringLiteral("tarno.desktop"), edited);
    write(QStringLiteral("my-tarno.desktop"), own);
    XdgAutostart list;
    QString problem;
    for (const LoginItem& item : list.snapshot()) {
        EXPECT_TRUE(item.isApplication && item.enabled && !item.ownEntry) << qPrintable(item.name);
        ASSERT_TRUE(list.disable(item, &problem)) << qPrintable(problem);
    }
    for (const LoginItem& item : list.snapshot()) EXPECT_FALSE(item.enabled) << qPrintable(item.name);
    const auto read = [&](const char* name) {
        QFile f(folder() + QLatin1Char('/') + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The group of the entry is the last in the file, so the switch adds one line at the end and
    // leaves the arguments and the translated comment as they are.
    EXPECT_EQ(read("my-tarno.desktop"), own + "Hidden=true\n");
    EXPECT_EQ(read("tarno.desktop"), edited + "Hidden=true\n");

    // On again: TARNO's entry gets its lines back as they were; the other one stays off.
    ASSERT_TRUE(list.insertApplication(&problem)) << qPrintable(problem);
    EXPECT_EQ(read("tarno.desktop"), edited);
    EXPECT_EQ(read("my-tarno.desktop"), own + "Hidden=true\n");
    EXPECT_EQ(files(), (QStringList{QStringLiteral("my-tarno.desktop"), QStringLiteral("tarno.desktop")}));
}

// An entry TARNO wrote, as it writes it now or wrote it before naming TryExec and Icon, is its own;
// one changed line makes it the user's. Switched on, the older one is written as TARNO writes now.
TEST_F(XdgAutostartTest, TarnosOwnEntryIsTheOneNobodyChanged) {
    const QString program = XdgAutostart::runningProgram();
    const QByteArray now = XdgAutostart::entryText(program);
    QByteArray before = now;
    before.replace("TryExec=" + program.toUtf8() + "\nIcon=io.github.tarno.Tarno\n", "");
    // Shows that the two lines were found next to each other and cut out; without it, a changed
    // entry text would make the check of the older form pass for nothing.
    ASSERT_NE(before, now);
    EXPECT_TRUE(XdgAutostart::isOwnEntryText(now, program));
    EXPECT_TRUE(XdgAutostart::isOwnEntryText(before, program));
    EXPECT_FALSE(XdgAutostart::isOwnEntryText(now + "# mine\n", program));
    // Ownership depends on the program too: the same text is not an own entry for another path.
    EXPECT_FALSE(XdgAutostart::isOwnEntryText(now, QStringLiteral("/usr/bin/other")));

    write(QStringLiteral("tarno.desktop"), before);
    XdgAutostart list;
    ASSERT_TRUE(list.snapshot().at(0).ownEntry);
    QString problem;
    // An unchanged older entry is rewritten in full and gains the TryExec and Icon lines, whereas
    // an edited one keeps its text.
    ASSERT_TRUE(list.insertApplication(&problem)) << qPrintable(problem);
    QFile f(folder() + QStringLiteral("/tarno.desktop"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), now);
}

TEST(SwitchedEntryTest, SwitchesTheEntryGroupOnlyAndKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        QByteArray text;
        // Both the expected result of switching `text` off and the input for switching on again.
        QByteArray off;
        bool enabled;        // as read before
        QByteArray onAgain;  // switched on from `off`
    };
    const QByteArray head = "[Desktop Entry]\nExec=/usr/bin/tarno\n";
    // Switching on takes the Hidden line out and does not set it to false, so the result can
    // differ from the starting text: "Hidden=false" is gone after off and on. A missing final line
    // feed is added and stays. The added line takes the file's own line ending and goes before the
    // blank line that separates the next group. With the GNOME key at false the entry is off
    // already; switching off leaves that key alone, and switching on must set it to true or the
    // entry would stay off.
    const Case cases[] = {
        {"aLineAtTheEnd", head, head + "Hidden=true\n", true, head},
        {"noFinalLineFeed", "[Desktop Entry]\nExec=/usr/bin/tarno", head + "Hidden=true\n", true, head},
        {"beforeTheNextGroup", head + "\n[Desktop Action x]\nExec=y\n",
         head + "Hidden=true\n\n[Desktop Action x]\nExec=y\n", true, head + "\n[Desktop Action x]\nExec=y\n"},
        {"anOwnHiddenLineIsSetInPlace", head + "Hidden=false\nName=x\n", head + "Hidden=true\nName=x\n", true,
         head + "Name=x\n"},
        {"alreadyOff", head + "Hidden = true\n", head + "Hidden=true\n", false, head},
        {"crlf", "[Desktop Entry]\r\nExec=/usr/bin/tarno\r\n",
         "[Desktop Entry]\r\nExec=/usr/bin/tarno\r\nHidden=true\r\n", true,
         "[Desktop Entry]\r\nExec=/usr/bin/tarno\r\n"},
        {"gnomeOffIsOffAndComesOnAgain", head + "X-GNOME-Autostart-enabled=false\n",
         head + "X-GNOME-Autostart-enabled=false\nHidden=true\n", false, head + "X-GNOME-Autostart-enabled=true\n"},
        {"anotherGroupsHiddenIsNotOurs", "[Other]\nHidden=true\n" + head,
         "[Other]\nHidden=true\n" + head + "Hidden=true\n", true, "[Other]\nHidden=true\n" + head},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XdgAutostart::entryEnabled(c.text), c.enabled) << c.name;
        EXPECT_EQ(XdgAutostart::switchedEntryText(c.text, false), c.off) << c.name;
        // Reading the result back ties the writer to the reader: a switched text has to count as
        // off, and below as on.
        EXPECT_FALSE(XdgAutostart::entryEnabled(c.off)) << c.name;
        EXPECT_EQ(XdgAutostart::switchedEntryText(c.off, true), c.onAgain) << c.name;
        EXPECT_TRUE(XdgAutostart::entryEnabled(c.onAgain)) << c.name;
    }
}

// Unlike another program's entry, a folder under this name does not make the adding move on to a
// second name; it fails and says why.
TEST_F(XdgAutostartTest, AFolderInTheWayFailsTheAdding) {
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/tarno.desktop")));
    QString problem;
    EXPECT_FALSE(XdgAutostart().insertApplication(&problem));
    EXPECT_THAT(problem.toStdString(), HasSubstr("tarno.desktop is not a file"));
}

TEST_F(XdgAutostartTest, AFullDiskFailsTheAddingAndLeavesNoEntry) {
    FullDisk disk(folder());
    RecordProperty("disk", disk.how());
    std::printf("full disk: %s\n", disk.how().c_str());
    disk.fill();
    QString problem;
    StderrPipe err;
    const bool added = XdgAutostart().insertApplication(&problem);
    const std::string said = err.take();
    // Space is given back right after the attempt, so that the checks below do not run on a full
    // disk.
    disk.release();
    EXPECT_FALSE(added) << disk.how();
    EXPECT_THAT(problem.toStdString(), HasSubstr("tarno.desktop cannot be written"));
    EXPECT_EQ(said, "");
    // Filtering by the name also catches a half-written or temporary file named after the entry,
    // while other files in the folder do not count.
    EXPECT_EQ(files().filter(QStringLiteral("tarno")), QStringList{});
    EXPECT_TRUE(XdgAutostart().snapshot().empty());
}

TEST(ExecLineTest, SplitsArgumentsAsTheDesktopEntryRulesSay) {
    struct Case {
        const char* exec;
        std::optional<QStringList> args;
    };
    // Runs of spaces separate arguments, and inside quotes a backslash makes the next quote,
    // dollar, backtick or backslash literal. A field code such as %U is dropped, while %% stands
    // for one percent sign. A blank value or a lone %U leaves no program to start, which gives no
    // result at all, not an empty list.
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
    for (const Case& c : cases) EXPECT_EQ(XdgAutostart::splitExec(QString::fromUtf8(c.exec)), c.args) << c.exec;
}

TEST(ExecLineTest, ABareProgramNameIsLookedUpOnThePath) {
    // The arguments after the name are left out of the result. The test needs `sh` to be found
    // through PATH.
    const auto program = XdgAutostart::entryProgram("[Desktop Entry]\nExec=sh -c true\n");
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->startsWith(QLatin1Char('/'))) << qPrintable(*program);
    EXPECT_TRUE(QFileInfo(*program).isExecutable());
}

}  // namespace
}  // namespace tarno::test
