// The diagnostics category and the message handler that writes its lines to standard error.
// SPDX-License-Identifier: MIT
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

Q_LOGGING_CATEGORY(lcTarno, "tarno", QtWarningMsg)

namespace tarno {

namespace {

QtMessageHandler previousHandler = nullptr;
std::mutex writing;
QByteArray lastLine;

// Qt's own X connection notices the lost display as often as ours does, and then ends the
// process by itself: it says so in our words, once.
std::optional<QString> displayLostLine(const QString& message) {
    if (!message.startsWith(QLatin1String("The X11 connection broke"))) return std::nullopt;
    const char* display = std::getenv("DISPLAY");
    return QStringLiteral("the X display \"%1\" closed the connection")
        .arg(QString::fromLocal8Bit(display ? display : ""));
}

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool ours = context.category != nullptr && std::strcmp(context.category, "tarno") == 0;
    const std::optional<QString> displayLost = ours ? std::nullopt : displayLostLine(message);
    if (!ours && !displayLost) {
        if (previousHandler) previousHandler(type, context, message);
        return;
    }
    const QByteArray line = diagnosticLine(displayLost ? *displayLost : message) + '\n';
    std::lock_guard lock(writing);
    // One fault noticed twice in a row (by two connections, two threads) is said once.
    if (line == lastLine) return;
    lastLine = line;
    // Standard output is the system's log of debug lines; flush it first so that both streams,
    // sent to one file, keep their order.
    std::fflush(stdout);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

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

}  // namespace tarno
