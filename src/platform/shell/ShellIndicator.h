// The status item where the agent draws it: the icon and the menu, sent to the agent's indicator in
// the compositor's top bar whenever either changes.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QJsonArray>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include "platform/StatusItem.h"

namespace tarno {

class Menu;
class MenuItem;

namespace shell {

// What the indicator shows: the icon as PNG in base64 ("" for none), a tooltip, and the items.
struct IndicatorPicture {
    std::uint32_t serial = 0;
    QString iconBase64;
    QString tooltip;
    QJsonArray items;  // {"title", "enabled", "separator"}
};

// The menu's items as the indicator lists them.
QJsonArray indicatorItems(const Menu& menu);

class IndicatorButton;

class ShellIndicator : public StatusItem {
    friend class IndicatorButton;

public:
    // `show` is called with each new picture.
    explicit ShellIndicator(std::function<void(const IndicatorPicture&)> show);
    ~ShellIndicator() override;
    ShellIndicator(const ShellIndicator&) = delete;
    ShellIndicator& operator=(const ShellIndicator&) = delete;

    StatusButton* button() override;
    void setMenu(Menu* menu) override;
    Menu* menu() const override;

    // The user chose item `index` of the picture `serial`; false when that picture is old or the
    // index names no item.
    bool activate(std::uint32_t serial, std::uint32_t index);
    // Sends the picture again (to an agent met anew).
    void resend();

private:
    void changed();
    void send();
    void followItems();

    std::function<void(const IndicatorPicture&)> show_;
    std::unique_ptr<IndicatorButton> button_;
    QPointer<Menu> menu_;
    std::vector<QMetaObject::Connection> connections_;
    std::vector<QMetaObject::Connection> itemConnections_;
    std::map<QString, QString> icons_;  // image name -> PNG in base64
    std::vector<QPointer<MenuItem>> shownItems_;
    std::uint32_t serial_ = 0;
    bool sendQueued_ = false;
};

}  // namespace shell
}  // namespace tarno
