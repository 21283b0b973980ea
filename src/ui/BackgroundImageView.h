// The picture that fills a page.
// SPDX-License-Identifier: MIT
#pragma once

#include "ui/View.h"
#include "ui/ViewController.h"

namespace tarno {

// The picture that fills a page; the window can be dragged by it.
class BackgroundImageView : public ImageView {
    Q_OBJECT
public:
    // "Preferences" shows "PreferencesBg", "About" shows "AboutBg"; any other type shows nothing.
    BackgroundImageView(const Rect& frame, const QString& type);
    explicit BackgroundImageView(const Coder& coder);

    bool mouseDownCanMoveWindow() const override { return true; }
};

}  // namespace tarno
