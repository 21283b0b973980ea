// What TARNO shows for one of its English texts in the language of the run: the page tests run in
// each of TARNO's languages, and in English this is the English text itself.
// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace tarno::test {

// The text of `context` whose English is `english`, as the run's translation gives it, with its
// %1, %2 … filled in from `values`.
inline QString shown(const char* context, const char* english, const QStringList& values = {},
                     const char* disambiguation = nullptr) {
    QString text = QCoreApplication::translate(context, english, disambiguation);
    for (const QString& value : values) text = text.arg(value);
    return text;
}

// Whether the run shows TARNO in English.
inline bool inEnglish() {
    return QCoreApplication::translate("MainMenu", "Quit TARNO") == QLatin1String("Quit TARNO");
}

}  // namespace tarno::test
