// The About page.
// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>

#include "ui/BackgroundImageView.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace tarno {

// The About page: the picture over the whole page and a button that shows the Welcome pages again.
class AboutVC : public ViewController {
    Q_OBJECT
    Q_PROPERTY(tarno::Button* viewWelcomeButton READ viewWelcomeButton WRITE setViewWelcomeButton)
    Q_PROPERTY(tarno::BackgroundImageView* backgroundImageView READ backgroundImageView WRITE setBackgroundImageView)
    Q_PROPERTY(tarno::View* textView READ textView WRITE setTextView)
public:
    AboutVC();
    explicit AboutVC(const Coder& coder);

    virtual Button* viewWelcomeButton() const { return viewWelcomeButton_; }
    // Only stores the pointer; the button replaced is not deleted, unlike the picture below.
    virtual void setViewWelcomeButton(Button* button) { viewWelcomeButton_ = button; }
    virtual BackgroundImageView* backgroundImageView() const { return backgroundImageView_; }
    // Removes and deletes the previous picture when given a different one or null; passing the
    // current one again changes nothing.
    virtual void setBackgroundImageView(BackgroundImageView* view);
    virtual View* textView() const { return textView_; }
    virtual void setTextView(View* view) { textView_ = view; }

    void viewWillAppear() override {}
    // Reached through view() on first load; sizes the page to 280 by 245, then adds the picture
    // and the version label.
    void viewDidLoad() override;

public slots:
    // Closes About before opening Welcome, ignores the sender, and does nothing when there is no
    // application control.
    virtual void viewWelcomeButtonClicked(QObject* sender);

private:
    // These pointers don't own their widgets and turn null when those are destroyed.
    QPointer<Button> viewWelcomeButton_;
    QPointer<BackgroundImageView> backgroundImageView_;
    QPointer<View> textView_;
};

}  // namespace tarno
