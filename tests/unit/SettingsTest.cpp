// The settings: the six keys of the store, and the JSON file under every fault of the disk.
// SPDX-License-Identifier: MIT
#include <cmath>
#include <limits>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include "DiskFaults.h"
#include "settings/DataStorageManager.h"
#include "support/SimSession.h"

namespace tarno::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Exercises the settings at two levels. The first tests run a DataStorageManager on a simulated
// desktop and follow values between the store's keys and the globals activationKeys,
// maximizingEnabled, centeringEnabled and deminimizeButton; the later ones put
// JsonFileUserDefaults straight on a path and break the file, its folder, the disk or HOME. The
// usual path is to plant a state, build the store, capture standard error around the step under
// test, then compare values, bytes on disk and the number of lines said. The order matters: a
// store built before its file is planted, or a capture opened too late, would test something else.
class SettingsTest : public SimSession {
protected:
    void store(const char* key, const char* json) {
        // QJsonDocument parses only an array or an object at the top level, so a bare 55 would
        // give nothing. The brackets make it [55] and at(0) takes the value out again; "[58, 55]"
        // becomes [[58, 55]] and comes back as the list.
        const QJsonDocument d = QJsonDocument::fromJson(QByteArray("[") + json + "]");
        sim->standardUserDefaults().setObject(d.array().at(0), QString::fromLatin1(key));
    }
};

// The key holds the negated answer, so a missing key, which reads false, means a first start. The
// first call answers true and sets the mark; the second call, on the same object, finds it and
// answers false.
TEST_F(SettingsTest, FirstStartIsAnsweredOnceAndLeavesTheMarkSet) {
    DataStorageManager store;
    EXPECT_TRUE(store.isFirstTimeAndManage());
    EXPECT_FALSE(store.isFirstTimeAndManage());
    EXPECT_TRUE(sim->standardUserDefaults().boolForKey("isNotFirstTime"));
}

struct KeysCase {
    const char* name;
    const char* stored;  // nullptr: the key is missing
    // Compared in order and with repeats: [55, 55, 59] must come back with both 55s.
    std::vector<std::uint16_t> loaded;
    bool refused = false;  // one line on standard error says so
};

class LoadKeysTest : public SettingsTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(LoadKeysTest, LoadsTheStoredListOrTheFallback) {
    // With nullptr nothing is stored, so the key is absent. That differs from "[]": both give the
    // fallback, but only the stored empty list is refused aloud.
    if (GetParam().stored) store("activationKeys", GetParam().stored);
    DataStorageManager storeManager;
    StderrPipe err;
    // The writeTo methods load: they read the store and assign the global. The save methods go the
    // other way. The capture is opened just before this call, so only what the load says is
    // counted.
    storeManager.writeToGlobalActivationKeys();
    const std::string said = err.take();
    EXPECT_THAT(activationKeys, ElementsAreArray(GetParam().loaded));
    if (GetParam().refused) {
        // The message is checked on both sides of the refused value, and the value itself is left
        // open, so one test body serves every refused row.
        EXPECT_THAT(said, HasSubstr("the setting \"activationKeys\" in " + settingsPath().toStdString() + " is "));
        EXPECT_THAT(said, HasSubstr("the default keys [59, 55] are used"));
        EXPECT_EQ(lineCount(said), 1) << said;
    } else {
        EXPECT_EQ(said, "");
    }
}

// What a list that cannot be read as key codes gives: Control, then Command.
const std::vector<std::uint16_t> kFallback{KeyCode::Control, KeyCode::Command};

