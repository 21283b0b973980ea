// The application delegate's window operations: they open and close TARNO's own windows.
// SPDX-License-Identifier: MIT
#include <cstdlib>

#include <QCoreApplication>

#include "app/AppDelegate.h"
#include "core/GlobalState.h"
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
template <typename Document>
static void openWindow(AppDelegate& delegate, std::shared_ptr<Document>& document) {
    ownWindowOpen = true;
    delegate.toggleShowMenuItems(false);
    releaseDocumentsAtExit();
    document = std::make_shared<Document>();
    document->makeWindowControllers();
}

void AppDelegate::openPreferences(QObject*) {
    openWindow(*this, preferencesDocument);
}

void AppDelegate::openAbout(QObject*) {
    openWindow(*this, aboutDocument);
}

void AppDelegate::openWelcomeWindowAndDoc() {
    openWindow(*this, welcomeDocument);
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
