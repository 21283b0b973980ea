// The status item on a Qt desktop: the tray icon, its menu drawn from the status menu.
// SPDX-License-Identifier: MIT
#include "platform/qt/TrayStatusItem.h"

#include <algorithm>
#include <map>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "platform/Log.h"
#include "platform/Menu.h"

namespace tarno {

namespace {

// Without a tray host this long after start, one line says so; the icon still comes with a later one.
constexpr int noTrayNoticeMilliseconds = 2000;

// Qt learns of a new host a moment after the notice; the icon is offered again a few times until Qt
// sees the host too.
constexpr int offerRetryMilliseconds = 200;
constexpr int offerRetries = 15;

// The StatusNotifierItem hosts' registry on the session bus.
constexpr const char* statusNotifierWatcher = "org.kde.StatusNotifierWatcher";

// Where a title's own colour travels from the model to the drawing of its line.
constexpr const char* titleColorProperty = "tarnoTitleColor";

// A tray host that has just claimed the tray may not dock an icon yet and drops it; the icon is offered
// again while it has no place, a few times.
constexpr int dockCheckMilliseconds = 500;
constexpr int dockChecks = 12;

void complain(const QString& line) {
    qCWarning(lcTarno, "%s", qPrintable(line));
}

QColor toQColor(const Color& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

// The menu drawn dark, so that the grey shortcut lines stay readable, and every line in its title's own
// colour where the title has one (a disabled line would otherwise take the style's disabled grey).
class TrayMenu : public QMenu {
public:
    TrayMenu() {
        QPalette p = palette();
        const QColor back(0x2C, 0x30, 0x38), text(0xE4, 0xE6, 0xEA), dim(0x8A, 0x90, 0x99);
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(group, QPalette::Window, back);
            p.setColor(group, QPalette::Base, back);
            p.setColor(group, QPalette::Button, back);
            p.setColor(group, QPalette::Highlight, QColor(0xFF, 0x76, 0x76));
            p.setColor(group, QPalette::HighlightedText, Qt::white);
            const QColor fore = group == QPalette::Disabled ? dim : text;
            p.setColor(group, QPalette::WindowText, fore);
            p.setColor(group, QPalette::Text, fore);
            p.setColor(group, QPalette::ButtonText, fore);
        }
        // Disabled lines are drawn flat, without the etched highlight some styles give them.
        p.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
        setPalette(p);
    }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenu::initStyleOption(option, action);
        const QVariant color = action->property(titleColorProperty);
        if (!color.isValid()) return;
        const QColor c = color.value<QColor>();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                option->palette.setColor(group, role, c);
    }
};

// The tray's pictures, each drawn once from its image at the sizes trays ask for and kept: an icon
// changes with every arm and disarm, and a picture drawn anew each time is memory that is never given
// back. A null icon when the image cannot be drawn.
const QIcon& trayIconNamed(const QString& name, const QString& path) {
    static std::map<QString, QIcon> icons;
    auto found = icons.find(name);
    if (found != icons.end()) return found->second;
    const QIcon drawn(path);
    QIcon kept;
    for (int size : {16, 22, 24, 32, 48, 64, 128}) {
        const QPixmap picture = drawn.pixmap(size, size);
        if (!picture.isNull()) kept.addPixmap(picture);
    }
    return icons.emplace(name, kept).first->second;
}

}  // namespace

class TrayButton : public StatusButton {
public:
    explicit TrayButton(TrayStatusItem& item) : item_(item) {}

    std::optional<Image> image() const override { return image_; }
    const QIcon& icon() const { return icon_; }

    void setImage(const std::optional<Image>& image) override {
        if (!image) {
            image_.reset();
            icon_ = QIcon();
            if (QSystemTrayIcon* shown = item_.trayIcon()) {
                shown->setIcon(QIcon());
                shown->hide();
            }
            return;
        }
        const QString path = imageResourcePath(image->name);
        if (path.isEmpty()) {
            complain(QStringLiteral("there is no image named \"%1\"; the tray icon stays as it is").arg(image->name));
            return;
        }
        image_ = image;
        icon_ = trayIconNamed(image->name, path);
        if (icon_.isNull())
            complain(QCoreApplication::translate("TrayStatusItem",
                                                 "cannot draw the image \"%1\" for the tray (is Qt's SVG support "
                                                 "installed?)")
                         .arg(image->name));
        item_.showImage();
    }

    // The tray host redraws the icon whenever it changes.
    void setNeedsDisplay() override {}

private:
    TrayStatusItem& item_;
    std::optional<Image> image_;
    QIcon icon_;
};

