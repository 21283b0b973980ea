// The X11 desktop's parts on a bare X server of the test's own (no window manager): the test
// frames a window itself, plays a slow window manager, moves the window and changes its
// properties, holds the tray with a panel, and checks what the window and screen caches report.
// SPDX-License-Identifier: MIT
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <QString>
#include <QtGlobal>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Events.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/X11TrayHost.h"
#include "platform/x11/X11Windows.h"

namespace tarno::x11 {

void PrintTo(const RootRect& r, std::ostream* os) {
    *os << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

namespace {

constexpr int RootWidth = 1280;
constexpr int RootHeight = 800;

// An Xvfb of the test's own, on a display it picks itself.
class PrivateServer {
public:
    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            const std::string screen = std::to_string(RootWidth) + "x" + std::to_string(RootHeight) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(fds[1]);
        if (pid_ < 0) return false;
        char number[16] = {};
        std::size_t length = 0;
        while (length + 1 < sizeof number) {
            const ssize_t got = ::read(fds[0], number + length, 1);
            if (got <= 0 || number[length] == '\n') break;
            ++length;
        }
        ::close(fds[0]);
        number[length] = '\0';
        if (length == 0) return false;
        display_ = std::string(":") + number;
        return true;
    }
    ~PrivateServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

std::unique_ptr<PrivateServer> server;

class X11Parts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<PrivateServer>();
        if (!server->start()) server.reset();
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        if (!server) GTEST_SKIP() << "no Xvfb to run the parts on";
        setenv("DISPLAY", server->display().c_str(), 1);
        ASSERT_TRUE(x.open()) << x.error();
        events = std::make_unique<EventDispatcher>(x);
        events->setListening(true);
        screens = std::make_unique<ScreenCache>(x, *events);
        windows = std::make_unique<WindowCache>(x, *events, *screens, [] { return false; });
        windows->setClock([this] { return clock; });
        tray = std::make_unique<TrayWatcher>(x, *events);
        // The root's notices, as the desktop selects them.
        x.add(x.root(), Interest::Root, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        other = xcb_connect(server->display().c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(other));
        root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    }
    void TearDown() override {
        if (!other) return;
        for (xcb_window_t window : made) xcb_destroy_window(other, window);
        clearRootProperty("_NET_CLIENT_LIST");
        syncOther();
        xcb_disconnect(other);
    }

    xcb_atom_t atom(const char* name) {
        auto* reply =
            xcb_intern_atom_reply(other, xcb_intern_atom(other, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return value;
    }
    void syncOther() { std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr)); }
    // Everything the test did has reached the server, and the desktop has handled its notices.
    void settle() {
        syncOther();
        x.sync();
        while (auto* event = xcb_poll_for_event(x.conn())) {
            events->dispatch(event);
            std::free(event);
        }
    }
    xcb_window_t window(xcb_window_t parent, int x0, int y0, int width, int height, bool overrideRedirect = false) {
        const xcb_window_t id = xcb_generate_id(other);
        const std::uint32_t values[] = {overrideRedirect ? 1u : 0u};
        xcb_create_window(other, XCB_COPY_FROM_PARENT, id, parent, std::int16_t(x0), std::int16_t(y0),
                          std::uint16_t(width), std::uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
        made.push_back(id);
        return id;
    }
    void setCardinals(xcb_window_t target, const char* name, std::vector<std::uint32_t> values) {
        xcb_change_property(other, XCB_PROP_MODE_REPLACE, target, atom(name), XCB_ATOM_CARDINAL, 32,
                            std::uint32_t(values.size()), values.data());
    }
    void setAtoms(xcb_window_t target, const char* name, const std::vector<const char*>& names) {
        std::vector<xcb_atom_t> values;
        for (const char* n : names) values.push_back(atom(n));
        xcb_change_property(other, XCB_PROP_MODE_REPLACE, target, atom(name), XCB_ATOM_ATOM, 32,
                            std::uint32_t(values.size()), values.data());
    }
    void listClients(const std::vector<xcb_window_t>& clients) {
        xcb_change_property(other, XCB_PROP_MODE_REPLACE, root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32,
                            std::uint32_t(clients.size()), clients.data());
    }
    void clearRootProperty(const char* name) { xcb_delete_property(other, root, atom(name)); }
    void moveWindow(xcb_window_t target, int x0, int y0) {
        const std::uint32_t values[] = {std::uint32_t(x0), std::uint32_t(y0)};
        xcb_configure_window(other, target, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    }
    // A window of the test's own framed the way a reparenting window manager frames it: a frame on
    // the root with the client inside, and the client's requests redirected to the test.
    struct Framed {
        xcb_window_t frame, client;
    };
    Framed framedWindow(int x0, int y0) {
        const xcb_window_t frame = window(root, x0, y0, 420, 330, true);
        const xcb_window_t client = window(root, 0, 0, 400, 300);
        xcb_reparent_window(other, client, frame, 10, 20);
        const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_change_window_attributes(other, frame, XCB_CW_EVENT_MASK, &redirect);
        settle();
        return {frame, client};
    }
    // The ConfigureRequest the window manager would receive next, if one came. The desktop's
    // connection is synced first: the server may take the test's own round trip before a request
    // the desktop only flushed, and the request's notice would come after the look.
    std::optional<xcb_configure_request_event_t> configureRequest() {
        x.sync();
        syncOther();
        while (auto* event = xcb_poll_for_event(other)) {
            const bool request = (event->response_type & 0x7f) == XCB_CONFIGURE_REQUEST;
            std::optional<xcb_configure_request_event_t> found;
            if (request) found = *reinterpret_cast<xcb_configure_request_event_t*>(event);
            std::free(event);
            if (found) return found;
        }
        return std::nullopt;
    }
    using Frame = std::optional<RootRect>;
    using Place = std::optional<std::pair<int, int>>;

    X11Connection x;
    std::unique_ptr<EventDispatcher> events;
    std::unique_ptr<ScreenCache> screens;
    std::unique_ptr<WindowCache> windows;
    std::unique_ptr<TrayWatcher> tray;
    std::int64_t clock = 1'000'000;
    xcb_connection_t* other = nullptr;  // the test's own clients and window manager
    xcb_window_t root = XCB_NONE;
    std::vector<xcb_window_t> made;
};

// --- The one reply path -------------------------------------------------------------------------

std::vector<std::string>* said = nullptr;
void keepWhatIsSaid(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (said) said->push_back(message.toStdString());
}

// What the server refuses reaches the one sink: a window gone meanwhile is nothing to say, any
// other refusal is said once per request and error; an answer never read is let go.
TEST_F(X11Parts, RepliesRouteTheirErrorsToTheOneSink) {
    std::vector<std::string> lines;
    said = &lines;
    const QtMessageHandler before = qInstallMessageHandler(keepWhatIsSaid);
    const xcb_window_t gone = window(root, 0, 0, 10, 10);
    xcb_destroy_window(other, gone);
    settle();
    EXPECT_EQ(windows->frameOf(gone), Frame());
    EXPECT_EQ(x.values32(gone, x.ewmh()._NET_WM_PID, XCB_ATOM_CARDINAL), std::nullopt);
    EXPECT_TRUE(lines.empty()) << lines.front();
    const xcb_atom_t noSuchAtom = 0x3fffffff;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(x.values32(x.root(), noSuchAtom, XCB_ATOM_CARDINAL), std::nullopt);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "the X server refused a request (request 20.0, error 5)");
    { auto unread = x.askProperty(x.root(), noSuchAtom, XCB_ATOM_CARDINAL); }
    x.sync();
    while (auto* event = xcb_poll_for_event(x.conn())) {
        events->dispatch(event);  // an error of a discarded request comes as an event: the sink has it
        std::free(event);
    }
    EXPECT_EQ(lines.size(), 1u);
    qInstallMessageHandler(before);
    said = nullptr;
}

// --- The window cache ------------------------------------------------------------------------------

TEST_F(X11Parts, AFramedWindowIsSeenWhereItsFrameIsAndFollowsItsProperties) {
    const Framed w = framedWindow(100, 100);
    EXPECT_EQ(windows->frameOf(w.client), Frame({100, 100, 420, 330}));
    // The frame moves: the client rides along.
    moveWindow(w.frame, 150, 120);
    settle();
    EXPECT_EQ(windows->frameOf(w.client), Frame({150, 120, 420, 330}));
    // A client-drawn shadow is not part of what the user sees.
    setCardinals(w.client, "_GTK_FRAME_EXTENTS", {5, 5, 5, 5});
    settle();
    EXPECT_EQ(windows->frameOf(w.client), Frame({155, 125, 410, 320}));
    EXPECT_EQ(windows->isMinimized(w.client), false);
    setAtoms(w.client, "_NET_WM_STATE", {"_NET_WM_STATE_HIDDEN"});
    settle();
    EXPECT_EQ(windows->isMinimized(w.client), true);
    setAtoms(w.client, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
    settle();
    EXPECT_EQ(windows->isFixedKind(w.client), true);
    xcb_destroy_window(other, w.client);
    settle();
    EXPECT_EQ(windows->frameOf(w.client), Frame());
}

// A window manager slow under load answers a move late: until it does, reads see where the move
// asked the window to be, however long it takes; its answer, or someone else's move, ends that.
TEST_F(X11Parts, AMoveIsWhereTheWindowIsUntilTheServerShowsAnAnswer) {
    const Framed w = framedWindow(100, 100);
    ASSERT_EQ(windows->positionOf(w.client), Place({100, 100}));
    windows->moveTo(w.client, 300, 200);
    const auto request = configureRequest();
    ASSERT_TRUE(request) << "the move never reached the window manager";
    EXPECT_EQ(request->window, w.client);
    clock += 1500;  // the window manager has not answered yet
    EXPECT_EQ(windows->positionOf(w.client), Place({300, 200}));
    moveWindow(w.frame, 300, 200);  // it answers
    settle();
    EXPECT_EQ(windows->positionOf(w.client), Place({300, 200}));
    // Nothing pending any more: the user moves the window elsewhere, and reads follow.
    moveWindow(w.frame, 50, 60);
    settle();
    EXPECT_EQ(windows->positionOf(w.client), Place({50, 60}));
}

TEST_F(X11Parts, AMoveSomeoneElseOvertakesOrNoneAnswersIsForgotten) {
    const Framed w = framedWindow(100, 100);
    windows->moveTo(w.client, 700, 300);
    ASSERT_TRUE(configureRequest());
    moveWindow(w.frame, 10, 10);  // not where it was asked to go
    settle();
    EXPECT_EQ(windows->positionOf(w.client), Place({10, 10}));
    // A move no notice ever answers (refused without a word) is forgotten in the end.
    windows->moveTo(w.client, 500, 400);
    ASSERT_TRUE(configureRequest());
    clock += 1000;
    EXPECT_EQ(windows->positionOf(w.client), Place({500, 400}));
    clock += 10000;
    EXPECT_EQ(windows->positionOf(w.client), Place({10, 10}));
}

// --- The screen cache and the tray watcher -----------------------------------------------------------

TEST_F(X11Parts, APanelThatHoldsTheTrayKeepsItsStrutNotices) {
    const xcb_window_t panel = window(root, 0, 0, RootWidth, 40, true);
    setCardinals(panel, "_NET_WM_STRUT_PARTIAL", {0, 0, 40, 0, 0, 0, 0, 0, 0, RootWidth - 1, 0, 0});
    listClients({panel});
    settle();
    ASSERT_EQ(screens->freeAreas(), std::vector<RootRect>({{0, 40, RootWidth, RootHeight - 40}}));
    xcb_set_selection_owner(other, panel, atom("_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
    syncOther();
    int changes = 0;
    tray->watch([&] { ++changes; });
    EXPECT_TRUE(tray->hostPresent());
    EXPECT_EQ(tray->owner(), panel);
    // The panel grows: the free area follows, though the tray watcher follows the same window.
    setCardinals(panel, "_NET_WM_STRUT_PARTIAL", {0, 0, 60, 0, 0, 0, 0, 0, 0, RootWidth - 1, 0, 0});
    settle();
    EXPECT_EQ(screens->freeAreas(), std::vector<RootRect>({{0, 60, RootWidth, RootHeight - 60}}));
    EXPECT_EQ(changes, 0);
}

// The end of the tray's host is news to the tray watcher and to the screen cache alike.
TEST_F(X11Parts, TheEndOfAPanelThatHoldsTheTrayReachesEveryPart) {
    const xcb_window_t panel = window(root, 0, 0, RootWidth, 40, true);
    setCardinals(panel, "_NET_WM_STRUT_PARTIAL", {0, 0, 40, 0, 0, 0, 0, 0, 0, RootWidth - 1, 0, 0});
    listClients({panel});
    xcb_set_selection_owner(other, panel, atom("_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
    settle();
    int changes = 0;
    tray->watch([&] { ++changes; });
    ASSERT_EQ(screens->freeAreas(), std::vector<RootRect>({{0, 40, RootWidth, RootHeight - 40}}));
    xcb_destroy_window(other, panel);
    settle();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(tray->hostPresent());
    // No window manager takes it off the client list: the notice of its end says it all.
    EXPECT_EQ(screens->freeAreas(), std::vector<RootRect>({{0, 0, RootWidth, RootHeight}}));
}

}  // namespace
}  // namespace tarno::x11
