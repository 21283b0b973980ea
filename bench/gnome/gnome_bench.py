# TARNO in GNOME Shell against GNOME's own, side by side in one headless GNOME Shell:
#   - a snap, key press to the window's new frame: TARNO's Super+Control+Left/Right against GNOME's
#     Super+Left/Right tiling;
#   - a drag of 1,000 motions at 1 kHz: CPU of gnome-shell + TARNO against GNOME's own Super+drag,
#     and where the window ends against the pointer's travel;
#   - gnome-shell's CPU over 60 s idle with the agent and TARNO against without them.
# Prints a Markdown table headed by the GNOME Shell version. Usage (a built tree):
#   /usr/bin/python3 bench/gnome/gnome_bench.py build [SNAPS [IDLE_SECONDS [DRAGS]]]
# SPDX-License-Identifier: MIT
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../tests/e2e/gnome"))
import gnome_e2e as e  # noqa: E402
import gnomesession as g  # noqa: E402
from gi.repository import Gio, GLib  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
SNAPS = int(sys.argv[2]) if len(sys.argv) > 2 else 100
IDLE = float(sys.argv[3]) if len(sys.argv) > 3 else 60
DRAGS = int(sys.argv[4]) if len(sys.argv) > 4 else 11
TARNO = os.path.join(BUILD, "bin/tarno")
AGENT = os.path.join(BUILD, "agents/gnome-shell", g.agent_form(), g.AGENT_UUID)
TICK = os.sysconf("SC_CLK_TCK")


def cpu_ms(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / TICK


def shell_pid(s):
    return s.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "GetConnectionUnixProcessID", GLib.Variant("(s)", ("org.gnome.Shell",)), "(u)")[0]


def snap_times(s, title, keys, n):
    """Milliseconds from each key press to the frame the probe reads changing, after one press
    that is not timed (the first key after a long idle may wake the session instead)."""
    before = s.frame(title)
    s.tap(keys[1])
    g.wait_for("the first snap", lambda: s.frame(title) != before, timeout=5)
    times = []
    for i in range(n):
        key = keys[i % 2]
        before = s.frame(title)
        start = time.perf_counter()
        s.key(key, True)
        while s.frame(title) == before:
            if time.perf_counter() - start > 2:
                raise g.Failure(f"{key} moved nothing")
        times.append((time.perf_counter() - start) * 1000)
        s.key(key, False)
        time.sleep(0.05)
    return times


def drawn(s):
    """Waits until the compositor has drawn every frame it painted. With software rendering
    (llvmpipe, as in this headless shell) the drawing of painted frames waits until something reads
    the picture back, and then runs for all of them at once: unflushed, a drag is charged the
    drawing of others, one drag in two about twice its own, the next nothing. A screenshot reads the
    picture back."""
    s.call("io.github.tarno.Probe", "/io/github/tarno/Probe", "io.github.tarno.Probe1", "Screenshot",
           GLib.Variant("(s)", (os.path.join(s.work, "drawn.png"),)), "(b)")