// One bad entry refuses the whole list: [55, 65536] gives the fallback, not [55]. The codes are
// 16-bit, so 65535 is the last that loads and 65535.5 is already out. 1e19 lies above the largest
// signed 64-bit integer, about 9.22e18, and 1e300 above any integer type, where a plain cast from
// double would be undefined. -0 equals 0 and loads as 0, while 1e-320 is tiny but not zero, hence
// not a whole number.
INSTANTIATE_TEST_SUITE_P(
    Stored, LoadKeysTest,
    ::testing::Values(
        KeysCase{"missing", nullptr, kFallback}, KeysCase{"empty", "[]", kFallback, true},
        KeysCase{"inOrder", "[58, 55]", {58, 55}}, KeysCase{"duplicates", "[55, 55, 59]", {55, 55, 59}},
        KeysCase{"aStringAmongNumbers", "[55, \"59\"]", kFallback, true}, KeysCase{"notAnArray", "55", kFallback, true},
        KeysCase{"aList", "{\"keys\": [55]}", kFallback, true}, KeysCase{"tooLarge", "[55, 65536]", kFallback, true},
        KeysCase{"negative", "[-1, 55]", kFallback, true}, KeysCase{"fraction", "[55.5]", kFallback, true},
        KeysCase{"largestCode", "[65535]", {65535}}, KeysCase{"huge", "[1e300]", kFallback, true},
        KeysCase{"hugeNegative", "[55, -1e300]", kFallback, true},
        KeysCase{"beyondAnInteger", "[1e19]", kFallback, true}, KeysCase{"negativeZero", "[-0]", {0}},
        KeysCase{"tiny", "[1e-320]", kFallback, true}, KeysCase{"justAboveTheLargest", "[65535.5]", kFallback, true}),
    [](const auto& info) { return std::string(info.param.name); });

// JSON text has no spelling for these numbers, so they are put into the store as values instead of
// going through store(). NaN is the sharp case: each ordered comparison with it is false, so a
// test that only rejects "below 0" or "above 65535" would let it pass.
TEST_F(SettingsTest, NonFiniteKeyCodesGiveTheFallback) {
    for (double number : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()}) {
        // Each round overwrites the same key, and a new manager then reads it. The good 55 in
        // front shows that a valid first entry does not save the list.
        sim->standardUserDefaults().setObject(QJsonArray{55, number}, QStringLiteral("activationKeys"));
        DataStorageManager storeManager;
        EXPECT_THAT(storeManager.loadKeys(), ElementsAreArray(kFallback)) << number;
    }
}

struct ReopenCase {
    const char* stored;
    std::int64_t loaded;
};

class LoadReopenKeyTest : public SettingsTest, public ::testing::WithParamInterface<ReopenCase> {};

