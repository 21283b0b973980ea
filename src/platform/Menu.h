// The status menu and its items: titles, attributed titles, enabled state, actions by name.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/Text.h"

namespace tarno {

// One line of the status menu. Its action is a method name, called on the target with the item as sender.
class MenuItem : public QObject {
    Q_OBJECT
public:
    explicit MenuItem(QString title = {}, QObject* parent = nullptr);

    QString title() const { return title_; }
    virtual void setTitle(const QString& title);
    const std::optional<AttributedString>& attributedTitle() const { return attributedTitle_; }
    virtual void setAttributedTitle(const AttributedString& title);
    // What a reader sees: the attributed title's text where there is one.
    QString displayedTitle() const { return attributedTitle_ ? attributedTitle_->string() : title_; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSeparator() const { return separator_; }
    void setSeparator(bool separator) { separator_ = separator; }

    QByteArray action() const { return action_; }
    void setAction(const QByteArray& action) { action_ = action; }
    QObject* target() const { return target_; }
    void setTarget(QObject* target) { target_ = target; }
    // The item's name in the main interface file.
    QString reference() const { return objectName(); }

    // Chooses the item as the user would: nothing happens when it is disabled or has no action.
    bool perform();

signals:
    void changed();

private:
    QString title_;
    std::optional<AttributedString> attributedTitle_;
    bool enabled_ = true;
    bool separator_ = false;
    QByteArray action_;
    QPointer<QObject> target_;
};

class Menu : public QObject {
    Q_OBJECT
public:
    explicit Menu(QObject* parent = nullptr);

    bool autoenablesItems() const { return autoenablesItems_; }
    void setAutoenablesItems(bool flag) { autoenablesItems_ = flag; }
    void addItem(MenuItem* item);
    const std::vector<MenuItem*>& items() const { return items_; }
    MenuItem* itemWithReference(const QString& reference) const;

signals:
    void changed();

private:
    bool autoenablesItems_ = true;
    std::vector<MenuItem*> items_;
};

}  // namespace tarno