def drag(s, title, pids, steps=1000):
    """A drag of STEPS motions of 1 px at 1 kHz from the window's middle: CPU of PIDS (with the
    drawing of its frames and one screenshot), and how far the window ends from where the pointer's
    travel says."""
    x, y, w, h = s.frame(title)
    px, py = x + w // 2, y + h // 2
    s.move_to(px, py)
    time.sleep(0.2)
    s.button(g.BTN_LEFT, True)
    time.sleep(0.1)
    start_frame, start_pointer = s.frame(title), s.pointer()
    drawn(s)
    before = [cpu_ms(p) for p in pids]
    t0 = time.perf_counter()
    late = 0
    for i in range(steps):
        px += 1 if (i // 250) % 2 == 0 else -1  # there and back twice: the window stays where it was
        s.bus.call("org.gnome.Mutter.RemoteDesktop", s.rd, "org.gnome.Mutter.RemoteDesktop.Session",
                   "NotifyPointerMotionAbsolute", GLib.Variant("(sdd)", (s.stream, float(px), float(py))), None,
                   Gio.DBusCallFlags.NONE, -1, None, None)
        if time.perf_counter() - t0 > (i + 1) / 1000 + 0.005:
            late += 1
        while time.perf_counter() - t0 < (i + 1) / 1000:
            pass
    s.bus.flush_sync(None)
    # The window has ended where it ends once two reads 100 ms apart agree.
    last = None
    for _ in range(50):
        time.sleep(0.1)
        now = s.frame(title)
        if now == last:
            break
        last = now
    drawn(s)
    parts = [cpu_ms(p) - b for p, b in zip(pids, before)]
    cpu = sum(parts)
    print(f"drag: CPU {parts} ms, {late} motions sent late", file=sys.stderr)
    end_frame, end_pointer = s.frame(title), s.pointer()
    s.button(g.BTN_LEFT, False)
    time.sleep(0.3)
    off = max(abs((end_frame[0] - start_frame[0]) - (end_pointer[0] - start_pointer[0])),
              abs((end_frame[1] - start_frame[1]) - (end_pointer[1] - start_pointer[1])))
    return cpu, off


def screenshot_cpu(s, pid, n=5):
    """gnome-shell's CPU for one screenshot with nothing new to draw: a drag's measure holds one."""
    drawn(s)
    times = []
    for _ in range(n):
        before = cpu_ms(pid)
        drawn(s)
        times.append(cpu_ms(pid) - before)
    return times


def idle_cpu(pid, seconds):
    before = cpu_ms(pid)
    time.sleep(seconds)
    return cpu_ms(pid) - before


def row(measure, who, values, reference=None, goal="", unit=""):
    median = statistics.median(values)
    ratio = f"{median / reference:.2f}×" if reference else ""
    p95 = sorted(values)[min(len(values) - 1, int(len(values) * 0.95))]
    return f"| {measure} | {who} | {len(values)} | {median:.2f}{unit} | {p95:.2f}{unit} | {max(values):.2f}{unit} | " \
           f"{ratio} | {goal} |"


def main():
    version = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True).stdout.strip()
    lines = [f"{version}:", "",
             "| measure | made by | n | median | p95 | max | ÷ reference (median) | goal |",
             "|---|---|--:|--:|--:|--:|--:|---|"]
    with g.Session(AGENT, enabled=False) as s:
        window = e.Window(s, "B", 500, 400)
        window.focus()
        shell = shell_pid(s)

        # References first, with neither the agent nor TARNO.
        time.sleep(5)
        idle_without = [idle_cpu(shell, IDLE)]
        s.hold("Super")
        gnome_snaps = snap_times(s, "B", ["Left", "Right"], SNAPS)
        s.let_go("Super")
        time.sleep(0.5)
        shots = screenshot_cpu(s, shell)
        s.hold("Super")
        gnome_cpu, gnome_off = [], []
        for _ in range(DRAGS):
            cpu, off = drag(s, "B", [shell])
            gnome_cpu.append(cpu)
            gnome_off.append(off)
        s.let_go("Super")

        # TARNO and its agent.
        s.extensions("EnableExtension", g.AGENT_UUID)
        config = os.path.join(s.work, "home/.config/tarno")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "settings.json"), "w") as f:
            json.dump({"LoadsOnStartup": False, "activationKeys": [55, 59], "centeringEnabled": True,
                       "deminimizeButton": 8, "isNotFirstTime": True, "maximizingEnabled": True}, f)
        tarno = s.spawn("tarno", [TARNO], env={**s.env(), "QT_QPA_PLATFORM": "offscreen"})
        g.wait_for("the agent to meet TARNO", lambda: "TARNO: met TARNO" in s.log("shell"))
        window.focus()
        time.sleep(5)
        idle_with = [idle_cpu(shell, IDLE)]
        s.hold("Super", "Control")
        time.sleep(0.3)
        tarno_snaps = snap_times(s, "B", ["Left", "Right"], SNAPS)
        time.sleep(0.3)
        tarno_cpu, tarno_off = [], []
        for _ in range(DRAGS):
            cpu, off = drag(s, "B", [shell, tarno.pid])
            tarno_cpu.append(cpu)
            tarno_off.append(off)
        s.let_go("Super", "Control")

    gs = statistics.median(gnome_snaps)
    lines.append(row("snap: key press → the new frame, as the compositor reads it (ms)",
                     "TARNO (Super+Control+←/→)", tarno_snaps, gs, "median ≤ 1.1×"))
    lines.append(row("", "GNOME's tiling (Super+←/→)", gnome_snaps))
    gc = statistics.median(gnome_cpu)
    lines.append(row("drag, 1,000 motions at 1 kHz: CPU of gnome-shell + TARNO (ms)", "TARNO (Super+Control+drag)",
                     tarno_cpu, gc, "median ≤ 1.1×"))
    lines.append(row("", "GNOME's Super+drag", gnome_cpu))
    lines.append(row("", "of which one screenshot (nothing new to draw)", shots))
    lines.append(row("drag: the window's end from the pointer's travel (px)", "TARNO", tarno_off, None,
                     "max ≤ 1"))
    lines.append(row("", "GNOME's Super+drag", gnome_off))
    lines.append(row(f"gnome-shell idle {IDLE:.0f} s: CPU (ms)", "with the agent and TARNO", idle_with,
                     idle_without[0] or None, "≤ +1 % of the time"))
    lines.append(row("", "without them", idle_without))
    print("\n".join(lines))
    extra = (idle_with[0] - idle_without[0]) / (IDLE * 1000) * 100
    print(f"\nidle: the agent and TARNO cost gnome-shell {extra:+.2f} % of one core")


if __name__ == "__main__":
    main()
