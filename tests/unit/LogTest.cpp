// The diagnostics path (every line prefixed, Qt's own lost-display notice in our words, a repeat
// said once with its count, whatever its numbers) and the debug lines' switch.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "DiskFaults.h"
#include "platform/Log.h"

namespace {

using tarno::test::StderrPipe;

// One of the standard streams, for the length of a test, goes to a terminal or a pipe; what a
// pipe got is read without waiting.
class StreamOn {
public:
    StreamOn(int stream, bool terminal) : stream_(stream) {
        // Text still buffered belongs to the old target; unflushed, it would turn up in what the
        // test reads.
        std::fflush(nullptr);
        saved_ = dup(stream_);
        if (terminal) {
            // The pseudo-terminal's master side is the reader and its other side becomes the
            // stream, so the code under test finds a real terminal there. If a step fails, writer_
            // stays -1 and the stream is left alone.
            reader_ = posix_openpt(O_RDWR | O_NOCTTY);
            if (reader_ >= 0 && grantpt(reader_) == 0 && unlockpt(reader_) == 0)
                writer_ = open(ptsname(reader_), O_RDWR | O_NOCTTY);
        } else if (int fds[2]; pipe(fds) == 0) {
            reader_ = fds[0];
            writer_ = fds[1];
        }
        // The writing end stays open while the test reads, so a blocking read would wait forever
        // once the pipe is empty.
        if (reader_ >= 0) fcntl(reader_, F_SETFL, O_NONBLOCK);
        if (writer_ >= 0) dup2(writer_, stream_);
    }
    // A take() made earlier left every descriptor at -1, so this second one restores and closes
    // nothing.
    ~StreamOn() { take(); }
    bool ready() const { return writer_ >= 0; }
    // What came so far.
    const std::string& read() {
        // Standard output to a pipe is buffered in full, so without the flush a line just written
        // would not be there to read.
        std::fflush(nullptr);
        char buffer[4096];
        if (reader_ >= 0)
            for (ssize_t n; (n = ::read(reader_, buffer, sizeof buffer)) > 0;) text_.append(buffer, std::size_t(n));
        return text_;
    }
    // The stream back as it was, and all that came.
    std::string take() {
        // Must come before the stream is put back: the flush in it has to send buffered text to
        // the pipe, not to the restored stream.
        read();
        if (saved_ >= 0) dup2(saved_, stream_);
        for (int* fd : {&saved_, &writer_, &reader_}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
        return text_;
    }

private:
    int stream_;
    int saved_ = -1;
    int reader_ = -1;
    int writer_ = -1;
    std::string text_;
};

Q_LOGGING_CATEGORY(lcQtLike, "qt.qpa.xcb")

struct LogCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*write)();
    const char* expected;  // all of standard error
};