// The rows with 0 and 13 are whole numbers that fit the type and still read as C, so the check is
// for membership, not for a range. The text "14" is not converted to the number 14.
TEST_P(LoadReopenKeyTest, OnlyTheThreeReopenLettersAreTaken) {
    if (GetParam().stored) store("deminimizeButton", GetParam().stored);
    DataStorageManager storeManager;
    storeManager.writeToDeminimizeButton();
    EXPECT_EQ(deminimizeButton, GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(Stored, LoadReopenKeyTest,
                         // Anything but C, Q and E reads as C.
                         ::testing::Values(ReopenCase{nullptr, KeyCode::C}, ReopenCase{"8", KeyCode::C},
                                           ReopenCase{"12", KeyCode::Q}, ReopenCase{"14", KeyCode::E},
                                           ReopenCase{"0", KeyCode::C}, ReopenCase{"13", KeyCode::C},
                                           ReopenCase{"\"14\"", KeyCode::C}));

// Nothing calls start() here, so the defaults a first start would seed are absent and the bare
// reads show through. The next test expects centeringEnabled to be true without setting it, so the
// false seen here comes from the load.
TEST_F(SettingsTest, MissingDoubleClickChoicesReadFalse) {
    DataStorageManager storeManager;
    storeManager.writeToMaxCenterSettings();
    EXPECT_FALSE(maximizingEnabled);
    EXPECT_FALSE(centeringEnabled);
}

TEST_F(SettingsTest, SavedValuesReachTheFileAtOnce) {
    DataStorageManager storeManager;
    // The repeated 58 shows that the list is saved as it stands, neither sorted nor stripped of
    // duplicates.
    activationKeys = {58, 55, 58};
    maximizingEnabled = false;
    deminimizeButton = 14;
    storeManager.saveKeys();
    storeManager.saveMaxCenterSettings();
    storeManager.saveDeminimizeButton();
    storeManager.saveStartupSettings(true);

    // A second store on the same path has to read the disk while the first is still alive, so a
    // value kept back until the first one is destroyed would be missing here.
    JsonFileUserDefaults reread(settingsPath());
    EXPECT_EQ(reread.arrayForKey("activationKeys"), (QJsonArray{58, 55, 58}));
    EXPECT_FALSE(reread.boolForKey("maximizingEnabled"));
    EXPECT_TRUE(reread.boolForKey("centeringEnabled"));
    EXPECT_EQ(reread.integerForKey("deminimizeButton"), 14);
    EXPECT_TRUE(reread.boolForKey("LoadsOnStartup"));

    // Emptied first, so that the keys expected below can come only from the reread file and not
    // from the assignment at the top. The manager is pointed at reread, which is declared earlier
    // and therefore outlives it.
    activationKeys.clear();
    DataStorageManager again;
    again.setDefaults(&reread);
    again.writeToGlobalActivationKeys();
    EXPECT_THAT(activationKeys, ElementsAreArray({58, 55, 58}));
}

// A later start on a file written by hand: a value that cannot serve is refused in one line, the
// default for that key is used, and the file is neither rewritten nor replaced.
struct HandWrittenCase {
    const char* name;
    const char* key;
    const char* json;  // its value in the file
    const char* said;  // what follows "the setting "KEY" in PATH is "; empty: nothing is said
    // These three defaults mirror the values the test body writes: 58 and 55 are Option and
    // Command, 14 is E. A row states only the ones its replaced key changes; altering the body's
    // object means altering these too.
    std::vector<std::uint16_t> keys{KeyCode::Option, KeyCode::Command};
    bool maximize = true;
    std::int64_t reopen = KeyCode::E;
};

class HandWrittenSettingsTest : public SimSession, public ::testing::WithParamInterface<HandWrittenCase> {};

TEST_P(HandWrittenSettingsTest, ARefusedValueIsSaidAndTheFileStaysAsItIs) {
    const HandWrittenCase& c = GetParam();
    // All six keys are present and valid, so the one replaced below is the only one that can be
    // refused.
    QJsonObject values{{"isNotFirstTime", true},    {"activationKeys", QJsonArray{58, 55}},
                       {"maximizingEnabled", true}, {"centeringEnabled", false},
                       {"deminimizeButton", 14},    {"LoadsOnStartup", false}};
    values.insert(QString::fromLatin1(c.key), QJsonDocument::fromJson(QByteArray("[") + c.json + "]").array().at(0));
    // Spaced as a person writes it, not as TARNO would.
    const QByteArray text = "{ " + QJsonDocument(values).toJson(QJsonDocument::Compact).mid(1) + "\n";
    // QFile does not create folders, and nothing has been saved yet that would have made this one.
    QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closing flushes the text, so both the stat and the store started below see the complete
    // file.
    file.close();
    struct stat before {};
    ASSERT_EQ(::stat(qPrintable(settingsPath()), &before), 0);

    // The desktop made in SetUp got its store before the file was written, so a new one has to
    // take its place. The assignment destroys the old desktop, which is why the new one must be
    // installed straight after.
    sim = std::make_unique<SimDesktop>(settingsPath());
    installDesktop(sim.get());
    StderrPipe err;
    ::testing::internal::CaptureStdout();
    start();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const std::string said = err.take();

    // Compared whole, not by substring, so a second line or a missing "tarno: " prefix fails as
    // well.
    if (*c.said)
        EXPECT_EQ(said, "tarno: the setting \"" + std::string(c.key) + "\" in " + settingsPath().toStdString() +
                            " is " + c.said + "\n");
    else
        EXPECT_EQ(said, "");
    EXPECT_THAT(activationKeys, ElementsAreArray(c.keys));
    EXPECT_EQ(maximizingEnabled, c.maximize);
    EXPECT_EQ(deminimizeButton, c.reopen);
    // A later start: no Welcome window, the loaded keys printed.
    EXPECT_FALSE(ownWindowOpen);
    // A first start prints "Opened for First Time!" and a later one a list such as [58, 55], so
    // one character tells the two apart. No output at all fails too.
    EXPECT_EQ(printed.substr(0, 1), "[");

    QFile reread(settingsPath());
    ASSERT_TRUE(reread.open(QIODevice::ReadOnly));
    // The text was spaced by hand, so a store that wrote the same values back in its own layout
    // would differ here.
    EXPECT_EQ(reread.readAll(), text);
    struct stat after {};
    ASSERT_EQ(::stat(qPrintable(settingsPath()), &after), 0);
    // Saving through a temporary file and a rename would give the path a new inode even with equal
    // bytes; an unchanged number shows that no such swap took place.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
}

// The values in the file differ from the fallbacks wherever the test compares them: [58, 55]
// against [59, 55], true against false, 14 against 8. A refusal therefore shows in the globals as
// well as in the line. With theMarkAsNumber the mark is refused, yet the file's own keys, choice
// and reopen letter must still load.
INSTANTIATE_TEST_SUITE_P(
    Values, HandWrittenSettingsTest,
    ::testing::Values(
        HandWrittenCase{"nothingWrong", "centeringEnabled", "true", ""},
        HandWrittenCase{"noActivationKeys",
                        "activationKeys",
                        "[]",
                        "[], with which TARNO could never arm; the default keys [59, 55] are used",
                        {KeyCode::Control, KeyCode::Command}},
        HandWrittenCase{"activationKeysAsText",
                        "activationKeys",
                        "\"ctrl+super\"",
                        "\"ctrl+super\", not a list of key codes; the default keys [59, 55] are used",
                        {KeyCode::Control, KeyCode::Command}},
        HandWrittenCase{"aBooleanAsText",
                        "maximizingEnabled",
                        "\"yes\"",
                        "\"yes\", not true or false; false is used",
                        {KeyCode::Option, KeyCode::Command},
                        false},
        HandWrittenCase{"aBooleanAsNumber", "centeringEnabled", "1", "1, not true or false; false is used"},
        HandWrittenCase{"theReopenLetterAsText",
                        "deminimizeButton",
                        "\"14\"",
                        "\"14\", not 8 (C), 12 (Q) or 14 (E); 8 (C) is used",
                        {KeyCode::Option, KeyCode::Command},
                        true,
                        KeyCode::C},
        HandWrittenCase{"aDirectionKeyToReopen",
                        "deminimizeButton",
                        "0",
                        "0, not 8 (C), 12 (Q) or 14 (E); 8 (C) is used",
                        {KeyCode::Option, KeyCode::Command},
                        true,
                        KeyCode::C},
        // Seeding the settings again would put the defaults over the user's own.
        HandWrittenCase{"theMarkAsNumber", "isNotFirstTime", "1",
                        "1, not true or false; this start counts as a later one"},
        HandWrittenCase{
            "aLongValueIsCutShort",
            "activationKeys",
            "[\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"]",
            "[\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa..., not a list of key codes; the "
            "default keys [59, 55] are used",
            {KeyCode::Control, KeyCode::Command}}),
    [](const auto& info) { return std::string(info.param.name); });

// The store on its file, without a desktop.
class JsonFileTest : public ::testing::Test {
protected:
    // The tarno folder does not exist until writeRaw or a successful save makes it, so a test that
    // builds its store first also covers a missing folder.
    QString path() const { return dir.path() + QStringLiteral("/tarno/settings.json"); }
    // Opening for writing truncates, so a second call replaces the earlier content, and the QFile
    // destructor flushes the bytes on return. A failed ASSERT leaves only this helper, not the
    // test that called it.
    void writeRaw(const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that is missing or cannot be opened gives the same empty array as an empty file, so
    // callers compare with text that is not empty.
    static QByteArray read(const QString& p) {
        QFile file(p);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// Types are not converted: 12 is not a true flag, and 1.5 is not cut to 1 but reads 0. Flags and
// numbers give the same result for a missing key and a foreign value; so does a list, but its
// empty optional stays distinct from a stored empty list.
TEST_F(JsonFileTest, TypedReadsFallBackForMissingAndForeignValues) {
    writeRaw(R"({"flag": true, "number": 12, "text": "x", "list": [1, 2], "half": 1.5})");
    JsonFileUserDefaults defaults(path());
    EXPECT_TRUE(defaults.boolForKey("flag"));
    EXPECT_FALSE(defaults.boolForKey("number"));
    EXPECT_FALSE(defaults.boolForKey("missing"));
    EXPECT_EQ(defaults.integerForKey("number"), 12);
    EXPECT_EQ(defaults.integerForKey("text"), 0);
    EXPECT_EQ(defaults.integerForKey("half"), 0);
    EXPECT_EQ(defaults.integerForKey("missing"), 0);
    EXPECT_EQ(defaults.arrayForKey("list"), (QJsonArray{1, 2}));
    EXPECT_FALSE(defaults.arrayForKey("number").has_value());
    EXPECT_FALSE(defaults.arrayForKey("missing").has_value());
}

TEST_F(JsonFileTest, ABrokenFileIsMovedAsideWithoutOverwritingAnything) {
    // Cut off inside the list, as an interrupted write would leave it.
    const QByteArray broken = "{\"activationKeys\": [55, 59";
    writeRaw(broken);
    // An earlier broken file already sits under the first free name.
    QFile earlier(path() + ".broken");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();

    ::testing::internal::CaptureStderr();
    // The constructor alone reads, rejects and moves the file: nothing else runs between the two
    // capture calls.
    JsonFileUserDefaults defaults(path());
    const std::string error = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
    // ".broken" is taken, so the number is added, starting at 2. The checks below make sure that
    // both the new copy and the earlier one kept their own bytes.
    EXPECT_EQ(defaults.movedAsidePath(), path() + ".broken-2");
    EXPECT_EQ(read(path() + ".broken-2"), broken);
    EXPECT_EQ(read(path() + ".broken"), "earlier");
    EXPECT_THAT(error, HasSubstr("is not valid JSON"));
    EXPECT_THAT(error, HasSubstr(".broken-2"));
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);

    // The move leaves the path free, so the store stays usable and its next change creates a new
    // file, which a separate store can read.
    defaults.setBool(true, "isNotFirstTime");
    EXPECT_TRUE(JsonFileUserDefaults(path()).boolForKey("isNotFirstTime"));
}

// The text parses, but settings need an object of keys at the root. The captured message is
// dropped here; its wording is checked in the test above.
TEST_F(JsonFileTest, AJsonValueThatIsNotAnObjectIsBrokenToo) {
    writeRaw("[1, 2, 3]");
    ::testing::internal::CaptureStderr();
    JsonFileUserDefaults defaults(path());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read(path() + ".broken"), "[1, 2, 3]");
}

TEST_F(JsonFileTest, AnUnwritableFolderIsSaidOnceAndValuesLiveInMemory) {
    // /proc/self is a folder that exists and that no one, root included, can make a file in.
    JsonFileUserDefaults defaults(QStringLiteral("/proc/self/settings.json"));
    // Opened after the store is built, so the one line expected has to come from the two saves:
    // the first reports the failure, the second repeats the attempt or skips it in silence.
    StderrPipe err;
    defaults.setBool(true, "a");
    defaults.setBool(true, "b");
    const std::string error = err.take();
    EXPECT_THAT(error, HasSubstr("the settings could not be saved to /proc/self/settings.json"));
    EXPECT_EQ(lineCount(error), 1) << error;
    EXPECT_TRUE(defaults.boolForKey("a"));
    EXPECT_TRUE(defaults.boolForKey("b"));
}

TEST_F(JsonFileTest, AFolderInTheWayIsSaidOnceAndValuesLiveInMemory) {
    // A plain file where the settings folder should be: no user, root included, can write there.
    QFile blocker(dir.path() + "/tarno");
    // Opening for writing creates the file. Its name is the folder part of path(), so the settings
    // folder cannot be made over it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    JsonFileUserDefaults defaults(path());
    ::testing::internal::CaptureStderr();
    defaults.setBool(true, "a");
    defaults.setInteger(3, "b");
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(error, HasSubstr("the settings could not be saved"));
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);
    EXPECT_TRUE(defaults.boolForKey("a"));
    EXPECT_EQ(defaults.integerForKey("b"), 3);
}

// Reads the file back after each change, not just at the end, so a moment with half a file would
// be caught. A missing file fails as well, because read() then returns nothing and empty text is a
// parse error.
TEST_F(JsonFileTest, EveryChangeLeavesAWholeFileAndNothingBeside) {
    JsonFileUserDefaults defaults(path());
    for (int i = 0; i < 20; ++i) {
        defaults.setInteger(i, QStringLiteral("k%1").arg(i));
        QJsonParseError error{};
        QJsonDocument::fromJson(read(path()), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << "after change " << i;
    }
    // The writer's temporary file (settings.json.XXXXXX) is gone after every commit.
    const QDir folder(QFileInfo(path()).absolutePath());
    // The listing takes in hidden and system entries, since a leftover with a leading dot would
    // otherwise not show.
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("settings.json")});
}

