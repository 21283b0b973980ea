// Chooses TARNO's language from the locale variables and loads its translation.
// SPDX-License-Identifier: MIT
#include "program/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTranslator>

namespace tarno {

namespace {

// Picks a translation in two steps: requestedLanguages reduces the locale variables to an ordered
// list of names, and installTranslations tries each name in the folders of translationFolders
// until a file loads and installs. The application object must exist first, because it supplies
// the program's folder and owns the translator; a new application object needs its own
// installTranslations call.
const QString folderUnderData = QStringLiteral("tarno/translations");

// "de_DE.UTF-8@euro" is "de_DE": the code set and the modifier choose no other words.
QString languageOf(const QString& entry) {
    QString name = entry.trimmed();
    // truncate with a negative position would empty the name, so a missing '@' keeps the full
    // size.
    name.truncate(name.indexOf(QLatin1Char('@')) < 0 ? name.size() : name.indexOf(QLatin1Char('@')));
    name.truncate(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    return name;
}

bool isEnglish(const QString& language) {
    return language == QLatin1String("C") || language == QLatin1String("POSIX") ||
           language.section(QLatin1Char('_'), 0, 0).compare(QLatin1String("en"), Qt::CaseInsensitive) == 0;
}

}  // namespace

LocaleEnvironment localeEnvironment() {
    return {qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
            qEnvironmentVariable("LANG")};
}

QStringList requestedLanguages(const LocaleEnvironment& environment) {
    QStringList entries;
    if (!environment.language.trimmed().isEmpty()) {
        entries = environment.language.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    } else {
        // Only the first variable that is not blank counts; the later ones are no fallback when it
        // has no translation.
        for (const QString* locale : {&environment.lcAll, &environment.lcMessages, &environment.lang}) {
            if (locale->trimmed().isEmpty()) continue;
            entries << *locale;
            break;
        }
    }
    QStringList languages;
    for (const QString& entry : entries) {
        const QString language = languageOf(entry);
        if (language.isEmpty()) continue;
        // "de_AT:fr:en:es" gives de_AT, de, fr; es is not reached.
        if (isEnglish(language)) break;
        for (const QString& candidate : {language, language.section(QLatin1Char('_'), 0, 0)})
            if (!languages.contains(candidate)) languages << candidate;
    }
    return languages;
}

QStringList translationFolders() {
    QStringList folders;
    const QString program = QCoreApplication::applicationDirPath();
    // Cleaning turns /usr/bin/../share into /usr/share, so the check below can recognise the same
    // folder among the data folders.
    if (!program.isEmpty()) folders << QDir::cleanPath(program + QStringLiteral("/../share/") + folderUnderData);
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString folder = QDir::cleanPath(data + QLatin1Char('/') + folderUnderData);
        if (!folders.contains(folder)) folders << folder;
    }
    return folders;
}

QString installTranslations(const LocaleEnvironment& environment) {
    auto* application = QCoreApplication::instance();
    if (!application) return {};
    const QStringList folders = translationFolders();
    // Language is the outer loop: a first choice in the last folder beats a second choice in the
    // first.
    for (const QString& language : requestedLanguages(environment)) {
        for (const QString& folder : folders) {
            const QString file = folder + QStringLiteral("/tarno_") + language + QStringLiteral(".qm");
            // QTranslator::load tries shortened names when a file is absent; without this test
            // tarno_de.qm could load and be reported as de_AT.
            if (!QFileInfo::exists(file)) continue;
            // The application owns it: its texts are translated for as long as it lives.
            auto* translator = new QTranslator(application);
            if (translator->load(file) && QCoreApplication::installTranslator(translator)) return language;
            // Reached when loading or installing failed; the search goes on with the next folder.
            delete translator;
        }
    }
    return {};
}

}  // namespace tarno
