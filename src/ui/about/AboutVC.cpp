// The About page: its picture, the version, and the way back to the Welcome pages.
// SPDX-License-Identifier: MIT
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
    // The version the program and the package share, under the name in the picture.
    auto* version = new TextField({0, 118, 280, 16});
    version->setStringValue(tr("Version %1").arg(QStringLiteral(TARNO_VERSION)));
    version->setFont(Font::systemFontOfSize(10.5));
    version->setTextColor(Color::calibrated(0x8A / 255.0, 0x90 / 255.0, 0x99 / 255.0, 1));
    version->setAlignment(TextAlignment::Center);
    page->addSubview(version);
}

void AboutVC::viewWelcomeButtonClicked(QObject*) {
    ApplicationControl* delegate = applicationControl();
    if (!delegate) return;
    delegate->closeAbout();
    delegate->openWelcomeWindowAndDoc();
}

}  // namespace tarno
