// Reading a small regular file without ever blocking on a FIFO, a device or a socket.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace tarno {

// What reading a small file gave.
struct SmallFileRead {
    enum class Outcome {
        Read,        // `bytes` holds the whole file
        Missing,     // nothing by that name
        NotAFile,    // a folder, FIFO, device or socket stands there (also through a link)
        TooLarge,    // a regular file larger than the limit; `bytes` stays empty
        Unreadable,  // it exists but cannot be opened or read; `problem` says why
    };
    Outcome outcome = Outcome::Missing;
    QByteArray bytes;
    QString problem;
};

// Opens without blocking, checks the opened file is a regular one, then reads at most `limit`
// bytes. A file that grows past the limit while it is read counts as too large.
SmallFileRead readSmallRegularFile(const QString& path, qint64 limit);

// Whether something that is not a regular file stands at `path`, a link followed.
bool isSomethingOtherThanAFile(const QString& path);

}  // namespace tarno
