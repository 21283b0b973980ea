// Faults of the disk for the settings and login-item tests: a full disk, and reading standard error
// through a pipe (which no file size limit touches).
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>

namespace tarno::test {

// Everything written to standard error between construction and `take()`.
class StderrPipe {
public:
    StderrPipe() {
        std::fflush(stderr);
        if (::pipe(fds_) != 0) return;
        ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(fds_[1], STDERR_FILENO);
    }
    ~StderrPipe() { take(); }
    std::string take() {
        if (saved_ < 0) return text_;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        ::close(fds_[1]);
        saved_ = -1;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds_[0], buffer, sizeof buffer)) > 0;) text_.append(buffer, n);
        ::close(fds_[0]);
        return text_;
    }

private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
    std::string text_;
};

inline long lineCount(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// A folder on which every write soon fails as on a full disk. Where this process may mount, the
// folder is a small tmpfs that `fill()` fills to the last byte: the real fault. Elsewhere a file
// size limit of a few bytes stands in for it: writes then fail part way, as on a disk with a few
// bytes left. `how()` says which one the test ran on.
class FullDisk {
public:
    explicit FullDisk(const QString& folder) : folder_(folder) {
        QDir().mkpath(folder_);
        mounted_ = ::mount("tmpfs", folder_.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk() {
        release();
        if (mounted_) ::umount2(folder_.toLocal8Bit().constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    std::string how() const {
        return mounted_ ? "a full 64 KB tmpfs" : "a file size limit of 16 bytes (this process may not mount)";
    }

    void fill() {
        if (mounted_) {
            QFile filler(folder_ + QStringLiteral("/filler"));
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
            const QByteArray block(4096, 'x');
            while (filler.write(block) > 0) {
            }
            // The last page may hold a few bytes more.
            while (filler.write("x", 1) > 0) {
            }
            return;
        }
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
        limited_ = true;
    }

    // Space again, as after the user made room.
    void release() {
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &saved_);
            std::signal(SIGXFSZ, previousHandler_);
            limited_ = false;
        }
        if (mounted_) QFile::remove(folder_ + QStringLiteral("/filler"));
    }

private:
    QString folder_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

}  // namespace tarno::test
