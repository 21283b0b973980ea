// Test-only: the probe in the form GNOME Shell 43 and 44 load.
// SPDX-License-Identifier: MIT
/* exported init */
const { Clutter, Gio, GLib, Shell } = imports.gi;
const Main = imports.ui.main;

// @PROBE@

class ProbeExtension {
    enable() {
        this._probe = new Probe();
        this._object = Gio.DBusExportedObject.wrapJSObject(Xml, this._probe);
        this._object.export(Gio.DBus.session, '/io/github/tarno/Probe');
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, 'io.github.tarno.Probe',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._object.unexport();
        this._object = null;
        this._probe.destroy();
    }
}

function init() {
    return new ProbeExtension();
}
