// Builds the status menu from the main interface file and connects it to the delegate.
// SPDX-License-Identifier: MIT
#include "app/MainInterface.h"
#include "platform/Log.h"

#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/AppDelegate.h"

namespace tarno {

namespace {
// Turns the JSON menu description into a Menu of MenuItems and hands both to the delegate as named
// properties. It works in two passes: the first builds an item for each entry, the second takes
// each name the delegate asks for and looks it up among the object names just given. The reference
// strings in the JSON must therefore equal the delegate's property names. Each failure passes
// through one helper that logs the reason and gives false, on which createApplication ends the
// process.
bool fail(const QString& why) {
    qCWarning(lcTarno, "the main interface file is broken: %s", qPrintable(why));
    return false;
}
}  // namespace

bool loadMainInterface(AppDelegate& delegate) {
    QFile file(QStringLiteral(":/MainMenu.json"));
    if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("it is missing"));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) return fail(error.errorString());
    // A missing or wrongly typed "menu" gives an empty object here, not an error; it comes to
    // light below, when a reference finds no item.
    const QJsonObject menuObject = document.object().value(QStringLiteral("menu")).toObject();

    // The interface file owns what it creates; the delegate only refers to it.
    auto* menu = new Menu(&delegate);
    menu->setObjectName(menuObject.value(QStringLiteral("reference")).toString());
    for (const QJsonValue& entry : menuObject.value(QStringLiteral("items")).toArray()) {
        const QJsonObject object = entry.toObject();
        // The items' titles in the user's language, translated under the context "MainMenu".
        const QString title = object.value(QStringLiteral("title")).toString();
        // An empty title is passed on as it is. For the others translate() gives the source text
        // back when the language has no entry.
        auto* item =
            new MenuItem(title.isEmpty() ? title : QCoreApplication::translate("MainMenu", title.toUtf8().constData()));
        item->setSeparator(object.value(QStringLiteral("separator")).toBool());
        item->setObjectName(object.value(QStringLiteral("reference")).toString());
        const QString action = object.value(QStringLiteral("action")).toString();
        if (!action.isEmpty()) {
            item->setAction(action.toLatin1());
            item->setTarget(&delegate);
        }
        menu->addItem(item);
    }

    for (const char* name : AppDelegate::referenceNames()) {
        QObject* object = QString::fromLatin1(name) == menu->objectName()
                              ? static_cast<QObject*>(menu)
                              : static_cast<QObject*>(menu->itemWithReference(QString::fromLatin1(name)));
        if (!object) return fail(QStringLiteral("the reference %1 is not connected").arg(QString::fromLatin1(name)));
        // The variant must hold the pointer type of the property, Menu* or MenuItem*, so the
        // common QObject* is cast back first.
        const QVariant value =
            object == menu ? QVariant::fromValue(menu) : QVariant::fromValue(static_cast<MenuItem*>(object));
        // Qt gives false for a name the class does not declare as a property, so a reference
        // without a matching property ends the load here.
        if (!delegate.setProperty(name, value))
            return fail(QStringLiteral("the reference %1 cannot be set").arg(QString::fromLatin1(name)));
    }
    return true;
}

}  // namespace tarno
