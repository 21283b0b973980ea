#!/usr/bin/env python3
# A panel for the KWin end-to-end tests on KWin 6, which reserves room only for layer-shell panels:
# a strip along one edge of the first output that keeps SIZE pixels from other windows. Writes
# "ready" once KWin has shown it.
#   layer_panel.py top|bottom|left|right SIZE
# SPDX-License-Identifier: MIT
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("GtkLayerShell", "0.1")
from gi.repository import GLib, Gtk, GtkLayerShell  # noqa: E402

EDGES = {
    "top": GtkLayerShell.Edge.TOP,
    "bottom": GtkLayerShell.Edge.BOTTOM,
    "left": GtkLayerShell.Edge.LEFT,
    "right": GtkLayerShell.Edge.RIGHT,
}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in EDGES:
        sys.exit("usage: layer_panel.py top|bottom|left|right SIZE")
    edge, size = EDGES[sys.argv[1]], int(sys.argv[2])
    window = Gtk.Window(title="tarno-kwin-test panel")
    GtkLayerShell.init_for_window(window)
    GtkLayerShell.set_layer(window, GtkLayerShell.Layer.TOP)
    # Anchored to its edge and both neighbours: it spans the whole edge.
    across = (
        [GtkLayerShell.Edge.LEFT, GtkLayerShell.Edge.RIGHT]
        if sys.argv[1] in ("top", "bottom")
        else [GtkLayerShell.Edge.TOP, GtkLayerShell.Edge.BOTTOM]
    )
    for e in [edge] + across:
        GtkLayerShell.set_anchor(window, e, True)
    GtkLayerShell.set_exclusive_zone(window, size)
    if sys.argv[1] in ("top", "bottom"):
        window.set_size_request(-1, size)
    else:
        window.set_size_request(size, -1)

    def shown(*_):
        print("ready", flush=True)

    window.connect("map-event", shown)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, Gtk.main_quit)
    Gtk.main()


if __name__ == "__main__":
    main()
