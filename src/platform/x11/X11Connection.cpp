// The connection to the X display: opening it, the atoms (interned in one batch), the extensions,
// the one sink for errors, property reads and the event masks the parts select.
// SPDX-License-Identifier: MIT
#include <QCoreApplication>

#include "platform/x11/X11Connection.h"

#include <algorithm>
#include <cstring>

#include <poll.h>

#include <xcb/randr.h>
#include <xcb/xinerama.h>
#include <xcb/xinput.h>

#include "platform/Log.h"

namespace tarno::x11 {

// Connects to an X display, finds its root window, collects atoms and extension versions, and
// keeps the event masks that several parts share. open() and adopt() both end in setUp(), which
// must succeed before anything else here is used; a failure leaves the connection null and its
// reason in error_. Setup sends its version and atom requests first and reads the answers
// afterwards. Answers read through ask() pass their errors to report(). select() and add() merge
// each part's wishes into one mask per window and contact the server when that union changes.
std::optional<std::vector<std::uint32_t>> values32Of(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 32 || reply->type == XCB_NONE) return std::nullopt;
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    // The length is in bytes, so 12 bytes make 3 items. A set but empty 32-bit property gives an
    // empty vector, not an absent one. The items are copied because callers free the reply right
    // after.
    const int count = xcb_get_property_value_length(reply) / 4;
    return std::vector<std::uint32_t>(data, data + count);
}

bool X11Connection::open() {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset. conn_ stays null on this path, which is how
    // X11Desktop::connected() sees the failure.
    if (!display || !*display) {
        // GNOME and Plasma Wayland sessions never come here: TARNO serves them through its agent.
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
        if (wayland && *wayland)
            error_ =
                "tarno: " +
                QCoreApplication::translate(
                    "X11Connection",
                    "this Wayland session%1 offers no X11 display (DISPLAY is not set): TARNO works "
                    "in GNOME and KDE Plasma Wayland sessions, and elsewhere on X11; start Xwayland "
                    "in this session, or log in to a GNOME, KDE Plasma or X11 session")
                    .arg(desktop && *desktop ? QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(desktop)) : QString())
                    .toStdString();
        else
            error_ = "tarno: " + QCoreApplication::translate("X11Connection",
                                                             "no X display: DISPLAY is not set; start TARNO inside an "
                                                             "X11, GNOME or KDE Plasma session (from its menu or a "
                                                             "terminal there)")
                                     .toStdString();
        return false;
    }
    displayName_ = display;
    // xcb_connect also reads the screen from the name: ":0.1" sets screenNumber_ to 1, a name
    // without a screen part sets 0.
    conn_ = xcb_connect(display, &screenNumber_);
    owned_ = true;
    if (!conn_ || xcb_connection_has_error(conn_)) {
        error_ = "tarno: " + QCoreApplication::translate("X11Connection",
                                                         "cannot open the X display \"%1\" (no X server there, or it "
                                                         "refused TARNO): start TARNO inside the desktop session, "
                                                         "where DISPLAY names its X server")
                                 .arg(QString::fromStdString(displayName_))
                                 .toStdString();
        // A connection in the error state still holds memory that only xcb_disconnect frees.
        // Nulling conn_ keeps the destructor from freeing it again.
        if (conn_) xcb_disconnect(conn_);
        conn_ = nullptr;
        return false;
    }
    return setUp();
}

bool X11Connection::adopt(xcb_connection_t* connection, int screenNumber) {
    conn_ = connection;
    // The caller keeps ownership, so neither the destructor nor a failing setUp() closes this
    // connection.
    owned_ = false;
    screenNumber_ = screenNumber;
    if (const char* display = std::getenv("DISPLAY")) displayName_ = display;
    return setUp();
}

