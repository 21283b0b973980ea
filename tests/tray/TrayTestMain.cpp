// The tray tests' main: a widget application on a real display.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>

// The tray needs a widget application on a real display.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
