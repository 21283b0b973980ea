# A private headless GNOME Shell for the end-to-end tests and the benchmark: its own buses, home and
# runtime folder, the agent and the tests' probe installed as user extensions, input through
# Mutter's remote-desktop interface and what the compositor knows read back through the probe.
# SPDX-License-Identifier: MIT
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
AGENT_UUID = "tarno@tarno.github.io"
PROBE_UUID = "probe@tests.tarno.github.io"
WAIT = float(os.environ.get("E2E_WAIT", "20"))

# Linux input event codes of the keys the tests press.
EVDEV = {
    "Super": 125, "Control": 29, "Shift": 42, "Alt": 56, "Escape": 1, "Return": 28, "space": 57,
    "Left": 105, "Right": 106, "Up": 103, "Down": 108,
    "q": 16, "w": 17, "e": 18, "r": 19, "t": 20, "y": 21, "u": 22, "i": 23, "o": 24, "p": 25,
    "a": 30, "s": 31, "d": 32, "f": 33, "g": 34, "h": 35, "j": 36, "k": 37, "l": 38,
    "z": 44, "x": 45, "c": 46, "v": 47, "b": 48, "n": 49, "m": 50,
}
BTN_LEFT, BTN_RIGHT = 0x110, 0x111


class Failure(Exception):
    pass


