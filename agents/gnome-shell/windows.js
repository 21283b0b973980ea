// What the agent knows of the shell's windows and monitors for TARNO, and how it sets a window's
// frame: one resize at a time, a window's limits and states taken into account.
// SPDX-License-Identifier: MIT
/* exported TarnoWindows */
/* global ShellCompat, placedFor, monitorOf */

// The longest a frame waits for the one before it (or for the window to leave fullscreen) to take.
const FrameSettleMs = 200;

function rectOf(r) {
    return { x: r.x, y: r.y, width: r.width, height: r.height };
}

function sameRect(a, b) {
    return a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;
}

class TarnoWindows {
    // changed(part): something TARNO keeps changed ('focus', 'monitors' or a window).
    constructor(changed) {
        this._changed = changed;
        this._windows = new Map(); // id -> { window, inflight, next, settle }
        this._dirty = new Set();
        this._closed = new Set();
        global.display.connectObject(
            'window-created', (d, w) => this._track(w, true),
            'notify::focus-window', () => this._changed('focus'),
            'workareas-changed', () => this._changed('monitors'), this);
        Main.layoutManager.connectObject('monitors-changed', () => this._changed('monitors'), this);
        for (const actor of global.get_window_actors())
            this._track(actor.meta_window, false);
    }

    destroy() {
        global.display.disconnectObject(this);
        Main.layoutManager.disconnectObject(this);
        for (const entry of this._windows.values())
            this._forget(entry);
        this._windows.clear();
    }

    has(id) {
        return this._windows.has(id);
    }

    window(id) {
        const entry = this._windows.get(id);
        return entry ? entry.window : null;
    }

    _track(window, announce) {
        const id = window.get_id();
        if (this._windows.has(id))
            return;
        const entry = { window, inflight: null, next: null, settle: 0 };
        const changed = () => this._windowChanged(entry);
        window.connectObject('position-changed', changed, 'size-changed', changed, 'notify::minimized', changed,
            'notify::title', changed, 'notify::fullscreen', changed, 'unmanaged', () => {
                this._forget(entry);
                this._windows.delete(id);
                this._dirty.delete(id);
                this._closed.add(id);
                this._changed();
            }, this);
        this._windows.set(id, entry);
        if (announce)
            this._windowChanged(entry);
    }

    _forget(entry) {
        entry.window.disconnectObject(this);
        if (entry.settle)
            GLib.source_remove(entry.settle);
        entry.settle = 0;
    }

    _windowChanged(entry) {
        const inflight = entry.inflight;
        if (inflight && this._took(entry, inflight))
            this._settled(entry);
        this._dirty.add(entry.window.get_id());
        this._changed();
    }

    // Whether the window did what was asked of it: left fullscreen; took the frame; or took a size
    // of its own (its limits), which then goes against the target's edge.
    _took(entry, inflight) {
        const w = entry.window;
        if (inflight.leavingFullscreen)
            return !w.is_fullscreen();
        const r = w.get_frame_rect();
        if (sameRect(r, inflight.target))
            return true;
        return r.width !== inflight.from.width || r.height !== inflight.from.height;
    }

    // --- setting a frame -----------------------------------------------------------------------
    // A Wayland window takes a new size when its client has drawn it: a second resize sent before
    // that lands out of order, so a frame waits until the one before it took (or 200 ms passed),
    // and only the newest waiting frame is kept.
    frame(id, target) {
        const entry = this._windows.get(id);
        if (!entry)
            return;
        if (entry.inflight) {
            entry.next = target;
            return;
        }
        const w = entry.window;
        if (w.is_fullscreen()) {
            // Out of fullscreen first: the shell puts the window back where it was before, and the
            // frame follows once it has.
            w.unmake_fullscreen();
            this._await(entry, { leavingFullscreen: true }, target);
            return;
        }
        if (ShellCompat.isMaximized(w))
            ShellCompat.unmaximize(w);
        const r = w.get_frame_rect();
        if (r.width === target.width && r.height === target.height) {
            w.move_frame(true, target.x, target.y);
            return;
        }
        if (!w.allows_resize()) {
            // A window of one size: moved to the target's edge as it is.
            const placed = placedFor(target, r.width, r.height, this._freeAreaFor(target));
            w.move_frame(true, placed.x, placed.y);
            return;
        }
        w.move_resize_frame(true, target.x, target.y, target.width, target.height);
        this._await(entry, { target, from: rectOf(r) }, null);
    }

    _await(entry, inflight, next) {
        entry.inflight = inflight;
        entry.next = next;
        entry.settle = GLib.timeout_add(GLib.PRIORITY_DEFAULT, FrameSettleMs, () => {
            entry.settle = 0;
            this._settled(entry);
            return GLib.SOURCE_REMOVE;
        });
    }

    _settled(entry) {
        if (entry.settle)
            GLib.source_remove(entry.settle);
        entry.settle = 0;
        const inflight = entry.inflight;
        entry.inflight = null;
        const next = entry.next;
        entry.next = null;
        if (inflight && inflight.target && !next)
            this._keepLimits(entry.window, inflight.target);
        if (next)
            this.frame(entry.window.get_id(), next);
    }

    // A window whose limits kept it from the target's size goes against the target's own edge,
    // wholly inside the free area of the target's monitor.
    _keepLimits(w, target) {
        const r = w.get_frame_rect();
        if (r.width === target.width && r.height === target.height)
            return;
        const placed = placedFor(target, r.width, r.height, this._freeAreaFor(target));
        if (placed.x !== r.x || placed.y !== r.y)
            w.move_frame(true, placed.x, placed.y);
    }

    _freeAreaFor(target) {
        const display = global.display;
        const geometries = [];
        for (let i = 0; i < display.get_n_monitors(); i++)
            geometries.push(rectOf(display.get_monitor_geometry(i)));
        const workspace = global.workspace_manager.get_active_workspace();
        return rectOf(workspace.get_work_area_for_monitor(monitorOf(target, geometries)));
    }

    // --- what TARNO keeps ----------------------------------------------------------------------
    _describe(window) {
        const r = window.get_frame_rect();
        return {
            id: window.get_id(), pid: window.get_pid(), ...rectOf(r), minimized: window.minimized,
            normal: window.get_window_type() === Meta.WindowType.NORMAL, title: window.get_title() || '',
            // A Wayland client's app id, an X11 client's WM_CLASS class: the id a window is left alone by.
            appId: window.get_wm_class() || '',
        };
    }

    monitors() {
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

    focusId() {
        const focus = global.display.get_focus_window();
        return focus ? focus.get_id() : 0;
    }

    // The windows changed and closed since the last call, into STATE; with ALL, every window.
    takeChanges(state, all) {
        const ids = all ? [...this._windows.keys()] : [...this._dirty];
        if (ids.length)
            state.windows = ids.map(id => this._windows.get(id)).filter(e => e).map(e => this._describe(e.window));
        if (this._closed.size && !all)
            state.closed = [...this._closed];
        this._dirty.clear();
        this._closed.clear();
    }
}
