#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <gmock/gmock.h>

#include "SimSession.h"
#include "settings/DataStorageManager.h"

namespace tarno::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

class SettingsTest : public SimSession {
protected:
    void store(const char* key, const char* json) {
        const QJsonDocument d = QJsonDocument::fromJson(QByteArray("[") + json + "]");
        sim->standardUserDefaults().setObject(d.array().at(0), QString::fromLatin1(key));
    }
};

TEST_F(SettingsTest, FirstStartIsAnsweredOnceAndLeavesTheMarkSet) {
    DataStorageManager store;
    EXPECT_TRUE(store.isFirstTimeAndManage());
    EXPECT_FALSE(store.isFirstTimeAndManage());
    EXPECT_TRUE(sim->standardUserDefaults().boolForKey("isNotFirstTime"));
}

struct KeysCase {
    const char* name;
    const char* stored;  // nullptr: the key is missing
    std::vector<std::uint16_t> loaded;
};

class LoadKeysTest : public SettingsTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(LoadKeysTest, LoadsTheStoredListOrTheFallback) {
    if (GetParam().stored) store("activationKeys", GetParam().stored);
    DataStorageManager storeManager;
    storeManager.writeToGlobalActivationKeys();
    EXPECT_THAT(activationKeys, ElementsAreArray(GetParam().loaded));
}

INSTANTIATE_TEST_SUITE_P(
    Stored, LoadKeysTest,
    ::testing::Values(KeysCase{"missing", nullptr, {59, 55}}, KeysCase{"empty", "[]", {}},
                      KeysCase{"inOrder", "[58, 55]", {58, 55}}, KeysCase{"duplicates", "[55, 55, 59]", {55, 55, 59}},
                      KeysCase{"aStringAmongNumbers", "[55, \"59\"]", {59, 55}},
                      KeysCase{"notAnArray", "55", {59, 55}}, KeysCase{"tooLarge", "[55, 65536]", {59, 55}},
                      KeysCase{"negative", "[-1, 55]", {59, 55}}, KeysCase{"fraction", "[55.5]", {59, 55}},
                      KeysCase{"largestCode", "[65535]", {65535}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReopenCase {
    const char* stored;
    std::int64_t loaded;
};

class LoadReopenKeyTest : public SettingsTest, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(LoadReopenKeyTest, OnlyTheThreeReopenLettersAreTaken) {
    if (GetParam().stored) store("deminimizeButton", GetParam().stored);
    DataStorageManager storeManager;
    storeManager.writeToDeminimizeButton();
    EXPECT_EQ(deminimizeButton, GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(Stored, LoadReopenKeyTest,
                         ::testing::Values(ReopenCase{nullptr, 8}, ReopenCase{"8", 8}, ReopenCase{"12", 12},
                                           ReopenCase{"14", 14}, ReopenCase{"0", 8}, ReopenCase{"13", 8},
                                           ReopenCase{"\"14\"", 8}));

TEST_F(SettingsTest, MissingDoubleClickChoicesReadFalse) {
    DataStorageManager storeManager;
    storeManager.writeToMaxCenterSettings();
    EXPECT_FALSE(maximizingEnabled);
    EXPECT_FALSE(centeringEnabled);
}

TEST_F(SettingsTest, SavedValuesReachTheFileAtOnce) {
    DataStorageManager storeManager;
    activationKeys = {58, 55, 58};
    maximizingEnabled = false;
    deminimizeButton = 14;
    storeManager.saveKeys();
    storeManager.saveMaxCenterSettings();
    storeManager.saveDeminimizeButton();
    storeManager.saveStartupSettings(true);

    JsonFileUserDefaults reread(settingsPath());
    EXPECT_EQ(reread.arrayForKey("activationKeys"), (QJsonArray{58, 55, 58}));
    EXPECT_FALSE(reread.boolForKey("maximizingEnabled"));
    EXPECT_TRUE(reread.boolForKey("centeringEnabled"));
    EXPECT_EQ(reread.integerForKey("deminimizeButton"), 14);
    EXPECT_TRUE(reread.boolForKey("LoadsOnStartup"));

    activationKeys.clear();
    DataStorageManager again;
    again.setDefaults(&reread);
    again.writeToGlobalActivationKeys();
    EXPECT_THAT(activationKeys, ElementsAreArray({58, 55, 58}));
}

// The store on its file, without a desktop.
class JsonFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.path() + QStringLiteral("/tarno/settings.json"); }
    void writeRaw(const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray read(const QString& p) {
        QFile file(p);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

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
    const QByteArray broken = "{\"activationKeys\": [55, 59";
    writeRaw(broken);
    // An earlier broken file already sits under the first free name.
    QFile earlier(path() + ".broken");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();

    ::testing::internal::CaptureStderr();
    JsonFileUserDefaults defaults(path());
    const std::string error = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
    EXPECT_EQ(defaults.movedAsidePath(), path() + ".broken-2");
    EXPECT_EQ(read(path() + ".broken-2"), broken);
    EXPECT_EQ(read(path() + ".broken"), "earlier");
    EXPECT_THAT(error, HasSubstr("is not valid JSON"));
    EXPECT_THAT(error, HasSubstr(".broken-2"));
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);

    defaults.setBool(true, "isNotFirstTime");
    EXPECT_TRUE(JsonFileUserDefaults(path()).boolForKey("isNotFirstTime"));
}

TEST_F(JsonFileTest, AJsonValueThatIsNotAnObjectIsBrokenToo) {
    writeRaw("[1, 2, 3]");
    ::testing::internal::CaptureStderr();
    JsonFileUserDefaults defaults(path());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read(path() + ".broken"), "[1, 2, 3]");
}

TEST_F(JsonFileTest, AnUnwritableFolderIsSaidOnceAndValuesLiveInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile::setPermissions(QFileInfo(path()).absolutePath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    JsonFileUserDefaults defaults(path());
    ::testing::internal::CaptureStderr();
    defaults.setBool(true, "a");
    defaults.setBool(true, "b");
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);
    EXPECT_TRUE(defaults.boolForKey("b"));
}

TEST_F(JsonFileTest, AFolderInTheWayIsSaidOnceAndValuesLiveInMemory) {
    // A plain file where the settings folder should be: no user, root included, can write there.
    QFile blocker(dir.path() + "/tarno");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    JsonFileUserDefaults defaults(path());
    ::testing::internal::CaptureStderr();
    defaults.setBool(true, "a");
    defaults.setInteger(3, "b");
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(error, HasSubstr("cannot write the settings file"));
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);
    EXPECT_TRUE(defaults.boolForKey("a"));
    EXPECT_EQ(defaults.integerForKey("b"), 3);
}

TEST_F(JsonFileTest, EveryChangeLeavesAWholeFile) {
    JsonFileUserDefaults defaults(path());
    for (int i = 0; i < 20; ++i) {
        defaults.setInteger(i, QStringLiteral("k%1").arg(i));
        QJsonParseError error{};
        QJsonDocument::fromJson(read(path()), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << "after change " << i;
    }
    EXPECT_FALSE(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files).filter(".tmp").size());
}

}  // namespace
}  // namespace tarno::test