bool X11Connection::setUp() {
    const xcb_setup_t* setup = xcb_get_setup(conn_);
    auto it = xcb_setup_roots_iterator(setup);
    // xcb lists screens as an iterator, not an array. With 2 screens and screenNumber_ 2, two
    // steps bring rem to 0 and the error below is reported; screenNumber_ 1 stops at the last
    // screen.
    for (int i = 0; i < screenNumber_ && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) {
        error_ = "tarno: " + QCoreApplication::translate("X11Connection",
                                                         "the X display \"%1\" has no screen %2: set DISPLAY to one "
                                                         "of its screens (the first is .0)")
                                 .arg(QString::fromStdString(displayName_))
                                 .arg(screenNumber_)
                                 .toStdString();
        if (owned_) xcb_disconnect(conn_);
        conn_ = nullptr;
        return false;
    }
    root_ = it.data->root;

    // Extension questions go out with the atoms: one round trip for all.
    std::optional<Asked<xcb_input_xi_query_version_cookie_t>> xiVersion;
    // The extension data belongs to xcb's own cache and must not be freed.
    if (const auto* ext = xcb_get_extension_data(conn_, &xcb_input_id); ext && ext->present) {
        // Kept even if the version turns out too old or unanswered: a nonzero opcode lets
        // X11Desktop tell an old XInput from a missing one.
        xiOpcode_ = ext->major_opcode;
        xiVersion = ask(xcb_input_xi_query_version(conn_, 2, 2));
    }
    std::optional<Asked<xcb_randr_query_version_cookie_t>> randrVersion;
    if (const auto* ext = xcb_get_extension_data(conn_, &xcb_randr_id); ext && ext->present) {
        // The server assigns extension event numbers at run time, so RandR events can be
        // recognised only relative to this base.
        randrEventBase_ = ext->first_event;
        randrVersion = ask(xcb_randr_query_version(conn_, 1, 5));
    }
    if (const auto* ext = xcb_get_extension_data(conn_, &xcb_xinerama_id); ext && ext->present) haveXinerama_ = true;
    internAtoms();
    if (const char* trace = std::getenv("TARNO_X11_TRACE")) tracing_ = std::string(trace) == "1";

    // XInput 2.2: the version this process speaks decides how raw events and grabs meet.
    if (xiVersion)
        if (const auto version = xiVersion->take(xcb_input_xi_query_version_reply)) {
            // Without an answer both stay 0, and hasXInput22() is false.
            xiMajor_ = version->major_version;
            xiMinor_ = version->minor_version;
        }
    if (randrVersion) {
        const auto version = randrVersion->take(xcb_randr_query_version_reply);
        haveRandr_ = version != nullptr;
        // 1.4 fails both tests, 1.5 passes by its minor number, and 2.0 passes by its major number
        // alone.
        randr15_ = version && (version->major_version > 1 || version->minor_version >= 5);
    }
    return true;
}

void X11Connection::internAtoms() {
    const std::string screen = std::to_string(screenNumber_);
    // These strings must live until the requests below are sent, since the table holds bare
    // pointers into them.
    const std::string xsettings = "_XSETTINGS_S" + screen;
    const std::string instance = "_TARNO_INSTANCE_S" + screen;
    const std::string tray = "_NET_SYSTEM_TRAY_S" + screen;
    const std::pair<xcb_atom_t Atoms::*, const char*> names[] = {
        {&Atoms::wmChangeState, "WM_CHANGE_STATE"},      {&Atoms::wmState, "WM_STATE"},
        {&Atoms::wmClientLeader, "WM_CLIENT_LEADER"},    {&Atoms::gtkFrameExtents, "_GTK_FRAME_EXTENTS"},
        {&Atoms::xsettingsSelection, xsettings.c_str()}, {&Atoms::xsettingsSettings, "_XSETTINGS_SETTINGS"},
        {&Atoms::instanceSelection, instance.c_str()},   {&Atoms::instanceRequest, "_TARNO_REQUEST"},
        {&Atoms::traySelection, tray.c_str()},
    };
    // All requests first, EWMH's among them (MANAGER too), then all replies: one round trip for the lot.
    std::vector<Asked<xcb_intern_atom_cookie_t>> asked;
    for (const auto& [member, name] : names)
        asked.push_back(ask(xcb_intern_atom(conn_, 0, std::uint16_t(std::strlen(name)), name)));
    xcb_intern_atom_cookie_t* ewmhCookies = xcb_ewmh_init_atoms(conn_, &ewmh_);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // asked[i] belongs to names[i]; the two must keep the same order, or atoms land in the
        // wrong members.
        const auto reply = asked[i].take(xcb_intern_atom_reply);
        atoms_.*names[i].first = reply ? reply->atom : XCB_NONE;
    }
    xcb_generic_error_t* error = nullptr;
    // Null cookies skip the call and leave error null, which report() and free() both accept. The
    // destructor wipes ewmh_ only if this succeeded.
    ewmhReady_ = ewmhCookies && xcb_ewmh_init_atoms_replies(&ewmh_, ewmhCookies, &error);
    report(error);
    std::free(error);
}

xcb_atom_t X11Connection::lateAtom(const std::string& name) {
    if (auto known = lateAtoms_.find(name); known != lateAtoms_.end()) return known->second;
    const auto reply =
        ask(xcb_intern_atom(conn_, 0, std::uint16_t(name.size()), name.c_str())).take(xcb_intern_atom_reply);
    // A failed request is remembered as XCB_NONE too, so the same name causes one round trip at
    // most.
    return lateAtoms_[name] = reply ? reply->atom : XCB_NONE;
}

bool X11Connection::isLateAtom(xcb_atom_t atom) const {
    // The map is keyed by name, so finding an atom by value means scanning it.
    return std::any_of(lateAtoms_.begin(), lateAtoms_.end(), [&](const auto& entry) { return entry.second == atom; });
}