TrayStatusItem::TrayStatusItem(std::function<bool()> xembedHostPresent)
    : xembedHostPresent_(std::move(xembedHostPresent)) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        complain(QStringLiteral("no system tray without a widget application; the status icon is not shown"));
        return;
    }
    trayMenu_ = std::make_unique<TrayMenu>();
    button_ = std::make_unique<TrayButton>(*this);
    dockTimer_ = std::make_unique<QTimer>();
    dockTimer_->setInterval(dockCheckMilliseconds);
    QObject::connect(dockTimer_.get(), &QTimer::timeout, trayMenu_.get(), [this] { checkDocking(); });
    offerTimer_ = std::make_unique<QTimer>();
    offerTimer_->setSingleShot(true);
    offerTimer_->setInterval(offerRetryMilliseconds);
    QObject::connect(offerTimer_.get(), &QTimer::timeout, trayMenu_.get(), [this] { offerToHost(); });

    // A StatusNotifierItem host that starts, or starts again, registers its watcher on the session bus.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        hostWatcher_ = std::make_unique<QDBusServiceWatcher>(
            QString::fromLatin1(statusNotifierWatcher), bus,
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(hostWatcher_.get(), &QDBusServiceWatcher::serviceRegistered, trayMenu_.get(),
                         [this] { trayHostChanged(); });
        QObject::connect(hostWatcher_.get(), &QDBusServiceWatcher::serviceUnregistered, trayMenu_.get(),
                         [this] { trayHostChanged(); });
    }

    if (hostPresent() && QSystemTrayIcon::isSystemTrayAvailable()) {
        createIcon();
        return;
    }
    // Start-up does not wait for a tray: the icon comes with the host, and without one this is said once.
    noTrayNotice_ = std::make_unique<QTimer>();
    noTrayNotice_->setSingleShot(true);
    QObject::connect(noTrayNotice_.get(), &QTimer::timeout, trayMenu_.get(), [this] {
        if (trayIcon_ && trayIcon_->isVisible()) return;
        complain(QCoreApplication::translate("TrayStatusItem",
                                             "no system tray is available; the status icon and its menu show when a "
                                             "tray starts (until then `tarno --preferences` and `tarno --about` open "
                                             "those windows)"));
    });
    noTrayNotice_->start(noTrayNoticeMilliseconds);
}

void TrayStatusItem::createIcon() {
    trayIcon_ = std::make_unique<QSystemTrayIcon>();
    trayIcon_->setToolTip(QStringLiteral("TARNO"));
    trayIcon_->setContextMenu(trayMenu_.get());
    // A left click opens the menu too, as a status item's menu opens on any click: under the icon, or
    // above it when the tray is at the bottom of the screen.
    QObject::connect(trayIcon_.get(), &QSystemTrayIcon::activated, trayMenu_.get(),
                     [icon = trayIcon_.get(), menu = trayMenu_.get()](QSystemTrayIcon::ActivationReason reason) {
                         if (reason != QSystemTrayIcon::Trigger || menu->isVisible()) return;
                         const QRect place = icon->geometry();
                         const QScreen* screen = QGuiApplication::screenAt(place.center());
                         if (!place.isValid() || !screen) {
                             menu->popup(QCursor::pos());
                             return;
                         }
                         const QSize size = menu->sizeHint();
                         const bool below = place.center().y() < screen->geometry().center().y();
                         const int x = std::max(screen->geometry().left(), place.right() + 1 - size.width());
                         menu->popup(QPoint(x, below ? place.bottom() + 1 : place.top() - size.height()));
                     });
}

void TrayStatusItem::showImage() {
    if (!button_ || !button_->image()) return;
    if (!trayIcon_) {
        if (!hostPresent() || !QSystemTrayIcon::isSystemTrayAvailable()) return;  // shown when a host appears
        createIcon();
    }
    trayIcon_->setIcon(button_->icon());
    if (!trayIcon_->isVisible()) {
        trayIcon_->show();
        watchDocking();
    }
}

void TrayStatusItem::trayHostChanged() {
    if (!button_) return;
    offers_ = 0;
    offerToHost();
}

bool TrayStatusItem::hostPresent() const {
    if (!xembedHostPresent_) return QSystemTrayIcon::isSystemTrayAvailable();
    if (xembedHostPresent_()) return true;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QString::fromLatin1(statusNotifierWatcher)).value();
}

