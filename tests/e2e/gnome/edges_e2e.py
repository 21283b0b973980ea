# End-to-end cases at the edges of a GNOME Wayland session of the test's own, one shell start per
# group:
#
#   edges_e2e.py chord    GNOME's overview stays closed over 50 arms in either key order and chords
#                         let go at once; a grab that got no keyboard
#   edges_e2e.py limits   a window with a minimum size larger than a half, one of one size, a
#                         fullscreen one
#   edges_e2e.py hidpi    snaps, maximize and the drag at scale 2 and 1.5, two monitors of scales 1
#                         and 2
#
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


def chord():
    """The chord and the shell's own keys: GNOME's overview (a Super press and release alone)
    stays closed over 50 arms in either key order, and a keyboard another grab holds."""
    with g.Session(e.AGENT) as s:
        a = e.Window(s, "A")
        tarno = e.Tarno(s)
        tarno.wait_met()
        a.focus()

        def typed_through(what):
            """A key after the chord reaches the window: whatever the chord did in the shell is done.
            Tapped again while it does not: a chord let go at once may still be taken by TARNO for
            a moment, and the key with it."""
            before = a.count("key x")

            def through():
                if a.count("key x") > before or s.overview_shown():
                    return True
                s.tap("x")
                return False
            wait_for(f"a key after {what} to reach the window", through, step=0.1)
            if s.overview_shown():
                raise Failure(f"GNOME's overview opened on {what}")

        for i in range(50):
            for order in (("Super", "Control"), ("Control", "Super")):
                let_go = order if i % 2 else tuple(reversed(order))
                what = f"arm {i + 1} ({'+'.join(order)}, let go {'+'.join(let_go)})"
                out = a.count("focus-out")
                s.hold(*order)
                wait_for(f"{what} to take the input", lambda: a.count("focus-out") > out or s.overview_shown())
                if s.overview_shown():
                    raise Failure(f"GNOME's overview opened on {what}")
                back = a.count("focus-in")
                for key in let_go:
                    s.key(key, False)
                wait_for(f"{what} to give the input back", lambda: a.count("focus-in") > back or s.overview_shown())
                typed_through(what)
        # A chord let go at once, before TARNO took the input.
        for i in range(10):
            for order in (("Super", "Control"), ("Control", "Super")):
                s.hold(*order)
                s.let_go(*order)
                typed_through(f"a chord let go at once ({'+'.join(order)}, {i + 1})")

        # Another grab holds the keyboard: the agent gives up its own, TARNO says so once, and the
        # keys reach the window.
        if not s.call("io.github.tarno.Probe", "/io/github/tarno/Probe", "io.github.tarno.Probe1", "RefuseGrabs",
                      g.GLib.Variant("(b)", (True,)), "(b)")[0]:
            print("this GNOME Shell's grabs always hold the keyboard: the refused grab is not tried")
            return
        said = "the compositor gave TARNO no keyboard (another grab holds the keyboard)"
        for attempt in range(2):
            before = a.count("key x")
            s.hold("Super", "Control")
            wait_for("TARNO to say it has no keyboard", lambda: said in tarno.log())
            s.tap("x")
            wait_for("the key to reach the window while the keyboard is held elsewhere",
                     lambda: a.count("key x") > before)
            s.let_go("Super", "Control")
        if tarno.log().count(said) != 1:
            raise Failure(f"TARNO did not say once that it has no keyboard: {tarno.log()}")
        s.call("io.github.tarno.Probe", "/io/github/tarno/Probe", "io.github.tarno.Probe1", "RefuseGrabs",
               g.GLib.Variant("(b)", (False,)), "(b)")

