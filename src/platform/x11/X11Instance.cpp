// The single instance: one TARNO per X display, held as a selection owned by a window of its own;
// later launches hand their request to it over that window, and a stolen selection is noticed.
// SPDX-License-Identifier: MIT
#include "platform/x11/X11Instance.h"

#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <type_traits>
#include <utility>

#include <QCoreApplication>
#include <QTimer>

#include <xcb/res.h>

#include "platform/Log.h"

namespace tarno::x11 {

namespace {

// A later launch waits this long for the running instance to answer its request.
constexpr int requestAnswerMilliseconds = 3000;
// A selection taken this many times within the window is left to the taker: two clients that both
// insist would otherwise trade it for ever.
constexpr int retakesAllowed = 3;
// Losses older than this are forgotten, so the limit applies to a quarrel going on now and not to
// the whole run.
constexpr std::int64_t retakeWindowMs = 10000;

std::string hexWindow(xcb_window_t window) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%x", window);
    return text;
}

// One entry of an X-Resource client id query (which client, which of its ids), as the request
// declares it.
template <class>
struct ThirdParameter;
// Matches a pointer to a function of three parameters and yields what the third one points to. The
// pointer has to come off before the const, because the const belongs to the pointee.
template <class R, class A, class B, class C>
struct ThirdParameter<R (*)(A, B, C)> {
    using type = std::remove_cv_t<std::remove_pointer_t<C>>;
};
using ClientIdQuery = ThirdParameter<decltype(&xcb_res_query_client_ids)>::type;

// An answer as it travels in a client message: the window, then its flags.
X11Desktop::InstanceAnswer answerFrom(std::uint32_t window, std::uint32_t flags) {
    // A window number above Welcome leaves answer.window at its default, so such a number from
    // another process is never cast to the enum.
    X11Desktop::InstanceAnswer answer;
    if (window <= std::uint32_t(X11Desktop::InstanceWindow::Welcome))
        answer.window = X11Desktop::InstanceWindow(window);
    // The bits mirror those reply() packs: flags of 5 mean opens and busy, not repeated.
    answer.opens = (flags & 1u) != 0;
    answer.repeated = (flags & 2u) != 0;
    answer.busy = (flags & 4u) != 0;
    return answer;
}

}  // namespace

InstanceLock::InstanceLock(X11Connection& connection, EventDispatcher& events) : x_(connection) {
    events.want(*this, {XCB_CLIENT_MESSAGE, XCB_SELECTION_CLEAR});
}

xcb_window_t InstanceLock::holder() const {
    return x_.selectionOwner(x_.atoms().instanceSelection);
}

