// TARNO's agent inside GNOME Shell: reports modifiers, windows and monitors to TARNO, takes the
// input while TARNO is armed, and carries out the commands of the TARNO it met.
// SPDX-License-Identifier: MIT
//
// Shared by both extension forms (forms/): the form around it binds Clutter, Gio, GLib, Meta, Shell,
// St, Main, PanelMenu, PopupMenu and ShellVersion, and makes a TarnoAgent to enable and disable.

const TarnoBusName = 'io.github.tarno.Tarno';
const TarnoPath = '/io/github/tarno/Agent';
const TarnoInterface = 'io.github.tarno.Agent1';
const TarnoVersion = /* @INTERFACE_VERSION@ */ 1;
// Input held without a reply from TARNO for this long goes back (a stopped or stuck TARNO): TARNO
// answers at least every 250 ms while the input is held, and the input is back within 1.5 s of
// TARNO's last answer with room for the key that finds it back.
const HeartbeatLimitMs = 1200;
// Longer than TARNO's longest wait before it answers a poll.
const PollTimeoutMs = 20000;
// The seat's modifiers are read this often while the user is active, and not after this long idle.
const ModifierPollMs = 20;
const IdleAfterMs = 1000;
// The longest a frame waits for the one before it to take.
const FrameSettleMs = 200;

const Flag = {
    None: 256, CapsLock: 1 << 16, Shift: 1 << 17, Control: 1 << 18, Option: 1 << 19, Command: 1 << 20,
};

// The flag a modifier key holds down (0 for other keys).
function modifierFlagOfKeysym(keysym) {
    switch (keysym) {
    case 0xffeb: case 0xffec: return Flag.Command; // Super_L, Super_R
    case 0xffe1: case 0xffe2: return Flag.Shift;
    case 0xffe3: case 0xffe4: return Flag.Control;
    case 0xffe9: case 0xffea: case 0xffe7: case 0xffe8: case 0xfe03: return Flag.Option; // Alt, Meta, AltGr
    case 0xffe5: return Flag.CapsLock;
    default: return 0;
    }
}

// The held modifiers of an event's state (the state before the event); Caps Lock counts while held.
function flagsOfState(state, capsHeld) {
    const M = Clutter.ModifierType;
    let flags = Flag.None;
    if (state & M.SHIFT_MASK)
        flags |= Flag.Shift;
    if (state & M.CONTROL_MASK)
        flags |= Flag.Control;
    if (state & M.MOD1_MASK)
        flags |= Flag.Option;
    if (state & (M.SUPER_MASK | M.MOD4_MASK))
        flags |= Flag.Command;
    if (capsHeld)
        flags |= Flag.CapsLock;
    return flags;
}

// The XKB names of the letter keys by their hardware (XKB) key codes, so that TARNO finds the
// letter of a US keyboard where the active layout has none.
const LetterPlaces = (() => {
    const places = {};
    const rows = [[24, 'AD', 10], [38, 'AC', 9], [52, 'AB', 7]];
    for (const [first, row, count] of rows) {
        for (let i = 0; i < count; i++)
            places[first + i] = `${row}${String(i + 1).padStart(2, '0')}`;
    }
    return places;
})();

function rectOf(r) {
    return { x: r.x, y: r.y, width: r.width, height: r.height };
}

