// The close disc, the page picture and the shadow panel.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/BackgroundImageView.h"
#include "ui/Storyboard.h"
#include "ui/frame/RoundedShadowView.h"
#include "ui/frame/WindowButton.h"

namespace tarno {
namespace {

// Paints a view off screen into an image of its own size that starts fully transparent, so pixel
// coordinates are view coordinates and an alpha of 0 means nothing was drawn there. It also counts
// as a drawing for a view that creates state while it draws, as the shadow view does.
QImage render(View& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image);
    return image;
}

TEST(WindowButtonTest, PlacesItselfFromTheHostHeightOnly) {
    struct Case {
        Rect host;
        Rect expected;
    };
    // The expected y is the host height less 28: 459 gives 431 and 245 gives 217. The third host
    // moves its origin and shrinks its width to 9, yet the frame stays the same.
    const Case cases[] = {
        {{0, 0, 310, 459}, {12, 431, 15, 15}},
        {{0, 0, 280, 245}, {12, 217, 15, 15}},
        {{500, -40, 9, 459}, {12, 431, 15, 15}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowButton(c.host).frame(), c.expected);
        EXPECT_EQ(WindowButton(c.host, QStringLiteral("whiteColor")).frame(), c.expected);
    }
}

TEST(WindowButtonTest, IsAPlainMomentaryDiscWithBlackAsItsDefault) {
    WindowButton button({0, 0, 310, 459});
    EXPECT_EQ(button.color(), QStringLiteral("blackColor"));
    EXPECT_EQ(button.buttonType(), ButtonType::MomentaryLight);
    EXPECT_EQ(button.bezelStyle(), BezelStyle::Circular);
    EXPECT_FALSE(button.isBordered());
    EXPECT_TRUE(button.title().isEmpty());
    // An assertion that ends the test here, because the next line dereferences the layer.
    ASSERT_NE(button.layer(), nullptr);
    EXPECT_EQ(button.layer()->backgroundColor(), Color::clear());
}

TEST(WindowButtonTest, FillsWhiteOnlyForTheExactNameWhiteColor) {
    struct Case {
        const char* name;
        QColor centre;
    };
    // The match is on the whole name and its case; an empty name or another colour's name falls
    // back to black.
    const Case cases[] = {
        {"whiteColor", Qt::white}, {"blackColor", Qt::black}, {"WhiteColor", Qt::black},
        {"white", Qt::black},      {"", Qt::black},           {"redColor", Qt::black},
    };
    for (const Case& c : cases) {
        WindowButton button({0, 0, 310, 459}, QString::fromLatin1(c.name));
        const QImage image = render(button);
        // The button is 15 by 15, so (7, 7) is its middle pixel, while (0, 0) is a corner of the
        // square that the disc leaves free.
        EXPECT_EQ(QColor(image.pixel(7, 7)), c.centre) << c.name;
        // Outside the disc nothing is drawn.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << c.name;
        button.setColor(QStringLiteral("whiteColor"));
        EXPECT_EQ(QColor(render(button).pixel(7, 7)), QColor(Qt::white)) << "a new colour shows at the next drawing";
    }
}

TEST(WindowButtonDeathTest, CannotBeBuiltFromAnArchive) {
    // The threadsafe style runs the test binary afresh for the dying child instead of continuing
    // in a bare fork, which matters once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Coder coder(nullptr, QStringLiteral("closeButton"), {});
    // Braces keep this an expression, since `WindowButton(coder);` would declare a variable. The
    // message is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(WindowButton{coder}, "init\\(coder:\\) has not been implemented");
}

TEST(BackgroundImageViewTest, ShowsThePictureOfItsTypeAndScalesEveryType) {
    struct Case {
        const char* type;
        std::optional<QString> image;
    };
    const Case cases[] = {
        {"Preferences", QStringLiteral("PreferencesBg")},
        {"About", QStringLiteral("AboutBg")},
        {"Welcome", std::nullopt},
        {"", std::nullopt},
        {"preferences", std::nullopt},
    };
    for (const Case& c : cases) {
        BackgroundImageView view({0, 0, 310, 459}, QString::fromLatin1(c.type));
        // A type without a picture is compared as nullopt, so the name is read only when an image
        // exists.
        EXPECT_EQ(view.image() ? std::optional<QString>(view.image()->name) : std::nullopt, c.image) << c.type;
        EXPECT_EQ(view.imageScaling(), ImageScaling::ProportionallyUpOrDown) << c.type;
        EXPECT_EQ(view.imageAlignment(), ImageAlignment::Center) << c.type;
        EXPECT_TRUE(view.mouseDownCanMoveWindow());
    }
}

TEST(BackgroundImageViewTest, ThePictureCoversThePage) {
    BackgroundImageView view({0, 0, 310, 459}, QStringLiteral("Preferences"));
    const QImage image = render(view);
    // The outer points lie two pixels in from opposite corners of the 310 by 459 page.
    for (QPoint p : {QPoint(2, 2), QPoint(155, 230), QPoint(307, 456)}) EXPECT_EQ(qAlpha(image.pixel(p)), 255);
}

TEST(RoundedShadowViewTest, MakesABlackShadowAtTheFirstDrawingAndKeepsIt) {
    RoundedShadowView view({0, 0, 120, 80});
    // Must come before the first render, which is what creates the default shadow.
    EXPECT_FALSE(view.borderShadow());
    QImage image = render(view);
    ASSERT_TRUE(view.borderShadow());
    EXPECT_EQ(*view.borderShadow(), (Shadow{Color::black(), 20.0, {1.0, -1.0}}));
    // The panel is white, inset by 10 points; the shadow darkens the margin.
    EXPECT_EQ(QColor(image.pixel(60, 40)), QColor(Qt::white));
    // The panel starts at x = 10, so x = 5 is mid-margin, where the shadow must be present but
    // translucent.
    EXPECT_GT(qAlpha(image.pixel(5, 40)), 0);
    EXPECT_LT(qAlpha(image.pixel(5, 40)), 255);
    render(view);
    EXPECT_EQ(*view.borderShadow(), (Shadow{Color::black(), 20.0, {1.0, -1.0}}));
}

TEST(RoundedShadowViewTest, DrawsWithAShadowSetBeforehandUnchanged) {
    RoundedShadowView view({0, 0, 120, 80});
    const Shadow red{Color::calibrated(1, 0, 0, 1), 4.0, {0, 0}};
    view.setBorderShadow(red);
    const QImage image = render(view);
    EXPECT_EQ(*view.borderShadow(), red);
    const QColor margin(image.pixel(8, 40));
    EXPECT_GT(margin.alpha(), 0);
    EXPECT_EQ(margin.green(), 0);
    // With no offset, x = 8 is 2 points outside the panel and within the blur, while x = 1 is 9
    // points out.
    EXPECT_EQ(qAlpha(image.pixel(1, 40)), 0) << "a 4 point blur does not reach the edge";
}

}  // namespace
}  // namespace tarno
