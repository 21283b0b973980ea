// The application delegate's window operations: they open and close the system's own windows.
#include "app/AppDelegate.h"
#include "app/GlobalState.h"

namespace tarno {

void AppDelegate::toggleShowMenuItems(bool flag) {
    if (preferencesMenuItem()) preferencesMenuItem()->setEnabled(flag);
    if (aboutMenuItem()) aboutMenuItem()->setEnabled(flag);
}

void AppDelegate::openPreferences(QObject*) {
    ownWindowOpen = true;
    toggleShowMenuItems(false);
}

void AppDelegate::openAbout(QObject*) {
    ownWindowOpen = true;
    toggleShowMenuItems(false);
}

void AppDelegate::openWelcomeWindowAndDoc() {
    ownWindowOpen = true;
    toggleShowMenuItems(false);
}

void AppDelegate::closeWelcome() {
    toggleShowMenuItems(true);
    ownWindowOpen = false;
}

void AppDelegate::closeAbout() {
    toggleShowMenuItems(true);
    ownWindowOpen = false;
}

}  // namespace tarno