// Repeats are counted silently, and the count is written when another message comes, at a flush or
// after a pause. A case that expects a count therefore ends with a different line or a flush.
const LogCase cases[] = {
    {"OneLinePrefixed", [] { qCWarning(lcTarno, "the settings could not be saved: %s", "disk full"); },
     "tarno: the settings could not be saved: disk full\n"},
    {"TheSameFaultTwiceInARowIsSaidOnceWithItsCount",
     [] {
         qCWarning(lcTarno, "the tray is gone");
         qCWarning(lcTarno, "the tray is gone");
         qCWarning(lcTarno, "the tray is back");
         // Written in full again: a message is compared with the one just before it, not with
         // everything said earlier.
         qCWarning(lcTarno, "the tray is gone");
     },
     "tarno: the tray is gone\ntarno: (... repeated once)\ntarno: the tray is back\ntarno: the tray is gone\n"},
    {"AFloodIsOneLineAndTheCountWhenItStops",
     [] {
         for (int i = 0; i < 100000; ++i)
             qCWarning(lcTarno, "a request TARNO does not know (%u) came over the X display; it is ignored", 7u);
         qCWarning(lcTarno, "the tray is back");
     },
     "tarno: a request TARNO does not know (7) came over the X display; it is ignored\n"
     "tarno: (... repeated 99999 times)\ntarno: the tray is back\n"},
    {"AFloodOfOtherCodesIsOneLineAndTheCount",
     [] {
         // Codes 3 to 100002 make 100000 messages. The first is shown with its 3, and the other
         // 99999 are counted.
         for (unsigned code = 3; code < 100003; ++code)
             qCWarning(lcTarno, "a request TARNO does not know (%u) came over the X display; it is ignored", code);
         qCWarning(lcTarno, "the tray is back");
     },
     "tarno: a request TARNO does not know (3) came over the X display; it is ignored\n"
     "tarno: (... repeated 99999 times, with other values)\ntarno: the tray is back\n"},
    {"WindowIdsAndNumbersInsideALineAreValues",
     [] {
         qCWarning(lcTarno, "window 0x1a00003 is gone after 2 requests");
         qCWarning(lcTarno, "window 0x2C00fe1 is gone after 15 requests");
         // Differs from the line before only in the case of a hex digit. The count is 2, and "with
         // other values" holds because the first line had other numbers.
         qCWarning(lcTarno, "window 0x2c00fe1 is gone after 15 requests");
         tarno::flushDiagnostics();
     },
     "tarno: window 0x1a00003 is gone after 2 requests\ntarno: (... repeated 2 times, with other values)\n"},
    {"OtherWordsAreAnotherMessage",
     [] {
         qCWarning(lcTarno, "the key 38 could not be grabbed");
         qCWarning(lcTarno, "the button 3 could not be grabbed");
         qCWarning(lcTarno, "the key 38 could not be grabbed");
         // 0x26 is 38, yet the count says "with other values": the numbers are compared as
         // written.
         qCWarning(lcTarno, "the key 0x26 could not be grabbed");
         tarno::flushDiagnostics();
     },
     "tarno: the key 38 could not be grabbed\ntarno: the button 3 could not be grabbed\n"
     "tarno: the key 38 could not be grabbed\ntarno: (... repeated once, with other values)\n"},
    {"ATraceKeepsItsNumbers",
     [] {
         qCWarning(lcTarnoTrace, "x11: read 0x800000: client 0 0 640 x 800");
         // Under the trace category a changed number makes a new message, so only the exact repeat
         // that follows is counted.
         qCWarning(lcTarnoTrace, "x11: read 0xa00000: client 0 0 640 x 800");
         qCWarning(lcTarnoTrace, "x11: read 0xa00000: client 0 0 640 x 800");
         tarno::flushDiagnostics();
     },
     "tarno: x11: read 0x800000: client 0 0 640 x 800\ntarno: x11: read 0xa00000: client 0 0 640 x 800\n"
     "tarno: (... repeated once)\n"},
    {"TheCountIsSaidAtTheWayOut",
     [] {
         qCWarning(lcTarno, "the keeper is gone");
         qCWarning(lcTarno, "the keeper is gone");
         qCWarning(lcTarno, "the keeper is gone");
         tarno::flushDiagnostics();
         // The first flush used up the count, so this one writes nothing.
         tarno::flushDiagnostics();
     },
     "tarno: the keeper is gone\ntarno: (... repeated 2 times)\n"},
    {"QtsLostDisplayNoticeIsSaidInOurWordsOnce",
     [] {
         // Three calls leave one line: Qt's wording is not shown, with a category or without, and
         // ours does not come out twice.
         qCWarning(lcQtLike, "The X11 connection broke (error 1). Did the X11 server die?");
         qWarning("The X11 connection broke (error 1). Did the X11 server die?");
         qCWarning(lcTarno, "the X display \":77\" closed the connection");
     },
     "tarno: the X display \":77\" closed the connection\n"},
};

// GoogleTest finds this by name and argument type, and a failure then shows the case's name
// instead of the struct's raw bytes.
void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.name;
}

class LogTest : public testing::TestWithParam<LogCase> {};

