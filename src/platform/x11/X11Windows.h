// The window cache: what is known of the windows TARNO touches (frames, decorations, states,
// process identifiers) and of the window manager, kept current by their events, and the requests
// that move, resize, minimize and activate them.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Events.h"
#include "platform/x11/X11Geometry.h"
#include "platform/x11/X11Screens.h"

class QTimer;

namespace tarno::x11 {

// Process identifiers the desktop makes up for windows that do not give theirs: above every real
// one (the kernel stays below 2^22), one per client leader, so all windows of a client share it.
constexpr pid_type SyntheticPidBase = 0x40000000;

class WindowCache : public EventPart {
public:
    // `leftButtonHeld` says whether a drag may be going on: its moves are paced.
    WindowCache(X11Connection& connection, EventDispatcher& events, ScreenCache& screens,
                std::function<bool()> leftButtonHeld);
    ~WindowCache() override;

    // What the window manager is and supports, kept until the root says it changed.
    struct WindowManager {
        bool known = false;
        std::optional<xcb_window_t> check;  // its _NET_SUPPORTING_WM_CHECK window
        std::vector<xcb_atom_t> supported;
        std::vector<xcb_window_t> virtualRoots;
        bool listsFrameExtents = false;
        bool listsMoveResize = false;
    };
    const WindowManager& windowManager();
    std::optional<xcb_window_t> supportingWmWindow() { return windowManager().check; }
    // Waits for an EWMH window manager to come up (start-up at login); true once one runs.
    bool waitForWindowManager(int timeoutMs);

    // What the system reads. Absent: the window is gone.
    std::optional<xcb_window_t> activeWindow();
    std::optional<pid_type> pidOfWindow(xcb_window_t window);
    std::optional<RootRect> frameOf(xcb_window_t window);  // the visible frame
    // What a read sees: the writes before it too, those still queued and those the window
    // manager has not carried out yet.
    std::optional<std::pair<int, int>> positionOf(xcb_window_t window);
    std::optional<std::pair<int, int>> sizeOf(xcb_window_t window);
    std::optional<bool> isMinimized(xcb_window_t window);
    // A desktop, dock, splash, notification, tooltip or menu: never moved, sized or iconified.
    std::optional<bool> isFixedKind(xcb_window_t window);
    bool exists(xcb_window_t window) { return fetchRecord(window) != nullptr; }
    // Whether the window is still known, from what the events said: never asks the server.
    bool stillKnown(xcb_window_t window) const { return windows.count(window) != 0; }
    // The class of the window's WM_CLASS, read once per window; absent when it has none.
    std::optional<std::string> applicationIdOf(xcb_window_t window);
    std::optional<xcb_window_t> focusedWindowOf(pid_type pid);

    // What the system writes. Moves and sizes of one event's handling go out together (flushFrames).
    void moveTo(xcb_window_t window, int x, int y);             // the visible top-left
    void resizeTo(xcb_window_t window, int width, int height);  // the visible size
    // Paced: during a drag, a window's moves go out at most once a frame of its monitor, the newest
    // position each time; the ones held back wait (where reads see them) for the next event or
    // for a timer. Otherwise everything queued goes out now.
    enum class Pacing { Now, Paced };
    void flushFrames(Pacing pacing = Pacing::Now);
    void activate(xcb_window_t window);
    void minimize(xcb_window_t window);
    void map(xcb_window_t window);

    // Reads ahead, off the hot path, what the next action will need, and finishes what waits on
    // the window manager.
    void prefetch();
    // Whether anything asked of the window manager still waits: a frame queued or held back, a
    // write not seen landed, an iconify not seen done.
    bool waitsOnWindowManager() const;

    void handle(const xcb_generic_event_t* event) override;

