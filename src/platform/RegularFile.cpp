// Reading a small regular file without ever blocking on a FIFO, a device or a socket.
// SPDX-License-Identifier: MIT
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarno {

namespace {

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

SmallFileRead readSmallRegularFile(const QString& path, qint64 limit) {
    SmallFileRead result;
    const QByteArray name = path.toLocal8Bit();
    // O_NONBLOCK: opening a FIFO nobody writes to returns at once instead of waiting for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return result;
        // ENXIO: a socket; EISDIR cannot happen for O_RDONLY, but a folder is caught below.
        struct stat info {};
        if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
            result.outcome = SmallFileRead::Outcome::NotAFile;
            return result;
        }
        result.outcome = SmallFileRead::Outcome::Unreadable;
        result.problem = errnoText(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.outcome = SmallFileRead::Outcome::NotAFile;
        return result;
    }
    if (info.st_size > limit) {
        ::close(fd);
        result.outcome = SmallFileRead::Outcome::TooLarge;
        return result;
    }
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.outcome = SmallFileRead::Outcome::Unreadable;
            result.problem = errnoText(errno);
            ::close(fd);
            return result;
        }
        if (got == 0) break;
        if (bytes.size() + got > limit) {
            ::close(fd);
            result.outcome = SmallFileRead::Outcome::TooLarge;
            return result;
        }
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
    ::close(fd);
    result.outcome = SmallFileRead::Outcome::Read;
    result.bytes = std::move(bytes);
    return result;
}

bool isSomethingOtherThanAFile(const QString& path) {
    struct stat info {};
    return ::stat(path.toLocal8Bit().constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace tarno
