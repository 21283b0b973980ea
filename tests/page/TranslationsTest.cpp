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

}  // namespace
}  // namespace tarno::test
