// The status menu's items: titles, attributed titles, actions called by name.
// SPDX-License-Identifier: MIT
#include "platform/Menu.h"

#include <QMetaObject>

namespace tarno {

// The title and enabled setters emit changed(), which Menu passes on as its own signal, so a
// listener on the menu hears of such edits to its items.
MenuItem::MenuItem(QString title, QObject* parent) : QObject(parent), title_(std::move(title)) {}

void MenuItem::setTitle(const QString& title) {
    title_ = title;
    // displayedTitle() prefers the attributed title, so a leftover one would hide the new text.
    attributedTitle_.reset();
    emit changed();
}

void MenuItem::setAttributedTitle(const AttributedString& title) {
    attributedTitle_ = title;
    emit changed();
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    emit changed();
}

bool MenuItem::perform() {
    if (!enabled_ || action_.isEmpty() || !target_) return false;
    // The direct call runs the method before perform() returns; false also means no invokable
    // method matched.
    return QMetaObject::invokeMethod(target_, action_.constData(), Qt::DirectConnection, Q_ARG(QObject*, this));
}

Menu::Menu(QObject* parent) : QObject(parent) {}

void Menu::addItem(MenuItem* item) {
    item->setParent(this);
    items_.push_back(item);
    connect(item, &MenuItem::changed, this, &Menu::changed);
    emit changed();
}

MenuItem* Menu::itemWithReference(const QString& reference) const {
    for (MenuItem* item : items_)
        if (item->reference() == reference) return item;
    return nullptr;
}

}  // namespace tarno
