// The one diagnostics path: "tarno: " lines on standard error.
// SPDX-License-Identifier: MIT
#pragma once

#include <QLoggingCategory>

// Every diagnostic of TARNO goes through this category, e.g.
//   qCWarning(lcTarno, "the settings could not be saved: %s", qPrintable(why));
// Each message becomes one line "tarno: <message>" on standard error, written at once. The debug
// lines the system prints as its behaviour stay on standard output and do not come here.
Q_DECLARE_LOGGING_CATEGORY(lcTarno)

namespace tarno {

// The line a message of the category becomes, without its newline.
QByteArray diagnosticLine(const QString& message);

}  // namespace tarno
