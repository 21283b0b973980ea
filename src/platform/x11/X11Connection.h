// The connection to the X display: its atoms (one list, one batch), its extensions, the one reply
// path with the one sink for errors, property reads, and the event masks every part selects.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcbext.h>

#include "platform/Clock.h"

namespace tarno::x11 {

template <typename T>
struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

// The 32-bit items of a property (windows, atoms, cardinals alike); absent when it has none of
// that format, or is not set.
std::optional<std::vector<std::uint32_t>> values32Of(const xcb_get_property_reply_t* reply);

// Atoms beyond EWMH's (those live in the connection's xcb_ewmh_connection_t).
struct Atoms {
    xcb_atom_t wmChangeState = XCB_NONE;
    xcb_atom_t wmState = XCB_NONE;
    xcb_atom_t wmClientLeader = XCB_NONE;
    xcb_atom_t gtkFrameExtents = XCB_NONE;
    xcb_atom_t xsettingsSelection = XCB_NONE;  // _XSETTINGS_S<screen>
    xcb_atom_t xsettingsSettings = XCB_NONE;
    xcb_atom_t instanceSelection = XCB_NONE;  // _TARNO_INSTANCE_S<screen>
    xcb_atom_t instanceRequest = XCB_NONE;    // _TARNO_REQUEST
    xcb_atom_t traySelection = XCB_NONE;      // _NET_SYSTEM_TRAY_S<screen>
};

// Who wants the events of a window: the mask selected on it is the union of what each wants, so
// that one part changing its wish never takes away another's.
enum class Interest { Windows, Struts, TrayHost, Root, Settings };

class X11Connection {
public:
    X11Connection() = default;
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    // Opens the display of DISPLAY; false, with the reason in error(), when it cannot.
    bool open();
    // Joins an open connection (tests), interning the atoms as open() does.
    bool adopt(xcb_connection_t* connection, int screenNumber);
    const std::string& error() const { return error_; }

    xcb_connection_t* conn() const { return conn_; }
    xcb_window_t root() const { return root_; }
    int screenNumber() const { return screenNumber_; }
    const std::string& displayName() const { return displayName_; }
    xcb_ewmh_connection_t& ewmh() { return ewmh_; }
    const xcb_ewmh_connection_t& ewmh() const { return ewmh_; }
    const Atoms& atoms() const { return atoms_; }
    // An atom whose name is known only later (_GTK_WORKAREAS_D<n>), interned once when first asked.
    xcb_atom_t lateAtom(const std::string& name);
    bool isLateAtom(xcb_atom_t atom) const;

    // XInput 2.2, RandR (1.5 for monitors), Xinerama: what the server offers.
    std::uint8_t xiOpcode() const { return xiOpcode_; }
    int xiMajor() const { return xiMajor_; }
    int xiMinor() const { return xiMinor_; }
    bool hasXInput22() const { return xiMajor_ > 2 || (xiMajor_ == 2 && xiMinor_ >= 2); }
    bool hasRandr() const { return haveRandr_; }
    bool hasRandr15() const { return randr15_; }
    std::uint8_t randrEventBase() const { return randrEventBase_; }
    bool hasXinerama() const { return haveXinerama_; }

    // TARNO_X11_TRACE=1: every window request and what was learnt from it, on standard error.
    bool tracing() const { return tracing_; }

    // The one place X errors go: those of windows that vanished are expected and stay silent;
    // any other is said once per request and error code.
    void report(const xcb_generic_error_t* error) const;

    // A request sent; its answer read at most once, through the sink. An answer never read is
    // discarded, so that xcb keeps nothing for it.
    template <typename Cookie>
    class Asked {
    public:
        Asked() = default;
        Asked(const X11Connection* connection, Cookie cookie) : c_(connection), cookie_(cookie), pending_(true) {}
        Asked(Asked&& other) noexcept { *this = std::move(other); }
        Asked& operator=(Asked&& other) noexcept {
            if (this != &other) {
                discard();
                c_ = other.c_;
                cookie_ = other.cookie_;
                pending_ = std::exchange(other.pending_, false);
            }
            return *this;
        }
        Asked(const Asked&) = delete;
        Asked& operator=(const Asked&) = delete;
        ~Asked() { discard(); }

