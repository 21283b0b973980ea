// The four Welcome pages.
// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>

#include "ui/View.h"
#include "ui/ViewController.h"

namespace tarno {

// The four Welcome pages; their pictures and words come from the storyboard. Pages one, three and
// four name their picture `backgroundImageView`, page two `backgroundImage`.
class WelcomePictureVc : public ViewController {
    Q_OBJECT
    Q_PROPERTY(tarno::ImageView* backgroundImageView READ backgroundImageView WRITE setBackgroundImageView)
public:
    WelcomePictureVc() = default;
    explicit WelcomePictureVc(const Coder& coder) : ViewController(coder) {}
    virtual ImageView* backgroundImageView() const { return backgroundImageView_; }
    virtual void setBackgroundImageView(ImageView* view) { backgroundImageView_ = view; }

private:
    QPointer<ImageView> backgroundImageView_;
};

class WelcomeOneVc : public WelcomePictureVc {
    Q_OBJECT
public:
    using WelcomePictureVc::WelcomePictureVc;
};

class WelcomeTwoVc : public ViewController {
    Q_OBJECT
    Q_PROPERTY(tarno::ImageView* backgroundImage READ backgroundImage WRITE setBackgroundImage)
public:
    WelcomeTwoVc() = default;
    explicit WelcomeTwoVc(const Coder& coder) : ViewController(coder) {}
    virtual ImageView* backgroundImage() const { return backgroundImage_; }
    virtual void setBackgroundImage(ImageView* view) { backgroundImage_ = view; }

private:
    QPointer<ImageView> backgroundImage_;
};

class WelcomeThreeVc : public WelcomePictureVc {
    Q_OBJECT
public:
    using WelcomePictureVc::WelcomePictureVc;
};

class WelcomeFourVc : public WelcomePictureVc {
    Q_OBJECT
public:
    using WelcomePictureVc::WelcomePictureVc;
};

}  // namespace tarno
