// The status item on a Qt desktop: an icon in the system tray and the status menu behind it.
#pragma once

#include <memory>
#include <vector>

#include <QMetaObject>
#include <QPointer>

#include "platform/StatusItem.h"

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace tarno {

class Menu;
class MenuItem;
class TrayButton;

// The status item on the real desktop: an icon in the system tray (StatusNotifierItem or the XEmbed
// tray, whichever Qt finds) whose menu shows the status menu. Without a tray there is no button, and
// start-up then leaves the icon and the menu out.
class TrayStatusItem : public StatusItem {
    friend class TrayButton;

public:
    TrayStatusItem();
    ~TrayStatusItem() override;
    TrayStatusItem(const TrayStatusItem&) = delete;
    TrayStatusItem& operator=(const TrayStatusItem&) = delete;

    StatusButton* button() override;
    void setMenu(Menu* menu) override;
    Menu* menu() const override;

    // The Qt objects behind the item, for the tests; absent without a tray.
    QSystemTrayIcon* trayIcon() const { return trayIcon_.get(); }
    QMenu* trayMenu() const { return trayMenu_.get(); }

private:
    void rebuildMenu();
    void watchDocking();
    void checkDocking();
    void refreshMenu();

    std::unique_ptr<QSystemTrayIcon> trayIcon_;
    std::unique_ptr<QMenu> trayMenu_;
    std::unique_ptr<TrayButton> button_;
    std::unique_ptr<QTimer> dockTimer_;
    int dockChecks_ = 0;
    QPointer<Menu> menu_;
    std::vector<QMetaObject::Connection> menuConnections_;
    // The model items the QMenu's actions stand for, in the same order.
    std::vector<QPointer<MenuItem>> shownItems_;
    std::vector<QAction*> actions_;
};

}  // namespace tarno