var TarnoAgent = class TarnoAgent {
    enable() {
        this._signals = [];
        this._windows = new Map(); // id -> { window, ids }
        this._dirty = new Set();
        this._closed = new Set();
        this._core = null; // the unique name whose Hello reply accepted this agent
        this._generation = 0;
        this._flags = Flag.None;
        this._capsHeld = false;
        this._grab = null;
        this._modal = null;
        this._heldKeys = new Set();
        this._motionInFlight = 0;
        this._motionPending = null;
        this._firstMotionAfterPress = false;
        this._indicator = null;
        this._saidMismatch = false;
        this._bus = Gio.DBus.session;

        this._connect(global.display, 'window-created', (d, w) => this._track(w, true));
        this._connect(global.display, 'notify::focus-window', () => this._stateChanged('focus'));
        this._connect(global.display, 'workareas-changed', () => this._stateChanged('monitors'));
        this._connect(Main.layoutManager, 'monitors-changed', () => this._stateChanged('monitors'));
        for (const actor of global.get_window_actors())
            this._track(actor.meta_window, false);

        // The modifiers: keys that go to a Wayland window never pass through the shell, so the
        // seat's state is read every 20 ms while the user is active, and not at all once nothing
        // happened for a second; while the input is held, its own events say them at once.
        this._idleMonitor = global.backend.get_core_idle_monitor();
        this._idleWatch = this._idleMonitor.add_idle_watch(IdleAfterMs, () => this._userIdle());
        this._startPolling();
        this._watch = Gio.bus_watch_name_on_connection(this._bus, TarnoBusName, Gio.BusNameWatcherFlags.NONE,
            (bus, name, owner) => this._coreAppeared(owner), () => this._coreVanished());
    }

    disable() {
        this._release(false);
        this._stopPolling();
        if (this._activeWatch) {
            this._idleMonitor.remove_watch(this._activeWatch);
            this._activeWatch = 0;
        }
        if (this._idleWatch) {
            this._idleMonitor.remove_watch(this._idleWatch);
            this._idleWatch = 0;
        }
        if (this._watch) {
            Gio.bus_unwatch_name(this._watch);
            this._watch = 0;
        }
        this._forgetCore();
        for (const [object, id] of this._signals)
            object.disconnect(id);
        this._signals = [];
        for (const entry of this._windows.values()) {
            for (const id of entry.ids)
                entry.window.disconnect(id);
            if (entry.inflightSource)
                GLib.source_remove(entry.inflightSource);
        }
        this._windows.clear();
        this._dropIndicator();
        if (this._flushSource) {
            GLib.source_remove(this._flushSource);
            this._flushSource = 0;
        }
    }

    _connect(object, signal, handler) {
        this._signals.push([object, object.connect(signal, handler)]);
    }

    // --- TARNO on the bus --------------------------------------------------------------------
    _coreAppeared(owner) {
        this._forgetCore();
        const generation = ++this._generation;
        this._call(owner, 'Hello', new GLib.Variant('(sus)', [`GNOME Shell ${ShellVersion}`,
            TarnoVersion, JSON.stringify({ modifiers: true, capture: true, buttons: true, indicator: true })]),
        '(u)', (reply, error) => {
            if (generation !== this._generation)
                return;
            if (error) {
                if (Gio.DBusError.get_remote_error(error) === `${TarnoInterface}.Error.Version`) {
                    Gio.DBusError.strip_remote_error(error);
                    this._sayOnce(error.message);
                } else {
                    log(`TARNO: TARNO did not answer the agent's greeting: ${error.message}`);
                }
                return;
            }
            const [version] = reply.deepUnpack();
            if (version !== TarnoVersion) {
                this._sayOnce(`TARNO speaks version ${version} of its agent interface and this extension ` +
                    `version ${TarnoVersion}: install the extension that came with this TARNO and log in again`);
                return;
            }
            this._core = owner;
            this._saidMismatch = false;
            log(`TARNO: met TARNO at ${owner}`);
            this._pushAll();
            this._poll(generation);
        });
    }

    _coreVanished() {
        this._release(false);
        this._forgetCore();
        this._dropIndicator();
    }

    _forgetCore() {
        this._core = null;
        this._generation++;
        if (this._retrySource) {
            GLib.source_remove(this._retrySource);
            this._retrySource = 0;
        }
        if (this._cancellable)
            this._cancellable.cancel();
        this._cancellable = new Gio.Cancellable();
        this._motionInFlight = 0;
        this._motionPending = null;
    }

    _sayOnce(line) {
        if (!this._saidMismatch)
            log(`TARNO: ${line}`);
        this._saidMismatch = true;
    }

    _call(destination, method, args, replyType, done) {
        this._bus.call(destination, TarnoPath, TarnoInterface, method, args,
            replyType ? new GLib.VariantType(replyType) : null, Gio.DBusCallFlags.NO_AUTO_START,
            method === 'NextCommands' ? PollTimeoutMs : -1, this._cancellable, (bus, result) => {
                let reply = null, error = null;
                try {
                    reply = bus.call_finish(result);
                } catch (e) {
                    error = e;
                }
                if (done)
                    done(reply, error);
            });
    }

    // A call to the TARNO this agent met; nothing goes anywhere before it met one. A call whose
    // answer nobody waits for asks for none: one message instead of two, in a drag's every step.
    _tell(method, args, done) {
        if (!this._core)
            return;
        if (!done) {
            // Without a callback, GDBus sends the call as one that expects no reply.
            this._bus.call(this._core, TarnoPath, TarnoInterface, method, args, null, Gio.DBusCallFlags.NO_AUTO_START,
                -1, null, null);
            return;
        }
        const generation = this._generation;
        this._call(this._core, method, args, null, (reply, error) => {
            if (error && generation === this._generation &&
                !error.matches(Gio.IOErrorEnum, Gio.IOErrorEnum.CANCELLED))
                log(`TARNO: ${method} was refused: ${error.message}`);
            if (done)
                done();
        });
    }

    // The long poll: commands come only as replies to this agent's own calls to the name it met.
    _poll(generation) {
        this._call(this._core, 'NextCommands', null, '(s)', (reply, error) => {
            if (generation !== this._generation)
                return;
            if (error) {
                if (error.matches(Gio.IOErrorEnum, Gio.IOErrorEnum.CANCELLED))
                    return;
                // TARNO is still there but did not answer: try again shortly; the watchdog keeps
                // the input from being held meanwhile.
                log(`TARNO: TARNO did not answer in time: ${error.message}`);
                this._retrySource = GLib.timeout_add(GLib.PRIORITY_DEFAULT, 500, () => {
                    this._retrySource = 0;
                    if (generation === this._generation)
                        this._poll(generation);
                    return GLib.SOURCE_REMOVE;
                });
                return;
            }
            this._heartbeat();
            let commands = [];
            try {
                commands = JSON.parse(reply.deepUnpack()[0]);
            } catch (e) {
                log(`TARNO: TARNO sent commands that are no JSON: ${e.message}`);
            }
            if (Array.isArray(commands)) {
                for (const command of commands) {
                    try {
                        this._run(command);
                    } catch (e) {
                        log(`TARNO: the command ${JSON.stringify(command)} failed: ${e.message}`);
                    }
                }
            }
            this._poll(generation);
        });
    }

    _run(command) {
        const window = () => {
            const entry = this._windows.get(command.id);
            return entry ? entry.window : null;
        };
        switch (command.do) {
        case 'capture':
            this._capture(command.flags | 0);
            break;
        case 'release':
            this._release(false);
            break;
        case 'frame': {
            const entry = this._windows.get(command.id);
            if (entry)
                this._frame(entry, command);
            break;
        }
        case 'minimize': {
            const w = window();
            if (w)
                w.minimize();
            break;
        }
        case 'unminimize': {
            const w = window();
            if (w) {
                w.unminimize();
                w.activate(global.get_current_time());
            }
            break;
        }
        case 'focus': {
            const w = window();
            if (w)
                w.activate(global.get_current_time());
            break;
        }
        case 'indicator':
            this._showIndicator(command);
            break;
        default:
            break;
        }
    }

    // A Wayland window takes a new size when its client has drawn it: a second resize sent before
    // that lands out of order, so a frame waits until the one before it took (or 200 ms passed),
    // and only the newest waiting frame is kept.
    _frame(entry, frame) {
        if (entry.inflight) {
            entry.next = frame;
            return;
        }
        const w = entry.window;
        if (w.get_maximized())
            w.unmaximize(Meta.MaximizeFlags.BOTH);
        const r = w.get_frame_rect();
        if (r.width === frame.width && r.height === frame.height) {
            w.move_frame(true, frame.x, frame.y);
            return;
        }
        w.move_resize_frame(true, frame.x, frame.y, frame.width, frame.height);
        entry.inflight = frame;
        entry.inflightSource = GLib.timeout_add(GLib.PRIORITY_DEFAULT, FrameSettleMs, () => {
            entry.inflightSource = 0;
            this._frameSettled(entry);
            return GLib.SOURCE_REMOVE;
        });
    }

    _frameSettled(entry) {
        if (entry.inflightSource)
            GLib.source_remove(entry.inflightSource);
        entry.inflightSource = 0;
        entry.inflight = null;
        const next = entry.next;
        entry.next = null;
        if (next)
            this._frame(entry, next);
    }

    // --- taking the input --------------------------------------------------------------------
    _capture(flags) {
        this._captureFlags = flags;
        // The chord may be gone already by the time the command arrives.
        if ((this._flags & flags) !== flags || this._grab)
            return;
        this._modal = new St.Widget({ reactive: true, can_focus: true, opacity: 0, x: 0, y: 0,
            width: global.stage.width, height: global.stage.height });
        Main.layoutManager.uiGroup.add_child(this._modal);
        this._modal.connect('captured-event', (actor, event) => this._capturedEvent(event));
        this._grab = Main.pushModal(this._modal, { actionMode: Shell.ActionMode.NONE });
        this._heldKeys.clear();
        this._heartbeat();
    }

    // Gives the input back; told: say so to TARNO (the agent let go by itself).
    _release(told) {
        if (this._heartbeatSource) {
            GLib.source_remove(this._heartbeatSource);
            this._heartbeatSource = 0;
        }
        if (!this._grab)
            return;
        Main.popModal(this._grab);
        this._grab = null;
        this._modal.destroy();
        this._modal = null;
        this._motionPending = null;
        if (told)
            this._tell('State', new GLib.Variant('(s)', [JSON.stringify({ captured: false })]));
    }

    _heartbeat() {
        if (this._heartbeatSource)
            GLib.source_remove(this._heartbeatSource);
        this._heartbeatSource = 0;
        if (!this._grab)
            return;
        this._heartbeatSource = GLib.timeout_add(GLib.PRIORITY_HIGH, HeartbeatLimitMs, () => {
            this._heartbeatSource = 0;
            log('TARNO: TARNO did not answer for 1.2 s: the keyboard and the mouse are given back');
            this._release(true);
            return GLib.SOURCE_REMOVE;
        });
    }

    _startPolling() {
        if (this._pollSource)
            return;
        this._pollSource = GLib.timeout_add(GLib.PRIORITY_DEFAULT, ModifierPollMs, () => {
            const [x, y, state] = global.get_pointer();
            this._modifiersSeen(flagsOfState(state, this._capsHeld), 0, x, y);
            return GLib.SOURCE_CONTINUE;
        });
    }

    _stopPolling() {
        if (this._pollSource) {
            GLib.source_remove(this._pollSource);
            this._pollSource = 0;
        }
    }

    // A second without input: no key can change until the next input, which starts the poll again.
    _userIdle() {
        if (this._flags !== Flag.None || this._grab)
            return;
        this._stopPolling();
        if (!this._activeWatch) {
            this._activeWatch = this._idleMonitor.add_user_active_watch(() => {
                this._activeWatch = 0;
                this._startPolling();
            });
        }
    }

    _modifiersSeen(flags, keysym, x, y) {
        if (flags === this._flags && !keysym)
            return;
        this._flags = flags;
        if (this._core)
            this._tell('Modifiers', new GLib.Variant('(uuii)', [flags, keysym, Math.round(x), Math.round(y)]));
        // Let go at once when the chord is let go, before TARNO hears of it.
        if (this._grab && (flags & this._captureFlags) !== this._captureFlags)
            this._release(true);
    }

    // The modifiers an event of the held input says, and the key it names when it is one.
    _modifiersOfEvent(event) {
        const type = event.type();
        const T = Clutter.EventType;
        let keysym = 0;
        let flags;
        if (type === T.KEY_PRESS || type === T.KEY_RELEASE) {
            keysym = event.get_key_symbol();
            const bit = modifierFlagOfKeysym(keysym);
            if (bit === Flag.CapsLock)
                this._capsHeld = type === T.KEY_PRESS;
            flags = flagsOfState(event.get_state(), this._capsHeld);
            if (bit)
                flags = type === T.KEY_PRESS ? flags | bit : flags & ~bit;
            else
                keysym = 0;
        } else if (type === T.BUTTON_PRESS || type === T.BUTTON_RELEASE || type === T.MOTION) {
            flags = flagsOfState(event.get_state(), this._capsHeld);
        } else {
            return;
        }
        const [x, y] = event.get_coords();
        this._modifiersSeen(flags, keysym, x, y);
    }

    _capturedEvent(event) {
        this._modifiersOfEvent(event);
        if (!this._grab)
            return Clutter.EVENT_STOP; // the chord was let go: the input is back
        const type = event.type();
        const T = Clutter.EventType;
        const flags = this._flags;
        if (type === T.KEY_PRESS || type === T.KEY_RELEASE) {
            const keysym = event.get_key_symbol();
            if (modifierFlagOfKeysym(keysym))
                return Clutter.EVENT_STOP; // told as a modifier change already
            this._flushMotion();
            const code = event.get_key_code();
            const pressed = type === T.KEY_PRESS;
            const repeat = pressed && this._heldKeys.has(code);
            if (pressed)
                this._heldKeys.add(code);
            else
                this._heldKeys.delete(code);
            this._tell('Key', new GLib.Variant('(busbu)', [pressed, keysym, LetterPlaces[code] || '', repeat, flags]));
            return Clutter.EVENT_STOP;
        }
        if (type === T.BUTTON_PRESS || type === T.BUTTON_RELEASE) {
            this._flushMotion();
            this._firstMotionAfterPress = type === T.BUTTON_PRESS;
            const [x, y] = event.get_coords();
            this._tell('Button', new GLib.Variant('(buiiuu)', [type === T.BUTTON_PRESS, event.get_button(),
                Math.round(x), Math.round(y), event.get_time() >>> 0, flags]));
            return Clutter.EVENT_STOP;
        }
        if (type === T.MOTION) {
            const [x, y] = event.get_coords();
            const now = this._firstMotionAfterPress;
            this._firstMotionAfterPress = false;
            this._sendMotion(Math.round(x), Math.round(y), flags, now);
            return Clutter.EVENT_STOP;
        }
        return Clutter.EVENT_STOP;
    }

    // One motion on its way at a time; a newer one waiting replaces an older one. A motion that
    // must not be merged away (the first after a press: it records where a drag starts) goes at
    // once, and one waiting goes before any key or button, so that TARNO hears them in order.
    _sendMotion(x, y, flags, now) {
        if (this._motionInFlight > 0 && !now) {
            this._motionPending = [x, y, flags];
            return;
        }
        this._motionInFlight++;
        const generation = this._generation;
        this._tell('Motion', new GLib.Variant('(iiu)', [x, y, flags]), () => {
            if (generation !== this._generation)
                return;
            this._motionInFlight--;
            if (this._motionInFlight === 0 && this._motionPending && this._grab)
                this._flushMotion();
        });
    }

    _flushMotion() {
        const waiting = this._motionPending;
        this._motionPending = null;
        if (waiting)
            this._sendMotion(...waiting, true);
    }

    // --- what TARNO keeps --------------------------------------------------------------------
    _track(window, announce) {
        const id = window.get_id();
        if (this._windows.has(id))
            return;
        const changed = () => this._windowChanged(id);
        const ids = ['position-changed', 'size-changed', 'notify::minimized', 'notify::title']
            .map(signal => window.connect(signal, changed));
        ids.push(window.connect('unmanaged', () => {
            const entry = this._windows.get(id);
            if (entry) {
                for (const i of entry.ids)
                    window.disconnect(i);
                if (entry.inflightSource)
                    GLib.source_remove(entry.inflightSource);
            }
            this._windows.delete(id);
            this._dirty.delete(id);
            this._closed.add(id);
            this._stateChanged();
        }));
        this._windows.set(id, { window, ids, inflight: null, next: null, inflightSource: 0 });
        if (announce)
            this._windowChanged(id);
    }

    _windowChanged(id) {
        const entry = this._windows.get(id);
        const target = entry && entry.inflight;
        if (target) {
            const r = entry.window.get_frame_rect();
            if (r.x === target.x && r.y === target.y && r.width === target.width && r.height === target.height)
                this._frameSettled(entry);
        }
        this._dirty.add(id);
        this._stateChanged();
    }

    // Changes go out together once the shell has handled what caused them.
    _stateChanged(part) {
        if (part === 'focus')
            this._focusDirty = true;
        if (part === 'monitors')
            this._monitorsDirty = true;
        if (!this._flushSource) {
            this._flushSource = GLib.idle_add(GLib.PRIORITY_HIGH_IDLE, () => {
                this._flushSource = 0;
                this._flush();
                return GLib.SOURCE_REMOVE;
            });
        }
    }

    _describe(window) {
        const r = window.get_frame_rect();
        return {
            id: window.get_id(), pid: window.get_pid(), ...rectOf(r), minimized: window.minimized,
            normal: window.get_window_type() === Meta.WindowType.NORMAL, title: window.get_title() || '',
        };
    }

    _monitors() {
        const display = global.display;
        const workspace = global.workspace_manager.get_active_workspace();
        const primary = display.get_primary_monitor();
        const order = [primary];
        for (let i = 0; i < display.get_n_monitors(); i++) {
            if (i !== primary)
                order.push(i);
        }
        return order.map(i => ({
            ...rectOf(display.get_monitor_geometry(i)), free: rectOf(workspace.get_work_area_for_monitor(i)),
            scale: display.get_monitor_scale(i),
        }));
    }

    _focusId() {
        const focus = global.display.get_focus_window();
        return focus ? focus.get_id() : 0;
    }

    _flush() {
        if (!this._core) {
            this._dirty.clear();
            this._closed.clear();
            return;
        }
        const state = {};
        if (this._dirty.size) {
            state.windows = [...this._dirty].map(id => this._windows.get(id)).filter(e => e)
                .map(e => this._describe(e.window));
        }
        if (this._closed.size)
            state.closed = [...this._closed];
        if (this._focusDirty)
            state.focus = this._focusId();
        if (this._monitorsDirty)
            state.monitors = this._monitors();
        this._dirty.clear();
        this._closed.clear();
        this._focusDirty = this._monitorsDirty = false;
        if (Object.keys(state).length)
            this._tell('State', new GLib.Variant('(s)', [JSON.stringify(state)]));
    }

    _pushAll() {
        const [x, y] = global.get_pointer();
        const state = {
            monitors: this._monitors(),
            windows: [...this._windows.values()].map(e => this._describe(e.window)),
            focus: this._focusId(),
            pointer: { x, y },
            doubleClickTime: Clutter.Settings.get_default().double_click_time,
        };
        this._dirty.clear();
        this._closed.clear();
        this._tell('State', new GLib.Variant('(s)', [JSON.stringify(state)]));
        this._tell('Modifiers', new GLib.Variant('(uuii)', [this._flags, 0, x, y]));
    }

    // --- the top bar's indicator -------------------------------------------------------------
    _showIndicator(command) {
        if (!command.icon) {
            this._dropIndicator();
            return;
        }
        if (!this._indicator) {
            this._indicator = new PanelMenu.Button(0.0, 'TARNO', false);
            this._icon = new St.Icon({ style_class: 'system-status-icon' });
            this._indicator.add_child(this._icon);
            Main.panel.addToStatusArea('tarno', this._indicator);
        }
        const bytes = GLib.base64_decode(command.icon);
        this._icon.gicon = Gio.BytesIcon.new(new GLib.Bytes(bytes));
        this._indicator.accessible_name = command.tooltip || 'TARNO';
        const menu = this._indicator.menu;
        menu.removeAll();
        const serial = command.serial >>> 0;
        (command.items || []).forEach((item, index) => {
            if (item.separator) {
                menu.addMenuItem(new PopupMenu.PopupSeparatorMenuItem());
                return;
            }
            const entry = new PopupMenu.PopupMenuItem(item.title || '');
            entry.setSensitive(item.enabled !== false);
            entry.connect('activate', () => this._tell('Activate', new GLib.Variant('(uu)', [serial, index])));
            menu.addMenuItem(entry);
        });
    }

    _dropIndicator() {
        if (this._indicator) {
            this._indicator.destroy();
            this._indicator = null;
            this._icon = null;
        }
    }
};
