// TARNO's texts in the desktop's language: which language the environment asks for, and the
// translation loaded for it.
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace tarno {

// The locale variables, as the environment gives them (empty when unset).
struct LocaleEnvironment {
    QString language;    // LANGUAGE: a list of languages joined by ':'
    QString lcAll;       // LC_ALL
    QString lcMessages;  // LC_MESSAGES
    QString lang;        // LANG
};

LocaleEnvironment localeEnvironment();

// The languages asked for, first choice first, each as "de_DE" and then "de": LANGUAGE where it is
// set, else the first of LC_ALL, LC_MESSAGES and LANG that is. The list ends at English ("en", "C",
// "POSIX"): TARNO's own texts are English, so nothing after it is looked at.
QStringList requestedLanguages(const LocaleEnvironment& environment);

// The folders that may hold TARNO's translations: beside the program's prefix (an installed
// /usr/bin/tarno reads /usr/share/tarno/translations, the build tree's build/bin/tarno reads
// build/share/tarno/translations), then the data folders.
QStringList translationFolders();

// Installs the translation of the first requested language that has one into the running
// application; gives that language ("de"), or an empty text where TARNO speaks English. An
// application object must exist; its texts are translated for as long as it lives.
QString installTranslations(const LocaleEnvironment& environment = localeEnvironment());

}  // namespace tarno
