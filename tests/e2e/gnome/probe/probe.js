// Test-only: what the compositor itself knows of windows and monitors, for the end-to-end tests;
// put inside the form the running GNOME Shell loads (legacy.js or module.js), which binds Clutter,
// Gio, GLib, Shell and Main.
// SPDX-License-Identifier: MIT
/* exported Probe, Xml */

const Xml = `<node><interface name="io.github.tarno.Probe1">
  <method name="Windows"><arg type="s" direction="out"/></method>
  <method name="Monitors"><arg type="s" direction="out"/></method>
  <method name="Pointer"><arg type="s" direction="out"/></method>
  <method name="Indicator"><arg type="s" direction="out"/></method>
  <method name="Screenshot"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
  <method name="Overview"><arg type="b" direction="out"/></method>
  <method name="HideOverview"/>
  <method name="RefuseGrabs"><arg type="b" direction="in"/><arg type="b" direction="out"/></method>
</interface></node>`;

function windows() {
    const focus = global.display.get_focus_window();
    return global.get_window_actors().map(a => a.meta_window).map(w => {
        const r = w.get_frame_rect();
        return {
            id: w.get_id(), title: w.get_title() || '', pid: w.get_pid(), x: r.x, y: r.y,
            width: r.width, height: r.height, minimized: w.minimized, focused: w === focus,
            type: w.get_window_type(), fullscreen: w.is_fullscreen(),
            maximized: w.is_maximized ? w.is_maximized() : w.get_maximized() !== 0,
        };
    });
}

function monitors() {
    const display = global.display;
    const workspace = global.workspace_manager.get_active_workspace();
    const list = [];
    for (let i = 0; i < display.get_n_monitors(); i++) {
        const m = display.get_monitor_geometry(i);
        const f = workspace.get_work_area_for_monitor(i);
        list.push({
            x: m.x, y: m.y, width: m.width, height: m.height,
            free: { x: f.x, y: f.y, width: f.width, height: f.height },
            primary: i === display.get_primary_monitor(),
        });
    }
    return list;
}

class Probe {
    constructor() {
        this._realGrab = null;
        this._refusing = false;
    }

    // The stage's own grab again.
    destroy() {
        if (this._realGrab)
            delete global.stage.grab;
        this._realGrab = null;
    }

    Windows() {
        return JSON.stringify(windows());
    }

    Monitors() {
        return JSON.stringify(monitors());
    }

    // The whole stage into a PNG file, as the compositor draws it.
    ScreenshotAsync([path], invocation) {
        const stream = Gio.File.new_for_path(path).replace(null, false, Gio.FileCreateFlags.NONE, null);
        new Shell.Screenshot().screenshot(false, stream, (shot, result) => {
            let done = false;
            try {
                shot.screenshot_finish(result);
                done = true;
            } catch (e) {
                log(`probe: no screenshot: ${e.message}`);
            }
            stream.close(null);
            invocation.return_value(new GLib.Variant('(b)', [done]));
        });
    }

    // TARNO's indicator in the top bar as the shell holds it: its icon's checksum and its items.
    Indicator() {
        const button = Main.panel.statusArea['tarno'];
        if (!button)
            return JSON.stringify({ present: false });
        const icon = button.get_first_child();
        const bytes = icon && icon.gicon && icon.gicon.get_bytes ? icon.gicon.get_bytes() : null;
        const items = button.menu._getMenuItems().map(item => ({
            label: item.label ? item.label.text : '', separator: !item.label, sensitive: item.sensitive,
        }));
        return JSON.stringify({
            present: true, icon: bytes ? GLib.compute_checksum_for_bytes(GLib.ChecksumType.SHA1, bytes) : '',
            items,
        });
    }

    Overview() {
        return Main.overview.visible;
    }

    HideOverview() {
        Main.overview.hide();
    }

    // While refusing, the grabs of TARNO's agent say they got the pointer only, as one does when
    // another grab holds the keyboard. False where grabs say nothing of what they got (51 and later).
    RefuseGrabs(refuse) {
        if (typeof Clutter.Grab.prototype.get_seat_state !== 'function')
            return false;
        this._refusing = refuse;
        if (refuse && !this._realGrab) {
            const stage = global.stage;
            const real = stage.grab;
            this._realGrab = real;
            stage.grab = actor => {
                const grab = real.call(stage, actor);
                if (!this._refusing || actor.name !== 'tarno-input')
                    return grab;
                return new Proxy(grab, {
                    get(target, key) {
                        if (key === 'get_seat_state')
                            return () => Clutter.GrabState.POINTER;
                        const value = target[key];
                        return typeof value === 'function' ? value.bind(target) : value;
                    },
                });
            };
        }
        return true;
    }

    Pointer() {
        const [x, y, mods] = global.get_pointer();
        return JSON.stringify({ x, y, mods });
    }
}
