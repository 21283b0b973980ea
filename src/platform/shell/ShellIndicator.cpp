// The status item where the agent draws it: pictures of the icon and the menu for the indicator.
// SPDX-License-Identifier: MIT
#include "platform/shell/ShellIndicator.h"

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QJsonObject>
#include <QPixmap>
#include <QTimer>

#include "platform/Menu.h"

namespace tarno::shell {

namespace {

// The icon drawn at the top bar's size (twice it, for scaled monitors), as PNG in base64.
QString renderIcon(const std::optional<Image>& image) {
    if (!image) return {};
    const QString path = imageResourcePath(image->name);
    if (path.isEmpty()) return {};
    QImage picture = QIcon(path).pixmap(32, 32).toImage();
    if (picture.isNull()) picture.load(path);
    if (picture.isNull()) return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

}  // namespace

QJsonArray indicatorItems(const Menu& menu) {
    QJsonArray items;
    for (const MenuItem* item : menu.items()) {
        if (item->isSeparator()) {
            items.append(QJsonObject{{QStringLiteral("separator"), true}});
            continue;
        }
        items.append(QJsonObject{{QStringLiteral("title"), item->displayedTitle()},
                                 {QStringLiteral("enabled"), item->isEnabled()}});
    }
    return items;
}

class IndicatorButton : public StatusButton {
public:
    explicit IndicatorButton(ShellIndicator& owner) : owner_(owner) {}
    std::optional<Image> image() const override { return image_; }
    void setImage(const std::optional<Image>& image) override {
        if (image == image_) return;
        image_ = image;
        owner_.changed();
    }
    void setNeedsDisplay() override { owner_.changed(); }

private:
    ShellIndicator& owner_;
    std::optional<Image> image_;
};

ShellIndicator::ShellIndicator(std::function<void(const IndicatorPicture&)> show)
    : show_(std::move(show)), button_(std::make_unique<IndicatorButton>(*this)) {}

ShellIndicator::~ShellIndicator() {
    for (const auto& c : connections_) QObject::disconnect(c);
    for (const auto& c : itemConnections_) QObject::disconnect(c);
}

StatusButton* ShellIndicator::button() {
    return button_.get();
}

Menu* ShellIndicator::menu() const {
    return menu_;
}

void ShellIndicator::setMenu(Menu* menu) {
    for (const auto& c : connections_) QObject::disconnect(c);
    connections_.clear();
    menu_ = menu;
    if (menu) connections_.push_back(QObject::connect(menu, &Menu::changed, [this] { changed(); }));
    changed();
}

// Changes come in runs (a menu is built item by item): one picture goes out after the run.
void ShellIndicator::changed() {
    if (sendQueued_) return;
    sendQueued_ = true;
    QTimer::singleShot(0, [this] {
        sendQueued_ = false;
        send();
    });
}

void ShellIndicator::resend() {
    send();
}

void ShellIndicator::send() {
    followItems();
    IndicatorPicture picture;
    picture.serial = ++serial_;
    const QString name = button_->image() ? button_->image()->name : QString();
    auto cached = icons_.find(name);
    if (cached == icons_.end()) cached = icons_.emplace(name, renderIcon(button_->image())).first;
    picture.iconBase64 = cached->second;
    picture.tooltip = QStringLiteral("TARNO");
    shownItems_.clear();
    if (menu_) {
        picture.items = indicatorItems(*menu_);
        for (MenuItem* item : menu_->items()) shownItems_.emplace_back(item);
    }
    show_(picture);
}

// The items of the menu as it is now are followed, also those added since it was set.
void ShellIndicator::followItems() {
    for (const auto& c : itemConnections_) QObject::disconnect(c);
    itemConnections_.clear();
    if (!menu_) return;
    for (MenuItem* item : menu_->items())
        itemConnections_.push_back(QObject::connect(item, &MenuItem::changed, [this] { changed(); }));
}

bool ShellIndicator::activate(std::uint32_t serial, std::uint32_t index) {
    if (serial != serial_ || index >= shownItems_.size()) return false;
    MenuItem* item = shownItems_[index];
    return item && item->perform();
}

}  // namespace tarno::shell
