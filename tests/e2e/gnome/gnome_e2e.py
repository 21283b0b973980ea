# End-to-end cases of TARNO in a GNOME Wayland session: a headless GNOME Shell of the test's own
# with TARNO's extension, input through Mutter's remote desktop, frames read back from the
# compositor by the tests' probe. One shell start per group of cases:
#
#   gnome_e2e.py actions    snaps, maximize and centre, the drag, minimize and reopen, swallowing,
#                           a second launch, quit by T
#   gnome_e2e.py session    two monitors, the extension switched on by TARNO, disabled and enabled
#                           again, TARNO stopped and killed while armed
#   gnome_e2e.py versions   an agent of another version; an extension GNOME Shell has not loaded;
#                           a GNOME Shell newer than the extension knows
#   gnome_e2e.py windows    TARNO's own windows on Xwayland (open, move by the background, close) and
#                           its indicator in the top bar (its menu, its icon changing when armed)
#
# Needs TARNO (the program), GNOME_AGENT (the built extension's folder) and AGENT_SOURCE (its
# source, to put together an agent of another version). Exits 77 where GNOME Shell is missing.
# SPDX-License-Identifier: MIT
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gnomesession as g  # noqa: E402
from gnomesession import BTN_LEFT, BTN_RIGHT, Failure, wait_for  # noqa: E402

TARNO = os.environ.get("TARNO", "")
AGENT = os.environ.get("GNOME_AGENT", "")
AGENT_SOURCE = os.environ.get("AGENT_SOURCE", "")
FORM = os.environ.get("GNOME_AGENT_FORM") or g.agent_form()
SETTINGS = {"LoadsOnStartup": False, "activationKeys": [55, 59], "centeringEnabled": True, "deminimizeButton": 8,
            "isNotFirstTime": True, "maximizingEnabled": True}
HERE = os.path.dirname(os.path.abspath(__file__))


def half(n):
    return (n + 1) // 2


def quarter(n):
    return (n + 2) // 4


class Tarno:
    """TARNO in the session, with its own settings; its output goes to NAME.log."""

    def __init__(self, s, name="tarno", args=(), env=None):
        self.s = s
        self.name = name
        config = os.path.join(s.work, "home/.config/tarno")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "settings.json"), "w") as f:
            json.dump(SETTINGS, f)
        env = env or {**s.env(), "QT_QPA_PLATFORM": "offscreen"}
        env["TARNO_DEBUG_LINES"] = "1"
        if os.environ.get("TARNO_SHELL_TRACE"):
            env["TARNO_SHELL_TRACE"] = "1"
        self.p = s.spawn(name, [TARNO, *args], env=env)

    def log(self):
        return self.s.log(self.name)

    def wait_met(self, meetings=1):
        wait_for("the agent to meet TARNO", lambda: self.s.log("shell").count("TARNO: met TARNO") >= meetings)
        wait_for("TARNO's first line", lambda: self.log().strip() != "")

    def alive(self):
        return self.p.poll() is None


