// TARNO's agent inside GNOME Shell: meets TARNO on the session bus, reports modifiers, windows and
// monitors to it, takes the input while TARNO is armed, and carries out the commands of the TARNO it
// met.
// SPDX-License-Identifier: MIT
//
// The extension is this file with the others of this folder before it (compat.js first), inside
// one of the forms (forms/): the form binds Clutter, Gio, GLib, Meta, Shell, St, Main, PanelMenu,
// PopupMenu and ShellVersion, and makes a TarnoAgent to enable and disable.
/* exported TarnoAgent */
/* global ShellCompat, TarnoWindows, TarnoInput, TarnoIndicator */

const TarnoBusName = 'io.github.tarno.Tarno';
const TarnoPath = '/io/github/tarno/Agent';
const TarnoInterface = 'io.github.tarno.Agent1';
const TarnoVersion = /* @INTERFACE_VERSION@ */ 1;
// Longer than TARNO's longest wait before it answers a poll.
const PollTimeoutMs = 20000;

class TarnoAgent {
    enable() {
        this._core = null; // the unique name whose Hello reply accepted this agent
        this._generation = 0;
        this._saidMismatch = false;
        this._bus = Gio.DBus.session;
        this._windows = new TarnoWindows(part => this._stateChanged(part));
        this._input = new TarnoInput({
            tell: (method, args, done) => this._tell(method, args, done),
            generation: () => this._generation,
        });
        this._indicator = new TarnoIndicator((serial, index) =>
            this._tell('Activate', new GLib.Variant('(uu)', [serial, index])));
        this._watch = Gio.bus_watch_name_on_connection(this._bus, TarnoBusName, Gio.BusNameWatcherFlags.NONE,
            (bus, name, owner) => this._coreAppeared(owner), () => this._coreVanished());
    }

    disable() {
        this._input.destroy();
        if (this._watch) {
            Gio.bus_unwatch_name(this._watch);
            this._watch = 0;
        }
        this._forgetCore();
        this._windows.destroy();
        this._indicator.drop();
        if (this._flushSource) {
            GLib.source_remove(this._flushSource);
            this._flushSource = 0;
        }
        this._windows = this._input = this._indicator = null;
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
                    console.warn(`TARNO: TARNO did not answer the agent's greeting: ${error.message}`);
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
            console.log(`TARNO: met TARNO at ${owner}`);
            this._pushAll();
            this._poll(generation);
        });
    }

    _coreVanished() {
        this._input.release(false);
        this._forgetCore();
        this._indicator.drop();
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
        this._input.reset();
    }

    _sayOnce(line) {
        if (!this._saidMismatch)
            console.warn(`TARNO: ${line}`);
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
                console.warn(`TARNO: ${method} was refused: ${error.message}`);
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
                console.warn(`TARNO: TARNO did not answer in time: ${error.message}`);
                this._retrySource = GLib.timeout_add(GLib.PRIORITY_DEFAULT, 500, () => {
                    this._retrySource = 0;
                    if (generation === this._generation)
                        this._poll(generation);
                    return GLib.SOURCE_REMOVE;
                });
                return;
            }
            this._input.heartbeat();
            let commands = [];
            try {
                commands = JSON.parse(reply.deepUnpack()[0]);
            } catch (e) {
                console.warn(`TARNO: TARNO sent commands that are no JSON: ${e.message}`);
            }
            if (Array.isArray(commands)) {
                for (const command of commands) {
                    try {
                        this._run(command);
                    } catch (e) {
                        console.warn(`TARNO: the command ${JSON.stringify(command)} failed: ${e.message}`);
                    }
                }
            }
            this._poll(generation);
        });
    }

    _run(command) {
        const window = () => this._windows.window(command.id);
        switch (command.do) {
        case 'capture':
            this._input.capture(command.flags | 0);
            break;
        case 'release':
            this._input.release(false);
            break;
        case 'frame':
            this._windows.frame(command.id, command);
            break;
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
            this._indicator.show(command);
            break;
        default:
            break;
        }
    }

    // --- what TARNO keeps --------------------------------------------------------------------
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

    _flush() {
        const state = {};
        this._windows.takeChanges(state, false);
        if (this._focusDirty)
            state.focus = this._windows.focusId();
        if (this._monitorsDirty)
            state.monitors = this._windows.monitors();
        this._focusDirty = this._monitorsDirty = false;
        if (this._core && Object.keys(state).length)
            this._tell('State', new GLib.Variant('(s)', [JSON.stringify(state)]));
    }

    _pushAll() {
        const [x, y] = global.get_pointer();
        const state = {
            monitors: this._windows.monitors(),
            focus: this._windows.focusId(),
            pointer: { x, y },
            doubleClickTime: ShellCompat.doubleClickTime(),
        };
        this._windows.takeChanges(state, true);
        this._tell('State', new GLib.Variant('(s)', [JSON.stringify(state)]));
        this._tell('Modifiers', new GLib.Variant('(uuii)', [this._input.flags, 0, x, y]));
    }
}
