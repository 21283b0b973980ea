#include "ui/about/AboutVC.h"

#include "ui/ApplicationControl.h"

namespace tarno {

AboutVC::AboutVC() = default;

AboutVC::AboutVC(const Coder& coder) : ViewController(coder) {}

void AboutVC::setBackgroundImageView(BackgroundImageView* view) {
    if (backgroundImageView_ && backgroundImageView_ != view) {
        backgroundImageView_->removeFromSuperview();
        delete backgroundImageView_.data();
    }
    backgroundImageView_ = view;
}

void AboutVC::viewDidLoad() {
    View* page = view();
    page->setFrame({0, 0, 280, 245});
    setBackgroundImageView(new BackgroundImageView(page->frame(), QStringLiteral("About")));
    if (page->layer()) page->layer()->setBackgroundColor(Color::brown());
    page->addSubview(backgroundImageView(), WindowOrderingMode::Below, page);
}

void AboutVC::viewWelcomeButtonClicked(QObject*) {
    ApplicationControl* delegate = applicationControl();
    if (!delegate) return;
    delegate->closeAbout();
    delegate->openWelcomeWindowAndDoc();
}

}  // namespace tarno