def limits():
    """Windows that cannot take a snap's frame: a minimum size larger than a half, one size only,
    fullscreen."""
    with g.Session(e.AGENT) as s:
        tarno = e.Tarno(s)
        tarno.wait_met()
        x, y, w, h = e.free_area(s)
        right, bottom = x + w, y + h

        def snapped(window, keys, want, what):
            s.hold(*keys)
            s.let_go(*keys)
            try:
                wait_for(what, lambda: want(*window.frame()), timeout=5)
            except Failure:
                raise Failure(f"{what} ({'+'.join(keys)}): {window.title} is at {window.frame()}")

        def out_of_the_way(window):
            """Minimized by the chord's right click, and the chord let go: the next window is alone."""
            s.click(e.BTN_RIGHT)
            wait_for(f"{window.title} to be minimized", lambda: window.info()["minimized"])
            s.let_go("Super", "Control")
            wait_for("the chord to be let go", lambda: s.probe("Pointer")["mods"] == 0)

        def inside(fx, fy, fw, fh):
            return fx >= x and fy >= y and fx + fw <= right and fy + fh <= bottom

        # Against the target's own edge, wholly inside the free area.
        edges = [
            (["Left"], lambda fx, fy, fw, fh: fx == x and fy == y, "the left edge"),
            (["Right"], lambda fx, fy, fw, fh: fx + fw == right and fy == y, "the right edge"),
            (["Up"], lambda fx, fy, fw, fh: fx == x and fy == y, "the top edge"),
            (["Down"], lambda fx, fy, fw, fh: fy + fh == bottom, "the bottom edge"),
            (["Right", "Down"], lambda fx, fy, fw, fh: fx + fw == right and fy + fh == bottom,
             "the bottom-right corner"),
            (["Left", "Up"], lambda fx, fy, fw, fh: fx == x and fy == y, "the top-left corner"),
        ]
        big = e.Window(s, "Big", 950, 650, "min=900x600")
        big.focus()
        e.arm(s, big)
        for keys, at, where in edges:
            snapped(big, keys, lambda *f: at(*f) and inside(*f), f"a window of at least 900x600 against {where}")
        out_of_the_way(big)

        fixed = e.Window(s, "Fixed", 500, 400, "fixed")
        fixed.focus()
        size = fixed.frame()[2:]
        e.arm(s, fixed)
        for keys, at, where in edges:
            snapped(fixed, keys, lambda *f: at(*f) and tuple(f[2:]) == size,
                    f"a window of one size against {where} at its own size")
        out_of_the_way(fixed)

        full = e.Window(s, "Full", 400, 300, "fullscreen")
        wait_for("the fullscreen window", lambda: full.info()["fullscreen"])
        full.focus()
        e.arm(s, full)
        s.tap("Left")
        e.expect_frame(full, (x, y, e.half(w), h), "Left out of fullscreen")
        if full.info()["fullscreen"]:
            raise Failure("the window snapped to the left half is still fullscreen")
        e.disarm(s, full)
        e.no_complaints(tarno)


def hidpi():
    """Snaps, maximize and the drag at scale 2 and 1.5 (in logical pixels, as the shell lays out),
    and on two monitors of scales 1 and 2."""
    for monitor, scale in (("2560x1600", 2), ("1920x1200", 1.5)):
        with g.Session(e.AGENT, monitors=(monitor,), scales=(scale,)) as s:
            a = e.Window(s, "A")
            tarno = e.Tarno(s)
            tarno.wait_met()
            a.focus()
            x, y, w, h = e.free_area(s)
            e.arm(s, a)
            e.check_positions(s, a, x, y, w, h)
            e.double_click(s, x + 500, y + 400)
            e.expect_frame(a, (x, y, w, h), f"double-click maximizes at scale {scale}")
            e.double_click(s, x + 500, y + 400)
            e.drag_follows(s, a, x + w // 2, y + h // 2, 10, 12, -7)
            e.disarm(s, a)
            e.no_complaints(tarno)

    with g.Session(e.AGENT, monitors=("1280x800", "2560x1600"), scales=(1, 2)) as s:
        a = e.Window(s, "A")
        tarno = e.Tarno(s)
        tarno.wait_met()
        a.focus()
        monitors = s.monitors_info()
        second = next(m for m in monitors if not m["primary"])
        if (second["x"], second["width"], second["height"]) != (1280, 1280, 800):
            raise Failure(f"the second monitor at scale 2 is {second}")
        for m in monitors:
            f = m["free"]
            x, y, w, h = f["x"], f["y"], f["width"], f["height"]
            e.arm(s, a)
            # Onto that monitor by a drag, then its snaps against its own free area.
            fx, fy, fw, fh = a.frame()
            s.point_at(fx + fw // 2, fy + fh // 2)
            s.button(e.BTN_LEFT, True)
            dx = (m["x"] + m["width"] // 2) - (fx + fw // 2)
            for _ in range(20):
                s.move_by(dx / 20, 0)
                # A drag's pace: steps a frame apart, as a hand makes them.
                time.sleep(0.02)
            s.button(e.BTN_LEFT, False)
            wait_for("the window to reach the monitor", lambda: m["x"] <= a.frame()[0] + a.frame()[2] // 2 <
                     m["x"] + m["width"])
            for keys, want in ((["Left"], (x, y, e.half(w), h)), (["Right", "Up"], (x + e.half(w), y, e.half(w), e.half(h))),
                               (["s"], (x, y + e.half(h), w, e.half(h)))):
                s.hold(*keys)
                s.let_go(*keys)
                e.expect_frame(a, want, "+".join(keys) + f" on the monitor at {m['x']}")
            e.disarm(s, a)
        e.no_complaints(tarno)


GROUPS = {"chord": chord, "limits": limits, "hidpi": hidpi}

if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in GROUPS:
        sys.exit(f"usage: edges_e2e.py {'|'.join(GROUPS)}")
    if not shutil.which("gnome-shell") or not shutil.which("pipewire"):
        print("gnome-shell or pipewire is not installed: skipped")
        sys.exit(77)
    if not e.TARNO or not e.AGENT:
        sys.exit("TARNO and GNOME_AGENT must name the program and the built extension")
    try:
        GROUPS[sys.argv[1]]()
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        sys.exit(1)
    print(sys.argv[1] + ": ok")