class Window:
    """A test window that logs what it gets."""

    def __init__(self, s, title, width=400, height=300, kind=""):
        self.s = s
        self.title = title
        s.spawn("window-" + title, ["/usr/bin/python3", os.path.join(HERE, "testwindow.py"), title, str(width),
                                    str(height), kind])
        # The shell knows a window before its client has drawn it (a frame of no size).
        wait_for(f"window {title}", lambda: (s.window(title) or {}).get("width"))

    def lines(self):
        return self.s.log("window-" + self.title).splitlines()

    def count(self, line):
        return self.lines().count(line)

    def frame(self):
        return self.s.frame(self.title)

    def info(self):
        return self.s.window(self.title)

    def point_at(self, x, y):
        """The pointer to (X, Y) over this window, once the window has it (a press goes to it)."""
        moved = self.count("pointer")

        def over():
            # A window just shown takes the pointer only once it is drawn: moved again until it has.
            if self.count("pointer") > moved:
                return True
            self.s.point_at(x, y)
            return False
        wait_for(f"{self.title} to have the pointer", over, step=0.05)

    def focus(self):
        """A click in the middle: the window has the focus, and has logged that click."""
        x, y, w, h = self.frame()
        clicks = self.count("button 1")
        self.point_at(x + w // 2, y + h // 2)
        self.s.click()
        wait_for(f"{self.title} to have the focus", lambda: self.info()["focused"])
        wait_for(f"{self.title} to log the click", lambda: self.count("button 1") > clicks)


def expect_frame(window, want, what):
    try:
        wait_for(what, lambda: window.frame() == tuple(want), timeout=5)
    except Failure:
        raise Failure(f"{what}: {window.title} is at {window.frame()}, not {tuple(want)}")


def arm(s, window):
    before = window.count("focus-out")
    s.hold("Super", "Control")
    wait_for("arming to take the input", lambda: window.count("focus-out") > before)


def disarm(s, window):
    before = window.count("focus-in")
    s.let_go("Super", "Control")
    wait_for("disarming to give the input back", lambda: window.count("focus-in") > before)


def free_area(s, monitor=0):
    f = s.monitors_info()[monitor]["free"]
    return f["x"], f["y"], f["width"], f["height"]


def check_positions(s, window, x, y, w, h):
    """The sixteen snap keys (armed), as halves and quarters of the free area X Y W H."""
    hw, hh = half(w), half(h)
    r, b = x + hw, y + hh
    cases = [
        (["Left"], (x, y, hw, h)), (["Right"], (r, y, hw, h)), (["Up"], (x, y, w, hh)), (["Down"], (x, b, w, hh)),
        (["Left", "Up"], (x, y, hw, hh)), (["Right", "Up"], (r, y, hw, hh)),
        (["Left", "Down"], (x, b, hw, hh)), (["Right", "Down"], (r, b, hw, hh)),
        (["a"], (x, y, hw, h)), (["d"], (r, y, hw, h)), (["w"], (x, y, w, hh)), (["s"], (x, b, w, hh)),
        (["a", "w"], (x, y, hw, hh)), (["w", "d"], (r, y, hw, hh)), (["a", "s"], (x, b, hw, hh)),
        (["s", "d"], (r, b, hw, hh)),
    ]
    for keys, want in cases:
        s.hold(*keys)
        s.let_go(*keys)
        expect_frame(window, want, "+".join(keys))


def double_click(s, x, y):
    s.point_at(x, y)
    s.click()
    # Clicks count by time: the second comes well within the double-click time.
    time.sleep(0.06)
    s.click()
    # The next pair lies further apart than the double-click time.
    time.sleep(0.5)


def drag_follows(s, window, x, y, steps, dx, dy):
    """Presses at (X, Y) and moves in STEPS steps: after each the window has followed the pointer by
    all the steps since the press (the drag starts where it was pressed)."""
    fx, fy, fw, fh = window.frame()
    s.point_at(x, y)
    s.button(BTN_LEFT, True)
    for i in range(1, steps + 1):
        x, y = x + dx, y + dy
        s.move_to(x, y)
        expect_frame(window, (fx + i * dx, fy + i * dy, fw, fh), f"drag step {i}")
    s.button(BTN_LEFT, False)


def minimize_and_reopen(s, window):
    before = window.frame()
    s.click(BTN_RIGHT)
    wait_for("the right click to minimize", lambda: window.info()["minimized"])
    s.tap("c")
    wait_for("C to reopen the window", lambda: not window.info()["minimized"])
    wait_for("the reopened window to have the focus", lambda: window.info()["focused"])
    expect_frame(window, before, "the reopened window")


def no_complaints(tarno, *allowed):
    for line in tarno.log().splitlines():
        if line.startswith("tarno:") and not any(a in line for a in allowed):
            raise Failure(f"TARNO said: {line}")


# --- groups --------------------------------------------------------------------------------------

def actions():
    with g.Session(AGENT) as s:
        a = Window(s, "A")
        tarno = Tarno(s)
        tarno.wait_met()
        a.focus()
        x, y, w, h = free_area(s)
        if (x, y, w, h) == (0, 0, 1280, 800):
            raise Failure("the top bar leaves nothing out of the free area")

        armed_from = len(a.lines())
        arm(s, a)
        check_positions(s, a, x, y, w, h)
        double_click(s, x + 500, y + 400)
        expect_frame(a, (x, y, w, h), "double-click maximizes")
        double_click(s, x + 500, y + 400)
        expect_frame(a, (x + quarter(w), y + quarter(h), half(w), half(h)), "the next double-click centres")
        drag_follows(s, a, x + w // 2, y + h // 2, 10, 12, -7)
        minimize_and_reopen(s, a)

        # Swallowing: none of the keys and clicks made while armed reached the window.
        for line in a.lines()[armed_from:]:
            if line.startswith("button") or line in ("key Left", "key Right", "key Up", "key Down", "key a",
                                                      "key w", "key s", "key d", "key c"):
                raise Failure(f"the window got \"{line}\" while TARNO was armed")
        clicks = a.count("button 1")
        s.tap("x")
        s.click()
        # A snap after them: once it shows, the key and the click before it were handled too.
        s.tap("Left")
        expect_frame(a, (x, y, half(w), h), "Left after a key and a click")
        if a.count("key x") or a.count("button 1") > clicks:
            raise Failure("the window got a key or a click made while TARNO was armed")
        disarm(s, a)
        # ... and gets them again after.
        s.tap("x")
        wait_for("the window to get keys again", lambda: a.count("key x") == 1)
        fx, fy, fw, fh = a.frame()
        a.point_at(fx + fw // 2, fy + fh // 2)
        s.click()
        wait_for("the window to get clicks again", lambda: a.count("button 1") == clicks + 1)

        # A second launch opens Preferences in the first and says so.
        second = subprocess.run([TARNO], env={**s.env(), "QT_QPA_PLATFORM": "offscreen"}, capture_output=True,
                                text=True, timeout=30)
        if second.returncode != 1 or "another TARNO runs in this session" not in second.stderr or \
                "its Preferences open there" not in second.stderr:
            raise Failure(f"a second launch said {second.stderr!r} and ended with {second.returncode}")
        if not tarno.alive():
            raise Failure("the first TARNO ended when a second one was launched")

        # T quits, and the input comes back.
        arm(s, a)
        s.tap("t")
        wait_for("TARNO to quit by T", lambda: not tarno.alive())
        s.let_go("Super", "Control")
        s.tap("x")
        wait_for("the window to get keys after TARNO quit", lambda: a.count("key x") == 2)
        no_complaints(tarno)


def session():
    with g.Session(AGENT, monitors=("1280x800", "1024x768"), enabled=False) as s:
        a = Window(s, "A")
        # TARNO switches its extension on by itself.
        tarno = Tarno(s)
        tarno.wait_met()
        if s.extension_state(g.AGENT_UUID) != 1:
            raise Failure("TARNO did not switch its extension on")
        monitors = s.monitors_info()
        if len(monitors) != 2:
            raise Failure(f"the shell has {len(monitors)} monitors, not 2")
        a.focus()

        # Onto the second monitor by a drag, then its snaps and maximize against its own area.
        arm(s, a)
        fx, fy, fw, fh = a.frame()
        s.point_at(fx + fw // 2, fy + fh // 2)
        s.button(BTN_LEFT, True)
        for _ in range(20):
            s.move_by(60, 0)
            # A drag's pace: steps a frame apart, as a hand makes them.
            time.sleep(0.02)
        s.button(BTN_LEFT, False)
        second = next(m for m in monitors if not m["primary"])
        wait_for("the window to reach the second monitor", lambda: a.frame()[0] + a.frame()[2] // 2 >= second["x"])
        f = second["free"]
        x, y, w, h = f["x"], f["y"], f["width"], f["height"]
        for keys, want in ((["Left"], (x, y, half(w), h)), (["Right", "Up"], (x + half(w), y, half(w), half(h))),
                           (["s"], (x, y + half(h), w, half(h)))):
            s.hold(*keys)
            s.let_go(*keys)
            expect_frame(a, want, "+".join(keys) + " on the second monitor")
        disarm(s, a)

        # A stranger's Hello, after the agent's and (below) while it is away, takes no place.
        strangers_hello(s, tarno)
        # The extension disabled and enabled again while TARNO runs: TARNO meets it again.
        s.extensions("DisableExtension", g.AGENT_UUID)
        wait_for("the extension to be off", lambda: s.extension_state(g.AGENT_UUID) == 2)
        strangers_hello(s, tarno)
        before = a.frame()
        s.hold("Super", "Control")
        s.tap("Left")
        s.let_go("Super", "Control")
        wait_for("the window to get the arrow", lambda: a.count("key Left") == 1)
        if a.frame() != before:
            raise Failure("a window moved while the extension was off")
        s.extensions("EnableExtension", g.AGENT_UUID)
        tarno.wait_met(2)
        a.focus()
        arm(s, a)
        s.tap("Up")
        expect_frame(a, (x, y, w, half(h)), "Up (on the second monitor) after the extension came back")

        # A stopped TARNO: the input comes back within 1.5 s of its last heartbeat.
        os.kill(tarno.p.pid, signal.SIGSTOP)
        stopped = time.monotonic()
        given_back(s, a, stopped, "TARNO was stopped")
        # Still stopped past the agent's 1.5 s limit (the stall is the behaviour under test): running
        # again, TARNO says so once and serves its agent, which snaps again.
        time.sleep(2.0)
        os.kill(tarno.p.pid, signal.SIGCONT)
        s.let_go("Super", "Control")
        wait_for("TARNO's line on running again", lambda: "TARNO did not run for" in tarno.log())
        if tarno.log().count("TARNO did not run for") != 1:
            raise Failure(f"TARNO said more than once that it did not run: {tarno.log()}")
        a.focus()
        arm(s, a)
        s.tap("Down")
        expect_frame(a, (x, y + half(h), w, half(h)), "Down (on the second monitor) after TARNO ran again")
        disarm(s, a)

        # A killed TARNO: the input comes back at once.
        a.focus()
        arm(s, a)
        os.kill(tarno.p.pid, signal.SIGKILL)
        killed = time.monotonic()
        given_back(s, a, killed, "TARNO was killed")
        s.let_go("Super", "Control")


def strangers_hello(s, tarno):
    """A Hello from a program on the bus that is not GNOME Shell is refused, with one line."""
    said = subprocess.run(["gdbus", "call", "--session", "--dest", "io.github.tarno.Tarno", "--object-path",
                           "/io/github/tarno/Agent", "--method", "io.github.tarno.Agent1.Hello", "evil",
                           interface_version(), "{}"], env=s.env(), capture_output=True, text=True, timeout=30)
    if said.returncode == 0 or "AccessDenied" not in said.stderr:
        raise Failure(f"a stranger's Hello was answered {said.stdout!r} {said.stderr!r}")
    wait_for("TARNO's line on the stranger", lambda: "which is not the compositor's own connection" in tarno.log())


def given_back(s, window, since, what):
    """Within 1.5 s of SINCE, keys reach WINDOW again (Super and Control are still held)."""
    before = window.count("key x")
    while window.count("key x") == before:
        if time.monotonic() - since > 1.5:
            raise Failure(f"the window got no key within 1.5 s after {what}")
        s.tap("x")
        # A key every 50 ms until one gets through: the 1.5 s it may take is what is tested.
        time.sleep(0.05)


def interface_version():
    with open(os.path.join(AGENT_SOURCE, "../interface/io.github.tarno.Agent1.xml")) as f:
        return re.search(r"Version: ([0-9]+)\.", f.read()).group(1)


def assemble_agent(folder, *options):
    """An agent put together from the source as the build does, with other OPTIONS."""
    target = os.path.join(folder, g.AGENT_UUID)
    subprocess.run(["cmake", f"-DFORM={FORM}", f"-DSOURCE_DIR={AGENT_SOURCE}", f"-DOUTPUT_DIR={target}", *options,
                    "-P", os.path.join(AGENT_SOURCE, "assemble.cmake")], check=True, capture_output=True)
    return target


def versions():
    folder = g.tempfile.mkdtemp(prefix="tarno-agent.")
    other = assemble_agent(folder, "-DVERSION=999")
    # An extension made for the two GNOME Shells before this one.
    major = g.shell_major()
    older = assemble_agent(os.path.join(folder, "older"), f"-DVERSION={interface_version()}",
                           f"-DSHELL_VERSIONS=\"{major - 2}\", \"{major - 1}\"")
    try:
        with g.Session(older) as s:
            # A GNOME Shell newer than the extension knows: said once, with what to do.
            tarno = Tarno(s)
            said = f"GNOME Shell {major} is newer than TARNO's extension knows"
            wait_for("TARNO to say GNOME Shell is newer", lambda: said in tarno.log())
            for words in (f"made for GNOME Shell {major - 2} to {major - 1}", "disable-extension-version-validation",
                          "log out and log in again"):
                if words not in tarno.log():
                    raise Failure(f"TARNO did not say \"{words}\": {tarno.log()}")
            # Said once; the line that TARNO waits on its alert names it too.
            if sum(line.startswith(f"tarno: {said}") for line in tarno.log().splitlines()) != 1:
                raise Failure(f"TARNO said more than once that GNOME Shell is newer: {tarno.log()}")
            tarno.p.kill()
            tarno.p.wait()
        with g.Session(other) as s:
            # An agent of another version: one line that says what to do, on both sides.
            tarno = Tarno(s)
            wait_for("TARNO to name the other version",
                     lambda: "speaks version 999 of TARNO's agent interface" in tarno.log())
            wait_for("the agent to say it too", lambda: "TARNO: GNOME Shell" in s.log("shell") and
                     "version 999" in s.log("shell"))
            if tarno.log().count("speaks version 999") != 1:
                raise Failure("TARNO said the version line more than once")
            tarno.p.kill()
            tarno.p.wait()

            # An extension GNOME Shell has not loaded yet: TARNO switches it on and says to log in again.
            s.extensions("UninstallExtension", g.AGENT_UUID)
            wait_for("the agent to be gone", lambda: not os.path.exists(os.path.join(
                s.work, "home/.local/share/gnome-shell/extensions", g.AGENT_UUID)))
            s.install_extension(AGENT, g.AGENT_UUID)
            tarno = Tarno(s, "tarno-new")
            wait_for("TARNO to say the extension is not loaded",
                     lambda: "GNOME Shell has not loaded TARNO's extension yet" in tarno.log())
            if "log out and log in again" not in tarno.log():
                raise Failure(f"TARNO did not say what to do: {tarno.log()}")
            tarno.p.kill()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def windows():
    if not shutil.which("Xwayland"):
        print("Xwayland is not installed: skipped")
        sys.exit(77)
    with g.Session(AGENT, x11=True) as s:
        display = wait_for("GNOME Shell's Xwayland", s.xwayland_display)
        auth = wait_for("Xwayland's authority file", lambda: [
            f for f in os.listdir(os.path.join(s.work, "run")) if f.startswith(".mutter-Xwaylandauth")])
        # As the session starts it: no Qt platform asked for, an X display there.
        env = {**s.env(), "DISPLAY": display, "XAUTHORITY": os.path.join(s.work, "run", auth[0])}
        env.pop("QT_QPA_PLATFORM", None)
        tarno = Tarno(s, args=["--preferences"], env=env)
        tarno.wait_met()
        # TARNO's window is the one of its process bigger than a pixel (Qt keeps a 1 px one of its own).
        own = lambda: next((w for w in s.windows() if w["pid"] == tarno.p.pid and w["width"] > 100), None)
        prefs = wait_for("Preferences on Xwayland", own)
        title = prefs["title"]
        shots = os.environ.get("SCREENSHOTS")
        # Moved by its background: a drag from near its bottom-left corner, down and away from the
        # notifications GNOME shows at the top.
        # A window that has only just appeared may take its first press after the drag is over on a
        # slow machine (a sanitized TARNO on two cores): then it is dragged again from where it is.
        for attempt in range(3):
            x, y, w, h = s.frame(title)
            s.point_at(x + 30, y + h - 20)
            # An X11 window of Xwayland learns that the pointer is over it after the shell does:
            # the press waits a moment for it, and the drag goes at a hand's pace.
            time.sleep(0.2)
            s.button(BTN_LEFT, True)
            time.sleep(0.1)
            for i in range(1, 11):
                s.move_to(x + 30 - 8 * i, y + h - 20 + 5 * i)
                time.sleep(0.03)
            s.button(BTN_LEFT, False)
            try:
                wait_for("Preferences to follow the drag", lambda: s.frame(title)[:2] == (x - 80, y + 50),
                         timeout=5)
                break
            except Failure:
                if attempt == 2:
                    raise

        # The indicator: TARNO's menu, its icon changing while armed.
        indicator = wait_for("TARNO's indicator", lambda: (lambda i: i if i["present"] else None)(
            s.probe("Indicator")))
        labels = [item["label"] for item in indicator["items"]]
        if "Quit TARNO: Super+Ctrl + T" not in labels or "Preferences…" not in labels:
            raise Failure(f"the indicator's menu is {labels}")
        if shots:
            os.makedirs(shots, exist_ok=True)
            px, py = s.pointer()
            s.move_to(1110, 16)
            time.sleep(0.2)
            s.click()
            time.sleep(0.5)
            s.call("io.github.tarno.Probe", "/io/github/tarno/Probe", "io.github.tarno.Probe1", "Screenshot",
                   g.GLib.Variant("(s)", (os.path.join(shots, "gnome-indicator-menu.png"),)), "(b)")
            s.tap("Escape")
            s.move_to(px, py)
        s.hold("Super", "Control")
        wait_for("the armed icon", lambda: s.probe("Indicator")["icon"] != indicator["icon"])
        s.let_go("Super", "Control")
        wait_for("the icon of waiting", lambda: s.probe("Indicator")["icon"] == indicator["icon"])

        # Closed by its close button (its top-left corner); clicked again where the X11 window
        # learnt of the pointer too late for the first click (as the drag above).
        for attempt in range(3):
            x, y, w, h = s.frame(title)
            s.point_at(x + 19, y + 20)
            # As above: the X11 window learns of the pointer after the shell.
            time.sleep(0.2)
            s.button(BTN_LEFT, True)
            time.sleep(0.1)
            s.button(BTN_LEFT, False)
            try:
                wait_for("Preferences to close", lambda: own() is None, timeout=5)
                break
            except Failure:
                if attempt == 2:
                    raise
        if not tarno.alive():
            raise Failure("TARNO ended with its window")


GROUPS = {"actions": actions, "session": session, "versions": versions, "windows": windows}

if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in GROUPS:
        sys.exit(f"usage: gnome_e2e.py {'|'.join(GROUPS)}")
    if not shutil.which("gnome-shell") or not shutil.which("pipewire"):
        print("gnome-shell or pipewire is not installed: skipped")
        sys.exit(77)
    if not TARNO or not AGENT:
        sys.exit("TARNO and GNOME_AGENT must name the program and the built extension")
    try:
        GROUPS[sys.argv[1]]()
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        sys.exit(1)
    print(sys.argv[1] + ": ok")
