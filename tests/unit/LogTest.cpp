// The diagnostics path: every line prefixed, Qt's own lost-display notice in our words, no repeats.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>

#include <cstdlib>
#include <ostream>

#include "platform/Log.h"

namespace {

Q_LOGGING_CATEGORY(lcQtLike, "qt.qpa.xcb")

struct LogCase {
    const char* name;
    void (*write)();
    const char* expected;  // all of standard error
};

const LogCase cases[] = {
    {"OneLinePrefixed", [] { qCWarning(lcTarno, "the settings could not be saved: %s", "disk full"); },
     "tarno: the settings could not be saved: disk full\n"},
    {"TheSameFaultTwiceInARowIsSaidOnce",
     [] {
         qCWarning(lcTarno, "the tray is gone");
         qCWarning(lcTarno, "the tray is gone");
         qCWarning(lcTarno, "the tray is back");
         qCWarning(lcTarno, "the tray is gone");
     },
     "tarno: the tray is gone\ntarno: the tray is back\ntarno: the tray is gone\n"},
    {"QtsLostDisplayNoticeIsSaidInOurWordsOnce",
     [] {
         qCWarning(lcQtLike, "The X11 connection broke (error 1). Did the X11 server die?");
         qWarning("The X11 connection broke (error 1). Did the X11 server die?");
         qCWarning(lcTarno, "the X display \":77\" closed the connection");
     },
     "tarno: the X display \":77\" closed the connection\n"},
};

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

TEST(DiagnosticLine, IsThePrefixAndTheMessage) {
    EXPECT_EQ(tarno::diagnosticLine(QStringLiteral("ä b")), QByteArray("tarno: ") + QString("ä b").toLocal8Bit());
}

}  // namespace
