// Screen sizes no integer holds: the window actions never cast them, and never write an infinite frame.
// SPDX-License-Identifier: MIT
#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "actions/SwipeManager.h"
#include "support/SimSession.h"

namespace tarno::test {
namespace {

// Feeds huge, infinite and NaN numbers to the window actions and checks what reaches a simulated
// desktop. One test builds a SwipeManager on screens of extreme size, one drags a window over a
// distance that overflows a double, and one sets frames through an AccessibilityElement.
class ExtremeNumbersTest : public SimSession {};

TEST_F(ExtremeNumbersTest, TheFirstClickPointIsHalfTheScreenOrNoneForSizesNoIntegerHolds) {
    struct Case {
        double width, height;
        std::optional<Point> point;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Halves are cut to whole numbers: 1441 / 2 = 720.5 gives 720. The finite 1e300 and 9.2e18
    // expect no point, just as NaN and infinity do.
    const Case cases[] = {
        {1440, 900, Point{720, 450}}, {1441, 901, Point{720, 450}}, {nan, 900, std::nullopt},
        {1440, inf, std::nullopt},    {1e300, 900, std::nullopt},   {9.2e18, 900, std::nullopt},
    };
    for (const Case& c : cases) {
        SimDesktop desktop(settingsPath());
        desktop.addScreen(Screen{{0, 0, c.width, c.height}, 1});
        installDesktop(&desktop);
        // Built while this case's desktop is installed; the point is read after the fixture's
        // desktop is back, so it has to come from the screen seen at construction.
        const SwipeManager manager;
        installDesktop(sim.get());
        const auto point = manager.mouseClickedPoint();
        ASSERT_EQ(point.has_value(), c.point.has_value()) << c.width << " x " << c.height;
        if (point) {
            EXPECT_EQ(point->x, c.point->x);
            EXPECT_EQ(point->y, c.point->y);
        }
    }
}

TEST_F(ExtremeNumbersTest, ADragStepThatWouldOverflowLeavesTheWindowWhereItWas) {
    sim->addScreen(Screen{{0, 0, 1440, 900}, 1});
    auto& window = sim->addWindow("w", 101, {100, 100}, {800, 600});
    sim->focus(&window);
    SwipeManager manager;
    manager.setCurrentMouseLocation(-1e308, -1e308);
    manager.dragWindow();
    // The step is 1e308 - (-1e308) = 2e308, beyond the largest double (about 1.8e308), so it
    // becomes infinite.
    manager.setCurrentMouseLocation(1e308, 1e308);
    manager.dragWindow();
    EXPECT_EQ(window.position.x, 100);
    EXPECT_EQ(window.position.y, 100);
    // The next step that fits moves it again.
    manager.setCurrentMouseLocation(1e308 - 1e300, 1e308);
    // This moves the window only if the refused step still updated the remembered mouse location:
    // from 1e308 the change in x is about -1e300, while from -1e308 it would overflow again.
    manager.dragWindow();
    EXPECT_TRUE(std::isfinite(window.position.x));
    EXPECT_LT(window.position.x, 0);
}

TEST_F(ExtremeNumbersTest, NoInfiniteOrNaNFrameIsEverWritten) {
    sim->addScreen(Screen{{0, 0, 1440, 900}, 1});
    auto& window = sim->addWindow("w", 101, {100, 100}, {800, 600});
    sim->focus(&window);
    const auto reference = AccessibilityElement::frontmostFocusedWindow();
    ASSERT_TRUE(reference);
    AccessibilityElement element(*reference);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    sim->clearAccessibilityCalls();
    element.setPosition(Point{inf, 0});
    element.setPosition(Point{0, -inf});
    element.setPosition(Point{nan, 0});
    element.setSize(Size{nan, 600});
    element.setSize(Size{800, inf});
    EXPECT_TRUE(sim->accessibilityCalls().empty());
    // Huge but finite values still go through, one call each: the limit is finiteness, not size.
    element.setPosition(Point{-1e308, 1e308});
    element.setSize(Size{1e308, 1});
    EXPECT_EQ(sim->accessibilityCalls().size(), 2u);
    EXPECT_EQ(window.position.x, -1e308);
}

}  // namespace
}  // namespace tarno::test
