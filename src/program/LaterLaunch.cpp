// What a later launch asks of the TARNO that runs (Preferences or About), what that TARNO does
// with it, and what the later launch then says.
// SPDX-License-Identifier: MIT
#include "program/LaterLaunch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "app/AppDelegate.h"
#include "platform/Menu.h"
#include "ui/frame/WindowFamily.h"

namespace tarno {

namespace {

using Request = InstanceRequest;
using Shown = InstanceWindow;

// Which of TARNO's windows is open.
Shown openWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible()) continue;
        if (qobject_cast<PreferencesWindow*>(widget)) return Shown::Preferences;
        if (qobject_cast<AboutWindow*>(widget)) return Shown::About;
        if (qobject_cast<WelcomeWindow*>(widget)) return Shown::Welcome;
    }
    return Shown::None;
}

}  // namespace

// What a later launch asks for: Preferences or About, as their menu lines open them; while one of
// TARNO's windows is open those lines are off, and the open window comes to the front instead, at
// the first request of a burst. Says at once what happens; it happens from the event loop, as a
// menu choice would, and a window asked for and not open yet is not asked for again.
InstanceAnswer openAsAsked(Desktop& desktop, Request request, bool mayBringForward) {
    const Shown asked = request == Request::OpenAbout ? Shown::About : Shown::Preferences;
    auto* delegate = qobject_cast<AppDelegate*>(desktop.applicationDelegate());
    if (!delegate) return {asked, true, false};
    QPointer<MenuItem> item =
        request == Request::OpenAbout ? delegate->aboutMenuItem() : delegate->preferencesMenuItem();
    static Shown opening = Shown::None;
    if (opening != Shown::None) return {opening, opening == asked, true};
    if (item && item->isEnabled()) {
        opening = asked;
        QTimer::singleShot(0, [item] {
            opening = Shown::None;
            if (item && item->isEnabled()) item->perform();
        });
        return {asked, true, false};
    }
    if (mayBringForward) QTimer::singleShot(0, [&desktop] { desktop.activateIgnoringOtherApps(); });
    return {openWindow(), false, !mayBringForward};
}

namespace {

// What the running TARNO says it did, one whole sentence for each case, so that a language can say
// each its own way.
struct Reply {
    enum Kind { Opens, AlreadyOpen, OtherOpen } kind;
    Shown open;  // the window open there (the one asked for, where it opens)
    Shown asked;
    bool repeated;
    const char* words;
};
const Reply replies[] = {
    {Reply::Opens, Shown::Preferences, Shown::Preferences, false,
     QT_TRANSLATE_NOOP("LaterLaunch", "its Preferences open there")},
    {Reply::Opens, Shown::Preferences, Shown::Preferences, true,
     QT_TRANSLATE_NOOP("LaterLaunch", "its Preferences open there, as asked a moment ago")},
    {Reply::AlreadyOpen, Shown::Preferences, Shown::Preferences, false,
     QT_TRANSLATE_NOOP("LaterLaunch", "its Preferences are open there already and come to the front")},
    {Reply::AlreadyOpen, Shown::Preferences, Shown::Preferences, true,
     QT_TRANSLATE_NOOP("LaterLaunch", "its Preferences are open there already")},
    {Reply::OtherOpen, Shown::About, Shown::Preferences, false,
     QT_TRANSLATE_NOOP(
         "LaterLaunch",
         "its About window is open there and comes to the front; the Preferences opens only once it is closed")},
    {Reply::OtherOpen, Shown::About, Shown::Preferences, true,
     QT_TRANSLATE_NOOP("LaterLaunch", "its About window is open there; the Preferences opens only once it is closed")},
    {Reply::OtherOpen, Shown::Welcome, Shown::Preferences, false,
     QT_TRANSLATE_NOOP(
         "LaterLaunch",
         "its Welcome window is open there and comes to the front; the Preferences opens only once it is closed")},
    {Reply::OtherOpen, Shown::Welcome, Shown::Preferences, true,
     QT_TRANSLATE_NOOP("LaterLaunch",
                       "its Welcome window is open there; the Preferences opens only once it is closed")},
    {Reply::OtherOpen, Shown::None, Shown::Preferences, false,
     QT_TRANSLATE_NOOP(
         "LaterLaunch",
         "its window is open there and comes to the front; the Preferences opens only once it is closed")},
    {Reply::OtherOpen, Shown::None, Shown::Preferences, true,
     QT_TRANSLATE_NOOP("LaterLaunch", "its window is open there; the Preferences opens only once it is closed")},
    {Reply::Opens, Shown::About, Shown::About, false, QT_TRANSLATE_NOOP("LaterLaunch", "its About window opens there")},
    {Reply::Opens, Shown::About, Shown::About, true,
     QT_TRANSLATE_NOOP("LaterLaunch", "its About window opens there, as asked a moment ago")},
    {Reply::AlreadyOpen, Shown::About, Shown::About, false,
     QT_TRANSLATE_NOOP("LaterLaunch", "its About window is open there already and comes to the front")},
    {Reply::AlreadyOpen, Shown::About, Shown::About, true,
     QT_TRANSLATE_NOOP("LaterLaunch", "its About window is open there already")},
    {Reply::OtherOpen, Shown::Preferences, Shown::About, false,
     QT_TRANSLATE_NOOP(
         "LaterLaunch",
         "its Preferences are open there and come to the front; the About window opens only once they are closed")},
    {Reply::OtherOpen, Shown::Preferences, Shown::About, true,
     QT_TRANSLATE_NOOP("LaterLaunch",
                       "its Preferences are open there; the About window opens only once they are closed")},
    {Reply::OtherOpen, Shown::Welcome, Shown::About, false,
     QT_TRANSLATE_NOOP(
         "LaterLaunch",
         "its Welcome window is open there and comes to the front; the About window opens only once it is closed")},
    {Reply::OtherOpen, Shown::Welcome, Shown::About, true,
     QT_TRANSLATE_NOOP("LaterLaunch",
                       "its Welcome window is open there; the About window opens only once it is closed")},
    {Reply::OtherOpen, Shown::None, Shown::About, false,
     QT_TRANSLATE_NOOP(
         "LaterLaunch",
         "its window is open there and comes to the front; the About window opens only once it is closed")},
    {Reply::OtherOpen, Shown::None, Shown::About, true,
     QT_TRANSLATE_NOOP("LaterLaunch", "its window is open there; the About window opens only once it is closed")},
};

}  // namespace

// What the running TARNO did, in words, and whether it is what was asked.
std::pair<std::string, bool> whatHappened(Request request, const InstanceAnswer& answer) {
    if (answer.busy)
        return {QCoreApplication::translate("LaterLaunch", "it is asked too often just now, and nothing opens")
                    .toStdString(),
                false};
    const Shown asked = request == Request::OpenAbout ? Shown::About : Shown::Preferences;
    const Reply::Kind kind = answer.opens             ? Reply::Opens
                             : answer.window == asked ? Reply::AlreadyOpen
                                                      : Reply::OtherOpen;
    const Shown open = kind == Reply::OtherOpen ? answer.window : asked;
    for (const Reply& reply : replies)
        if (reply.kind == kind && reply.open == open && reply.asked == asked && reply.repeated == answer.repeated)
            return {QCoreApplication::translate("LaterLaunch", reply.words).toStdString(), kind != Reply::OtherOpen};
    return {{}, false};
}

}  // namespace tarno