TEST_F(JsonFileTest, AFullDiskKeepsTheOldFileWholeAndSaysSoOnce) {
    const QString folder = QFileInfo(path()).absolutePath();
    FullDisk disk(folder);
    RecordProperty("disk", disk.how());
    std::printf("full disk: %s\n", disk.how().c_str());
    const QByteArray old = R"({"activationKeys": [55, 59], "isNotFirstTime": true})";
    // The old file has to be written and loaded while there is still room; only then is the disk
    // filled. Filling first would leave no old content to protect.
    writeRaw(old);
    JsonFileUserDefaults defaults(path());
    disk.fill();

    StderrPipe err;
    // More than the few bytes left, as every real settings file is.
    defaults.setObject(QJsonArray{QString(200, QLatin1Char('x'))}, "padding");
    // The second save that cannot succeed. It must add no second line, and its value must still be
    // readable from memory.
    defaults.setBool(true, "maximizingEnabled");
    const std::string error = err.take();
    disk.release();

    EXPECT_EQ(read(path()), old) << disk.how();
    EXPECT_THAT(error, HasSubstr("the settings could not be saved"));
    EXPECT_EQ(lineCount(error), 1) << error;
    EXPECT_TRUE(defaults.boolForKey("maximizingEnabled"));
    // The dot at the end of the filter leaves settings.json itself out and matches only names that
    // go on after it, such as a temporary file abandoned halfway.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("settings.json.")),
              QStringList{});

    // Once there is room again, the next change saves everything kept in memory.
    defaults.setBool(true, "centeringEnabled");
    // Only centeringEnabled changed after the release, yet maximizingEnabled is in the file too: a
    // save writes the whole set of values, not the one key.
    const JsonFileUserDefaults reread(path());
    EXPECT_TRUE(reread.boolForKey("maximizingEnabled"));
    EXPECT_TRUE(reread.boolForKey("centeringEnabled"));
}

