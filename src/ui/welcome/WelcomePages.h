#pragma once

#include <QPointer>

#include "ui/View.h"
#include "ui/ViewController.h"

namespace tarno {

// The four Welcome pages; their pictures and words come from the storyboard.
class WelcomeOneVc : public ViewController {
    Q_OBJECT
    Q_PROPERTY(tarno::ImageView* backgroundImageView READ backgroundImageView WRITE setBackgroundImageView)
public:
    WelcomeOneVc() = default;
    explicit WelcomeOneVc(const Coder& coder) : ViewController(coder) {}
    virtual ImageView* backgroundImageView() const { return backgroundImageView_; }
    virtual void setBackgroundImageView(ImageView* view) { backgroundImageView_ = view; }

private:
    QPointer<ImageView> backgroundImageView_;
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

class WelcomeThreeVc : public ViewController {
    Q_OBJECT
    Q_PROPERTY(tarno::ImageView* backgroundImageView READ backgroundImageView WRITE setBackgroundImageView)
public:
    WelcomeThreeVc() = default;
    explicit WelcomeThreeVc(const Coder& coder) : ViewController(coder) {}
    virtual ImageView* backgroundImageView() const { return backgroundImageView_; }
    virtual void setBackgroundImageView(ImageView* view) { backgroundImageView_ = view; }

private:
    QPointer<ImageView> backgroundImageView_;
};

class WelcomeFourVc : public ViewController {
    Q_OBJECT
    Q_PROPERTY(tarno::ImageView* backgroundImageView READ backgroundImageView WRITE setBackgroundImageView)
public:
    WelcomeFourVc() = default;
    explicit WelcomeFourVc(const Coder& coder) : ViewController(coder) {}
    virtual ImageView* backgroundImageView() const { return backgroundImageView_; }
    virtual void setBackgroundImageView(ImageView* view) { backgroundImageView_ = view; }

private:
    QPointer<ImageView> backgroundImageView_;
};

}  // namespace tarno
