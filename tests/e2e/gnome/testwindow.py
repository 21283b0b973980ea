# A test window of the GNOME end-to-end tests: a plain GTK window that logs, one line each, the keys
# and buttons it gets and the focus it gains and loses.
# Usage: testwindow.py TITLE WIDTH HEIGHT
# SPDX-License-Identifier: MIT
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402


def say(*words):
    print(*words, flush=True)


title, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
window = Gtk.Window(title=title)
window.set_default_size(width, height)
# Clicks land on a box filling the window, which GTK hands every press it gets.
box = Gtk.EventBox()
box.add(Gtk.Label(label=title))
box.connect("button-press-event", lambda w, e: say("button", e.button))
window.add(box)
window.connect("key-press-event", lambda w, e: say("key", Gdk.keyval_name(e.keyval)))
window.connect("focus-in-event", lambda *a: say("focus-in"))
window.connect("focus-out-event", lambda *a: say("focus-out"))
window.connect("destroy", Gtk.main_quit)
window.show_all()
say("shown")
Gtk.main()
