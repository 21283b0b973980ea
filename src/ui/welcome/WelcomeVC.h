// The Welcome window's page controller: four pages, one after another.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>

#include <QPointer>

#include "ui/Storyboard.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace tarno {

// The area of the Welcome pages; a press anywhere on it drags the window.
class WelcomeBackgroundImageView : public View {
    Q_OBJECT
public:
    explicit WelcomeBackgroundImageView(const Rect& frame = {}) : View(frame) {}
    explicit WelcomeBackgroundImageView(const Coder&) {}
    bool mouseDownCanMoveWindow() const override { return true; }
};

// The four Welcome pages, one at a time, with a cross-fade between them; the next button becomes
// the start button on the last page and closes the window.
class WelcomeVC : public ViewController {
    Q_OBJECT
    Q_PROPERTY(tarno::WelcomeBackgroundImageView* textView READ textView WRITE setTextView)
    Q_PROPERTY(tarno::Button* nextButton READ nextButton WRITE setNextButton)
    Q_PROPERTY(tarno::WelcomeBackgroundImageView* containerViewForPages READ containerViewForPages WRITE
                   setContainerViewForPages)
    Q_PROPERTY(qint64 currentPage READ currentPage WRITE setCurrentPage)
public:
    WelcomeVC();
    explicit WelcomeVC(const Coder& coder);

    virtual WelcomeBackgroundImageView* textView() const { return textView_; }
    virtual void setTextView(WelcomeBackgroundImageView* view) { textView_ = view; }
    virtual Button* nextButton() const { return nextButton_; }
    virtual void setNextButton(Button* button) { nextButton_ = button; }
    virtual WelcomeBackgroundImageView* containerViewForPages() const { return container_; }
    virtual void setContainerViewForPages(WelcomeBackgroundImageView* view) { container_ = view; }

    void viewWillAppear() override {}
    void viewDidLoad() override;

    virtual std::int64_t currentPage() const { return currentPage_; }
    virtual void setCurrentPage(std::int64_t page) { currentPage_ = page; }
    virtual std::shared_ptr<ViewController> currentVc() const { return currentVc_; }
    virtual void setCurrentVc(std::shared_ptr<ViewController> controller) { currentVc_ = std::move(controller); }

    const Storyboard& storyb() const { return *storyb_; }

    // The grey of the page area, 21/255.
    static Color containerColor() { return Color::calibrated(21.0 / 255, 21.0 / 255, 21.0 / 255, 1); }
    static constexpr double fadeDuration = 0.2;

public slots:
    virtual void nextButtonClicked(QObject* sender);
    void closeWelcomeWindow();

private:
    void showPage(std::int64_t page, const char* identifier);
    void transition(View* container, const std::shared_ptr<ViewController>& page);

    QPointer<WelcomeBackgroundImageView> textView_;
    QPointer<Button> nextButton_;
    QPointer<WelcomeBackgroundImageView> container_;
    std::shared_ptr<Storyboard> storyb_;
    std::int64_t currentPage_ = 0;
    std::shared_ptr<ViewController> currentVc_;
};

}  // namespace tarno
