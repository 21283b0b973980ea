// TARNO's language: which one the locale variables ask for, and the translation found for it.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include "program/Translations.h"

namespace tarno::test {
namespace {

TEST(Translations, TheLanguageComesFromTheLocaleVariablesInTheirOrder) {
    struct Case {
        const char* what;
        LocaleEnvironment environment;
        QStringList languages;
    };
    const Case cases[] = {
        {"nothing set: English", {}, {}},
        {"LANG alone", {{}, {}, {}, QStringLiteral("de_DE.UTF-8")}, {"de_DE", "de"}},
        {"LC_MESSAGES before LANG",
         {{}, {}, QStringLiteral("fr_FR.UTF-8"), QStringLiteral("de_DE.UTF-8")},
         {"fr_FR", "fr"}},
        {"LC_ALL before LC_MESSAGES",
         {{}, QStringLiteral("es_ES.UTF-8"), QStringLiteral("fr_FR"), {}},
         {"es_ES", "es"}},
        {"LANGUAGE before every locale", {QStringLiteral("de"), QStringLiteral("fr_FR.UTF-8"), {}, {}}, {"de"}},
        {"LANGUAGE as a list, in its order",
         {QStringLiteral("pt_BR:es:de"), {}, {}, QStringLiteral("fr_FR.UTF-8")},
         {"pt_BR", "pt", "es", "de"}},
        {"the list ends at English", {QStringLiteral("nl:en_GB:de"), {}, {}, {}}, {"nl"}},
        {"an English locale", {{}, {}, {}, QStringLiteral("en_US.UTF-8")}, {}},
        {"the C locale", {{}, QStringLiteral("C.UTF-8"), {}, QStringLiteral("de_DE.UTF-8")}, {}},
        {"POSIX", {{}, {}, QStringLiteral("POSIX"), {}}, {}},
        {"code set and modifier dropped", {{}, {}, {}, QStringLiteral("de_AT.ISO-8859-15@euro")}, {"de_AT", "de"}},
        {"empty entries and a blank LANGUAGE skipped",
         {QStringLiteral(" "), {}, {}, QStringLiteral("es_MX")},
         {"es_MX", "es"}},
        {"empty list entries skipped", {QStringLiteral(":fr::"), {}, {}, {}}, {"fr"}},
    };
    for (const Case& c : cases) EXPECT_EQ(requestedLanguages(c.environment), c.languages) << c.what;
}

// The build tree's program finds the translations beside build/bin, as an installed one finds them
// beside /usr/bin.
TEST(Translations, TheFoldersBeginBesideTheProgramsPrefix) {
    const QStringList folders = translationFolders();
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders.first(),
              QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tarno/translations")));
}

TEST(Translations, EachLanguageLoadsItsOwnWordsAndEnglishLoadsNone) {
    struct Case {
        const char* language;
        const char* quitTitle;  // "Quit TARNO" of the status menu
    };
    const Case cases[] = {
        {"de", "TARNO beenden"},
        {"fr", "Quitter TARNO"},
        {"es", "Salir de TARNO"},
    };
    for (const Case& c : cases) {
        // A language of its own for the case; the translation the run's language installed stays.
        LocaleEnvironment environment;
        environment.language = QString::fromLatin1(c.language);
        QTranslator probe;
        bool found = false;
        for (const QString& folder : translationFolders())
            if (probe.load(QStringLiteral("tarno_%1.qm").arg(environment.language), folder)) {
                found = true;
                break;
            }
        ASSERT_TRUE(found) << c.language;
        EXPECT_EQ(probe.translate("MainMenu", "Quit TARNO"), QString::fromUtf8(c.quitTitle)) << c.language;
    }
    EXPECT_EQ(installTranslations({QStringLiteral("en_GB"), {}, {}, QStringLiteral("de_DE.UTF-8")}), QString());
    EXPECT_EQ(installTranslations({QStringLiteral("xx"), {}, {}, {}}), QString()) << "a language without a file";
}

}  // namespace
}  // namespace tarno::test
