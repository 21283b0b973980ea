// How often each monitor shows a new picture, read from RandR, and the pace of a drag's moves on it.
// SPDX-License-Identifier: MIT
#include "platform/x11/X11Refresh.h"

#include <cmath>
#include <limits>

#include <xcb/randr.h>

#include "platform/x11/X11Screens.h"

namespace tarno::x11 {

// Works out how many milliseconds should lie between two moves of a dragged window, from the
// refresh rate of the monitor it is on. ScreenCache::dragMoveInterval has readScanOuts fill the
// list of lit CRTCs while scanOutsKnown_ is false, and later calls reuse that list. refreshRateOf
// derives each rate from the mode's timings, and dragMoveIntervalMs picks the CRTC nearest the
// window's centre.
std::optional<double> refreshRateOf(std::uint32_t dotClock, std::uint16_t hTotal, std::uint16_t vTotal,
                                    std::uint32_t modeFlags) {
    // A double keeps the half line of an interlaced mode: 1125 lines become 562.5, and 74250000 /
    // (2200 * 562.5) gives 60 fields a second.
    double lines = vTotal;
    if (modeFlags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN) lines *= 2;
    if (modeFlags & XCB_RANDR_MODE_FLAG_INTERLACE) lines /= 2;
    if (dotClock == 0 || hTotal == 0 || lines <= 0) return std::nullopt;
    const double hz = double(dotClock) / (double(hTotal) * lines);
    if (!std::isfinite(hz) || hz < 1) return std::nullopt;
    return hz;
}

std::int64_t dragMoveIntervalMs(const std::vector<ScanOut>& scanOuts, const RootRect& window) {
    const std::int64_t cx = std::int64_t(window.x) + window.width / 2;
    const std::int64_t cy = std::int64_t(window.y) + window.height / 2;
    const ScanOut* nearest = nullptr;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const auto& out : scanOuts) {
        // Also keeps the division by hz below from meeting a zero.
        if (out.hz <= 0) continue;
        const std::int64_t right = std::int64_t(out.rect.x) + out.rect.width;
        const std::int64_t bottom = std::int64_t(out.rect.y) + out.rect.height;
        // The distance is 0 inside the rectangle, whose right edge is exclusive: for x 0 and width
        // 1920, a centre at 1919 gives 0 and one at 1920 gives 1.
        const std::int64_t dx = cx < out.rect.x ? out.rect.x - cx : cx >= right ? cx - right + 1 : 0;
        const std::int64_t dy = cy < out.rect.y ? out.rect.y - cy : cy >= bottom ? cy - bottom + 1 : 0;
        const std::int64_t distance = dx * dx + dy * dy;
        // On a tie, as with mirrored monitors, the earlier entry stays.
        if (distance < best) {
            best = distance;
            nearest = &out;
        }
    }
    if (!nearest) return FallbackDragMoveMs;
    // Rounded down, so 60 Hz gives 16 ms and 144 Hz gives 6; the lower bound keeps rates above
    // 1000 Hz from giving 0.
    return std::max<std::int64_t>(1, std::int64_t(1000.0 / nearest->hz));
}

void ScreenCache::readScanOuts() {
    // Set before the early returns, so a failed read is remembered too and does not repeat the
    // requests at every move; the empty list then leads to FallbackDragMoveMs.
    scanOutsKnown_ = true;
    scanOuts_.clear();
    if (!x_.hasRandr()) return;
    xcb_connection_t* c = x_.conn();
    const auto resources =
        x_.ask(xcb_randr_get_screen_resources_current(c, x_.root())).take(xcb_randr_get_screen_resources_current_reply);
    if (!resources) return;
    const xcb_randr_mode_info_t* modes = xcb_randr_get_screen_resources_current_modes(resources.get());
    const int modeCount = xcb_randr_get_screen_resources_current_modes_length(resources.get());
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.get());
    const int crtcCount = xcb_randr_get_screen_resources_current_crtcs_length(resources.get());
    // All requests first, then the replies: one round trip for every monitor.
    std::vector<X11Connection::Asked<xcb_randr_get_crtc_info_cookie_t>> asked;
    for (int i = 0; i < crtcCount; ++i)
        asked.push_back(x_.ask(xcb_randr_get_crtc_info(c, crtcs[i], resources->config_timestamp)));
    for (auto& crtcAsked : asked) {
        const auto crtc = crtcAsked.take(xcb_randr_get_crtc_info_reply);
        // A CRTC that is switched off has no mode and shows no picture.
        if (!crtc || crtc->mode == XCB_NONE || crtc->width == 0 || crtc->height == 0) continue;
        for (int m = 0; m < modeCount; ++m) {
            if (modes[m].id != crtc->mode) continue;
            const auto hz = refreshRateOf(modes[m].dot_clock, modes[m].htotal, modes[m].vtotal, modes[m].mode_flags);
            // A mode without a usable rate leaves its monitor out, and a window there takes the
            // pace of the nearest one listed.
            if (hz) scanOuts_.push_back({{crtc->x, crtc->y, crtc->width, crtc->height}, *hz});
            break;
        }
    }
}

std::int64_t ScreenCache::dragMoveInterval(const RootRect& window) {
    if (!scanOutsKnown_) readScanOuts();
    return dragMoveIntervalMs(scanOuts_, window);
}

}  // namespace tarno::x11
