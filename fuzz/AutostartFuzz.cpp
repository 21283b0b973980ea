// Fuzz target: the bytes of an autostart entry, read; and, taken as a program path, written and read
// back, which must give the same path.
// SPDX-License-Identifier: MIT
#include <cstdlib>

#include <QByteArray>
#include <QString>

#include "FuzzTarget.h"
#include "platform/xdg/XdgAutostart.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tarno::XdgAutostart;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString problem;
    XdgAutostart::entryProgram(bytes, &problem);

    // Every absolute path that is text survives the quoting of the entry writer.
    const QString program = QString::fromUtf8(bytes);
    if (program.startsWith(QLatin1Char('/')) && program.toUtf8() == bytes && !bytes.contains('\0')) {
        const auto back = XdgAutostart::entryProgram(XdgAutostart::entryText(program), &problem);
        if (back != program) std::abort();
    }
    return 0;
}