// What can stand where the settings file should be, other than a file.
enum class NotAFile { Folder, Fifo, Socket, CharacterDeviceLink, EndlessDeviceLink };

class NotARegularFileTest : public JsonFileTest, public ::testing::WithParamInterface<NotAFile> {
protected:
    void place(NotAFile kind) {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        const QByteArray p = path().toLocal8Bit();
        switch (kind) {
            case NotAFile::Folder:
                ASSERT_TRUE(QDir().mkpath(path()));
                break;
            case NotAFile::Fifo:
                ASSERT_EQ(::mkfifo(p.constData(), 0600), 0);
                break;
            case NotAFile::Socket: {
                // The descriptor is kept in the member so that TearDown can close it even when an
                // ASSERT below ends this helper early.
                socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                // sun_path is a short fixed array. Strictly less leaves a byte for the closing
                // zero, which memcpy does not copy but the zeroed structure already holds.
                ASSERT_LT(p.size(), static_cast<qsizetype>(sizeof address.sun_path));
                std::memcpy(address.sun_path, p.constData(), p.size());
                ASSERT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
                break;
            }
            case NotAFile::CharacterDeviceLink:
                ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path()));
                break;
            case NotAFile::EndlessDeviceLink:
                // Reading /dev/null ends at once, while /dev/zero never reports an end, so a
                // reader that looks for the end of the file before checking its kind would not
                // return.
                ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path()));
                break;
        }
    }
    void TearDown() override {
        if (socket_ >= 0) ::close(socket_);
    }
    // -1 stands for no socket, because 0 is a valid descriptor; the other kinds leave it so and
    // TearDown closes nothing.
    int socket_ = -1;
};

