// The status item on a Qt desktop: an icon in the system tray and the status menu behind it.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QIcon>
#include <QMetaObject>
#include <QPointer>

#include "platform/StatusItem.h"

class QAction;
class QDBusServiceWatcher;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace tarno {

class Menu;
class MenuItem;
class TrayButton;

// The status item on the real desktop: an icon in the system tray (StatusNotifierItem or the XEmbed
// tray, whichever Qt finds) whose menu shows the status menu. The button is there from the start,
// tray or not: the icon shows as soon as a tray host appears, however late, and again on each new
// host (a panel that restarts). Only without a widget application is there no button at all.
class TrayStatusItem : public StatusItem {
    friend class TrayButton;

public:
    // Qt decides once per process whether it shows icons through a StatusNotifierItem watcher or the
    // XEmbed tray, the first time it is asked; so it is asked only once a host of either kind is
    // there. `xembedHostPresent` tells whether an XEmbed host holds the tray (the desktop follows
    // it); without it, Qt's own answer is taken.
    explicit TrayStatusItem(std::function<bool()> xembedHostPresent = {});
    ~TrayStatusItem() override;
    TrayStatusItem(const TrayStatusItem&) = delete;
    TrayStatusItem& operator=(const TrayStatusItem&) = delete;

    StatusButton* button() override;
    void setMenu(Menu* menu) override;
    Menu* menu() const override;

    // A tray host appeared, went or was replaced: the icon is offered to whichever host there is now.
    // The desktop calls this for the hosts it follows; StatusNotifierItem hosts are followed here.
    void trayHostChanged();

    // The Qt objects behind the item, for the tests; the icon is absent until a tray has been seen.
    QSystemTrayIcon* trayIcon() const { return trayIcon_.get(); }
    QMenu* trayMenu() const { return trayMenu_.get(); }
    // The picture the button shows, tray or not, for the tests.
    QIcon buttonIcon() const;

private:
    bool hostPresent() const;
    void createIcon();
    void showImage();
    void offerToHost();
    void rebuildMenu();
    void watchDocking();
    void checkDocking();
    void refreshMenu();

    std::unique_ptr<QSystemTrayIcon> trayIcon_;
    std::unique_ptr<QMenu> trayMenu_;
    std::unique_ptr<TrayButton> button_;
    std::unique_ptr<QTimer> dockTimer_;
    int dockChecks_ = 0;
    std::function<bool()> xembedHostPresent_;
    std::unique_ptr<QDBusServiceWatcher> hostWatcher_;
    std::unique_ptr<QTimer> noTrayNotice_;
    std::unique_ptr<QTimer> offerTimer_;
    int offers_ = 0;
    QPointer<Menu> menu_;
    std::vector<QMetaObject::Connection> menuConnections_;
    // The model items the QMenu's actions stand for, in the same order.
    std::vector<QPointer<MenuItem>> shownItems_;
    std::vector<QAction*> actions_;
};

}  // namespace tarno