X11Connection::~X11Connection() {
    if (ewmhReady_) xcb_ewmh_connection_wipe(&ewmh_);
    if (conn_ && owned_) xcb_disconnect(conn_);
}

// ------------------------------------------------------------------------------------------------
// Errors

namespace {

// The errors of a request on a window that is gone meanwhile: windows come and go at any time.
bool isVanishedWindow(const xcb_generic_error_t* error) {
    return error->error_code == XCB_WINDOW || error->error_code == XCB_DRAWABLE;
}

}  // namespace

void X11Connection::report(const xcb_generic_error_t* error) const {
    if (!error || isVanishedWindow(error)) return;
    // The minor code is not part of the key: two requests of one extension failing with the same
    // error share one line. The caller still owns and frees the error.
    if (!reportedErrors_.insert({error->major_code, error->error_code}).second) return;
    qCWarning(lcTarno, "the X server refused a request (request %d.%d, error %d)", error->major_code, error->minor_code,
              error->error_code);
}

bool X11Connection::waitReadable(int timeoutMs) const {
    pollfd descriptor{xcb_get_file_descriptor(conn_), POLLIN, 0};
    // A negative timeout would make poll wait forever, hence the clamp to 0. Only the socket is
    // watched: events already in xcb's queue do not end the wait.
    return ::poll(&descriptor, 1, std::max(0, timeoutMs)) > 0;
}

// ------------------------------------------------------------------------------------------------
// Properties and selections

std::optional<xcb_window_t> X11Connection::windowProperty(xcb_window_t window, xcb_atom_t property) const {
    auto values = values32(window, property, XCB_ATOM_WINDOW);
    // Unset, of another type, empty, or holding XCB_NONE: the caller sees all of these as no
    // window.
    if (!values || values->empty() || (*values)[0] == XCB_NONE) return std::nullopt;
    return (*values)[0];
}

xcb_window_t X11Connection::selectionOwner(xcb_atom_t selection) const {
    const auto owner = ask(xcb_get_selection_owner(conn_, selection)).take(xcb_get_selection_owner_reply);
    // An unowned selection and a failed request look the same to the caller.
    return owner ? owner->owner : XCB_NONE;
}

void X11Connection::sync() const {
    // The server handles one client's requests in order, so the answer to this cheap one proves
    // the earlier ones are done. The answer itself is dropped.
    ask(xcb_get_input_focus(conn_)).take(xcb_get_input_focus_reply);
}

// ------------------------------------------------------------------------------------------------
// Event masks

void X11Connection::select(xcb_window_t window, Interest who, std::uint32_t mask) {
    auto& wants = interests_[window];
    if (mask)
        wants[who] = mask;
    else
        wants.erase(who);
    std::uint32_t combined = 0;
    // If Struts wants 0x400000 and Windows 0x20000, the union is 0x420000; when Windows later
    // passes 0, 0x400000 remains.
    for (const auto& [interest, wanted] : wants) combined |= wanted;
    // This ends the life of the reference `wants`, so it must follow the loop.
    if (wants.empty()) interests_.erase(window);
    auto [entry, added] = selected_.try_emplace(window, combined);
    if (!added && entry->second == combined) return;
    entry->second = combined;
    if (!combined) {
        // Zero masks are not stored. If something was selected before, the request below still
        // goes out, to clear it on the server.
        selected_.erase(entry);
        if (added) return;  // nothing was selected, nothing is
    }
    // The server replaces this client's whole mask for the window, so the full union must be sent.
    // Nothing is flushed here; X11Desktop's start() does that after its add().
    xcb_change_window_attributes(conn_, window, XCB_CW_EVENT_MASK, &combined);
}

void X11Connection::add(xcb_window_t window, Interest who, std::uint32_t mask) {
    const auto wants = interests_.find(window);
    std::uint32_t had = 0;
    if (wants != interests_.end())
        if (const auto it = wants->second.find(who); it != wants->second.end()) had = it->second;
    // select() replaces a part's wish, so the old bits are passed along. With 0x420000 held,
    // adding 0x20000 brings no new bit and sends nothing.
    if ((had | mask) != had || selected_.find(window) == selected_.end()) select(window, who, had | mask);
}

void X11Connection::forget(xcb_window_t window) {
    // No request is sent, as the window no longer exists. The server may reuse its id, and a stale
    // entry would make select() skip the request for the new window.
    interests_.erase(window);
    selected_.erase(window);
}

std::uint32_t X11Connection::selected(xcb_window_t window) const {
    const auto it = selected_.find(window);
    // This is the union over all parts, not the wish of one.
    return it == selected_.end() ? 0 : it->second;
}

}  // namespace tarno::x11
