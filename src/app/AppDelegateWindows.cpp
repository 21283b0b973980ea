// The application delegate's window operations: they open and close the system's own windows.
#include <cstdlib>

#include <QCoreApplication>

#include "app/AppDelegate.h"
#include "app/GlobalState.h"
#include "ui/frame/WindowFamily.h"

namespace tarno {

namespace {

void releaseDocuments() {
    preferencesDocument.reset();
    aboutDocument.reset();
    welcomeDocument.reset();
}

// The documents hold Qt windows, which must go before the application object does, however the
// process ends.
void releaseDocumentsAtExit() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    if (QCoreApplication::instance()) qAddPostRoutine(releaseDocuments);
    std::atexit(releaseDocuments);
}

}  // namespace

void AppDelegate::toggleShowMenuItems(bool flag) {
    if (preferencesMenuItem()) preferencesMenuItem()->setEnabled(flag);
    if (aboutMenuItem()) aboutMenuItem()->setEnabled(flag);
}

// Each opening builds a new document, window controller, window and page; the previous document
// of the kind is dropped without being closed.
void AppDelegate::openPreferences(QObject*) {
    ownWindowOpen = true;
    toggleShowMenuItems(false);
    releaseDocumentsAtExit();
    preferencesDocument = std::make_shared<PreferencesDocument>();
    preferencesDocument->makeWindowControllers();
}

void AppDelegate::openAbout(QObject*) {
    ownWindowOpen = true;
    toggleShowMenuItems(false);
    releaseDocumentsAtExit();
    aboutDocument = std::make_shared<AboutDocument>();
    aboutDocument->makeWindowControllers();
}

void AppDelegate::openWelcomeWindowAndDoc() {
    ownWindowOpen = true;
    toggleShowMenuItems(false);
    releaseDocumentsAtExit();
    welcomeDocument = std::make_shared<WelcomeDocument>();
    welcomeDocument->makeWindowControllers();
}

void AppDelegate::closeWelcome() {
    if (welcomeDocument) welcomeDocument->close();
    toggleShowMenuItems(true);
    ownWindowOpen = false;
}

void AppDelegate::closeAbout() {
    if (aboutDocument) aboutDocument->close();
    toggleShowMenuItems(true);
    ownWindowOpen = false;
}

}  // namespace tarno
