// The status item on a Qt desktop: the tray icon, its menu drawn from the status menu.
#include "platform/qt/TrayStatusItem.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QDeadlineTimer>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "platform/Log.h"
#include "platform/Menu.h"

namespace tarno {

namespace {

// A tray host started together with TARNO (at login, say) may take a moment to claim the tray.
constexpr int trayWaitMilliseconds = 2000;

// Where a title's own colour travels from the model to the drawing of its line.
constexpr const char* titleColorProperty = "tarnoTitleColor";

// A tray host that has just claimed the tray may not dock an icon yet and drops it; the icon is offered
// again while it has no place, a few times.
constexpr int dockCheckMilliseconds = 500;
constexpr int dockChecks = 12;

void complain(const QString& line) {
    qCWarning(lcTarno, "%s", qPrintable(line));
}

// Start-up is still running: only the window system's own news (a tray appearing) is taken in, no input
// and nothing from the desktop's sockets.
bool waitForSystemTray() {
    QDeadlineTimer deadline(trayWaitMilliseconds);
    while (!QSystemTrayIcon::isSystemTrayAvailable()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers, 50);
        QThread::msleep(50);
    }
    return true;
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

}  // namespace

class TrayButton : public StatusButton {
public:
    TrayButton(TrayStatusItem& item, QSystemTrayIcon& icon) : item_(item), icon_(icon) {}

    std::optional<Image> image() const override { return image_; }

    void setImage(const std::optional<Image>& image) override {
        if (!image) {
            image_.reset();
            icon_.setIcon(QIcon());
            icon_.hide();
            return;
        }
        const QString path = imageResourcePath(image->name);
        if (path.isEmpty()) {
            complain(QStringLiteral("there is no image named \"%1\"; the tray icon stays as it is").arg(image->name));
            return;
        }
        image_ = image;
        const QIcon icon(path);
        if (icon.pixmap(22, 22).isNull())
            complain(QStringLiteral("cannot draw the image \"%1\" for the tray (is Qt's SVG support installed?)")
                         .arg(image->name));
        icon_.setIcon(icon);
        if (!icon_.isVisible()) {
            icon_.show();
            item_.watchDocking();
        }
    }

    // The tray host redraws the icon whenever it changes.
    void setNeedsDisplay() override {}

private:
    TrayStatusItem& item_;
    QSystemTrayIcon& icon_;
    std::optional<Image> image_;
};

TrayStatusItem::TrayStatusItem() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        complain(QStringLiteral("no system tray without a widget application; the status icon is not shown"));
        return;
    }
    if (!waitForSystemTray()) {
        complain(QStringLiteral("no system tray is available; the status icon and its menu are not shown"));
        return;
    }
    trayIcon_ = std::make_unique<QSystemTrayIcon>();
    trayIcon_->setToolTip(QStringLiteral("TARNO"));
    trayMenu_ = std::make_unique<TrayMenu>();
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
    button_ = std::make_unique<TrayButton>(*this, *trayIcon_);
    dockTimer_ = std::make_unique<QTimer>();
    dockTimer_->setInterval(dockCheckMilliseconds);
    QObject::connect(dockTimer_.get(), &QTimer::timeout, trayMenu_.get(), [this] { checkDocking(); });
}

TrayStatusItem::~TrayStatusItem() {
    if (trayIcon_) trayIcon_->setContextMenu(nullptr);
}

StatusButton* TrayStatusItem::button() {
    return button_.get();
}

void TrayStatusItem::watchDocking() {
    dockChecks_ = 0;
    dockTimer_->start();
}

void TrayStatusItem::checkDocking() {
    // Only the XEmbed tray has this trouble; Qt shows such an icon through a window of its own, and the
    // icon's geometry stays off the screen until the host has docked that window.
    bool xembed = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qstrcmp(w->metaObject()->className(), "QSystemTrayIconSys") == 0) xembed = true;
    const QRect place = trayIcon_->geometry();
    const bool docked = place.isValid() && place.x() >= 0 && place.y() >= 0;
    if (!trayIcon_->isVisible() || !xembed || docked) {
        dockTimer_->stop();
        return;
    }
    if (++dockChecks_ > dockChecks) {
        dockTimer_->stop();
        complain(QStringLiteral("the system tray did not take the status icon"));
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
