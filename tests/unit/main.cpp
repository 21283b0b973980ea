// The unit tests run Qt off screen, each as if it had the process to itself.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <QApplication>

#include "platform/Log.h"

namespace {

// Every test starts with no last diagnostic, as it does when run alone: a test that reads what one
// step says must not get the count of a message an earlier test repeated.
class FreshDiagnostics : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { tarno::forgetLastDiagnostic(); }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDiagnostics);
    return RUN_ALL_TESTS();
}