TEST_P(LogTest, WritesWhatStandardErrorShows) {
    setenv("DISPLAY", ":77", 1);
    // A line that differs from every case's, so that no case starts as a repeat of the last one.
    testing::internal::CaptureStderr();
    qCWarning(lcTarno, "separator");
    testing::internal::GetCapturedStderr();

    testing::internal::CaptureStderr();
    GetParam().write();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Diagnostics, LogTest, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A flood that stops with nothing after it: the count comes once the main thread has seen a second
// without it.
TEST(Diagnostics, TheCountComesAfterAQuietPause) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    StderrPipe separator;
    qCWarning(lcTarno, "separator");
    separator.take();

    // Unlike GoogleTest's capture, this can be read again and again while the stream is still
    // being caught.
    StreamOn err(STDERR_FILENO, false);
    for (int i = 0; i < 3; ++i) qCWarning(lcTarno, "the selection was taken");
    const std::string counted = "tarno: the selection was taken\ntarno: (... repeated 2 times)\n";
    // A bounded wait, for a loaded machine: the pause is one second.
    QElapsedTimer waited;
    waited.start();
    // The events must be processed for the count to come at all. read() returns everything so far,
    // so the comparison is with the whole text.
    while (err.read() != counted && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(err.take(), counted);
}

TEST(DiagnosticLine, IsThePrefixAndTheMessage) {
    // No newline is part of the result. The expected bytes go through the same local conversion,
    // so the test holds in any locale.
    EXPECT_EQ(tarno::diagnosticLine(QStringLiteral("ä b")), QByteArray("tarno: ") + QString("ä b").toLocal8Bit());
}

struct SwitchCase {
    const char* name;
    const char* variable;  // TARNO_DEBUG_LINES, or unset
    bool terminal;         // standard output is a terminal
    bool written;
    const char* said;  // standard error
};

// Unset and "1" each appear with a file and with a terminal and expect the same answer both times,
// which shows that the terminal does not count.
const SwitchCase switchCases[] = {
    {"AFileGetsNone", nullptr, false, false, ""},
    {"ATerminalGetsNoneUnasked", nullptr, true, false, ""},
    {"EmptyIsUnset", "", true, false, ""},
    {"AskedIntoAFile", "1", false, true, ""},
    {"AskedOnATerminal", "1", true, true, ""},
    {"ZeroKeepsATerminalQuiet", "0", true, false, ""},
    {"ABadValueIsSaidAndWritesNone", "yes", true, false,
     "tarno: TARNO_DEBUG_LINES must be 1 (write the debug lines) or 0 (write none), not \"yes\"; none are "
     "written\n"},
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class DebugLineSwitchTest : public testing::TestWithParam<SwitchCase> {
protected:
    // The variable and the switch belong to the whole process, so both are put back even when an
    // assertion ends the test early.
    void TearDown() override {
        unsetenv("TARNO_DEBUG_LINES");
        tarno::setDebugLinesWritten(true);
    }
};

TEST_P(DebugLineSwitchTest, DecidesFromTheVariableAlone) {
    const SwitchCase& c = GetParam();
    if (c.variable)
        setenv("TARNO_DEBUG_LINES", c.variable, 1);
    else
        unsetenv("TARNO_DEBUG_LINES");
    // Spends a different message first, so that the complaint about a bad value cannot be counted
    // as a repeat.
    StderrPipe separator;
    qCWarning(lcTarno, "separator");
    separator.take();
    StreamOn out(STDOUT_FILENO, c.terminal);
    // Without this, a terminal that failed to open would leave the case running on the runner's
    // own output, proving nothing.
    ASSERT_TRUE(out.ready());
    StderrPipe err;
    const bool written = tarno::debugLinesAsked();
    // Standard output is put back before the checks, so that a failure report reaches the runner.
    out.take();
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(err.take(), c.said);
}

INSTANTIATE_TEST_SUITE_P(Switch, DebugLineSwitchTest, testing::ValuesIn(switchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DebugLine, IsOneLineOnStandardOutputAndNothingWhenOff) {
    StreamOn on(STDOUT_FILENO, false);
    tarno::debugLine("[123, 126]");
    tarno::debugLine("oldFrame : (0.0, 0.0, 1.0, 1.0) \n");
    // debugLine adds its newline without looking at the text, so a line that already ends in one
    // is followed by an empty line.
    EXPECT_EQ(on.take(), "[123, 126]\noldFrame : (0.0, 0.0, 1.0, 1.0) \n\n");

    tarno::setDebugLinesWritten(false);
    StreamOn off(STDOUT_FILENO, false);
    tarno::debugLine("[]");
    const std::string quiet = off.take();
    tarno::setDebugLinesWritten(true);
    EXPECT_EQ(quiet, "");
}

}  // namespace
