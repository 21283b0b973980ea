// The Welcome window's pages, one after another.
// SPDX-License-Identifier: MIT
#include "ui/welcome/WelcomeVC.h"

#include "core/GlobalState.h"
#include "ui/ApplicationControl.h"

namespace tarno {

// Steps through the storyboard's pages inside one container view. Loading puts page one straight
// into the container; each later page goes from nextButtonClicked through showPage to transition,
// which fades the container. The current page number picks the next step, and the current
// controller is kept in step with it. On reaching page four the next button is pointed at
// closeWelcomeWindow, which hands the closing to the application control.
WelcomeVC::WelcomeVC() : storyb_(Storyboard::storyboardWithName(QStringLiteral("Storyboard"))) {}

WelcomeVC::WelcomeVC(const Coder& coder)
    : ViewController(coder), storyb_(Storyboard::storyboardWithName(QStringLiteral("Storyboard"))) {}

void WelcomeVC::viewDidLoad() {
    view()->setFrame({0, 0, 310, 459});
    WelcomeBackgroundImageView* container = containerViewForPages();
    // A container without a layer keeps its own background here; transition gives it a layer
    // before the first fade.
    if (container && container->layer()) container->layer()->setBackgroundColor(containerColor());
    setCurrentPage(1);
    setCurrentVc(storyb_->instantiate<ViewController>(QStringLiteral("welcomeOneVc")));
    if (container && currentVc()) container->addSubview(currentVc()->view(), WindowOrderingMode::Below, view());
}

// The number moves on even when the storyboard gives no controller; the container then keeps the
// page it has.
void WelcomeVC::showPage(std::int64_t page, const char* identifier) {
    setCurrentPage(page);
    setCurrentVc(storyb_->instantiate<ViewController>(QString::fromLatin1(identifier)));
    if (containerViewForPages() && currentVc()) transition(containerViewForPages(), currentVc());
}

void WelcomeVC::nextButtonClicked(QObject*) {
    switch (currentPage()) {
        case 1:
            showPage(2, "welcomeTwoVc");
            break;
        case 2:
            showPage(3, "WelcomeThreeVc");
            break;
        case 3:
            showPage(4, "WelcomeFourVc");
            if (Button* button = nextButton()) {
                button->setImage(imageNamed(QStringLiteral("StartButtonOff")));
                // From here a press bypasses nextButtonClicked, so case 4 runs only if that slot
                // is still called by other means.
                button->setTarget(this);
                button->setAction("closeWelcomeWindow");
            }
            break;
        case 4:
            setCurrentPage(-1);
            break;
        default:
            setCurrentPage(1);
            break;
    }
}

// The container fades out, takes the new page, and fades in again.
void WelcomeVC::transition(View* container, const std::shared_ptr<ViewController>& page) {
    if (!container->layer()) container->setWantsLayer(true);
    Transaction::begin();
    auto fadeOut = BasicAnimation::animationWithKeyPath(QStringLiteral("opacity"));
    // The layer's own opacity matches the end of the fade, 0, until the completion block sets it
    // to 1.
    container->layer()->setOpacity(0.0);
    fadeOut->setDuration(fadeDuration);
    fadeOut->setFromValue(1.0);
    fadeOut->setToValue(0.0);
    fadeOut->setRepeatCount(1.0);
    QPointer<View> keptContainer(container);
    QPointer<WelcomeVC> pager(this);
    // The block holds the page's controller itself, but only weak pointers to the container and
    // this object: if either is gone, the swap is dropped. A full change takes 0.2 s out and 0.2 s
    // in.
    Transaction::setCompletionBlock([keptContainer, page, pager] {
        if (!keptContainer || !pager) return;
        keptContainer->setSubviews({});
        keptContainer->addSubview(page->view());
        Transaction::begin();
        auto fadeIn = BasicAnimation::animationWithKeyPath(QStringLiteral("opacity"));
        keptContainer->layer()->setOpacity(1.0);
        fadeIn->setDuration(fadeDuration);
        fadeIn->setFromValue(0.0);
        fadeIn->setToValue(1.0);
        fadeIn->setRepeatCount(1.0);
        keptContainer->layer()->addAnimation(fadeIn, QStringLiteral("opacity"));
        Transaction::commit();
    });
    container->layer()->addAnimation(fadeOut, QStringLiteral("opacity"));
    Transaction::commit();
}

void WelcomeVC::closeWelcomeWindow() {
    // Cleared before the delegate check, so it is reset even without an application control.
    ownWindowOpen = false;
    ApplicationControl* delegate = applicationControl();
    if (!delegate) return;
    delegate->toggleShowMenuItems(true);
    delegate->closeWelcome();
}

}  // namespace tarno
