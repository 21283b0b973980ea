// The status item in the tray, its button and the images it shows.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include <QString>

namespace tarno {

class Menu;

// A picture the system names; the desktop draws it from the image resources.
struct Image {
    QString name;
    friend bool operator==(const Image&, const Image&) = default;
};

// The image of that name from the resources, or nothing when there is no such image.
std::optional<Image> imageNamed(const QString& name);
// Resource path of an image ("" when there is none), for the desktops that draw it.
QString imageResourcePath(const QString& name);

class StatusButton {
public:
    virtual ~StatusButton() = default;
    virtual std::optional<Image> image() const = 0;
    virtual void setImage(const std::optional<Image>& image) = 0;
    virtual void setNeedsDisplay() = 0;
};

// The icon in the tray, and the owner of the menu.
class StatusItem {
public:
    virtual ~StatusItem() = default;
    // Absent when the desktop has nowhere to show the icon.
    virtual StatusButton* button() = 0;
    virtual void setMenu(Menu* menu) = 0;
    virtual Menu* menu() const = 0;
};

}  // namespace tarno
