// The X11 desktop's pure parts, case by case: frames, free areas, click counts, XSETTINGS.
// SPDX-License-Identifier: MIT
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/x11/X11Geometry.h"
#include "platform/x11/X11Settings.h"

namespace tarno::x11 {
namespace {

// --- Frames ---------------------------------------------------------------------------------------

struct FrameCase {
    const char* what;
    RootRect client;
    // Extents list left, right, top, bottom. {4, 4, 24, 4} around a client at 104,74 puts the
    // frame at 100,50 and adds 8 to the width and 28 to the height.
    Extents decorations;
    // Taken off after the decorations are added. In the last case the client at 10,30 grows to
    // 8,10 204x122, then loses 5 on each side: 13,15 194x112.
    Extents shadow;
    RootRect visible;
};

TEST(FrameArithmetic, TheVisibleFrameIsTheClientWithDecorationsLessItsShadow) {
    const FrameCase cases[] = {
        {"no decorations", {100, 50, 400, 300}, {}, {}, {100, 50, 400, 300}},
        {"a title bar and borders", {104, 74, 400, 300}, {4, 4, 24, 4}, {}, {100, 50, 408, 328}},
        {"a client-drawn shadow", {100, 50, 452, 352}, {}, {26, 26, 23, 29}, {126, 73, 400, 300}},
        {"both", {10, 30, 200, 100}, {2, 2, 20, 2}, {5, 5, 5, 5}, {13, 15, 194, 112}},
    };
    for (const auto& c : cases) EXPECT_EQ(visibleFrameOf(c.client, c.decorations, c.shadow), c.visible) << c.what;
}

// The way back from a frame to its decorations, edge by edge: the right side is 508 - 504 = 4, the
// bottom 378 - 374 = 4. Equal rectangles give zero extents.
TEST(FrameArithmetic, DecorationsAreWhatTheFrameAddsAroundTheClient) {
    EXPECT_EQ(extentsAround({100, 50, 408, 328}, {104, 74, 400, 300}), (Extents{4, 4, 24, 4}));
    EXPECT_EQ(extentsAround({0, 0, 400, 300}, {0, 0, 400, 300}), Extents{});
}

// The inverse of the visible frame's size: decorations and twice the border come off, the shadow
// is added. 800 high with 24 above and 4 below leaves 772; a shadow of 23 and 29 makes it 852. The
// result stops at 1, since X refuses a window of zero width or height.
TEST(FrameArithmetic, TheClientSizeGivesTheVisibleSizeAskedFor) {
    struct Case {
        const char* what;
        int width, height;
        Extents decorations, shadow;
        int border;
        std::pair<int, int> client;
    } cases[] = {
        {"plain", 640, 800, {}, {}, 0, {640, 800}},
        {"decorated", 640, 800, {4, 4, 24, 4}, {}, 0, {632, 772}},
        {"with a shadow", 640, 800, {}, {26, 26, 23, 29}, 0, {692, 852}},
        {"with a border", 640, 800, {}, {}, 1, {638, 798}},
        {"never below one pixel", 4, 4, {4, 4, 24, 4}, {}, 0, {1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientSizeFor(c.width, c.height, c.decorations, c.shadow, c.border), c.client) << c.what;
}

// A window manager may take a requested position as the frame's corner or as the client's. For the
// client's, the left and top decorations are added: 100 + 2 and 50 + 18. A shadow lies outside the
// visible frame, so its left and top are subtracted: 100 - 10 and 50 - 8.
TEST(FrameArithmetic, TheRequestedPositionFollowsTheWindowManagersReading) {
    const Extents decorations{2, 2, 18, 2};
    const Extents shadow{10, 10, 8, 12};
    EXPECT_EQ(requestedPositionFor(100, 50, decorations, {}, PositionConvention::FrameOrigin), std::pair(100, 50));
    EXPECT_EQ(requestedPositionFor(100, 50, decorations, {}, PositionConvention::ClientOrigin), std::pair(102, 68));
    EXPECT_EQ(requestedPositionFor(100, 50, {}, shadow, PositionConvention::FrameOrigin), std::pair(90, 42));
}

// The convention is learnt from the difference between landing and request. No difference confirms
// the one used; a difference of exactly the left and top decorations, in the direction a wrong
// guess would cause, gives the other. Another offset must teach nothing, or a panel that pushes a
// window would spoil later moves.
TEST(FrameArithmetic, ALandingTellsTheConventionOnlyWhenItExplainsTheOffset) {
    const Extents d{2, 2, 18, 2};
    struct Case {
        const char* what;
        std::pair<int, int> asked, landed;
        // Without decorations both conventions ask for the same position, so even an exact landing
        // cannot tell them apart.
        Extents decorations;
        // The convention the request was made with. It decides which sign of the offset counts as
        // proof: -2,-18 after FrameOrigin, +2,+18 after ClientOrigin.
        PositionConvention used;
        std::optional<PositionConvention> learnt;
    } cases[] = {
        {"landed where asked",
         {100, 50},
         {100, 50},
         d,
         PositionConvention::FrameOrigin,
         PositionConvention::FrameOrigin},
        {"taken as the client's position",
         {100, 50},
         {98, 32},
         d,
         PositionConvention::FrameOrigin,
         PositionConvention::ClientOrigin},
        {"corrected the wrong way round",
         {100, 50},
         {102, 68},
         d,
         PositionConvention::ClientOrigin,
         PositionConvention::FrameOrigin},
        {"an unrelated offset (a panel pushed it)",
         {100, 0},
         {100, 30},
         d,
         PositionConvention::FrameOrigin,
         std::nullopt},
        {"no decorations tell nothing", {100, 50}, {100, 50}, {}, PositionConvention::FrameOrigin, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(conventionFromLanding(c.asked, c.landed, c.decorations, c.used), c.learnt) << c.what;
}

// --- Free areas -----------------------------------------------------------------------------------

Strut topStrut(int height, int startX, int endX) {
    // The start and end are both inside the range, so a panel across a root 3200 wide ends at
    // 3199. The other three sides keep their defaults.
    Strut s;
    s.top = height;
    s.topStartX = startX;
    s.topEndX = endX;
    return s;
}

// Values are rounded, then held to -32768 to 32767 for a coordinate and 1 to 32767 for a length.
// Infinities end at the limits like other large values, but a NaN has no nearest value and gives
// nothing. The range must be applied before the conversion to int, which is undefined for a double
// such as 1e308.
TEST(FrameArithmetic, PositionsAndSizesBecomeWhatXCanCarry) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        std::optional<int> coordinate;
        std::optional<int> length;
    };
    const Case cases[] = {
        {12.4, 12, 12},        {-12.6, -13, 1},     {0, 0, 1},         {1e308, 32767, 32767},
        {-1e308, -32768, 1},   {inf, 32767, 32767}, {-inf, -32768, 1}, {nan, std::nullopt, std::nullopt},
        {40000, 32767, 32767}, {-40000, -32768, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rootCoordinateOf(c.value), c.coordinate) << c.value;
        EXPECT_EQ(rootLengthOf(c.value), c.length) << c.value;
    }
}

// Struts are measured from the edges of the root, not of the monitor, and count only where their
// range along that edge meets the monitor. Several on one side are not summed: the widest wins, so
// 20 and 30 give 30. A cut that would leave nothing is dropped.
TEST(FreeAreas, StrutsCutTheMonitorsTheyReachInto) {
    // Two monitors side by side on a 3200 x 1080 root: 1280 x 800 at the left, 1920 x 1080 beside it.
    const RootRect left{0, 0, 1280, 800}, right{1280, 0, 1920, 1080};
    Strut rightDock;  // 48 pixels at the right edge of the root, over the right monitor's height
    // The dock begins at x 3200 - 48 = 3152, which leaves the right monitor 3152 - 1280 = 1872
    // pixels.
    rightDock.right = 48;
    rightDock.rightStartY = 0;
    rightDock.rightEndY = 1079;
    Strut leftPanelOfRight;  // a panel along the right monitor's left edge
    // Measured from x 0, so it includes the whole width of the left monitor before the 60 pixels
    // of the panel itself.
    leftPanelOfRight.left = 1280 + 60;
    leftPanelOfRight.leftStartY = 0;
    leftPanelOfRight.leftEndY = 1079;
    Strut bottomOfLeft;  // 1080 - 770: reaches up to y 770 over the left monitor only
    // The left monitor ends at y 800, 280 above the root's bottom edge, so 310 takes just 30
    // pixels from it.
    bottomOfLeft.bottom = 310;
    bottomOfLeft.bottomStartX = 0;
    bottomOfLeft.bottomEndX = 1279;
    struct Case {
        const char* what;
        RootRect monitor;
        std::vector<Strut> struts;
        RootRect free;
    } cases[] = {
        {"no struts", left, {}, left},
        {"a top panel over the whole width", left, {topStrut(30, 0, 3199)}, {0, 30, 1280, 770}},
        {"a top panel over the other monitor only", left, {topStrut(30, 1280, 3199)}, left},
        {"a dock at the root's right edge", right, {rightDock}, {1280, 0, 1872, 1080}},
        {"that dock leaves the left monitor alone", left, {rightDock}, left},
        {"a panel along the right monitor's left edge", right, {leftPanelOfRight}, {1340, 0, 1860, 1080}},
        {"a bottom strut measured from the root's bottom edge", left, {bottomOfLeft}, {0, 0, 1280, 770}},
        {"a plain strut spans the whole edge", left, {fullLengthStrut(0, 0, 24, 0, 3200, 1080)}, {0, 24, 1280, 776}},
        {"struts that would leave nothing are ignored", left, {topStrut(900, 0, 3199)}, left},
        {"the widest of several", left, {topStrut(20, 0, 3199), topStrut(30, 0, 500)}, {0, 30, 1280, 770}},
    };
    for (const auto& c : cases) EXPECT_EQ(freeAreaFromStruts(c.monitor, c.struts, 3200, 1080), c.free) << c.what;
}

// The area with the largest overlap is chosen and then cut to the monitor: 0,30 3200x1050 becomes
// 0,30 1280x770 on the left one. Where no area overlaps, the whole monitor stays free.
TEST(FreeAreas, AWorkAreaIsCutToTheMonitorItOverlapsMost) {
    const RootRect left{0, 0, 1280, 800}, right{1280, 0, 1920, 1080};
    struct Case {
        const char* what;
        RootRect monitor;
        std::vector<RootRect> areas;
        RootRect free;
    } cases[] = {
        {"none given", left, {}, left},
        {"one area for the whole desktop", left, {{0, 30, 3200, 1050}}, {0, 30, 1280, 770}},
        {"the same area on the other monitor", right, {{0, 30, 3200, 1050}}, {1280, 30, 1920, 1050}},
        {"one area per monitor", right, {{0, 0, 1280, 770}, {1340, 0, 1860, 1080}}, {1340, 0, 1860, 1080}},
        {"an area off the monitor", left, {{1280, 0, 1920, 1080}}, left},
    };
    for (const auto& c : cases) EXPECT_EQ(freeAreaFromWorkAreas(c.monitor, c.areas), c.free) << c.what;
}

// --- Hostile properties ---------------------------------------------------------------------------

// What another client may write into a CARDINAL property, and the int a plain cast makes of it.
constexpr std::uint32_t Big = 0x7fffffff, Sign = 0x80000000, Ones = 0xffffffff;
// Keeps the 32 bits and changes their meaning: 0x80000000 becomes -2147483648 and 0xffffffff
// becomes -1. The tests use it to give the geometry functions values that have not been limited
// first.
int asInt(std::uint32_t value) {
    return static_cast<int>(value);
}
// Equal sides make the sums worst: left plus right alone already leaves the range of an int at
// either limit.
Extents fourOf(int value) {
    return {value, value, value, value};
}
// Checks the origin and the size each by itself, not the far corner. A size of 0 passes, which a
// frame shrunk away by negative decorations needs.
bool carriable(const RootRect& r) {
    return r.x >= MinCoordinate && r.x <= MaxCoordinate && r.y >= MinCoordinate && r.y <= MaxCoordinate &&
           r.width >= 0 && r.width <= MaxLength && r.height >= 0 && r.height <= MaxLength;
}

// The limit is applied to the unsigned value, before it becomes an int. With the cast first,
// 0x80000000 would be negative and pass below the upper limit.
TEST(HostileProperties, ACardinalIsReadAsALengthXCanCarry) {
    const std::pair<std::uint32_t, int> cases[] = {
        {0, 0}, {40, 40}, {32767, 32767}, {32768, 32767}, {Big, 32767}, {Sign, 32767}, {Ones, 32767},
    };
    for (const auto& [value, length] : cases) EXPECT_EQ(cardinalLength(value), length) << value;
}

// The sums need more room than an int: 100 minus -2147483648 does not fit in one. They are limited
// at the end, not between the steps, as the fourth case shows: a width of 400 + 65534 - 65534 is
// 400 again, whereas limiting it to 32767 halfway would lose it.
TEST(HostileProperties, FramesFromExtentsNearTheLimitsStayWhatXCanCarry) {
    const RootRect client{100, 50, 400, 300};
    struct Case {
        const char* what;
        Extents decorations, shadow;
        RootRect visible;
    } cases[] = {
        {"_NET_FRAME_EXTENTS 4 x 0x80000000 cast to int", fourOf(asInt(Sign)), {}, {32767, 32767, 0, 0}},
        {"_NET_FRAME_EXTENTS 4 x 0x7fffffff", fourOf(asInt(Big)), {}, {-32768, -32768, 32767, 32767}},
        {"_GTK_FRAME_EXTENTS 4 x 0x80000000 cast to int", {}, fourOf(asInt(Sign)), {-32768, -32768, 32767, 32767}},
        {"both at the limit, as read", fourOf(cardinalLength(Sign)), fourOf(cardinalLength(Big)), client},
        {"decorations as read", fourOf(cardinalLength(Big)), {}, {-32667, -32717, 32767, 32767}},
    };
    for (const auto& c : cases) {
        const RootRect visible = visibleFrameOf(client, c.decorations, c.shadow);
        EXPECT_EQ(visible, c.visible) << c.what;
        EXPECT_TRUE(carriable(visible)) << c.what;
        // Repeats the check for the opposite direction, with a border of 1 so that this term takes
        // part as well.
        const auto [width, height] = clientSizeFor(640, 800, c.decorations, c.shadow, 1);
        EXPECT_TRUE(width >= 1 && width <= MaxLength && height >= 1 && height <= MaxLength) << c.what;
        // One convention adds the decorations and the other does not, so each has its own sum that
        // could leave the range.
        for (auto convention : {PositionConvention::FrameOrigin, PositionConvention::ClientOrigin}) {
            const auto [x, y] = requestedPositionFor(640, 400, c.decorations, c.shadow, convention);
            EXPECT_TRUE(x >= MinCoordinate && x <= MaxCoordinate && y >= MinCoordinate && y <= MaxCoordinate) << c.what;
            // Tells nothing, and computes no offset that overflows.
            EXPECT_EQ(conventionFromLanding({640, 400}, {0, 0}, c.decorations, convention), std::nullopt) << c.what;
        }
    }
    // Negative decorations enlarge the client up to the upper limit, huge ones shrink it to the
    // lower one.
    EXPECT_EQ(clientSizeFor(640, 800, fourOf(asInt(Sign)), {}, 0), std::pair(32767, 32767));
    EXPECT_EQ(clientSizeFor(640, 800, fourOf(asInt(Big)), {}, 0), std::pair(1, 1));
    // A frame whose corners lie far from its client's.
    EXPECT_EQ(extentsAround({-32768, -32768, 65535, 65535}, {32767, 32767, 1, 1}), (Extents{32767, 0, 32767, 0}));
}

// A strut that is negative or leaves no room, and a work area that is empty or off the monitor,
// must not take space from it. Otherwise one client's bad property would leave windows nowhere to
// go.
TEST(HostileProperties, StrutsAndWorkAreasNearTheLimitsLeaveTheMonitorWhole) {
    const RootRect monitor{0, 0, 1280, 800};
    const int big = asInt(Big), sign = asInt(Sign), ones = asInt(Ones);
    Strut partial;  // _NET_WM_STRUT_PARTIAL with every value at the limit
    partial.left = partial.right = partial.top = partial.bottom = big;
    // With the start at the smallest int and the end at the largest, the range covers the monitor,
    // but its length does not fit in an int.
    partial.leftStartY = partial.rightStartY = partial.topStartX = partial.bottomStartX = sign;
    partial.leftEndY = partial.rightEndY = partial.topEndX = partial.bottomEndX = big;
    struct StrutCase {
        const char* what;
        Strut strut;
    } struts[] = {
        {"_NET_WM_STRUT 4 x 0x7fffffff cast to int", fullLengthStrut(big, big, big, big, 1280, 800)},
        {"_NET_WM_STRUT 4 x 0x80000000 cast to int", fullLengthStrut(sign, sign, sign, sign, 1280, 800)},
        {"_NET_WM_STRUT 4 x 0x7fffffff as read", fullLengthStrut(32767, 32767, 32767, 32767, 1280, 800)},
        {"_NET_WM_STRUT_PARTIAL at the limits", partial},
    };
    for (const auto& c : struts) EXPECT_EQ(freeAreaFromStruts(monitor, {c.strut}, 1280, 800), monitor) << c.what;
    // The garbage list mixes negative sizes, areas off the monitor and one from -5,-5 that covers
    // it. The covering area decides the answer, wherever it stands in the list.
    struct AreaCase {
        const char* what;
        std::vector<RootRect> areas;
    } areas[] = {
        {"_NET_WORKAREA 4 x 0x7fffffff cast to int", {{big, big, big, big}}},
        {"_NET_WORKAREA 4 x 0x80000000 cast to int", {{sign, sign, sign, sign}}},
        {"garbage _GTK_WORKAREAS_D0",
         {{ones, sign, big, asInt(0xdeadbeef)}, {sign, sign, ones, ones}, {-5, -5, big, big}, {big, 0, big, 800}}},
    };
    for (const auto& c : areas) EXPECT_EQ(freeAreaFromWorkAreas(monitor, c.areas), monitor) << c.what;
    // A work area reaching from far off over the whole monitor holds it whole.
    EXPECT_EQ(freeAreaFromWorkAreas(monitor, {{sign, sign, ones, ones}, {-5, 30, big, big}}),
              (RootRect{0, 30, 1280, 770}));
}

// A free part counts when it keeps at least a quarter of the monitor's width and of its height. Of
// 1280 that is 320, so a strut of 960 is used and one of 961 is not; of 800 it is 200, so the 199
// left by 601 are too few.
TEST(FreeAreas, AFreePartTooSmallForAUsableWindowGivesTheWholeMonitor) {
    const RootRect monitor{0, 0, 1280, 800};
    Strut corner;  // leaves the bottom-right pixel
    // Each strut spans its whole edge, so together they leave x 1279 and y 799.
    corner.left = 1279, corner.leftEndY = 799;
    corner.top = 799, corner.topEndX = 1279;
    struct Case {
        const char* what;
        std::vector<Strut> struts;
        std::vector<RootRect> areas;
        RootRect free;
    } cases[] = {
        {"struts that leave 1 x 1", {corner}, {}, monitor},
        {"a work area of 1 x 1", {}, {{1279, 799, 1, 1}}, monitor},
        {"a quarter of the width is still used",
         {fullLengthStrut(960, 0, 0, 0, 1280, 800)},
         {{960, 0, 320, 800}},
         {960, 0, 320, 800}},
        {"less than a quarter of the width is not",
         {fullLengthStrut(961, 0, 0, 0, 1280, 800)},
         {{961, 0, 319, 800}},
         monitor},
        {"less than a quarter of the height is not",
         {fullLengthStrut(0, 0, 0, 601, 1280, 800)},
         {{0, 0, 1280, 199}},
         monitor},
    };
    for (const auto& c : cases) {
        // A case may fill just one of its two lists. The empty one cuts nothing, so the monitor is
        // expected there whatever the case's free part is.
        EXPECT_EQ(freeAreaFromStruts(monitor, c.struts, 1280, 800), c.struts.empty() ? monitor : c.free) << c.what;
        EXPECT_EQ(freeAreaFromWorkAreas(monitor, c.areas), c.areas.empty() ? monitor : c.free) << c.what;
    }
}

// --- Size hints -----------------------------------------------------------------------------------

// WM_NORMAL_HINTS as a client writes it: flags, four unused, then each pair of values.
enum : std::uint32_t { PMinSize = 16, PMaxSize = 32, PResizeInc = 64, PAspect = 128, PBaseSize = 256 };
// The flags and the values are set independently, so a test can write values without their flag or
// a flag without useful values. Pairs that are left out stay zero.
std::vector<std::uint32_t> normalHints(std::uint32_t flags, std::pair<int, int> min = {}, std::pair<int, int> max = {},
                                       std::pair<int, int> step = {}, std::pair<int, int> minAspect = {},
                                       std::pair<int, int> maxAspect = {}, std::pair<int, int> base = {}) {
    std::vector<std::uint32_t> v(18, 0);
    v[0] = flags;
    const auto put = [&](std::size_t i, std::pair<int, int> p) {
        // A negative value wraps to its 32-bit pattern, -1 to 0xffffffff, as it would stand in the
        // property.
        v[i] = std::uint32_t(p.first);
        v[i + 1] = std::uint32_t(p.second);
    };
    // Index 0 holds the flags and 1 to 4 are unused, so the first pair begins at 5. The pairs end
    // at 16; the last value, the window gravity, stays zero.
    put(5, min), put(7, max), put(9, step), put(11, minAspect), put(13, maxAspect), put(15, base);
    return v;
}

TEST(SizeHints, TheHintsAreReadAsTheClientMeansThemAndNonsenseMeansNoBound) {
    SizeHints minimum;
    // No base was given, so the minimum stands for it, and baseGiven keeps its default to tell the
    // two apart.
    minimum.minWidth = 800, minimum.minHeight = 500, minimum.baseWidth = 800, minimum.baseHeight = 500;
    SizeHints terminal;  // a base, a step per character, a minimum of one character
    // The minimum is the base plus one step: 4 + 7 = 11 wide and 4 + 14 = 18 high.
    terminal.minWidth = 11, terminal.minHeight = 18, terminal.baseWidth = 4, terminal.baseHeight = 4;
    terminal.widthStep = 7, terminal.heightStep = 14, terminal.baseGiven = true;
    SizeHints fourByThree;
    fourByThree.minAspectX = fourByThree.maxAspectX = 4;
    fourByThree.minAspectY = fourByThree.maxAspectY = 3;
    SizeHints fixed;
    fixed.minWidth = fixed.maxWidth = 300, fixed.minHeight = fixed.maxHeight = 200;
    fixed.baseWidth = 300, fixed.baseHeight = 200;
    SizeHints baseOnly;  // the base stands for the missing minimum
    baseOnly.minWidth = 20, baseOnly.minHeight = 30, baseOnly.baseWidth = 20, baseOnly.baseHeight = 30;
    // Here the base fills in for the minimum, the reverse of the first case, and the flag records
    // that the client gave it.
    baseOnly.baseGiven = true;
    SizeHints hostileMin;
    // The minimum width of 0x7fffffff is held to MaxLength and serves as the base too. The maximum
    // width, which is negative as an int, must not end up below that minimum.
    hostileMin.minWidth = MaxLength, hostileMin.baseWidth = MaxLength, hostileMin.baseHeight = 1;
    hostileMin.maxWidth = MaxLength;
    struct Case {
        const char* what;
        std::vector<std::uint32_t> values;
        SizeHints hints;
    } cases[] = {
        {"none", {}, SizeHints{}},
        {"flags alone", {0}, SizeHints{}},
        {"a minimum", normalHints(PMinSize, {800, 500}), minimum},
        {"a terminal's steps", normalHints(PMinSize | PResizeInc | PBaseSize, {11, 18}, {}, {7, 14}, {}, {}, {4, 4}),
         terminal},
        {"a fixed aspect", normalHints(PAspect, {}, {}, {}, {4, 3}, {4, 3}), fourByThree},
        {"a fixed size", normalHints(PMinSize | PMaxSize, {300, 200}, {300, 200}), fixed},
        {"a base alone", normalHints(PBaseSize, {}, {}, {}, {}, {}, {20, 30}), baseOnly},
        {"values without their flags", normalHints(0, {800, 500}, {10, 10}, {7, 14}, {4, 3}, {4, 3}, {4, 4}),
         SizeHints{}},
        {"negative and zero values", normalHints(PMinSize | PMaxSize | PResizeInc, {-1, 0}, {0, -5}, {0, -7}),
         SizeHints{}},
        {"a minimum beyond what X carries, a maximum below it",
         normalHints(PMinSize | PMaxSize, {int(0x7fffffff), 1}, {int(0x80000000), MaxLength}), hostileMin},
        {"an aspect with a zero part", normalHints(PAspect, {}, {}, {}, {4, 0}, {4, 3}), SizeHints{}},
        {"cut short before the values its flags name",
         std::vector<std::uint32_t>{PMinSize | PMaxSize | PAspect | PBaseSize, 0, 0, 0, 0, 800, 500, 900}, minimum},
    };
    // The last case ends after index 7, halfway through the maximum. The complete minimum before
    // it is still read; the half pair, the aspect and the base are ignored although their flags
    // are set.
    for (const auto& c : cases) EXPECT_EQ(sizeHintsFrom(c.values), c.hints) << c.what;
}

// Sizes are fitted downwards where the hints permit: (640 - 4) / 7 gives 90 steps, so 4 + 630 =
// 634. The minimum can force a size up: with a base of 4 and steps of 7, the first width of at
// least 20 is 25. An exact 4:3 needs whole multiples, so a height of 376 drops to 375 with a width
// of 500.
TEST(SizeHints, TheAllowedSizeIsTheNearestTheHintsLetTheWindowTake) {
    // Reading the hints from raw values brings in the base taken from the minimum, which the
    // second steps case needs: (641 - 10) / 7 gives 90 steps, so 640.
    const auto hints = [](const std::vector<std::uint32_t>& values) { return sizeHintsFrom(values); };
    struct Case {
        const char* what;
        SizeHints hints;
        // Aspects are taken on the size less a given base: 700x400 with a base width of 100 gives
        // 400 + 100 = 500. A minimum width of 800 at 4:3 needs a height of 600, more than was
        // asked.
        std::pair<int, int> asked, allowed;
    } cases[] = {
        {"no hints", SizeHints{}, {638, 375}, {638, 375}},
        {"below the minimum", hints(normalHints(PMinSize, {800, 500})), {638, 375}, {800, 500}},
        {"above the maximum", hints(normalHints(PMaxSize, {}, {400, 300})), {638, 375}, {400, 300}},
        {"a fixed size", hints(normalHints(PMinSize | PMaxSize, {300, 200}, {300, 200})), {1278, 776}, {300, 200}},
        {"steps round down",
         hints(normalHints(PResizeInc | PBaseSize, {}, {}, {7, 14}, {}, {}, {4, 4})),
         {640, 400},
         {634, 396}},
        {"steps from the minimum where no base is given",
         hints(normalHints(PMinSize | PResizeInc, {10, 10}, {}, {7, 14})),
         {641, 400},
         {640, 388}},
        {"a step up to the minimum",
         hints(normalHints(PMinSize | PResizeInc | PBaseSize, {20, 20}, {}, {7, 14}, {}, {}, {4, 4})),
         {10, 10},
         {25, 32}},
        {"exactly 4:3 in a wide target",
         hints(normalHints(PAspect, {}, {}, {}, {4, 3}, {4, 3})),
         {1278, 376},
         {500, 375}},
        {"exactly 4:3 in a tall target",
         hints(normalHints(PAspect, {}, {}, {}, {4, 3}, {4, 3})),
         {601, 800},
         {600, 450}},
        {"a range of aspects holds a size inside it",
         hints(normalHints(PAspect, {}, {}, {}, {1, 2}, {2, 1})),
         {600, 800},
         {600, 800}},
        {"an aspect the minimum width keeps from narrowing grows taller",
         hints(normalHints(PMinSize | PAspect, {800, 1}, {}, {}, {4, 3}, {4, 3})),
         {638, 376},
         {800, 600}},
        {"an aspect beyond the base",
         hints(normalHints(PAspect | PBaseSize, {}, {}, {}, {1, 1}, {1, 1}, {100, 0})),
         {700, 400},
         {500, 400}},
    };
    for (const auto& c : cases) EXPECT_EQ(allowedSize(c.asked.first, c.asked.second, c.hints), c.allowed) << c.what;
}

TEST(SizeHints, TerminalStepsLeaveLessThanOneStepShortNeverMore) {
    const SizeHints terminal =
        sizeHintsFrom(normalHints(PMinSize | PResizeInc | PBaseSize, {13, 19}, {}, {6, 15}, {}, {}, {7, 4}));
    // Starts at the minimum, 13 wide and 13 + 6 = 19 high, because below it the size would be
    // raised and exceed what was asked. The upper end just covers ordinary screen sizes.
    for (int asked = 13; asked <= 2000; ++asked) {
        const auto [width, height] = allowedSize(asked, asked + 6, terminal);
        // For 20 the width is 7 + 2 * 6 = 19, one short. A shortfall of 6 or more would mean that
        // another column still fitted.
        EXPECT_TRUE(width <= asked && asked - width < 6 && (width - 7) % 6 == 0) << asked << " gives " << width;
        EXPECT_TRUE(height <= asked + 6 && asked + 6 - height < 15 && (height - 4) % 15 == 0)
            << asked + 6 << " gives " << height;
    }
}

// Each axis is placed by itself. A target that touches just the far edge keeps that edge: 1280 -
// 802 = 478. One that touches the near edge or both keeps the near one, and one that touches
// neither keeps its centre: 320 + 320 - 200 = 440. The result is then moved so that it does not
// start before the area.
TEST(SizeHints, AWindowThatCannotFillItsTargetKeepsTheTargetsCornerInsideTheArea) {
    const RootRect area{0, 0, 1280, 800};
    const RootRect belowPanel{0, 30, 1280, 770};
    const RootRect besideDock{60, 0, 1220, 800};
    struct Case {
        const char* what;
        RootRect target;
        std::pair<int, int> size;
        // For 1500x900 the far edges would give -220,-100, so the window goes to 0,0 and sticks
        // out at the right and bottom. In the odd-width case the target ends at 1440, one past the
        // area; it still counts as touching, and the window ends at the area's own edge: 1439 -
        // 600 = 839.
        RootRect area, placed;
    } cases[] = {
        {"bottom-right quarter keeps its corner", {640, 400, 640, 400}, {802, 525}, area, {478, 275, 802, 525}},
        {"right half keeps its right edge", {640, 0, 640, 800}, {500, 800}, area, {780, 0, 500, 800}},
        {"left half keeps its left edge", {0, 0, 640, 800}, {500, 600}, area, {0, 0, 500, 600}},
        {"top-right quarter", {640, 0, 640, 400}, {300, 200}, area, {980, 0, 300, 200}},
        {"bottom-left quarter", {0, 400, 640, 400}, {300, 200}, area, {0, 600, 300, 200}},
        {"the top half keeps its top-left corner", {0, 0, 1280, 400}, {503, 400}, area, {0, 0, 503, 400}},
        {"the bottom half keeps its bottom edge", {0, 400, 1280, 400}, {503, 300}, area, {0, 500, 503, 300}},
        {"maximized keeps the top-left corner", {0, 0, 1280, 800}, {300, 200}, area, {0, 0, 300, 200}},
        {"a centred target stays centred", {320, 200, 640, 400}, {400, 300}, area, {440, 250, 400, 300}},
        {"larger than the area: its top-left corner on it", {640, 400, 640, 400}, {1500, 900}, area, {0, 0, 1500, 900}},
        {"larger than the free part below a panel", {0, 30, 640, 770}, {700, 900}, belowPanel, {0, 30, 700, 900}},
        {"wider than the half, inside the area", {640, 0, 640, 800}, {800, 800}, area, {480, 0, 800, 800}},
        {"a half of an odd width rounded past the edge",
         {720, 0, 720, 800},
         {600, 800},
         {0, 0, 1439, 800},
         {839, 0, 600, 800}},
        {"beside a dock", {60, 0, 610, 800}, {700, 800}, besideDock, {60, 0, 700, 800}},
        {"beside a dock, right half", {670, 0, 610, 800}, {700, 800}, besideDock, {580, 0, 700, 800}},
    };
    for (const auto& c : cases) EXPECT_EQ(placedFor(c.target, c.size.first, c.size.second, c.area), c.placed) << c.what;
}

// The centre decides, not the corner or the overlap: 2000 + 200 = 2200 lies on the second monitor.
// Without that monitor the holding search gives nothing while the nearest one falls back to the
// first. An empty list gives nothing in either search, so callers need to check the result.
TEST(SizeHints, TheMonitorHoldingATargetIsTheOneUnderItsCentreElseTheNearest) {
    const std::vector<RootRect> two{{0, 0, 1600, 800}, {1600, 0, 800, 800}};
    const std::vector<RootRect> one{{0, 0, 1600, 800}};
    EXPECT_EQ(monitorHolding({2000, 0, 400, 800}, two), 1u);
    EXPECT_EQ(monitorHolding({800, 0, 800, 800}, two), 0u);
    EXPECT_EQ(monitorHolding({2000, 0, 400, 800}, one), std::nullopt);
    EXPECT_EQ(monitorNearest({2000, 0, 400, 800}, one), 0u);
    EXPECT_EQ(monitorNearest({2000, 0, 400, 800}, two), 1u);
    EXPECT_EQ(monitorNearest({0, 0, 10, 10}, {}), std::nullopt);
}

// --- Clicks ---------------------------------------------------------------------------------------

TEST(ClickCounting, PressesCountOnWhenTheSameButtonComesSoonAndClose) {
    struct Press {
        int button;
        std::int64_t time;
        int x, y;
        // The count expected from this press, given the presses before it in the same case.
        std::int64_t count;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
    } cases[] = {
        {"a triple click", {{1, 1000, 10, 10, 1}, {1, 1100, 10, 10, 2}, {1, 1200, 11, 9, 3}}},
        {"too late", {{1, 1000, 10, 10, 1}, {1, 1401, 10, 10, 1}}},
        {"just in time", {{1, 1000, 10, 10, 1}, {1, 1400, 10, 10, 2}}},
        {"too far", {{1, 1000, 10, 10, 1}, {1, 1100, 15, 10, 1}}},
        {"just close enough", {{1, 1000, 10, 10, 1}, {1, 1100, 14, 6, 2}}},
        {"another button", {{1, 1000, 10, 10, 1}, {3, 1100, 10, 10, 1}, {1, 1200, 10, 10, 1}}},
        {"a clock that went back", {{1, 1000, 10, 10, 1}, {1, 900, 10, 10, 1}}},
    };
    for (const auto& c : cases) {
        // A counter remembers the last press, so sharing it between cases would let one case's end
        // raise the next one's first count.
        ClickCounter counter;
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            // Both limits are inclusive: 400 ms after the last press still counts on and 401 does
            // not; 4 pixels on each axis do and 5 do not. Another button starts over, and so does
            // the first button when it returns, even within the time. A time earlier than the last
            // press also gives 1.
            EXPECT_EQ(counter.press(p.button, p.time, p.x, p.y, 400), p.count) << c.what << ", press " << i;
        }
    }
}

// A release has no count of its own and asks for that of its button's last press. A button that
// was never pressed answers 1, so a stray release still reads as a single click.
TEST(ClickCounting, AReleaseCarriesItsPresssCount) {
    ClickCounter counter;
    counter.press(1, 0, 0, 0, 400);
    counter.press(1, 100, 0, 0, 400);
    EXPECT_EQ(counter.countFor(1), 2);
    EXPECT_EQ(counter.countFor(3), 1);
}

// --- XSETTINGS ------------------------------------------------------------------------------------

// Builds a settings property as a settings manager writes it.
class SettingsBlob {
public:
    // Writes the 12-byte header: the byte order, three unused bytes, the serial and the count.
    // Settings follow from offset 12, which the tests that alter single bytes rely on.
    explicit SettingsBlob(bool bigEndian) : big_(bigEndian) {
        bytes_ = {std::uint8_t(big_ ? 1 : 0), 0, 0, 0};
        u32(7);  // serial
        u32(0);  // count, set by each setting
    }
    SettingsBlob& integer(const std::string& name, std::int32_t value) {
        head(0, name);
        u32(std::uint32_t(value));
        return counted();
    }
    // The length is that of the text alone, without the padding after it, so a reader has to round
    // it up to 4 to find the next setting.
    SettingsBlob& string(const std::string& name, const std::string& value) {
        head(1, name);
        u32(std::uint32_t(value.size()));
        bytes_.insert(bytes_.end(), value.begin(), value.end());
        pad();
        return counted();
    }
    // Four 16-bit channels, 8 bytes in all, so no padding is needed. The bytes are equal, which
    // makes the value the same in either byte order.
    SettingsBlob& colour(const std::string& name) {
        head(2, name);
        for (int i = 0; i < 8; ++i) bytes_.push_back(0x11);
        return counted();
    }
    // Returns a copy, so a chain of calls on a temporary can end here and the result outlives it.
    std::vector<std::uint8_t> bytes() const { return bytes_; }

private:
    void u16(std::uint16_t v) {
        if (big_)
            bytes_.insert(bytes_.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
        else
            bytes_.insert(bytes_.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
    }
    // The halves are ordered here and the bytes of each half in u16; both must follow the same
    // order. 0x01020304 is written as 1 2 3 4 or as 4 3 2 1.
    void u32(std::uint32_t v) {
        if (big_) {
            u16(std::uint16_t(v >> 16));
            u16(std::uint16_t(v));
        } else {
            u16(std::uint16_t(v));
            u16(std::uint16_t(v >> 16));
        }
    }
    // Counts from the start of the data, which matches padding each part by itself because the
    // header and the fixed parts are multiples of 4.
    void pad() {
        while (bytes_.size() % 4) bytes_.push_back(0);
    }
    // Writes what stands before each value: type, unused byte, name length, padded name and
    // serial. The length has 16 bits, so a longer name would be cut in the length but not in the
    // text.
    void head(std::uint8_t type, const std::string& name) {
        bytes_.push_back(type);
        bytes_.push_back(0);
        u16(std::uint16_t(name.size()));
        bytes_.insert(bytes_.end(), name.begin(), name.end());
        pad();
        u32(1);  // serial of the last change
    }
    // Called once a setting is complete. It overwrites the count at offset 8 in place, since the
    // number of settings is not known when the header is written.
    SettingsBlob& counted() {
        ++count_;
        const std::size_t at = 8;
        for (int i = 0; i < 4; ++i)
            bytes_[at + std::size_t(i)] = std::uint8_t(big_ ? count_ >> (8 * (3 - i)) : count_ >> (8 * i));
        return *this;
    }
    bool big_;
    std::uint32_t count_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// The string and the colour come first, so the reader has to step over values of two other sizes
// to reach the integers. The second integer shows that it also goes on past a first one.
TEST(XSettings, TheDoubleClickTimeIsFoundAmongOtherSettingsInEitherByteOrder) {
    for (bool big : {false, true}) {
        const auto blob = SettingsBlob(big)
                              .string("Net/ThemeName", "Adwaita")
                              .colour("Gtk/Colour")
                              .integer("Net/DoubleClickTime", 250)
                              .integer("Net/CursorBlink", 1)
                              .bytes();
        EXPECT_EQ(xsettingsInteger(blob, "Net/DoubleClickTime"), 250) << (big ? "big-endian" : "little-endian");
        EXPECT_EQ(xsettingsInteger(blob, "Net/CursorBlink"), 1);
        EXPECT_EQ(xsettingsInteger(blob, "Net/ThemeName"), std::nullopt) << "a string is no integer";
        EXPECT_EQ(xsettingsInteger(blob, "Net/Missing"), std::nullopt);
    }
}

// The wanted integer is the last 4 bytes, so any shorter piece lacks part of it and must give
// nothing, even if the name is still there in full.
TEST(XSettings, CutOrBrokenDataGivesNothingAndReadsNoFurther) {
    const auto whole =
        SettingsBlob(false).string("Net/ThemeName", "Adwaita").integer("Net/DoubleClickTime", 250).bytes();
    // Every cut short of the whole: never read past the end, never a value from half a setting.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        EXPECT_EQ(xsettingsInteger(cut, "Net/DoubleClickTime"), std::nullopt) << "cut at " << length;
    }
    auto unknownType = whole;
    // An unknown type has no known size, so the reader cannot tell where the next setting begins
    // and must give up, although the wanted one is intact.
    unknownType[12] = 9;  // the first setting's type
    EXPECT_EQ(xsettingsInteger(unknownType, "Net/DoubleClickTime"), std::nullopt);
    auto hugeName = whole;
    // Two bytes after the type, both set: a name of 65535 bytes, far beyond the data. The length
    // must be checked against what is left before it is used.
    hugeName[14] = 0xff;  // the first setting's name length
    hugeName[15] = 0xff;
    EXPECT_EQ(xsettingsInteger(hugeName, "Net/DoubleClickTime"), std::nullopt);
}

}  // namespace
}  // namespace tarno::x11
