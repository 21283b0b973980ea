// TARNO's GNOME Shell extension in the form GNOME Shell 43 and 44 load: imports.gi and init().
// SPDX-License-Identifier: MIT
/* exported init */
const { Clutter, Gio, GLib, Meta, Shell, St } = imports.gi;
const Main = imports.ui.main;
const PanelMenu = imports.ui.panelMenu;
const PopupMenu = imports.ui.popupMenu;
const ShellVersion = imports.misc.config.PACKAGE_VERSION;

// @AGENT@

function init() {
    return new TarnoAgent();
}
