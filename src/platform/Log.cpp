// The diagnostics category, the message handler that writes its lines to standard error, and the
// debug lines on standard output.
// SPDX-License-Identifier: MIT
#include "platform/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

Q_LOGGING_CATEGORY(lcTarno, "tarno", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTarnoTrace, "tarno.trace", QtWarningMsg)

namespace tarno {

namespace {

using Clock = std::chrono::steady_clock;

// A message that stopped coming for this long is done: its count is said.
constexpr std::chrono::milliseconds kQuietPause{1000};

QtMessageHandler previousHandler = nullptr;
std::mutex writing;
QByteArray lastKind;  // the kind of the last line said (see kindOf)
QByteArray lastLine;
long long untoldRepeats = 0;  // how many times a line of lastKind came again since it was said
bool repeatsVaried = false;   // whether some of them were not lastLine to the letter
Clock::time_point lastRepeat;
bool quietCheckPending = false;
std::atomic<bool> debugLinesOn{true};

// Qt's own X connection notices the lost display as often as ours does, and then ends the
// process by itself: it says so in our words, once.
std::optional<QString> displayLostLine(const QString& message) {
    if (!message.startsWith(QLatin1String("The X11 connection broke"))) return std::nullopt;
    const char* display = std::getenv("DISPLAY");
    return QStringLiteral("the X display \"%1\" closed the connection")
        .arg(QString::fromLocal8Bit(display ? display : ""));
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A line's kind: the line with each of its numbers (decimal, or hexadecimal after "0x") as one
// mark, so that a fault that comes again with another code or window is counted, not said again.
QByteArray kindOf(const QByteArray& line) {
    QByteArray kind;
    kind.reserve(line.size());
    for (qsizetype i = 0; i < line.size();) {
        const char c = line[i];
        if (c < '0' || c > '9') {
            kind += c;
            ++i;
            continue;
        }
        if (c == '0' && i + 2 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X') && isHexDigit(line[i + 2]))
            for (i += 2; i < line.size() && isHexDigit(line[i]);) ++i;
        else
            while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
        kind += '#';
    }
    return kind;
}

void writeLocked(const QByteArray& line) {
    // Standard output is the system's log of debug lines; flush it first so that both streams,
    // sent to one file, keep their order.
    std::fflush(stdout);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

void sayRepeatsLocked() {
    if (untoldRepeats == 0) return;
    writeLocked(repeatedLine(untoldRepeats, repeatsVaried) + '\n');
    untoldRepeats = 0;
    repeatsVaried = false;
}

void checkQuiet();

// From any thread: the main thread looks again after `after`. Without an application (a test, the
// scenario runner) the count waits for the next message or the end of the process.
void scheduleQuietCheckLocked(std::chrono::milliseconds after) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || quietCheckPending) return;
    quietCheckPending = true;
    QMetaObject::invokeMethod(
        application,
        [after] {
            if (QCoreApplication* app = QCoreApplication::instance()) QTimer::singleShot(after, app, checkQuiet);
        },
        Qt::QueuedConnection);
}

void checkQuiet() {
    std::lock_guard lock(writing);
    quietCheckPending = false;
    if (untoldRepeats == 0) return;
    const auto quietFor = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastRepeat);
    if (quietFor >= kQuietPause)
        sayRepeatsLocked();
    else
        scheduleQuietCheckLocked(kQuietPause - quietFor);
}

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool trace = context.category != nullptr && std::strcmp(context.category, "tarno.trace") == 0;
    const bool ours = trace || (context.category != nullptr && std::strcmp(context.category, "tarno") == 0);
    const std::optional<QString> displayLost = ours ? std::nullopt : displayLostLine(message);
    if (!ours && !displayLost) {
        if (previousHandler) previousHandler(type, context, message);
        return;
    }
    const QByteArray line = diagnosticLine(displayLost ? *displayLost : message) + '\n';
    QByteArray kind = trace ? line : kindOf(line);
    std::lock_guard lock(writing);
    if (kind == lastKind) {
        // Qt's notice of the lost display and ours are one notice, and the process ends with it.
        if (displayLost) return;
        ++untoldRepeats;
        if (line != lastLine) repeatsVaried = true;
        lastRepeat = Clock::now();
        scheduleQuietCheckLocked(kQuietPause);
        return;
    }
    sayRepeatsLocked();
    lastKind = std::move(kind);
    lastLine = line;
    writeLocked(line);
}

// The count of a message that was still coming when the process ends normally.
struct RepeatsAtExit {
    ~RepeatsAtExit() { flushDiagnostics(); }
} repeatsAtExit;

// Installed with the first use of the category, before any diagnostic can be written, in every
// program that links this file: the X11 program, the scenario runner and the tests alike.
[[maybe_unused]] const bool handlerInstalled = [] {
    previousHandler = qInstallMessageHandler(writeMessage);
    return true;
}();

}  // namespace

QByteArray diagnosticLine(const QString& message) {
    return QByteArrayLiteral("tarno: ") + message.toLocal8Bit();
}

QByteArray repeatedLine(long long times, bool varied) {
    return QByteArrayLiteral("tarno: (... repeated ") +
           (times == 1 ? QByteArrayLiteral("once") : QByteArray::number(times) + QByteArrayLiteral(" times")) +
           (varied ? QByteArrayLiteral(", with other values)") : QByteArrayLiteral(")"));
}

void flushDiagnostics() {
    std::lock_guard lock(writing);
    sayRepeatsLocked();
}

void forgetLastDiagnostic() {
    std::lock_guard lock(writing);
    sayRepeatsLocked();
    lastKind.clear();
    lastLine.clear();
}

void debugLine(std::string_view line) {
    if (!debugLinesOn.load(std::memory_order_relaxed)) return;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool debugLinesWritten() {
    return debugLinesOn.load(std::memory_order_relaxed);
}

void setDebugLinesWritten(bool written) {
    debugLinesOn.store(written, std::memory_order_relaxed);
}

bool debugLinesAsked() {
    const char* asked = std::getenv("TARNO_DEBUG_LINES");
    if (asked && *asked) {
        if (std::strcmp(asked, "1") == 0) return true;
        if (std::strcmp(asked, "0") == 0) return false;
        qCWarning(lcTarno,
                  "TARNO_DEBUG_LINES must be 1 (write the debug lines) or 0 (write none), not \"%s\"; none are "
                  "written",
                  asked);
    }
    return false;
}

}  // namespace tarno
