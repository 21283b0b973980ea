// The scenario lines and state keys of the system's own windows and the login item.
// SPDX-License-Identifier: MIT
#include <cstdio>
#include <optional>
#include <string>

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaProperty>

#include "app/AppDelegate.h"
#include "core/GlobalState.h"
#include "platform/sim/SimDesktop.h"
#include "scenario/ScenarioExtensions.h"
#include "settings/LoginController.h"
#include "ui/Layer.h"
#include "ui/View.h"
#include "ui/frame/WindowFamily.h"
#include "ui/welcome/WelcomeVC.h"

namespace tarno::scenario {

// Adds three commands (`click`, `settle`, `autostart`) and four state keys to the runner's
// registry. A command's parse step checks its arguments and stores an action while the scenario is
// read; that action runs later against the live session, so windows and controls are looked up at
// play time. Finding the window on show goes through one helper that reads the global documents,
// which keeps `click` and the window-related state keys in agreement about which window is meant.
// Qt's property system then turns names into controls and controllers into JSON. State values are
// computed afresh for each `state` line.
void registerUiScenarioCommands();

namespace {

using Error = std::optional<std::string>;

// A null `controller` means nothing is on show, and callers test it before using `name`. The
// pointer is borrowed from the shared pointer its document hands out, so look it up again for each
// use instead of keeping it.
struct Shown {
    QString name;
    FamilyWindowController* controller = nullptr;
};

bool visible(const std::shared_ptr<WindowController>& controller) {
    return controller && controller->window() && controller->window()->isVisible();
}

// The system window on show, if one is.
Shown shownWindow() {
    // The order is a priority: with About and Preferences both visible, About is returned, and
    // clicks and state both refer to it.
    if (welcomeDocument && visible(welcomeDocument->welcomeWindowViewController()))
        return {QStringLiteral("Welcome"), welcomeDocument->welcomeWindowViewController().get()};
    if (aboutDocument && visible(aboutDocument->aboutWindowViewController()))
        return {QStringLiteral("About"), aboutDocument->aboutWindowViewController().get()};
    if (preferencesDocument && visible(preferencesDocument->preferencesWindowViewController()))
        return {QStringLiteral("Preferences"), preferencesDocument->preferencesWindowViewController().get()};
    return {};
}

// A missing image becomes JSON null, so the key stays in the output.
QJsonValue imageName(const std::optional<Image>& image) {
    return image ? QJsonValue(image->name) : QJsonValue();
}

QJsonArray rectArray(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// The first cast that succeeds decides which keys are written, so a View subclass with a branch of
// its own has to be tested before View. An object of no listed kind gives an empty object.
QJsonObject describeView(QObject* object) {
    QJsonObject out;
    if (auto* button = qobject_cast<Button*>(object)) {
        out.insert(QStringLiteral("state"), button->state());
        out.insert(QStringLiteral("title"), button->title());
        out.insert(QStringLiteral("image"), imageName(button->image()));
        out.insert(QStringLiteral("action"), QString::fromLatin1(button->action()));
    } else if (auto* field = qobject_cast<TextField*>(object)) {
        const AttributedString value = field->attributedStringValue();
        out.insert(QStringLiteral("text"), value.string());
        // Attributes are asked for at index 0 only when there is a character there; empty text
        // falls back to the field's own font for the size.
        const auto first = value.length() > 0 ? value.attributesAt(0) : AttributedString::Attributes{};
        out.insert(QStringLiteral("fontSize"), first.font.value_or(field->font()).pointSize);
        QJsonValue highlight;
        // The last run counts as the highlight once the text has more than one. Runs covering 0-5
        // and 6-10 give [6, 5]; text in a single run, or empty, gives null.
        if (value.runs().size() > 1) {
            const auto& run = value.runs().back();
            highlight = QJsonArray{run.location, run.length};
        }
        out.insert(QStringLiteral("highlight"), highlight);
        // A field without a layer is reported as fully opaque.
        out.insert(QStringLiteral("opacity"), field->layer() ? field->layer()->opacity() : 1.0);
    } else if (auto* imageView = qobject_cast<ImageView*>(object)) {
        out.insert(QStringLiteral("image"), imageName(imageView->image()));
    } else if (auto* view = qobject_cast<View*>(object)) {
        // Lists identifiers one level deep; the subviews themselves are not described.
        QJsonArray subviews;
        for (View* sub : view->subviews()) subviews.append(sub->identifier());
        out.insert(QStringLiteral("subviews"), subviews);
        out.insert(QStringLiteral("opacity"), view->layer() ? view->layer()->opacity() : 1.0);
    }
    return out;
}

// Every outlet of the page controller, by name.
QJsonValue describePage(ViewController* page) {
    if (!page) return {};
    QJsonObject out;
    const QMetaObject* meta = page->metaObject();
    // Qt numbers inherited properties first, so starting at ViewController's count skips those of
    // the base classes. If the base has 3 and the page 5, indexes 3 and 4 are read.
    for (int i = ViewController::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant value = property.read(page);
        // Object pointers are described by kind, and an unset one stays in the output as null.
        // Other property types are converted directly.
        if (property.metaType().flags() & QMetaType::PointerToQObject) {
            QObject* object = value.value<QObject*>();
            out.insert(QString::fromLatin1(property.name()), object ? QJsonValue(describeView(object)) : QJsonValue());
        } else {
            out.insert(QString::fromLatin1(property.name()), QJsonValue::fromVariant(value));
        }
    }
    // Added after the loop, so it would replace a property also called `identifier`. With no
    // current controller it is an empty string, not null.
    if (auto* welcome = qobject_cast<WelcomeVC*>(page))
        out.insert(QStringLiteral("identifier"), welcome->currentVc() ? welcome->currentVc()->identifier() : QString());
    return out;
}

Button* controlNamed(const QString& reference) {
    const Shown shown = shownWindow();
    if (!shown.controller) return nullptr;
    const QByteArray name = reference.toLatin1();
    // The window's controller is asked before its page, so a name declared on both means the
    // window's control.
    for (QObject* owner :
         {static_cast<QObject*>(shown.controller), static_cast<QObject*>(shown.controller->pageController())}) {
        if (!owner || owner->metaObject()->indexOfProperty(name.constData()) < 0) continue;
        // The first owner that declares the name settles the search. If its value is null or not a
        // Button, the result is null and the page is not tried.
        return qobject_cast<Button*>(owner->property(name.constData()).value<QObject*>());
    }
    return nullptr;
}

}  // namespace

void registerUiScenarioCommands() {
    registerCommand({"click", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (args.size() != 1) return "expected REF";
                         const QString reference = QString::fromStdString(args[0]);
                         // The reference is captured by value because the parsed words are gone by
                         // the time the action plays.
                         action = [reference](Session& s) {
                             // Before `start` has run there is no delegate, hence no menu to
                             // search. Afterwards a menu item takes precedence over a control of
                             // the same name.
                             Menu* menu = s.delegate ? s.delegate->menu() : nullptr;
                             if (MenuItem* item = menu ? menu->itemWithReference(reference) : nullptr) {
                                 item->perform();
                                 return;
                             }
                             if (Button* button = controlNamed(reference)) {
                                 button->performClick();
                                 return;
                             }
                             // A missing control is reported but does not stop the run; the next
                             // line still plays.
                             std::fprintf(stderr, "tarno-scenario: no control %s on show\n", qPrintable(reference));
                         };
                         return std::nullopt;
                     }});
    registerCommand({"settle", [](const std::vector<std::string>& args, Action& action) -> Error {
                         if (!args.empty()) return "takes no arguments";
                         action = [](Session&) { settleAnimations(); };
                         return std::nullopt;
                     }});
    registerCommand({"autostart", [](const std::vector<std::string>& args, Action& action) -> Error {
                         const std::string kind = args.empty() ? std::string() : args[0];
                         // The empty branches accept the valid forms: `broken` alone or `manual
                         // foo` pass, while `broken foo` or a bare `manual` reach the error and
                         // stop the run before anything plays.
                         if ((kind == "broken" || kind == "readonly" || kind == "edited") && args.size() == 1) {
                         } else if ((kind == "manual" || kind == "other") && args.size() == 2) {
                         } else {
                             return "expected broken, readonly, edited, manual NAME or other NAME";
                         }
                         const QString name = args.size() > 1 ? QString::fromStdString(args[1]) : QString();
                         action = [kind, name](Session& s) {
                             // Works on the desktop, which exists before the first line plays, so
                             // entries can be put in place ahead of `start`.
                             SimLoginItems& items = s.desktop.loginItems();
                             if (kind == "broken") {
                                 // An Exec line whose quote never ends.
                                 items.addEntry(QStringLiteral("broken.desktop"), std::nullopt,
                                                QStringLiteral("its Exec line has an unterminated quote"));
                             } else if (kind == "readonly") {
                                 // Where the entry would go stands a folder, which no one can write as a file.
                                 items.setWriteFailure(QStringLiteral("login items/tarno.desktop is not a file"));
                             } else if (kind == "edited") {
                                 // TARNO's own entry with a line the user changed (a longer delay).
                                 items.addEntry(QStringLiteral("tarno.desktop"), SimLoginItems::applicationProgram());
                             } else if (kind == "manual") {
                                 // The running program added by hand, with an argument of its own.
                                 items.addEntry(name + QStringLiteral(".desktop"), SimLoginItems::applicationProgram());
                             } else {
                                 // Parsing lets five kinds through, so this branch is `other`:
                                 // `other foo` adds foo.desktop running a different program.
                                 items.addEntry(name + QStringLiteral(".desktop"), QStringLiteral("/usr/bin/true"));
                             }
                         };
                         return std::nullopt;
                     }});