        explicit operator bool() const { return pending_; }
        std::uint32_t sequence() const { return cookie_.sequence; }

        // Waits for the answer; nullptr when there is none (the error, if any, went to the sink).
        template <typename R>
        Reply<R> take(R* (*replyOf)(xcb_connection_t*, Cookie, xcb_generic_error_t**)) {
            if (!pending_) return nullptr;
            pending_ = false;
            xcb_generic_error_t* error = nullptr;
            Reply<R> reply(replyOf(c_->conn(), cookie_, &error));
            c_->report(error);
            std::free(error);
            return reply;
        }
        // The answer only if it is here already; nothing (still pending) when it is not.
        template <typename R>
        std::optional<Reply<R>> takeIfHere() {
            if (!pending_) return std::nullopt;
            void* answer = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (!xcb_poll_for_reply(c_->conn(), cookie_.sequence, &answer, &error)) return std::nullopt;
            pending_ = false;
            c_->report(error);
            std::free(error);
            return Reply<R>(static_cast<R*>(answer));
        }

    private:
        void discard() {
            if (pending_ && c_ && c_->conn()) xcb_discard_reply(c_->conn(), cookie_.sequence);
            pending_ = false;
        }
        const X11Connection* c_ = nullptr;
        Cookie cookie_{};
        bool pending_ = false;
    };

    template <typename Cookie>
    Asked<Cookie> ask(Cookie cookie) const {
        return Asked<Cookie>(this, cookie);
    }

    // A property request, and its answer as 32-bit items or as the reply itself.
    class AskedProperty : public Asked<xcb_get_property_cookie_t> {
    public:
        using Asked::Asked;
        Reply<xcb_get_property_reply_t> take() { return Asked::take(xcb_get_property_reply); }
        std::optional<std::vector<std::uint32_t>> values32() { return values32Of(take().get()); }
    };
    AskedProperty askProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                              std::uint32_t length = 4096) const {
        return AskedProperty(this, xcb_get_property(conn_, 0, window, property, type, 0, length));
    }
    // One round trip each.
    std::optional<std::vector<std::uint32_t>> values32(xcb_window_t window, xcb_atom_t property,
                                                       xcb_atom_t type) const {
        return askProperty(window, property, type).values32();
    }
    std::optional<xcb_window_t> windowProperty(xcb_window_t window, xcb_atom_t property) const;
    xcb_window_t selectionOwner(xcb_atom_t selection) const;
    // Waits until the server has handled everything sent before.
    void sync() const;

    // What `who` wants of the window's events: exactly `mask` (0: nothing), or `mask` more. The
    // server hears the union of what all want.
    void select(xcb_window_t window, Interest who, std::uint32_t mask);
    void add(xcb_window_t window, Interest who, std::uint32_t mask);
    // The window is gone: nothing is selected on it any more.
    void forget(xcb_window_t window);
    std::uint32_t selected(xcb_window_t window) const;

    // Waits (up to `timeoutMs`) for the connection to have something to read; false on timeout.
    bool waitReadable(int timeoutMs) const;

private:
    bool setUp();
    void internAtoms();

    xcb_connection_t* conn_ = nullptr;
    bool owned_ = false;
    xcb_window_t root_ = XCB_NONE;
    int screenNumber_ = 0;
    std::string error_;
    std::string displayName_;
    xcb_ewmh_connection_t ewmh_{};
    bool ewmhReady_ = false;
    Atoms atoms_;
    std::map<std::string, xcb_atom_t> lateAtoms_;
    std::uint8_t xiOpcode_ = 0;
    int xiMajor_ = 0;
    int xiMinor_ = 0;
    bool haveRandr_ = false;
    bool randr15_ = false;
    std::uint8_t randrEventBase_ = 0;
    bool haveXinerama_ = false;
    bool tracing_ = false;
    mutable std::set<std::pair<int, int>> reportedErrors_;
    std::map<xcb_window_t, std::map<Interest, std::uint32_t>> interests_;
    std::map<xcb_window_t, std::uint32_t> selected_;
};

}  // namespace tarno::x11
