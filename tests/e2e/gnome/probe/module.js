// Test-only: the probe in the form GNOME Shell 45 and later load.
// SPDX-License-Identifier: MIT
import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Shell from 'gi://Shell';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import { Extension } from 'resource:///org/gnome/shell/extensions/extension.js';

// @PROBE@

export default class ProbeExtension extends Extension {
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
