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
    Extents decorations;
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

TEST(FrameArithmetic, DecorationsAreWhatTheFrameAddsAroundTheClient) {
    EXPECT_EQ(extentsAround({100, 50, 408, 328}, {104, 74, 400, 300}), (Extents{4, 4, 24, 4}));
    EXPECT_EQ(extentsAround({0, 0, 400, 300}, {0, 0, 400, 300}), Extents{});
}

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

TEST(FrameArithmetic, TheRequestedPositionFollowsTheWindowManagersReading) {
    const Extents decorations{2, 2, 18, 2};
    const Extents shadow{10, 10, 8, 12};
    EXPECT_EQ(requestedPositionFor(100, 50, decorations, {}, PositionConvention::FrameOrigin), std::pair(100, 50));
    EXPECT_EQ(requestedPositionFor(100, 50, decorations, {}, PositionConvention::ClientOrigin), std::pair(102, 68));
    EXPECT_EQ(requestedPositionFor(100, 50, {}, shadow, PositionConvention::FrameOrigin), std::pair(90, 42));
}

TEST(FrameArithmetic, ALandingTellsTheConventionOnlyWhenItExplainsTheOffset) {
    const Extents d{2, 2, 18, 2};
    struct Case {
        const char* what;
        std::pair<int, int> asked, landed;
        Extents decorations;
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
    Strut s;
    s.top = height;
    s.topStartX = startX;
    s.topEndX = endX;
    return s;
}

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

TEST(FreeAreas, StrutsCutTheMonitorsTheyReachInto) {
    // Two monitors side by side on a 3200 x 1080 root: 1280 x 800 at the left, 1920 x 1080 beside it.
    const RootRect left{0, 0, 1280, 800}, right{1280, 0, 1920, 1080};
    Strut rightDock;  // 48 pixels at the right edge of the root, over the right monitor's height
    rightDock.right = 48;
    rightDock.rightStartY = 0;
    rightDock.rightEndY = 1079;
    Strut leftPanelOfRight;  // a panel along the right monitor's left edge
    leftPanelOfRight.left = 1280 + 60;
    leftPanelOfRight.leftStartY = 0;
    leftPanelOfRight.leftEndY = 1079;
    Strut bottomOfLeft;  // 1080 - 770: reaches up to y 770 over the left monitor only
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
int asInt(std::uint32_t value) {
    return static_cast<int>(value);
}
Extents fourOf(int value) {
    return {value, value, value, value};
}
bool carriable(const RootRect& r) {
    return r.x >= MinCoordinate && r.x <= MaxCoordinate && r.y >= MinCoordinate && r.y <= MaxCoordinate &&
           r.width >= 0 && r.width <= MaxLength && r.height >= 0 && r.height <= MaxLength;
}

TEST(HostileProperties, ACardinalIsReadAsALengthXCanCarry) {
    const std::pair<std::uint32_t, int> cases[] = {
        {0, 0}, {40, 40}, {32767, 32767}, {32768, 32767}, {Big, 32767}, {Sign, 32767}, {Ones, 32767},
    };
    for (const auto& [value, length] : cases) EXPECT_EQ(cardinalLength(value), length) << value;
}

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
        const auto [width, height] = clientSizeFor(640, 800, c.decorations, c.shadow, 1);
        EXPECT_TRUE(width >= 1 && width <= MaxLength && height >= 1 && height <= MaxLength) << c.what;
        for (auto convention : {PositionConvention::FrameOrigin, PositionConvention::ClientOrigin}) {
            const auto [x, y] = requestedPositionFor(640, 400, c.decorations, c.shadow, convention);
            EXPECT_TRUE(x >= MinCoordinate && x <= MaxCoordinate && y >= MinCoordinate && y <= MaxCoordinate) << c.what;
            // Tells nothing, and computes no offset that overflows.
            EXPECT_EQ(conventionFromLanding({640, 400}, {0, 0}, c.decorations, convention), std::nullopt) << c.what;
        }
    }
    EXPECT_EQ(clientSizeFor(640, 800, fourOf(asInt(Sign)), {}, 0), std::pair(32767, 32767));
    EXPECT_EQ(clientSizeFor(640, 800, fourOf(asInt(Big)), {}, 0), std::pair(1, 1));
    // A frame whose corners lie far from its client's.
    EXPECT_EQ(extentsAround({-32768, -32768, 65535, 65535}, {32767, 32767, 1, 1}), (Extents{32767, 0, 32767, 0}));
}

