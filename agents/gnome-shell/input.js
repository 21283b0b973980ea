// The agent's side of the input: the held modifiers, read while the user is active, and every key,
// click and motion while TARNO is armed, taken from the applications and told to TARNO.
// SPDX-License-Identifier: MIT
/* exported TarnoInput */
/* global ShellCompat, Flag, flagsOfState, modifierFlagOfKeysym, LetterPlaces */

// Input held without a reply from TARNO for this long goes back (a stopped or stuck TARNO): TARNO
// answers at least every 250 ms while the input is held, and the input is back within 1.5 s of
// TARNO's last answer with room for the key that finds it back.
const HeartbeatLimitMs = 1200;
// The seat's modifiers are read this often while the user is active, and not after this long idle.
const ModifierPollMs = 20;
const IdleAfterMs = 1000;

class TarnoInput {
    // agent: tell(method, args, done) to TARNO, generation() of the TARNO met.
    constructor(agent) {
        this._agent = agent;
        this._flags = Flag.None;
        this._capsHeld = false;
        this._grab = null;
        this._modal = null;
        this._heldKeys = new Set();
        this._motionInFlight = 0;
        this._motionPending = null;
        this._firstMotionAfterPress = false;
        // The modifiers: keys that go to a Wayland window never pass through the shell, so the
        // seat's state is read every 20 ms while the user is active, and not at all once nothing
        // happened for a second; while the input is held, its own events say them at once.
        this._idleMonitor = global.backend.get_core_idle_monitor();
        this._idleWatch = this._idleMonitor.add_idle_watch(IdleAfterMs, () => this._userIdle());
        this._startPolling();
    }

    destroy() {
        this.release(false);
        this._stopPolling();
        for (const watch of [this._activeWatch, this._idleWatch]) {
            if (watch)
                this._idleMonitor.remove_watch(watch);
        }
        this._activeWatch = this._idleWatch = 0;
    }

    get flags() {
        return this._flags;
    }

    // A new TARNO (or none): nothing of the old one's motions is waited for.
    reset() {
        this._motionInFlight = 0;
        this._motionPending = null;
    }

    // --- taking the input ----------------------------------------------------------------------
    capture(flags) {
        this._captureFlags = flags;
        // The chord may be gone already by the time the command arrives.
        if ((this._flags & flags) !== flags || this._grab)
            return;
        this._modal = new St.Widget({
            name: 'tarno-input', reactive: true, can_focus: true, opacity: 0, x: 0, y: 0,
            width: global.stage.width, height: global.stage.height,
        });
        ShellCompat.addChild(Main.layoutManager.uiGroup, this._modal);
        this._modal.connect('captured-event', (actor, event) => this._capturedEvent(event));
        this._grab = Main.pushModal(this._modal, { actionMode: Shell.ActionMode.NONE });
        if (!ShellCompat.grabHasKeyboard(this._grab)) {
            // Another grab holds the keyboard: keys would go on reaching the application while
            // TARNO believes them held. Given up at once, and TARNO is told why.
            this.release(false);
            this._agent.tell('State', new GLib.Variant('(s)', [JSON.stringify({
                captured: false, refused: 'another grab holds the keyboard',
            })]));
            return;
        }
        this._heldKeys.clear();
        this.heartbeat();
    }

    // Gives the input back; told: say so to TARNO (the agent let go by itself).
    release(told) {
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
            this._agent.tell('State', new GLib.Variant('(s)', [JSON.stringify({ captured: false })]));
    }

    // TARNO answered: the input stays held for another 1.2 s.
    heartbeat() {
        if (this._heartbeatSource)
            GLib.source_remove(this._heartbeatSource);
        this._heartbeatSource = 0;
        if (!this._grab)
            return;
        this._heartbeatSource = GLib.timeout_add(GLib.PRIORITY_HIGH, HeartbeatLimitMs, () => {
            this._heartbeatSource = 0;
            console.warn('TARNO: TARNO did not answer for 1.2 s: the keyboard and the mouse are given back');
            this.release(true);
            return GLib.SOURCE_REMOVE;
        });
    }

