// Test-only: what the compositor itself knows of windows and monitors, for the end-to-end tests.
// SPDX-License-Identifier: MIT
/* exported init */
const { Gio, GLib, Meta, Shell, St } = imports.gi;
const Main = imports.ui.main;

const Xml = `<node><interface name="io.github.tarno.Probe1">
  <method name="Windows"><arg type="s" direction="out"/></method>
  <method name="Monitors"><arg type="s" direction="out"/></method>
  <method name="Pointer"><arg type="s" direction="out"/></method>
  <method name="Indicator"><arg type="s" direction="out"/></method>
  <method name="Screenshot"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
</interface></node>`;

function windows() {
    const focus = global.display.get_focus_window();
    return global.get_window_actors().map(a => a.meta_window).map(w => {
        const r = w.get_frame_rect();
        return {
            id: w.get_id(), title: w.get_title() || '', pid: w.get_pid(), x: r.x, y: r.y,
            width: r.width, height: r.height, minimized: w.minimized, focused: w === focus,
            type: w.get_window_type(), maximized: w.get_maximized(),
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
        list.push({ x: m.x, y: m.y, width: m.width, height: m.height,
            free: { x: f.x, y: f.y, width: f.width, height: f.height },
            primary: i === display.get_primary_monitor() });
    }
    return list;
}

class Probe {
    Windows() { return JSON.stringify(windows()); }
    Monitors() { return JSON.stringify(monitors()); }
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

    Pointer() {
        const [x, y, mods] = global.get_pointer();
        return JSON.stringify({ x, y, mods });
    }
}

class Extension {
    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(Xml, new Probe());
        this._object.export(Gio.DBus.session, '/io/github/tarno/Probe');
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, 'io.github.tarno.Probe',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._object.unexport();
        this._object = null;
    }
}

function init() {
    return new Extension();
}
