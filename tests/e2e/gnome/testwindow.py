# A test window of the GNOME end-to-end tests: a plain GTK window that logs, one line each, the keys
# and buttons it gets, the pointer moving over it and the focus it gains and loses; with a size limit or state when asked.
# Usage: testwindow.py TITLE WIDTH HEIGHT [min=WxH | fixed | fullscreen]
# SPDX-License-Identifier: MIT
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402


def say(*words):
    print(*words, flush=True)


title, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
kind = sys.argv[4] if len(sys.argv) > 4 else ""
window = Gtk.Window(title=title)
window.set_default_size(width, height)
if kind.startswith("min="):
    least = [int(n) for n in kind[4:].split("x")]
    hints = Gdk.Geometry()
    hints.min_width, hints.min_height = least
    window.set_geometry_hints(None, hints, Gdk.WindowHints.MIN_SIZE)
elif kind == "fixed":
    window.set_size_request(width, height)
    window.set_resizable(False)
elif kind == "fullscreen":
    window.fullscreen()
# Clicks land on a box filling the window, which GTK hands every press it gets.
box = Gtk.EventBox()
box.add(Gtk.Label(label=title))
box.connect("button-press-event", lambda w, e: say("button", e.button))
# The pointer over the window: a press now goes to it.
box.add_events(Gdk.EventMask.POINTER_MOTION_MASK)
box.connect("motion-notify-event", lambda w, e: say("pointer"))
window.add(box)
window.connect("key-press-event", lambda w, e: say("key", Gdk.keyval_name(e.keyval)))
window.connect("focus-in-event", lambda *a: say("focus-in"))
window.connect("focus-out-event", lambda *a: say("focus-out"))
window.connect("destroy", Gtk.main_quit)
window.show_all()
say("shown")
Gtk.main()