void TrayStatusItem::offerToHost() {
    // Qt sees a new host a moment after the notice (an XEmbed host over its own connection, a watcher
    // once it has a host of its own).
    if (!hostPresent() || !QSystemTrayIcon::isSystemTrayAvailable()) {
        if (++offers_ <= offerRetries) offerTimer_->start();
        return;
    }
    // A fresh icon, so that Qt chooses its way to the host anew (the session bus or the XEmbed tray).
    if (trayIcon_) {
        trayIcon_->setContextMenu(nullptr);
        trayIcon_->hide();
        trayIcon_.reset();
    }
    createIcon();
    showImage();
}

TrayStatusItem::~TrayStatusItem() {
    if (trayIcon_) trayIcon_->setContextMenu(nullptr);
}

QIcon TrayStatusItem::buttonIcon() const {
    return button_ ? button_->icon() : QIcon();
}

StatusButton* TrayStatusItem::button() {
    return button_.get();
}

void TrayStatusItem::watchDocking() {
    if (!dockTimer_) return;
    dockChecks_ = 0;
    dockTimer_->start();
}

void TrayStatusItem::checkDocking() {
    // Only the XEmbed tray has this trouble; Qt shows such an icon through a window of its own, and the
    // icon's geometry stays off the screen until the host has docked that window.
    bool xembed = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qstrcmp(w->metaObject()->className(), "QSystemTrayIconSys") == 0) xembed = true;
    if (!trayIcon_) {
        dockTimer_->stop();
        return;
    }
    const QRect place = trayIcon_->geometry();
    const bool docked = place.isValid() && place.x() >= 0 && place.y() >= 0;
    if (!trayIcon_->isVisible() || !xembed || docked) {
        dockTimer_->stop();
        return;
    }
    if (++dockChecks_ > dockChecks) {
        dockTimer_->stop();
        complain(QCoreApplication::translate("TrayStatusItem", "the system tray did not take the status icon"));
        return;
    }
    if (dockChecks_ % 2 == 0) {
        trayIcon_->hide();
        trayIcon_->show();
    }
}

Menu* TrayStatusItem::menu() const {
    return menu_;
}

void TrayStatusItem::setMenu(Menu* menu) {
    for (const QMetaObject::Connection& c : menuConnections_) QObject::disconnect(c);
    menuConnections_.clear();
    menu_ = menu;
    if (!trayMenu_) return;
    if (menu_) {
        // Titles and enabled states change while TARNO runs; the shown menu follows at once.
        menuConnections_.push_back(QObject::connect(menu_, &Menu::changed, trayMenu_.get(), [this] { rebuildMenu(); }));
        menuConnections_.push_back(QObject::connect(menu_, &QObject::destroyed, trayMenu_.get(), [this] {
            menu_ = nullptr;  // a menu being destroyed has no lines left to read
            rebuildMenu();
        }));
    }
    rebuildMenu();
}

void TrayStatusItem::rebuildMenu() {
    std::vector<QPointer<MenuItem>> items;
    if (menu_)
        for (MenuItem* item : menu_->items()) items.emplace_back(item);
    if (items == shownItems_) {
        refreshMenu();
        return;
    }
    // The lines themselves changed. Old actions go later, not now: this may run from inside one of
    // their own triggers (a chosen item that changes the menu).
    for (QAction* action : actions_) {
        trayMenu_->removeAction(action);
        action->deleteLater();
    }
    actions_.clear();
    shownItems_ = std::move(items);
    for (const QPointer<MenuItem>& item : shownItems_) {
        auto* action = new QAction(trayMenu_.get());
        QObject::connect(action, &QAction::triggered, trayMenu_.get(), [item] {
            if (item) item->perform();
        });
        trayMenu_->addAction(action);
        actions_.push_back(action);
    }
    refreshMenu();
}

void TrayStatusItem::refreshMenu() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        QAction* action = actions_[i];
        const MenuItem* item = shownItems_[i];
        if (!item) {
            action->setVisible(false);
            continue;
        }
        action->setSeparator(item->isSeparator());
        if (item->isSeparator()) continue;
        QString text = item->displayedTitle();
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));  // a title's ampersand is no mnemonic
        action->setText(text);
        action->setEnabled(item->isEnabled());
        std::optional<Color> color;
        if (item->attributedTitle() && item->attributedTitle()->length() > 0)
            color = item->attributedTitle()->attributesAt(0).foregroundColor;
        action->setProperty(titleColorProperty, color ? QVariant(toQColor(*color)) : QVariant());
    }
    trayMenu_->update();
}

}  // namespace tarno
