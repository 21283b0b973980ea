// The one diagnostics path ("tarno: " lines on standard error) and the one path of the debug lines.
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include <QLoggingCategory>

// Every diagnostic of TARNO goes through this category, e.g.
//   qCWarning(lcTarno, "the settings could not be saved: %s", qPrintable(why));
// Each message becomes one line "tarno: <message>" on standard error, written at once. A message
// that comes again and again is said once; when it stops (another message, a second without it,
// or the end of the process), one line says how many times it came again. A message that differs
// from the last only in its numbers (a request code, a window id) counts as coming again. The debug lines the
// system prints as its behaviour go to standard output through debugLine and do not come here.
Q_DECLARE_LOGGING_CATEGORY(lcTarno)
// A desktop's trace (TARNO_X11_TRACE=1) goes through this one, in the same lines; a trace is read
// for its numbers, so only a line the same to the letter counts as coming again.
Q_DECLARE_LOGGING_CATEGORY(lcTarnoTrace)

namespace tarno {

// The line a message of the category becomes, without its newline.
QByteArray diagnosticLine(const QString& message);
// The line that follows a message that came `times` more times, without its newline; `varied`
// when some of them carried other numbers.
QByteArray repeatedLine(long long times, bool varied);
// Says how often the last message came again, if it did and that is not said yet; for the ways
// out of the process that skip its static destructors.
void flushDiagnostics();
// As flushDiagnostics, and forgets the last message too, so that the next one is said whatever came
// before it: for tests that read what one step says, many of them in one process.
void forgetLastDiagnostic();

// One debug line on standard output (`line` without its newline), out at once; nothing when the
// debug lines are off.
void debugLine(std::string_view line);
// Whether debug lines are written: yes, unless the program said otherwise.
bool debugLinesWritten();
void setDebugLinesWritten(bool written);
// Whether the program on a real desktop writes them: only when TARNO_DEBUG_LINES=1 asks for them
// (the program's --debug asks too, and is checked by the program itself). Unasked, standard output
// stays quiet, on a terminal as well: people read a terminal, and the session log is not for them.
bool debugLinesAsked();

}  // namespace tarno
