// TARNO's status icon and menu in the top bar, as TARNO's indicator command describes them.
// SPDX-License-Identifier: MIT
/* exported TarnoIndicator */
/* global ShellCompat */

class TarnoIndicator {
    // activate(serial, index): the user chose an item of the menu TARNO sent.
    constructor(activate) {
        this._activate = activate;
        this._button = null;
        this._icon = null;
    }

    show(command) {
        if (!command.icon) {
            this.drop();
            return;
        }
        if (!this._button) {
            this._button = new PanelMenu.Button(0.0, 'TARNO', false);
            this._icon = new St.Icon({ style_class: 'system-status-icon' });
            ShellCompat.addChild(this._button, this._icon);
            Main.panel.addToStatusArea('tarno', this._button);
        }
        const bytes = GLib.base64_decode(command.icon);
        this._icon.gicon = Gio.BytesIcon.new(new GLib.Bytes(bytes));
        this._button.accessible_name = command.tooltip || 'TARNO';
        const menu = this._button.menu;
        menu.removeAll();
        const serial = command.serial >>> 0;
        (command.items || []).forEach((item, index) => {
            if (item.separator) {
                menu.addMenuItem(new PopupMenu.PopupSeparatorMenuItem());
                return;
            }
            const entry = new PopupMenu.PopupMenuItem(item.title || '');
            entry.setSensitive(item.enabled !== false);
            entry.connect('activate', () => this._activate(serial, index));
            menu.addMenuItem(entry);
        });
    }

    drop() {
        if (this._button) {
            this._button.destroy();
            this._button = null;
            this._icon = null;
        }
    }
}