TEST(HostileProperties, StrutsAndWorkAreasNearTheLimitsLeaveTheMonitorWhole) {
    const RootRect monitor{0, 0, 1280, 800};
    const int big = asInt(Big), sign = asInt(Sign), ones = asInt(Ones);
    Strut partial;  // _NET_WM_STRUT_PARTIAL with every value at the limit
    partial.left = partial.right = partial.top = partial.bottom = big;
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

TEST(FreeAreas, AFreePartTooSmallForAUsableWindowGivesTheWholeMonitor) {
    const RootRect monitor{0, 0, 1280, 800};
    Strut corner;  // leaves the bottom-right pixel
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
        EXPECT_EQ(freeAreaFromStruts(monitor, c.struts, 1280, 800), c.struts.empty() ? monitor : c.free) << c.what;
        EXPECT_EQ(freeAreaFromWorkAreas(monitor, c.areas), c.areas.empty() ? monitor : c.free) << c.what;
    }
}

// --- Clicks ---------------------------------------------------------------------------------------

TEST(ClickCounting, PressesCountOnWhenTheSameButtonComesSoonAndClose) {
    struct Press {
        int button;
        std::int64_t time;
        int x, y;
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
        ClickCounter counter;
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            EXPECT_EQ(counter.press(p.button, p.time, p.x, p.y, 400), p.count) << c.what << ", press " << i;
        }
    }
}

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
    SettingsBlob& string(const std::string& name, const std::string& value) {
        head(1, name);
        u32(std::uint32_t(value.size()));
        bytes_.insert(bytes_.end(), value.begin(), value.end());
        pad();
        return counted();
    }
    SettingsBlob& colour(const std::string& name) {
        head(2, name);
        for (int i = 0; i < 8; ++i) bytes_.push_back(0x11);
        return counted();
    }
    std::vector<std::uint8_t> bytes() const { return bytes_; }

private:
    void u16(std::uint16_t v) {
        if (big_)
            bytes_.insert(bytes_.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
        else
            bytes_.insert(bytes_.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
    }
    void u32(std::uint32_t v) {
        if (big_) {
            u16(std::uint16_t(v >> 16));
            u16(std::uint16_t(v));
        } else {
            u16(std::uint16_t(v));
            u16(std::uint16_t(v >> 16));
        }
    }
    void pad() {
        while (bytes_.size() % 4) bytes_.push_back(0);
    }
    void head(std::uint8_t type, const std::string& name) {
        bytes_.push_back(type);
        bytes_.push_back(0);
        u16(std::uint16_t(name.size()));
        bytes_.insert(bytes_.end(), name.begin(), name.end());
        pad();
        u32(1);  // serial of the last change
    }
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

TEST(XSettings, CutOrBrokenDataGivesNothingAndReadsNoFurther) {
    const auto whole =
        SettingsBlob(false).string("Net/ThemeName", "Adwaita").integer("Net/DoubleClickTime", 250).bytes();
    // Every cut short of the whole: never read past the end, never a value from half a setting.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        EXPECT_EQ(xsettingsInteger(cut, "Net/DoubleClickTime"), std::nullopt) << "cut at " << length;
    }
    auto unknownType = whole;
    unknownType[12] = 9;  // the first setting's type
    EXPECT_EQ(xsettingsInteger(unknownType, "Net/DoubleClickTime"), std::nullopt);
    auto hugeName = whole;
    hugeName[14] = 0xff;  // the first setting's name length
    hugeName[15] = 0xff;
    EXPECT_EQ(xsettingsInteger(hugeName, "Net/DoubleClickTime"), std::nullopt);
}

}  // namespace
}  // namespace tarno::x11