    // Tests move time on by hand.
    void setClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

private:
    struct QueuedFrame {
        std::optional<std::pair<int, int>> position;  // visible top-left
        std::optional<std::pair<int, int>> size;      // visible size
        // Where the window was taken to be when the position was first queued: a move held back
        // goes along with one the window manager makes meanwhile.
        std::optional<std::pair<int, int>> from;
    };
    // A move asked for and not seen done: where to, and when the last of the moves was asked.
    struct PendingPosition {
        int x = 0;
        int y = 0;
        std::int64_t askedAt = 0;
    };
    // A client size asked for: a move sent soon after carries it.
    struct PendingClientSize {
        int width = 0;
        int height = 0;
        std::int64_t askedAt = 0;
    };
    struct WindowRecord {
        bool known = false;  // geometry and properties read; false: read them before use
        xcb_window_t parent = XCB_NONE;
        xcb_window_t frame = XCB_NONE;  // the ancestor just below the root (the window itself when not framed)
        RootRect frameRect;             // the frame's outer rectangle
        int frameBorder = 0;
        RootRect clientRect;  // the window's outer rectangle (border included)
        int border = 0;
        // Where the inside of each one's parent lies: a window's events give it relative to that.
        std::pair<int, int> frameParentOrigin;
        std::pair<int, int> clientParentOrigin;
        std::optional<Extents> netExtents;  // _NET_FRAME_EXTENTS, where set
        Extents shadow;                     // _GTK_FRAME_EXTENTS
        std::vector<xcb_atom_t> netState;
        std::optional<std::uint32_t> wmState;
        std::optional<pid_type> pid;
        bool fixedKind = false;
        SizeHints sizeHints;                 // WM_NORMAL_HINTS
        std::optional<std::string> wmClass;  // the class of WM_CLASS, once asked for ("" for none)
        std::int64_t iconifyAsked = 0;       // when a WM_CHANGE_STATE went out still unanswered
        bool propertiesStale = false;        // a property changed: read them again before use
        // Moves and sizes asked for and not yet seen done, so that a drag goes on from where it
        // asked the window to be, and a move sent after a resize carries the new size.
        std::optional<PendingPosition> pendingPosition;  // visible top-left
        // Where the pending moves started and every place they asked for: a window seen anywhere
        // else was moved by someone else, and the pending move is forgotten.
        std::vector<std::pair<int, int>> ownPositions;
        std::optional<PendingClientSize> pendingClientSize;
        std::int64_t lastDragMove = 0;  // when the last move of a drag was sent
        // The last write, to check how it landed and to send again when the decorations change.
        struct Write {
            std::optional<std::pair<int, int>> position;  // visible top-left asked for
            std::optional<std::pair<int, int>> size;      // visible size asked for
            RootRect before;
            Extents decorations;
            Extents shadow;
            bool viaMoveResize = false;
            PositionConvention convention = PositionConvention::FrameOrigin;
            std::int64_t time = 0;
            bool settled = false;
        };
        std::optional<Write> lastWrite;
        bool rewritePending = false;  // the decorations changed right after the last write
        // A write held back until the window manager lets go of the maximized state.
        std::optional<QueuedFrame> deferred;
        std::int64_t deferredSince = 0;
    };
    // How this window manager takes requests, learnt from what it did with them.
    struct WriteHabits {
        bool moveResizeIgnored = false;   // _NET_MOVERESIZE_WINDOW does nothing here
        bool moveResizeHonoured = false;  // it was seen moving a window
        PositionConvention netConvention = PositionConvention::FrameOrigin;
        PositionConvention configureConvention = PositionConvention::FrameOrigin;
        bool netConventionKnown = false;
        bool configureConventionKnown = false;
        // Iconifying: seen done, or seen ignored (said once on standard error, until seen done).
        bool iconifies = false;
        bool iconifyIgnored = false;
    };