TEST_P(NotARegularFileTest, IsLeftAloneWithOneLineAndValuesLiveInMemory) {
    place(GetParam());
    struct stat before {};
    // lstat looks at the link itself, where stat would follow it to the device. Replacing the link
    // with a regular file would then show in the mode and inode compared at the end.
    ASSERT_EQ(::lstat(path().toLocal8Bit().constData(), &before), 0);

    StderrPipe err;
    // A FIFO opened for reading would block here for ever: the alarm ends the test instead.
    ::alarm(20);
    JsonFileUserDefaults defaults(path());
    ::alarm(0);
    defaults.setBool(true, "isNotFirstTime");
    const std::string error = err.take();

    EXPECT_THAT(error, HasSubstr("is not a regular file"));
    // The capture spans both the load and a change, so the change must not repeat what the load
    // has said, or the reverse.
    EXPECT_EQ(lineCount(error), 1) << error;
    EXPECT_TRUE(defaults.boolForKey("isNotFirstTime"));
    struct stat after {};
    ASSERT_EQ(::lstat(path().toLocal8Bit().constData(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

INSTANTIATE_TEST_SUITE_P(InPlaceOfTheFile, NotARegularFileTest,
                         ::testing::Values(NotAFile::Folder, NotAFile::Fifo, NotAFile::Socket,
                                           NotAFile::CharacterDeviceLink, NotAFile::EndlessDeviceLink));

TEST_F(JsonFileTest, AFileLargerThanAnySettingsIsBroken) {
    // Valid JSON, just one byte over the limit; the limit itself still reads.
    const auto padded = [](qint64 size) {
        QByteArray bytes = R"({"isNotFirstTime": true})";
        // Spaces after the closing brace are allowed in JSON, so the two files differ in length
        // alone and the second cannot be rejected for its syntax.
        bytes.append(QByteArray(size - bytes.size(), ' '));
        return bytes;
    };
    writeRaw(padded(JsonFileUserDefaults::kMaximumFileSize));
    EXPECT_TRUE(JsonFileUserDefaults(path()).boolForKey("isNotFirstTime"));

    writeRaw(padded(JsonFileUserDefaults::kMaximumFileSize + 1));
    StderrPipe err;
    JsonFileUserDefaults defaults(path());
    const std::string error = err.take();
    EXPECT_FALSE(defaults.boolForKey("isNotFirstTime"));
    EXPECT_THAT(error, HasSubstr("larger than 1048576 bytes"));
    EXPECT_EQ(lineCount(error), 1) << error;
    // The size shows that the file was moved whole, not cut at the limit.
    EXPECT_EQ(read(path() + ".broken").size(), JsonFileUserDefaults::kMaximumFileSize + 1);
}

// HOME as the process found it, put back after each test.
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedHome = qgetenv("HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        // Removed so that HOME alone decides the path; a value inherited from the caller's
        // environment could otherwise win.
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        qputenv("HOME", savedHome);
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }
    static QString passwdHome() {
        // getpwuid returns a null pointer when the user has no entry, and otherwise a record in
        // static storage that a later call may overwrite, so the folder is copied into a QString
        // at once.
        const passwd* entry = ::getpwuid(::getuid());
        return entry ? QString::fromLocal8Bit(entry->pw_dir) : QString();
    }
    QByteArray savedHome, savedConfig;
};

TEST_F(HomeTest, AnUnsetOrRelativeHomeIsTakenFromThePasswdEntry) {
    ASSERT_FALSE(passwdHome().isEmpty()) << "this user has no passwd entry";
    // The empty text stands for an unset HOME. The path is worked out anew on each call, so
    // changing the variable between rounds is enough.
    for (const char* home : {"", "relative/home", "."}) {
        if (*home)
            qputenv("HOME", home);
        else
            qunsetenv("HOME");
        EXPECT_EQ(JsonFileUserDefaults::standardPath(), passwdHome() + "/.config/tarno/settings.json") << home;
    }
    qputenv("HOME", "/somewhere/else");
    EXPECT_EQ(configHome(), QStringLiteral("/somewhere/else/.config"));
    // A relative XDG_CONFIG_HOME is passed over, and the result is still HOME with /.config added.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(configHome(), QStringLiteral("/somewhere/else/.config"));
}

TEST_F(HomeTest, WithoutAHomeNothingIsSavedAndThatIsSaidOnce) {
    StderrPipe err;
    // The braces matter: with round brackets this line would declare a function. The empty path
    // leaves the store with no file, so values live in memory only.
    JsonFileUserDefaults defaults{QString()};
    defaults.setBool(true, "a");
    defaults.setInteger(3, "b");
    const std::string error = err.take();
    EXPECT_THAT(error, HasSubstr("the settings cannot be saved: there is no home folder"));
    EXPECT_EQ(lineCount(error), 1) << error;
    EXPECT_EQ(defaults.integerForKey("b"), 3);
}

}  // namespace
}  // namespace tarno::test
