# End-to-end cases of undo and redo, the next monitor, the wheel, gaps and a window left alone in a
# GNOME Wayland session of the test's own: two monitors of different sizes, the top bar as panel.
# Needs what gnome_e2e.py needs. Exits 77 where GNOME Shell is missing.
# SPDX-License-Identifier: MIT
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gnome_e2e as e  # noqa: E402
import gnomesession as g  # noqa: E402
from gnomesession import Failure, wait_for  # noqa: E402

GAP = 10


def with_gap(x, y, w, h, left, right, top, bottom):
    """A frame cut from the free area with the gap: whole along the area's edges, half inside."""
    gl = GAP if left else GAP / 2
    gr = GAP if right else GAP / 2
    gt = GAP if top else GAP / 2
    gb = GAP if bottom else GAP / 2
    return round(x + gl), round(y + gt), round(w - gl - gr), round(h - gt - gb)


def shifted(s, key):
    s.hold("Shift")
    s.tap(key)
    s.let_go("Shift")


def near(frame, want, slack=2):
    return all(abs(a - b) <= slack for a, b in zip(frame, want))


def expect_near(window, want, what):
    try:
        wait_for(what, lambda: near(window.frame(), want), timeout=5)
    except Failure:
        raise Failure(f"{what}: {window.title} is at {window.frame()}, not near {tuple(want)}")


def arrange():
    e.SETTINGS = {**e.SETTINGS, "gapPixels": GAP, "leftAloneApplications": ["leftalone.py"]}
    with g.Session(e.AGENT, monitors=("1280x800", "1024x768")) as s:
        a = e.Window(s, "A")
        tarno = e.Tarno(s)
        tarno.wait_met()
        a.focus()
        monitors = s.monitors_info()
        if len(monitors) != 2:
            raise Failure(f"the shell has {len(monitors)} monitors, not 2")
        x, y, w, h = e.free_area(s)
        second = next(m for m in monitors if not m["primary"])["free"]
        sx, sy, sw, sh = second["x"], second["y"], second["width"], second["height"]
        first = a.frame()

        e.arm(s, a)
        left = with_gap(x, y, w / 2, h, True, False, True, True)
        s.tap("Left")
        expect_near(a, left, "Left with a gap")
        s.tap("z")
        expect_near(a, first, "Z undoes the snap")
        shifted(s, "z")
        expect_near(a, left, "Shift+Z redoes it")

        # A whole drag is one step.
        fx, fy, fw, fh = a.frame()
        s.move_to(fx + fw // 2, fy + fh // 2)
        time.sleep(0.1)  # as the other cases pace it: the shell moves the pointer before the press
        s.button(g.BTN_LEFT, True)
        for _ in range(10):
            s.move_by(15, 10)
            time.sleep(0.02)  # a hand's pace: steps of one drag, not one jump
        s.button(g.BTN_LEFT, False)
        wait_for("the drag to move the window", lambda: a.frame()[0] > fx + 50)
        s.tap("z")
        expect_near(a, left, "Z undoes the whole drag")

        # The next monitor keeps the left half; back with Shift+N.
        s.tap("n")
        expect_near(a, with_gap(sx, sy, sw / 2, sh, True, False, True, True), "N: the left half of the other monitor")
        shifted(s, "n")
        expect_near(a, left, "Shift+N: the previous monitor")

        # The wheel: a tenth of the free area around the centre.
        lx, ly, lw, lh = a.frame()
        s.move_to(lx + lw // 2, ly + lh // 2)
        time.sleep(0.1)
        s._rd("NotifyPointerAxisDiscrete", "(ui)", (0, 1))
        expect_near(a, (lx + w / 20, ly + h / 20, lw - w / 10, lh - h / 10), "the wheel down shrinks by a tenth")
        s._rd("NotifyPointerAxisDiscrete", "(ui)", (0, -1))
        expect_near(a, (lx, ly, lw, lh), "the wheel up grows it back")
        e.disarm(s, a)

        # A window left alone: the chord does not arm over it, and its keys reach it.
        program = os.path.join(s.work, "leftalone.py")
        shutil.copy(os.path.join(e.HERE, "testwindow.py"), program)
        s.spawn("window-B", ["/usr/bin/python3", program, "B", "400", "300"])
        wait_for("window B", lambda: s.window("B"))
        b = e.Window.__new__(e.Window)
        b.s, b.title = s, "B"
        # A new window takes the focus (it may open on the other monitor, out of reach of a click).
        wait_for("B to have the focus", lambda: b.info()["focused"] and b.count("focus-in") > 0)
        before = b.frame()
        s.hold("Super", "Control")
        s.tap("Left")
        s.let_go("Super", "Control")
        wait_for("the window left alone to get the key", lambda: b.count("key Left") == 1)
        if b.count("focus-out"):
            raise Failure("TARNO took the input from the window left alone")
        if b.frame() != before:
            raise Failure(f"the window left alone moved to {b.frame()}")
        e.no_complaints(tarno)


if __name__ == "__main__":
    if not shutil.which("gnome-shell") or not shutil.which("pipewire"):
        print("gnome-shell or pipewire is not installed: skipped")
        sys.exit(77)
    if not e.TARNO or not e.AGENT:
        sys.exit("TARNO and GNOME_AGENT must name the program and the built extension")
    try:
        arrange()
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        sys.exit(1)
    print("arrange: ok")
