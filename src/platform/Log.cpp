// The diagnostics category and the message handler that writes its lines to standard error.
#include "platform/Log.h"

#include <cstdio>
#include <cstring>

Q_LOGGING_CATEGORY(lcTarno, "tarno", QtWarningMsg)

namespace tarno {

namespace {

QtMessageHandler previousHandler = nullptr;

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category == nullptr || std::strcmp(context.category, "tarno") != 0) {
        if (previousHandler) previousHandler(type, context, message);
        return;
    }
    // Standard output is the system's log of debug lines; flush it first so that both streams,
    // sent to one file, keep their order.
    std::fflush(stdout);
    const QByteArray line = diagnosticLine(message) + '\n';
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

QByteArray diagnosticLine(const QString& message) { return QByteArrayLiteral("tarno: ") + message.toLocal8Bit(); }

}  // namespace tarno
