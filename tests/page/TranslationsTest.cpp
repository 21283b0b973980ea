// TARNO's language: which one the locale variables ask for, and the translation found for it.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include "program/Translations.h"

namespace tarno::test {
namespace {

// Follows a language from the locale variables to the words on screen. requestedLanguages() turns
// a LocaleEnvironment into an ordered list of languages, translationFolders() says where to look,
// and installTranslations() is checked for requests that load nothing. The table here covers the
// first step; the later tests load the compiled files and then read their sources, whose folder
// and languages come from macros set by the build. Environments are passed in as values, so these
// cases do not depend on the variables of the run.
TEST(Translations, TheLanguageComesFromTheLocaleVariablesInTheirOrder) {
    struct Case {
        const char* what;
        // Filled by position, in the order of precedence: LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
        LocaleEnvironment environment;
        // A regional name is followed by its plain language, de_AT by de. An empty list means
        // English, which needs no file.
        QStringList languages;
    };
    // English ends the search: "nl:en_GB:de" gives nl alone, and de is never reached. In the same
    // way LC_ALL set to C gives an empty list although LANG asks for German. A LANGUAGE of one
    // blank counts as unset, so LANG decides.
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
    // Guards first(), which must not be called on an empty list.
    ASSERT_FALSE(folders.isEmpty());
    // cleanPath() folds the "..", so a program in /usr/bin yields /usr/share/tarno/translations.
    // The folder must be listed in that folded form to compare equal.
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
        // Never installed in the application, so translate() below answers from this one file,
        // whatever language the run uses.
        QTranslator probe;
        bool found = false;
        // Tries the folders in their order and stops at the first that has the file.
        for (const QString& folder : translationFolders())
            if (probe.load(QStringLiteral("tarno_%1.qm").arg(environment.language), folder)) {
                found = true;
                break;
            }
        ASSERT_TRUE(found) << c.language;
        // Context and source text together are the key. A missing entry gives a null string and so
        // fails the comparison.
        EXPECT_EQ(probe.translate("MainMenu", "Quit TARNO"), QString::fromUtf8(c.quitTitle)) << c.language;
    }
    // LANGUAGE starts with English, so the German LANG is not consulted and no file name comes
    // back.
    EXPECT_EQ(installTranslations({QStringLiteral("en_GB"), {}, {}, QStringLiteral("de_DE.UTF-8")}), QString());
    EXPECT_EQ(installTranslations({QStringLiteral("xx"), {}, {}, {}}), QString()) << "a language without a file";
}

// The translations as written: every text of every language translated, its placeholders, words
// and marks kept, so that no language loses a key, a value or a highlight.
TEST(Translations, EveryTextIsTranslatedAndKeepsItsPlaceholdersWordsAndGlyphs) {
    const QRegularExpression placeholder(QStringLiteral("%\\d+|\\{keys\\}|\\{reopen\\}|\\*\\*"));
    const QString glyphs =
        QStringLiteral("\u2190\u2191\u2192\u2193\u2318\u2325\u21e7\u2026\u00bd\u2153\u2154\u2039\u203a");
    // Collects the placeholders and glyphs of a text and sorts them. A translation may therefore
    // reorder them, "%2 ... %1" for "%1 ... %2", but a dropped one, a doubled one or a single **
    // left of a pair shows as a difference.
    const auto marks = [&](const QString& text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();) found << it.next().captured();
        for (const QChar c : text)
            if (glyphs.contains(c)) found << QString(c);
        found.sort();
        return found;
    };
    const QStringList languages = QStringLiteral(TARNO_LANGUAGES).split(QLatin1Char(','));
    ASSERT_FALSE(languages.isEmpty());
    for (const QString& language : languages) {
        SCOPED_TRACE(qPrintable(language));
        QFile file(QStringLiteral(TARNO_TRANSLATIONS_SOURCE_DIR "/tarno_%1.ts").arg(language));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        QXmlStreamReader ts(&file);
        // Kept across the loop, because a context's name and a message's source come before the
        // translation they belong to.
        QString context, source;
        int messages = 0;
        while (!ts.atEnd()) {
            if (ts.readNext() != QXmlStreamReader::StartElement) continue;
            // readElementText() leaves the reader on the end tag of the same name, so the checks
            // below do not match by accident in this round.
            if (ts.name() == QLatin1String("name")) context = ts.readElementText();
            if (ts.name() == QLatin1String("source")) source = ts.readElementText();
            if (ts.name() != QLatin1String("translation")) continue;
            ++messages;
            // Read before readElementText(), which moves past the start tag and its attributes.
            const bool unfinished = ts.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            const QString translation = ts.readElementText();
            const QString where = context + QStringLiteral(": ") + source;
            EXPECT_FALSE(unfinished || translation.isEmpty()) << "not translated: " << qPrintable(where);
            EXPECT_EQ(marks(translation), marks(source)) << qPrintable(where) << " -> " << qPrintable(translation);
        }
        // A malformed file also ends the loop, so the error has to be asked for afterwards.
        EXPECT_FALSE(ts.hasError()) << qPrintable(ts.errorString());
        // Without a single message the loop compares nothing, and the file would pass unread.
        EXPECT_GT(messages, 0);
    }
}

}  // namespace
}  // namespace tarno::test