    registerStateKey("openWindow", [](Session&) -> QJsonValue {
        const Shown shown = shownWindow();
        return shown.controller ? QJsonValue(shown.name) : QJsonValue();
    });
    registerStateKey("page", [](Session&) -> QJsonValue {
        const Shown shown = shownWindow();
        return shown.controller ? describePage(shown.controller->pageController()) : QJsonValue();
    });
    registerStateKey("window", [](Session&) -> QJsonValue {
        const Shown shown = shownWindow();
        if (!shown.controller) return {};
        // No null test is needed, since a controller counts as shown only if it has a visible
        // window.
        Window* window = shown.controller->window();
        QJsonObject out;
        // The cast selects QJsonValue's integer constructor whatever integer or flag type the mask
        // has.
        out.insert(QStringLiteral("styleMask"), static_cast<qint64>(window->styleMask()));
        out.insert(QStringLiteral("contentSize"),
                   QJsonArray{window->contentSize().width, window->contentSize().height});
        // Without a close button both keys are left out, unlike the nulls used elsewhere.
        if (WindowButton* close = shown.controller->closeButton()) {
            out.insert(QStringLiteral("closeButtonFrame"), rectArray(close->frame()));
            out.insert(QStringLiteral("closeButtonColor"), close->color());
        }
        return out;
    });
    registerStateKey("loginItems", [](Session&) -> QJsonValue {
        QJsonArray items;
        for (const LoginItem& item : LoginController::loginItems()) {
            // A missing program must be tested first, because the last branch dereferences it.
            // Each item keeps its place in the list, null included. The application's own path is
            // not printed, so the output does not depend on where it is installed; being switched
            // off shows for that entry alone. A list might read null, "<this program>",
            // "/usr/bin/true".
            if (!item.program)
                items.append(QJsonValue());
            else if (item.isApplication)
                items.append(item.enabled ? QStringLiteral("<this program>") : QStringLiteral("<this program, off>"));
            else
                items.append(*item.program);
        }
        return items;
    });
}

}  // namespace tarno::scenario
