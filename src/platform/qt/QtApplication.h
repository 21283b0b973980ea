// What every real desktop does through Qt's application: bring TARNO's windows forward, end at once.
// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace tarno::qt {

// Raises and activates every shown top-level window; false when none is shown.
bool raiseShownWindows();

// Tells the application delegate that the process ends, as the quit key and menu line do.
void tellWillTerminate(QObject* delegate, QObject* sender);

// Ends the process now: the diagnostics' pending count and every stream are written out first.
[[noreturn]] void exitAtOnce();

}  // namespace tarno::qt
