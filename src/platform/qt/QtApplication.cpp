// What every real desktop does through Qt's application: bring TARNO's windows forward, end at once.
// SPDX-License-Identifier: MIT
#include "platform/qt/QtApplication.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

#include "platform/Log.h"

namespace tarno::qt {

bool raiseShownWindows() {
    bool any = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible()) continue;
        widget->raise();
        widget->activateWindow();
        any = true;
    }
    return any;
}

void tellWillTerminate(QObject* delegate, QObject* sender) {
    if (delegate)
        QMetaObject::invokeMethod(delegate, "applicationWillTerminate", Qt::DirectConnection, Q_ARG(QObject*, sender));
}

void exitAtOnce() {
    flushDiagnostics();
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace tarno::qt
