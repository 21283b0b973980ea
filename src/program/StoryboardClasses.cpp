// The classes a storyboard scene may name and the words its texts may hold.
// SPDX-License-Identifier: MIT
#include "program/StoryboardClasses.h"

#include <mutex>

#include "ui/BackgroundImageView.h"
#include "ui/KeyNames.h"
#include "ui/Storyboard.h"
#include "ui/about/AboutVC.h"
#include "ui/frame/RoundedShadowView.h"
#include "ui/frame/WindowButton.h"
#include "ui/frame/WindowFamily.h"
#include "ui/preferences/PreferencesVC.h"
#include "ui/welcome/KeyCapsView.h"
#include "ui/welcome/WelcomePages.h"
#include "ui/welcome/WelcomeVC.h"

namespace tarno {

namespace {

// For classes that read their own settings from the scene: T needs a constructor taking a const
// Coder&. The lambda captures nothing, since T alone decides what it builds.
template <class T>
void view(const char* name) {
    Storyboard::registerViewClass(QString::fromLatin1(name), [](const Coder& coder) -> View* { return new T(coder); });
}

// For classes built by their default constructor; the coder is ignored here, so T's constructor
// sees nothing of the scene.
template <class T>
void plainView(const char* name) {
    Storyboard::registerViewClass(QString::fromLatin1(name), [](const Coder&) -> View* { return new T; });
}

// Unlike the views, which are handed over as raw pointers, a controller comes with shared
// ownership. T must derive from QObject for the returned pointer to convert.
template <class T>
void controller(const char* name) {
    Storyboard::registerControllerClass(QString::fromLatin1(name), [](const Coder& coder) -> std::shared_ptr<QObject> {
        return std::make_shared<T>(coder);
    });
}

// The compiler does not check a string against its template argument, so renaming a class leaves
// the name that scenes use unchanged.
void registerAll() {
    plainView<View>("View");
    plainView<ImageView>("ImageView");
    plainView<TextField>("TextField");
    plainView<Button>("Button");
    view<BackgroundImageView>("BackgroundImageView");
    view<RoundedShadowView>("RoundedShadowView");
    view<WindowButton>("WindowButton");
    view<WelcomeBackgroundImageView>("WelcomeBackgroundImageView");
    view<KeyCapsView>("KeyCapsView");

    controller<PreferencesWindowViewController>("PreferencesWindowViewController");
    controller<AboutWindowViewController>("AboutWindowViewController");
    controller<WelcomeWindowViewController>("WelcomeWindowViewController");
    controller<PreferencesVC>("PreferencesVC");
    controller<AboutVC>("AboutVC");
    controller<WelcomeVC>("WelcomeVC");
    controller<WelcomeOneVc>("WelcomeOneVc");
    controller<WelcomeTwoVc>("WelcomeTwoVc");
    controller<WelcomeThreeVc>("WelcomeThreeVc");
    controller<WelcomeFourVc>("WelcomeFourVc");

    // The label functions are passed, not called, so registering does not work out any key text.
    Storyboard::registerWord(QStringLiteral("{keys}"), activationKeyLabel);
    Storyboard::registerWord(QStringLiteral("{reopen}"), reopenKeyLabel);
}

}  // namespace

void registerStoryboardClasses() {
    static std::once_flag once;
    // A concurrent caller waits here until registerAll has finished; if it throws, the next call
    // runs it again from the start.
    std::call_once(once, registerAll);
}

}  // namespace tarno
