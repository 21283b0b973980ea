// What a later launch asks of the TARNO that runs (Preferences or About), what that TARNO does
// with it, and what the later launch then says.
// SPDX-License-Identifier: MIT
#include "program/LaterLaunch.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "app/AppDelegate.h"
#include "platform/Menu.h"
#include "ui/frame/WindowFamily.h"

namespace tarno {

namespace {

using Request = X11Desktop::InstanceRequest;
using Shown = X11Desktop::InstanceWindow;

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
X11Desktop::InstanceAnswer openAsAsked(Desktop& desktop, Request request, bool mayBringForward) {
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

static const char* windowName(Shown window) {
    switch (window) {
        case Shown::Preferences:
            return "Preferences";
        case Shown::About:
            return "About window";
        case Shown::Welcome:
            return "Welcome window";
        case Shown::None:
            break;
    }
    return "window";
}

// What the running TARNO did, in words, and whether it is what was asked.
std::pair<std::string, bool> whatHappened(Request request, const X11Desktop::InstanceAnswer& answer) {
    const Shown asked = request == Request::OpenAbout ? Shown::About : Shown::Preferences;
    const std::string askedName = windowName(asked);
    const bool plural = asked == Shown::Preferences;
    if (answer.busy) return {"it is asked too often just now, and nothing opens", false};
    if (answer.opens)
        return {"its " + askedName + (plural ? " open" : " opens") + " there" +
                    (answer.repeated ? ", as asked a moment ago" : ""),
                true};
    const std::string front =
        answer.repeated ? "" : std::string(" and ") + (plural ? "come" : "comes") + " to the front";
    if (answer.window == asked)
        return {"its " + askedName + (plural ? " are" : " is") + " open there already" + front, true};
    const bool otherPlural = answer.window == Shown::Preferences;
    return {"its " + std::string(windowName(answer.window)) + (otherPlural ? " are" : " is") + " open there" +
                (answer.repeated ? "" : std::string(" and ") + (otherPlural ? "come" : "comes") + " to the front") +
                "; the " + askedName + " opens only once " + (otherPlural ? "they are" : "it is") + " closed",
            false};
}

}  // namespace tarno
