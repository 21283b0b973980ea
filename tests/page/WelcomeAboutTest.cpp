// The Welcome pager and the About page on a started system.
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include <QImage>

#include "support/Shown.h"
#include "support/SimSession.h"
#include "ui/welcome/WelcomePages.h"

namespace tarno::test {
namespace {

// Drives the Welcome pager and the About page through a simulated session, pressing buttons and
// reading back the views, their layers and the menu state. The tests reach a page from the global
// document through its window controller, then compare it with ownWindowOpen and the menu items. A
// page change has two halves: the number moves with the press, the subview only when the fade has
// run. So settleAnimations() comes before a check of the newly shown page, and the Welcome
// document must be open before the fixture's helpers are called.
class WelcomeTest : public SimSession {
protected:
    WelcomeVC* pager() { return welcomeDocument->welcomeWindowViewController()->welcomeVc(); }
    View* container() { return pager()->containerViewForPages(); }
    // Comparing this with a list of one identifier also proves that the outgoing page was taken
    // out of the container, not merely covered.
    QStringList shownPages() {
        QStringList ids;
        for (View* v : container()->subviews()) ids << v->identifier();
        return ids;
    }
};

TEST_F(WelcomeTest, TheFirstStartShowsPageOne) {
    start();
    ASSERT_TRUE(welcomeDocument);
    EXPECT_TRUE(ownWindowOpen);
    EXPECT_TRUE(itemsDisabled());
    EXPECT_EQ(pager()->view()->frame(), (Rect{0, 0, 310, 459}));
    EXPECT_EQ(pager()->currentPage(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<WelcomeOneVc>(pager()->currentVc()));
    EXPECT_EQ(shownPages(), QStringList{QStringLiteral("welcomeOneVc")});
    EXPECT_EQ(container()->layer()->backgroundColor(), Color::calibrated(21.0 / 255, 21.0 / 255, 21.0 / 255, 1));
    EXPECT_EQ(container()->layer()->opacity(), 1.0);
}

TEST_F(WelcomeTest, TheNextButtonWalksThePagesAndBecomesTheStartButton) {
    start();
    struct Step {
        const char* page;
        std::int64_t number;
    };
    // The identifiers differ in the case of their first letter, and the comparison is
    // case-sensitive, so they must stay spelled as the storyboard has them.
    const Step steps[] = {{"welcomeTwoVc", 2}, {"WelcomeThreeVc", 3}, {"WelcomeFourVc", 4}};
    for (const Step& step : steps) {
        pager()->nextButton()->performClick();
        EXPECT_EQ(pager()->currentPage(), step.number);
        settleAnimations();
        EXPECT_EQ(shownPages(), QStringList{QString::fromLatin1(step.page)});
        EXPECT_EQ(container()->layer()->opacity(), 1.0);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<WelcomeFourVc>(pager()->currentVc()));
    // On page four the same button has a new picture and a new action, so a further click closes
    // the window instead of turning a page.
    Button* next = pager()->nextButton();
    ASSERT_TRUE(next->image());
    EXPECT_EQ(next->image()->name, QStringLiteral("StartButtonOff"));
    EXPECT_EQ(next->action(), QByteArray("closeWelcomeWindow"));
    EXPECT_EQ(next->target(), pager());

    // The window is fetched before the click that closes it. This way out closes the document too,
    // while the global still holds it and can be asked.
    Window* window = welcomeDocument->welcomeWindowViewController()->window();
    next->performClick();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(ownWindowOpen);
    EXPECT_TRUE(itemsEnabled());
    EXPECT_TRUE(welcomeDocument->isClosed());
}

TEST_F(WelcomeTest, TheContainerIsHiddenBetweenTheFadesAndTheLastPressWins) {
    start();
    // No settling between the two presses: the number goes 1, 2, 3 while the first fade is still
    // pending, and page two is skipped.
    pager()->nextButton()->performClick();
    pager()->nextButton()->performClick();
    EXPECT_EQ(pager()->currentPage(), 3) << "the number changes at once";
    // The layer holds the end value as soon as the fade starts; the way from 1 to 0 exists only in
    // the animation read below.
    EXPECT_EQ(container()->layer()->opacity(), 0.0);
    EXPECT_EQ(shownPages(), QStringList{QStringLiteral("welcomeOneVc")}) << "the page changes when the fade has run";
    auto fade = container()->layer()->animationForKey(QStringLiteral("opacity"));
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->duration(), 0.2);
    EXPECT_EQ(fade->fromValue(), 1.0);
    EXPECT_EQ(fade->toValue(), 0.0);
    settleAnimations();
    EXPECT_EQ(shownPages(), QStringList{QStringLiteral("WelcomeThreeVc")});
    EXPECT_EQ(container()->layer()->opacity(), 1.0);
}

TEST_F(WelcomeTest, PressesBeyondTheLastPageChangeOnlyTheNumber) {
    start();
    // The handler is called directly, because after page four a click on the button would run
    // closeWelcomeWindow. Three calls lead from 1 to 4, the next gives -1, and the one after that
    // 1, with page four still shown.
    for (int i = 0; i < 3; ++i) pager()->nextButtonClicked(nullptr);
    settleAnimations();
    pager()->nextButtonClicked(nullptr);
    EXPECT_EQ(pager()->currentPage(), -1);
    pager()->nextButtonClicked(nullptr);
    EXPECT_EQ(pager()->currentPage(), 1);
    settleAnimations();
    EXPECT_EQ(shownPages(), QStringList{QStringLiteral("WelcomeFourVc")});
}

TEST_F(WelcomeTest, ThePagesSpeakOfTheCurrentKeys) {
    startWith({KeyCode::Option, KeyCode::Command}, KeyCode::E);
    delegate->openWelcomeWindowAndDoc();
    QString words;
    // Each page is made anew from the storyboard, apart from the pager, so the words of all four
    // can be joined and searched at once.
    for (const char* id : {"welcomeOneVc", "welcomeTwoVc", "WelcomeThreeVc", "WelcomeFourVc"}) {
        auto page = Storyboard::main().instantiate<ViewController>(QString::fromLatin1(id));
        ASSERT_TRUE(page) << id;
        for (QObject* child : page->view()->findChildren<TextField*>())
            words += static_cast<TextField*>(child)->stringValue();
    }
    EXPECT_TRUE(words.contains(QStringLiteral("\u2325\u2318"))) << qPrintable(words);
    // The reopen letter in the sentence that names it, in the run's words.
    const QString reopenSentence =
        shown("Storyboard",
              "With {keys} held, a **double-click** maximizes or centers the window, a **right click** minimizes it, "
              "**{reopen}** brings it back.")
            .remove(QStringLiteral("**"))
            .replace(QStringLiteral("{keys}"), QStringLiteral("\u2325\u2318"))
            .replace(QStringLiteral("{reopen}"), QStringLiteral("E"));
    EXPECT_TRUE(words.contains(reopenSentence)) << qPrintable(words);
    if (inEnglish()) {
        EXPECT_TRUE(words.contains(QStringLiteral("E brings it back"))) << qPrintable(words);
    }
    // A brace left in the text would be a placeholder such as {keys} that nobody filled in.
    EXPECT_FALSE(words.contains(QLatin1Char('{'))) << qPrintable(words);
}

TEST_F(WelcomeTest, AboutShowsItsPictureAndReopensTheWelcomePages) {
    startWith({KeyCode::Command, KeyCode::Control});
    delegate->openAbout(nullptr);
    EXPECT_TRUE(itemsDisabled());
    AboutVC* about = aboutDocument->aboutWindowViewController()->aboutVc();
    EXPECT_EQ(about->view()->frame(), (Rect{0, 0, 280, 245}));
    const auto subviews = about->view()->subviews();
    ASSERT_FALSE(subviews.empty());
    // The first subview lies at the back, so the picture is behind the page's other views.
    auto* picture = qobject_cast<BackgroundImageView*>(subviews.front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture, about->backgroundImageView());
    EXPECT_EQ(picture->frame(), (Rect{0, 0, 280, 245}));
    EXPECT_EQ(picture->image()->name, QStringLiteral("AboutBg"));

    Window* aboutWindow = aboutDocument->aboutWindowViewController()->window();
    about->viewWelcomeButton()->performClick();
    EXPECT_FALSE(aboutWindow->isVisible());
    ASSERT_TRUE(welcomeDocument);
    EXPECT_TRUE(welcomeDocument->welcomeWindowViewController()->window()->isVisible());
    EXPECT_EQ(pager()->currentPage(), 1);
    // One click closes About and opens Welcome. Closing clears the flag and frees the items, so it
    // must not have the last word here.
    EXPECT_TRUE(ownWindowOpen);
    EXPECT_TRUE(itemsDisabled());
}

TEST_F(WelcomeTest, ClosingByTheDiscMidFadeLeavesNothingRunning) {
    start();
    pager()->nextButton()->performClick();
    welcomeDocument->welcomeWindowViewController()->closeButton()->performClick();
    EXPECT_FALSE(ownWindowOpen);
    EXPECT_TRUE(itemsEnabled());
    // The document goes while the fade has not been settled; settling afterwards shows whether an
    // animation outlived its window.
    welcomeDocument.reset();
    settleAnimations();
    EXPECT_EQ(runningAnimationCount(), 0);
}

// The third page's pictures sit in the middle of it: as much room on the left as on the right, the
// key cap drawn over the picture counted too. Its "center" tile once ended 5 px from the right edge
// against 28 px on the left.
TEST_F(WelcomeTest, TheThirdPagesPicturesLeaveEqualRoomOnBothSides) {
    start();
    auto page = Storyboard::main().instantiate<ViewController>(QStringLiteral("WelcomeThreeVc"));
    ASSERT_TRUE(page);
    View* view = page->view();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(21, 21, 21));
    view->render(&image);
    const QRgb background = image.pixel(0, 0);
    // The differences of the three channels are added up. Against a background of 21, 21, 21 a
    // pixel of 29, 29, 29 gives 24 and does not count, while 30, 29, 29 gives 25 and does.
    const auto drawn = [&](QRgb c) {
        return std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background)) +
                   std::abs(qBlue(c) - qBlue(background)) >
               24;
    };
    // The upper part: the picture, above the title and the words.
    int left = image.width(), right = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (drawn(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Without this stop an empty picture would pass: left would stay at the width, and the room on
    // the right would be width - 1 + 1, the same number.
    ASSERT_GE(right, 0) << "nothing drawn";
    // Counts the empty columns after the last drawn one: at a width of 310 with right at 281 it is
    // 28, which matches a left of 28.
    const int roomRight = image.width() - 1 - right;
    EXPECT_LE(std::abs(left - roomRight), 2) << left << " px on the left, " << roomRight << " on the right";
}

}  // namespace
}  // namespace tarno::test