def wait_for(what, predicate, timeout=WAIT, step=0.02):
    """Polls predicate until it gives a true value, which it returns; Failure after timeout."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = predicate()
        except GLib.Error as error:
            last = None
            why = error.message
        else:
            why = None
        if last:
            return last
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}" + (f" ({why})" if why else ""))
        time.sleep(step)


def x11_wanted(session):
    return session.x11


def shell_major():
    """The major version of the GNOME Shell installed here (43, 48, 51...)."""
    out = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True).stdout
    found = re.search(r"GNOME Shell ([0-9]+)", out)
    return int(found.group(1)) if found else 0


def agent_form():
    """The form of extension the GNOME Shell here loads: imports.gi up to 44, ES modules from 45."""
    return "legacy" if shell_major() < 45 else "module"


class Session:
    """One headless GNOME Shell with its own session bus; stop() ends all it started."""

    def __init__(self, agent_dir, monitors=("1280x800",), keep=False, with_agent=True, enabled=True,
                 extra_env=None, x11=False, scales=None):
        self.work = tempfile.mkdtemp(prefix="tarno-gnome.")
        self.keep = keep or bool(os.environ.get("KEEP"))
        self.processes = []
        self.monitors = monitors
        self.display = "wl-tarno-%d" % os.getpid()
        self.agent_dir = agent_dir
        self.with_agent = with_agent
        self.enabled = enabled
        self.x11 = x11
        self.x11_display = None
        self.extra_env = extra_env or {}
        # Each monitor's scale (its size in MONITORS is in device pixels), None: the shell's own.
        self.scales = scales
        self.stream_scale = 1.0
        self.bus = None
        self.rd = None

    # --- start and stop ----------------------------------------------------------------------
    def env(self):
        w = self.work
        env = dict(os.environ)
        for key in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE",
                    "XDG_CURRENT_DESKTOP", "GNOME_SHELL_SESSION_MODE"):
            env.pop(key, None)
        env.update({
            "HOME": f"{w}/home", "XDG_RUNTIME_DIR": f"{w}/run", "XDG_CONFIG_HOME": f"{w}/home/.config",
            "XDG_DATA_HOME": f"{w}/home/.local/share", "XDG_CACHE_HOME": f"{w}/home/.cache",
            "DBUS_SESSION_BUS_ADDRESS": f"unix:path={w}/bus", "DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={w}/bus",
            "WAYLAND_DISPLAY": self.display, "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "GNOME",
            "NO_AT_BRIDGE": "1", "GDK_BACKEND": "wayland",
        })
        env.update(self.extra_env)
        return env

    def spawn(self, name, argv, env=None):
        log = open(os.path.join(self.work, name + ".log"), "ab")
        p = subprocess.Popen(argv, env=env or self.env(), stdout=log, stderr=subprocess.STDOUT,
                             stdin=subprocess.DEVNULL, start_new_session=True)
        self.processes.append((name, p))
        return p

    def log(self, name):
        try:
            with open(os.path.join(self.work, name + ".log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def install_extension(self, source, uuid):
        target = os.path.join(self.work, "home/.local/share/gnome-shell/extensions", uuid)
        if os.path.exists(target):
            shutil.rmtree(target)
        shutil.copytree(source, target)
        return target

    def install_probe(self):
        """The tests' probe, in the form this GNOME Shell loads."""
        target = os.path.join(self.work, "home/.local/share/gnome-shell/extensions", PROBE_UUID)
        os.makedirs(target, exist_ok=True)
        with open(os.path.join(HERE, "probe/probe.js")) as f:
            probe = f.read()
        with open(os.path.join(HERE, "probe", agent_form() + ".js")) as f:
            form = f.read()
        with open(os.path.join(target, "extension.js"), "w") as f:
            f.write(form.replace("// @PROBE@\n", probe))
        with open(os.path.join(target, "metadata.json"), "w") as f:
            json.dump({"uuid": PROBE_UUID, "name": "TARNO test probe", "shell-version": [str(shell_major())],
                       "description": "Test-only: what the compositor knows of windows and monitors."}, f)

    def start(self):
        w = self.work
        for d in ("home/.config", "home/.local/share", "home/.cache", "run"):
            os.makedirs(os.path.join(w, d), exist_ok=True)
        os.chmod(os.path.join(w, "run"), 0o700)
        self.spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={w}/bus"])
        wait_for("the session bus", lambda: os.path.exists(f"{w}/bus"))
        env = self.env()
        self.install_probe()
        enabled = [PROBE_UUID]
        if self.with_agent:
            self.install_extension(self.agent_dir, AGENT_UUID)
            if self.enabled:
                enabled.append(AGENT_UUID)
        subprocess.run(["gsettings", "set", "org.gnome.shell", "enabled-extensions", str(enabled)], env=env,
                       check=True)
        # No animations: a test reads the frame the window has, not one on its way there. No hot
        # corner: a pointer passing the top-left corner would open the overview.
        for key in ("enable-animations", "enable-hot-corners"):
            subprocess.run(["gsettings", "set", "org.gnome.desktop.interface", key, "false"], env=env, check=True)
        if self.scales:
            self.write_monitors_xml()
            # Scales in logical pixels, fractional ones too: 43 asks for it; 51, where it is how the
            # shell always lays out, knows the setting no more.
            subprocess.run(["gsettings", "set", "org.gnome.mutter", "experimental-features",
                            "['scale-monitor-framebuffer']"], env=env, capture_output=True)
        self.spawn("pipewire", ["pipewire"])
        self.clear_crash_guard()
        argv = ["gnome-shell", "--wayland", "--headless", "--wayland-display", self.display]
        if not x11_wanted(self):
            argv.append("--no-x11")
        for m in self.monitors:
            argv += ["--virtual-monitor", m]
        self.shell = self.spawn("shell", argv)
        self.bus = Gio.DBusConnection.new_for_address_sync(
            f"unix:path={w}/bus", Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        wait_for("the test probe in GNOME Shell", lambda: self.has_name("io.github.tarno.Probe"), timeout=60,
                 step=0.1)
        wait_for("Mutter's remote desktop", lambda: self.has_name("org.gnome.Mutter.RemoteDesktop") and
                 self.has_name("org.gnome.Mutter.ScreenCast"), step=0.1)
        if self.scales and [m["width"] for m in self.monitors_info()] != self.logical_widths():
            self.apply_scales()
        self.stream_scale = self.scales[0] if self.scales else 1.0
        self.start_input()
        self.close_overview()
        return self

    def logical_widths(self):
        return [round(int(m.split("x")[0]) / scale) for m, scale in zip(self.monitors, self.scales)]

    def write_monitors_xml(self):
        """The scales as the shell's stored monitor configuration, which it applies as it starts."""
        logical, x = [], 0
        for i, (monitor, scale) in enumerate(zip(self.monitors, self.scales)):
            width, height = monitor.split("x")
            logical.append(f"""<logicalmonitor><x>{x}</x><y>0</y><scale>{scale}</scale>{"<primary>yes</primary>" if i == 0 else ""}
<monitor><monitorspec><connector>Meta-{i}</connector><vendor>MetaVendor</vendor><product>MetaVirtualMonitor</product>
<serial>0x{i:02x}</serial></monitorspec><mode><width>{width}</width><height>{height}</height><rate>60.000</rate></mode>
</monitor></logicalmonitor>""")
            x += round(int(width) / scale)
        with open(os.path.join(self.work, "home/.config/monitors.xml"), "w") as f:
            f.write('<monitors version="2"><configuration><layoutmode>logical</layoutmode>' + "".join(logical) +
                    "</configuration></monitors>\n")

    def apply_scales(self):
        """Gives the monitors their scales, side by side from left to right, the first primary."""
        dc = "org.gnome.Mutter.DisplayConfig"
        serial, monitors, _, _ = self.call(
            dc, "/org/gnome/Mutter/DisplayConfig", dc, "GetCurrentState", None,
            "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})")
        logical, x = [], 0
        for i, (monitor, scale) in enumerate(zip(monitors, self.scales)):
            names, modes = monitor[0], monitor[1]
            mode = modes[0]
            if scale not in [round(s, 3) for s in mode[5]] and not any(abs(s - scale) < 0.01 for s in mode[5]):
                raise Failure(f"{names[0]} offers the scales {mode[5]}, not {scale}")
            scale = min(mode[5], key=lambda s: abs(s - scale))
            logical.append((x, 0, scale, 0, i == 0, [(names[0], mode[0], {})]))
            x += round(mode[1] / scale)
        self.call(dc, "/org/gnome/Mutter/DisplayConfig", dc, "ApplyMonitorsConfig",
                  GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, 1, logical, {})), None)
        want = [round(m[1][0][1] / sc) for m, sc in zip(monitors, self.scales)]
        wait_for("the monitors' scales", lambda: [m["width"] for m in self.monitors_info()] == want)

    def overview_shown(self):
        return self.call("io.github.tarno.Probe", "/io/github/tarno/Probe", "io.github.tarno.Probe1", "Overview",
                         None, "(b)")[0]

    def close_overview(self):
        """GNOME Shell starts in its overview: closed (asked again until it is, the start may
        still be under way), so that windows get the keys."""
        def closed():
            if not self.overview_shown():
                return True
            self.call("io.github.tarno.Probe", "/io/github/tarno/Probe", "io.github.tarno.Probe1", "HideOverview",
                      None, None)
            return False
        wait_for("the overview to close", closed, step=0.1)

    def xwayland_display(self):
        """The X display of the shell's Xwayland, once it said which."""
        for line in self.log("shell").splitlines():
            found = re.search(r"Using public X11 display (:[0-9]+)", line)
            if found:
                return found.group(1)
        return None

    def clear_crash_guard(self):
        try:
            os.unlink(os.path.join(self.work, "run/gnome-shell-disable-extensions"))
        except FileNotFoundError:
            pass

    def stop(self):
        for name, p in reversed(self.processes):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for name, p in reversed(self.processes):
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        if self.keep:
            print("work folder:", self.work)
        else:
            shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        # A start that fails gets no __exit__: end what it had started, keeping the folder to read.
        try:
            return self.start()
        except BaseException:
            self.keep = True
            self.stop()
            raise

    def __exit__(self, kind, value, trace):
        if kind is not None:
            # What went on, for the one who reads the failure.
            self.keep = True
            for name, _ in self.processes:
                if name in ("dbus", "pipewire"):
                    continue
                lines = [line for line in self.log(name).splitlines() if name != "shell" or "TARNO" in line or
                         "JS" in line or "rror" in line]
                print(f"--- {name} (last lines)", file=sys.stderr)
                print("\n".join(lines[-15:]), file=sys.stderr)
        self.stop()

    # --- the bus ------------------------------------------------------------------------------
    def call(self, name, path, interface, method, args=None, reply="()", timeout=5000):
        v = self.bus.call_sync(name, path, interface, method, args, GLib.VariantType(reply) if reply else None,
                               Gio.DBusCallFlags.NONE, timeout, None)
        return v.unpack() if v is not None else None

    def has_name(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                         GLib.Variant("(s)", (name,)), "(b)")[0]

    def name_owner(self, name):
        try:
            return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "GetNameOwner", GLib.Variant("(s)", (name,)), "(s)")[0]
        except GLib.Error:
            return None

    def extensions(self, method, uuid):
        return self.call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell.Extensions",
                         method, GLib.Variant("(s)", (uuid,)), "(b)")[0]

    def extension_state(self, uuid):
        info = self.call("org.gnome.Shell", "/org/gnome/Shell",
                         "org.gnome.Shell.Extensions", "GetExtensionInfo", GLib.Variant("(s)", (uuid,)),
                         "(a{sv})")[0]
        return info.get("state")

    # --- what the compositor knows -------------------------------------------------------------
    def probe(self, method):
        return json.loads(self.call("io.github.tarno.Probe", "/io/github/tarno/Probe", "io.github.tarno.Probe1",
                                    method, None, "(s)")[0])

    def windows(self):
        return self.probe("Windows")

    def window(self, title):
        for w in self.windows():
            if w["title"] == title:
                return w
        return None

    def frame(self, title):
        w = self.window(title)
        return (w["x"], w["y"], w["width"], w["height"]) if w else None

    def monitors_info(self):
        return self.probe("Monitors")

    def pointer(self):
        p = self.probe("Pointer")
        return p["x"], p["y"]

    # --- input ----------------------------------------------------------------------------------
    def start_input(self):
        rd = "org.gnome.Mutter.RemoteDesktop"
        path = self.call(rd, "/org/gnome/Mutter/RemoteDesktop", rd, "CreateSession", None, "(o)")[0]
        self.rd = path
        sid = self.call(rd, path, "org.freedesktop.DBus.Properties", "Get",
                        GLib.Variant("(ss)", (rd + ".Session", "SessionId")), "(v)")[0]
        sc = "org.gnome.Mutter.ScreenCast"
        spath = self.call(sc, "/org/gnome/Mutter/ScreenCast", sc, "CreateSession",
                          GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", sid)},)),
                          "(o)")[0]
        self.stream = self.call(sc, spath, sc + ".Session", "RecordMonitor",
                                GLib.Variant("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 0)})), "(o)")[0]
        self.call(rd, path, rd + ".Session", "Start", None, None)
        # Mutter 51 may take only one axis of a session's first absolute motion: that one goes to
        # the middle of the primary monitor, where it does nothing either way.
        self.move_to(320, 240)
        # The first key of a new session is lost: a Shift tap takes that place.
        time.sleep(0.2)
        self.tap("Shift")
        time.sleep(0.1)

    def _rd(self, method, fmt, args):
        self.call("org.gnome.Mutter.RemoteDesktop", self.rd, "org.gnome.Mutter.RemoteDesktop.Session", method,
                  GLib.Variant(fmt, args), None)

    def key(self, name, down):
        self._rd("NotifyKeyboardKeycode", "(ub)", (EVDEV[name], down))

    def tap(self, name):
        self.key(name, True)
        self.key(name, False)

    def hold(self, *names):
        for n in names:
            self.key(n, True)

    def let_go(self, *names):
        for n in reversed(names):
            self.key(n, False)

    def button(self, code, down):
        self._rd("NotifyPointerButton", "(ib)", (code, down))

    def click(self, code=BTN_LEFT):
        self.button(code, True)
        self.button(code, False)

    def move_to(self, x, y):
        # Absolute motion is relative to the stream of the primary monitor, in its device pixels;
        # others by relative steps.
        self._rd("NotifyPointerMotionAbsolute", "(sdd)", (self.stream, float(x) * self.stream_scale,
                                                           float(y) * self.stream_scale))

    def point_at(self, x, y):
        """Moves the pointer to (X, Y) and waits until the shell has it there. From one pixel beside
        it: a window that has appeared under a pointer at rest gets the pointer only by a motion."""
        self.move_to(x - 1, y)
        self.move_to(x, y)
        wait_for(f"the pointer at {x}, {y}", lambda: self.pointer() == (x, y))

    def move_by(self, dx, dy):
        self._rd("NotifyPointerMotionRelative", "(dd)", (float(dx), float(dy)))