// Asks the X-Resource extension first and falls back on the window's own property; empty when
// neither gives a process id.
std::optional<pid_type> InstanceLock::processOfClient(xcb_window_t window) const {
    // The server knows the process of a local client whatever the client says about itself.
    if (const auto* ext = xcb_get_extension_data(x_.conn(), &xcb_res_id); ext && ext->present) {
        // Only the process id is asked for, so every value that comes back is one.
        const ClientIdQuery query{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        const auto ids = x_.ask(xcb_res_query_client_ids(x_.conn(), 1, &query)).take(xcb_res_query_client_ids_reply);
        // An entry without a value is passed over, and if none has one the property below is still
        // tried.
        if (ids)
            for (auto it = xcb_res_query_client_ids_ids_iterator(ids.get()); it.rem; xcb_res_client_id_value_next(&it))
                if (xcb_res_client_id_value_value_length(it.data) >= 1)
                    return pid_type(*xcb_res_client_id_value_value(it.data));
    }
    // This is only the client's own word, so it comes second.
    const auto pid = x_.values32(window, x_.ewmh()._NET_WM_PID, XCB_ATOM_CARDINAL);
    if (pid && !pid->empty()) return pid_type((*pid)[0]);
    return std::nullopt;
}

// Names a client for error texts and the log, such as "window 0x1a, process 42"; the process part
// is left out when it is unknown.
std::string InstanceLock::describeClient(xcb_window_t window) const {
    std::string text = "window " + hexWindow(window);
    if (const auto pid = processOfClient(window)) text += ", process " + std::to_string(*pid);
    return text;
}

// On success the window stays and keeps the selection. On failure `error` names the holder and no
// window is left behind.
bool InstanceLock::claim(std::string& error) {
    xcb_connection_t* c = x_.conn();
    // The window has to exist before it can own the selection, and later launches send their
    // requests to it.
    ownWindow_ = xcb_generate_id(c);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(c, 0, ownWindow_, x_.root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    // Where the server cannot tell the process, the window does.
    const std::uint32_t pid = std::uint32_t(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, ownWindow_, x_.ewmh()._NET_WM_PID, XCB_ATOM_CARDINAL, 32, 1, &pid);
    // The grab makes the look and the taking one step. Without it two launches could both see no
    // owner, and the second would take the selection from the first.
    xcb_grab_server(c);
    const xcb_window_t holder = this->holder();
    if (holder == XCB_NONE) xcb_set_selection_owner(c, ownWindow_, x_.atoms().instanceSelection, XCB_CURRENT_TIME);
    xcb_ungrab_server(c);
    // Sends the ungrab out now, since other clients' requests wait while the server is grabbed.
    xcb_flush(c);
    // Setting an owner brings no answer, so the owner is read again to learn whether it worked. If
    // another client held the selection before, that one is reported: holder 0x40 gives owner
    // 0x40, which is not ownWindow_, and the claim fails.
    const xcb_window_t owner = holder != XCB_NONE ? holder : this->holder();
    if (owner != ownWindow_) {
        const QString holderSaid = owner != XCB_NONE
                                       ? QString::fromStdString(describeClient(owner))
                                       : QCoreApplication::translate("X11Instance", "it let go meanwhile");
        error =
            "tarno: " + QCoreApplication::translate("X11Instance", "TARNO already runs on the X display \"%1\" (%2)")
                            .arg(QString::fromStdString(x_.displayName()), holderSaid)
                            .toStdString();
        xcb_destroy_window(c, ownWindow_);
        // With no window of its own, handle() ignores whatever comes.
        ownWindow_ = XCB_NONE;
        return false;
    }
    return true;
}

// The asking side of handle() and reply(). It reads the connection itself and drops every event
// that is not its answer, so nothing else may be relying on events from this connection meanwhile.
bool InstanceLock::ask(Request request, Answer& answer, std::string& error) {
    xcb_connection_t* c = x_.conn();
    const xcb_atom_t requestAtom = x_.atoms().instanceRequest;
    const xcb_window_t owner = holder();
    if (owner == XCB_NONE || requestAtom == XCB_NONE) {
        error = "no TARNO holds the X display \"" + x_.displayName() + "\" any more";
        return false;
    }
    // The answer comes back to a window of this process.
    const xcb_window_t answerWindow = xcb_generate_id(c);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(c, 0, answerWindow, x_.root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = owner;
    message.type = requestAtom;
    message.data.data32[0] = std::uint32_t(request);
    message.data.data32[1] = answerWindow;
    // No event mask: the message goes to the client that made the window.
    xcb_send_event(c, 0, owner, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(c);

    bool answered = false;
    // The deadline is fixed once, so unrelated events do not lengthen the wait: one that arrives
    // after 1200 ms leaves 1800 ms to poll.
    const std::int64_t deadline = nowMs() + requestAnswerMilliseconds;
    while (!answered && !xcb_connection_has_error(c)) {
        // Empties the queue before sleeping: events xcb has already read no longer make the
        // descriptor readable, and poll would sleep past them.
        while (auto* event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* reply = reinterpret_cast<const xcb_client_message_event_t*>(event);
                // The holder echoes the request code, so an answer must match in window, type and
                // code. The first match counts; later events are only freed.
                if (!answered && reply->window == answerWindow && reply->type == requestAtom &&
                    reply->data.data32[0] == std::uint32_t(request)) {
                    answered = true;
                    answer = answerFrom(reply->data.data32[2], reply->data.data32[3]);
                }
            }
            std::free(event);
        }
        const std::int64_t left = deadline - nowMs();
        if (answered || left <= 0) break;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, int(left));
    }
    xcb_destroy_window(c, answerWindow);
    xcb_flush(c);
    if (!answered) error = "the holder (" + describeClient(owner) + ") did not answer as TARNO does";
    return answered;
}

void InstanceLock::handle(const xcb_generic_event_t* event) {
    if (ownWindow_ == XCB_NONE) return;
    const xcb_atom_t requestAtom = x_.atoms().instanceRequest;
    const int type = event->response_type & 0x7f;
    if (type == XCB_CLIENT_MESSAGE) {
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // The format is checked before data32 is read, as only format 32 carries such values.
        if (message->window != ownWindow_ || message->type != requestAtom || message->format != 32) return;
        const std::uint32_t code = message->data.data32[0];
        if (code == SyncCode) {
            // The time runs from the first sync waiting, so later ones that join it cannot put off
            // the limit.
            if (syncsWaiting_.empty()) syncsSince_ = nowMs();
            syncsWaiting_.push_back(message->data.data32[1]);
            // From the event loop, after the rest of this batch of events and what it queued.
            if (!syncCheckPending_) {
                syncCheckPending_ = true;
                QTimer::singleShot(0, [this] { answerSyncs(); });
            }
            return;
        }
        if (code != std::uint32_t(Request::OpenPreferences) && code != std::uint32_t(Request::OpenAbout)) {
            qCWarning(lcTarno, "a request TARNO does not know (%u) came over the X display; it is ignored", code);
            return;
        }
        const auto decision = requests_.take(nowMs());
        Answer answer;
        // A request that is not served never reaches handler_, but it still gets an answer, marked
        // busy, so the asker need not wait out its deadline.
        answer.busy = !decision.serve;
        if (decision.serve && handler_) answer = handler_(Request(code), decision.firstOfBurst);
        // Sent only once handler_ has returned, so a handler slower than requestAnswerMilliseconds
        // answers a launch that has given up.
        reply(message->data.data32[1], code, answer);
        return;
    }
    if (type == XCB_SELECTION_CLEAR) {
        const auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(event);
        if (clear->owner != ownWindow_ || clear->selection != x_.atoms().instanceSelection) return;
        // Read before the selection is taken back, as afterwards the owner would be this window
        // and the taker unknown.
        const xcb_window_t taker = holder();
        const std::string who = taker != XCB_NONE ? describeClient(taker) : std::string("a client that let go again");
        const std::int64_t now = nowMs();
        std::erase_if(selectionLosses_, [now](std::int64_t t) { return now - t > retakeWindowMs; });
        selectionLosses_.push_back(now);
        // This loss is already counted. Losses at 0, 2000 and 4000 ms are each answered by a
        // retake, and a fourth at 6000 is not; at 10001 the first would have expired and the
        // fourth would be retaken too.
        if (int(selectionLosses_.size()) > retakesAllowed) {
            qCWarning(lcTarno,
                      "another client (%s) keeps taking the selection that marks TARNO on the X display \"%s\"; "
                      "TARNO runs on without it, and a second TARNO could start",
                      who.c_str(), x_.displayName().c_str());
            return;
        }
        xcb_set_selection_owner(x_.conn(), ownWindow_, x_.atoms().instanceSelection, XCB_CURRENT_TIME);
        // The owner is read back because the request itself reports no refusal.
        const bool back = holder() == ownWindow_;
        qCWarning(lcTarno, "another client (%s) took the selection that marks TARNO on the X display \"%s\"; %s",
                  who.c_str(), x_.displayName().c_str(), back ? "TARNO took it back" : "TARNO could not take it back");
    }
}

// Serves both requests and syncs; the code sent back lets the asker tell which one is answered.
void InstanceLock::reply(xcb_window_t to, std::uint32_t code, const Answer& answer) {
    xcb_client_message_event_t reply{};
    reply.response_type = XCB_CLIENT_MESSAGE;
    reply.format = 32;
    reply.window = to;
    reply.type = x_.atoms().instanceRequest;
    reply.data.data32[0] = code;
    reply.data.data32[1] = 1;
    reply.data.data32[2] = std::uint32_t(answer.window);
    reply.data.data32[3] = (answer.opens ? 1u : 0u) | (answer.repeated ? 2u : 0u) | (answer.busy ? 4u : 0u);
    xcb_send_event(x_.conn(), 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&reply));
    xcb_flush(x_.conn());
}

// Runs from the event loop and answers all waiting syncs together, once settled_ agrees or
// SyncLimitMs has passed.
void InstanceLock::answerSyncs() {
    syncCheckPending_ = false;
    if (syncsWaiting_.empty()) return;
    // Without a settled_ callback there is nothing to wait for.
    const bool settled = !settled_ || settled_();
    const bool late = nowMs() - syncsSince_ >= SyncLimitMs;
    if (!settled && !late) {
        // Set again before the new timer, so a sync arriving in between joins this wait and starts
        // no second timer.
        syncCheckPending_ = true;
        QTimer::singleShot(20, [this] { answerSyncs(); });
        return;
    }
    Answer answer;
    // Busy here means the limit ran out before things settled.
    answer.busy = !settled;
    // The list is emptied before the first reply goes out, so the next sync starts a new wait with
    // its own syncsSince_.
    for (xcb_window_t to : std::exchange(syncsWaiting_, {})) reply(to, SyncCode, answer);
}

}  // namespace tarno::x11
