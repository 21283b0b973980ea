// Page tests run Qt off screen, with a settings folder of their own.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "program/StoryboardClasses.h"
#include "program/Translations.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    QApplication application(argc, argv);
    // The pages in the language the run asks for (LANGUAGE), as TARNO shows them.
    tarno::installTranslations();
    // Some tests build views from the storyboard without an application.
    tarno::registerStoryboardClasses();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
