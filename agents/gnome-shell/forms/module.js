// TARNO's GNOME Shell extension in the form GNOME Shell 45 to 51 load: an ES module.
// SPDX-License-Identifier: MIT
import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';
import St from 'gi://St';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import * as PanelMenu from 'resource:///org/gnome/shell/ui/panelMenu.js';
import * as PopupMenu from 'resource:///org/gnome/shell/ui/popupMenu.js';
import * as Config from 'resource:///org/gnome/shell/misc/config.js';
import { Extension } from 'resource:///org/gnome/shell/extensions/extension.js';

const ShellVersion = Config.PACKAGE_VERSION;

// @AGENT@

export default class TarnoExtension extends Extension {
    enable() {
        this._agent = new TarnoAgent();
        this._agent.enable();
    }

    disable() {
        this._agent.disable();
        this._agent = null;
    }
}