    static std::pair<int, int> originOf(const RootRect& r) { return {r.x, r.y}; }
    static bool waitsOnWindowManager(const WindowRecord& r) {
        return r.deferred || r.rewritePending || (r.lastWrite && !r.lastWrite->settled) || r.iconifyAsked;
    }
    std::int64_t clockMs() const { return clock_(); }
    xcb_connection_t* conn() const { return x_.conn(); }
    xcb_window_t root() const { return x_.root(); }
    // Reads what is not known yet of these windows, all requests first; drops the ones gone.
    void fetchWindows(const std::vector<xcb_window_t>& list);
    // Its steps: ask each window's requests, take the answers, climb the tree to each frame, and
    // take the frames found with their clients.
    struct WindowAsked;
    struct FrameAsked;
    using Climb = std::pair<xcb_window_t, xcb_window_t>;  // a window, and its ancestor reached so far
    std::vector<WindowAsked> askWindows(const std::vector<xcb_window_t>& list);
    std::vector<Climb> takeWindows(std::vector<WindowAsked>& asked);
    std::vector<Climb> climbToFrames(std::vector<Climb> climbing);  // the windows whose frame was found
    void takeFrames(const std::vector<Climb>& framed);
    // The window's record, read from the server first when it is not known (a round trip);
    // nullptr when the window is gone.
    WindowRecord* fetchRecord(xcb_window_t window);
    Extents decorationsOf(const WindowRecord& r);
    RootRect visibleOf(const WindowRecord& r) { return visibleFrameOf(r.clientRect, decorationsOf(r), r.shadow); }
    void windowConfigured(const xcb_configure_notify_event_t* event);
    void askedPosition(xcb_window_t window, WindowRecord& r, int x, int y);  // before queueFrame
    void positionSeen(xcb_window_t window, WindowRecord& r);
    void rootPropertyChanged(xcb_atom_t atom);
    void windowPropertyChanged(xcb_window_t window, xcb_atom_t atom);
    void windowReparented(xcb_window_t window);
    void windowGone(xcb_window_t window);
    bool isRootLike(xcb_window_t window);  // the root or a virtual root
    void checkWrite(xcb_window_t window, WindowRecord& r, bool deadlinePassed);
    bool isMinimized(const WindowRecord& r) const;
    bool isFixedKind(const std::vector<std::uint32_t>& types) const;  // of _NET_WM_WINDOW_TYPE's atoms
    bool heldMaximized(const WindowRecord& r) const;
    void queueFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                    std::optional<std::pair<int, int>> size);
    void requestFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                      std::optional<std::pair<int, int>> size);
    void sendFrame(xcb_window_t window, WindowRecord& r, std::optional<std::pair<int, int>> position,
                   std::optional<std::pair<int, int>> size, std::optional<Extents> decorations = std::nullopt);
    void checkIconified(WindowRecord& r, bool deadlinePassed);
    void checkIconifyingAt(std::int64_t delayMs);  // then, and on until no request waits
    void checkLandingAt(std::int64_t delayMs);     // then, and on until every write has landed

    X11Connection& x_;
    EventDispatcher& events_;
    ScreenCache& screens_;
    std::function<bool()> leftButtonHeld_;
    std::function<std::int64_t()> clock_ = nowMs;

    WindowManager wm;
    WriteHabits habits;
    std::map<xcb_window_t, WindowRecord> windows;
    std::map<xcb_window_t, xcb_window_t> frameOwners;  // frame -> its client
    // The active window, kept from the root's property.
    bool activeKnown = false;
    std::optional<xcb_window_t> active;
    // Writes of one event's handling are sent together, as one move-and-resize per window: the
    // system sets size, position and size again, and three requests would make the window
    // manager (and the server) do the work three times.
    std::map<xcb_window_t, QueuedFrame> queuedFrames;
    std::vector<std::pair<xcb_window_t, QueuedFrame>> sendingFrames;  // kept for its room
    QTimer* heldFramesTimer = nullptr;  // single-shot; left to the process end like the notifier
    bool landingCheckPending = false;
};

}  // namespace tarno::x11