    // --- the modifiers -------------------------------------------------------------------------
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
        this._agent.tell('Modifiers', new GLib.Variant('(uuii)', [flags, keysym, Math.round(x), Math.round(y)]));
        // Let go at once when the chord is let go, before TARNO hears of it.
        if (this._grab && (flags & this._captureFlags) !== this._captureFlags)
            this.release(true);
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

    // --- the held input ------------------------------------------------------------------------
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
            this._agent.tell('Key', new GLib.Variant('(busbu)', [pressed, keysym, LetterPlaces[code] || '', repeat,
                flags]));
            return Clutter.EVENT_STOP;
        }
        if (type === T.BUTTON_PRESS || type === T.BUTTON_RELEASE) {
            this._flushMotion();
            this._firstMotionAfterPress = type === T.BUTTON_PRESS;
            const [x, y] = event.get_coords();
            this._agent.tell('Button', new GLib.Variant('(buiiuu)', [type === T.BUTTON_PRESS, event.get_button(),
                Math.round(x), Math.round(y), event.get_time() >>> 0, flags]));
            // A drag starts where it was pressed: the shell's first motion after a press may already
            // have travelled several pixels, which TARNO takes as where the drag starts.
            if (type === T.BUTTON_PRESS && event.get_button() === 1) {
                this._firstMotionAfterPress = false;
                this._sendMotion(Math.round(x), Math.round(y), flags, true);
            }
            return Clutter.EVENT_STOP;
        }
        if (type === T.SCROLL) {
            // The wheel as X11 numbers its steps: a press of 4 up, of 5 down.
            this._flushMotion();
            const steps = this._wheelSteps(event);
            const [x, y] = event.get_coords();
            for (let i = 0; i < Math.abs(steps); i++) {
                this._agent.tell('Button', new GLib.Variant('(buiiuu)', [true, steps > 0 ? 4 : 5, Math.round(x),
                    Math.round(y), event.get_time() >>> 0, flags]));
            }
            return Clutter.EVENT_STOP;
        }
        if (type === T.MOTION) {
            const [x, y] = event.get_coords();
            const now = this._firstMotionAfterPress;
            this._firstMotionAfterPress = false;
            this._sendMotion(Math.round(x), Math.round(y), flags, now);
            return Clutter.EVENT_STOP;
        }
        // Crossings only say where the pointer is: Clutter wants them passed on.
        if (type === T.ENTER || type === T.LEAVE)
            return Clutter.EVENT_PROPAGATE;
        return Clutter.EVENT_STOP;
    }

    // Whole wheel steps, up positive; a smooth wheel's deltas add up until they make one. A notch may
    // come twice, as a step and as a smooth scroll of the same moment: the second says nothing new.
    _wheelSteps(event) {
        if (event.get_flags() & Clutter.EventFlags.POINTER_EMULATED)
            return 0;
        const direction = event.get_scroll_direction();
        const smooth = direction === Clutter.ScrollDirection.SMOOTH;
        const time = event.get_time();
        if (this._wheelTime === time && this._wheelSmooth !== smooth)
            return 0;
        this._wheelTime = time;
        this._wheelSmooth = smooth;
        if (direction === Clutter.ScrollDirection.UP)
            return 1;
        if (direction === Clutter.ScrollDirection.DOWN)
            return -1;
        if (!smooth)
            return 0;
        const [, dy] = event.get_scroll_delta();
        this._wheelRest = (this._wheelRest || 0) - dy;
        const whole = Math.trunc(this._wheelRest);
        this._wheelRest -= whole;
        return whole;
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
        const generation = this._agent.generation();
        this._agent.tell('Motion', new GLib.Variant('(iiu)', [x, y, flags]), () => {
            if (generation !== this._agent.generation())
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
}
