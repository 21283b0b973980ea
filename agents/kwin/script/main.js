// TARNO's agent inside KWin: the windows, the monitors and the bound keys, spoken to TARNO over the
// session bus as agents/interface/io.github.tarno.Agent1.xml describes.
// SPDX-License-Identifier: MIT
//
// A KWin script can call but not serve a D-Bus object, and sees no modifier state: so it is always
// the caller (Hello, State, Key, and the long poll NextCommands whose replies carry TARNO's
// commands), and TARNO's keys come to it as shortcuts it binds (bound keys reach no application).
// Their releases are kglobalaccel's own signal, which TARNO hears from KWin's connection itself.

const TarnoVersion = /* @INTERFACE_VERSION@ */ 1;
const TarnoService = "io.github.tarno.Tarno";
const TarnoPath = "/io/github/tarno/Agent";
const TarnoInterface = "io.github.tarno.Agent1";
const ShortcutPrefix = "TARNO ";
// A poll unanswered for this long (TARNO holds one at most 5 s) is taken as TARNO stopped; a TARNO
// whose name left the bus is found within a second.
const PollLimitMs = 6500;
const WatchMs = 1000;

// --- Plasma 5.27 and Plasma 6: the names that differ, in this one place -----------------------
const plasma6 = workspace.windowList !== undefined;
const kwin = {
    windows: () => (plasma6 ? workspace.windowList() : workspace.clientList()),
    active: () => (plasma6 ? workspace.activeWindow : workspace.activeClient),
    activate: (w) => {
        if (plasma6) workspace.activeWindow = w;
        else workspace.activeClient = w;
    },
    added: plasma6 ? workspace.windowAdded : workspace.clientAdded,
    removed: plasma6 ? workspace.windowRemoved : workspace.clientRemoved,
    activated: plasma6 ? workspace.windowActivated : workspace.clientActivated,
    // Each monitor as [frame, free area, scale]; Plasma 6 names monitors by their output objects
    // (which know their scale; a KWin 5 script sees none).
    monitors: () => {
        const outputs = plasma6 ? workspace.screens : [...Array(workspace.numScreens).keys()];
        const desktop = workspace.currentDesktop;
        return outputs.map((o) => [
            workspace.clientArea(KWin.ScreenArea, o, desktop),
            workspace.clientArea(KWin.MaximizeArea, o, desktop),
            plasma6 && o.scale > 0 ? o.scale : 1,
        ]);
    },
    // Whether KWin holds a window maximized (in either direction), and when that changes.
    maximizedSignal: plasma6 ? null : workspace.clientMaximizeSet,
    monitorsChanged: plasma6
        ? [workspace.screensChanged, workspace.virtualScreenGeometryChanged]
        : [workspace.numberScreensChanged, workspace.screenResized, workspace.virtualScreenGeometryChanged],
    name: plasma6 ? "KWin 6" : "KWin 5",
};

// --- What TARNO is told ------------------------------------------------------------------------
let core = null; // the unique name of the TARNO this agent met
let generation = 0;
const ids = new Map(); // KWin's id of a window -> the number TARNO knows it by
const known = new Map(); // number -> window
let nextId = 1;
const maximized = new Set(); // KWin's ids of the windows it holds maximized
let lastMonitors = "";
let bound = []; // the keys bound now: [{key, name, wanted}]
let pollTimer = null;
let watchTimer = null;
let helloTimer = null;
let effect = false; // whether KWin runs the agent's effect, which takes the mouse chord
// KWin 6 lets the effect take the chord's keys ahead of its own shortcuts: it tells TARNO each press
// and release itself, and the script binds none. KWin 5 runs its shortcuts first: there TARNO's keys
// are bound as shortcuts, and the effect takes only the keys pressed with the chord that are not.
const effectTakesKeys = () => effect && plasma6;

function idOf(w) {
    const key = String(w.internalId);
    if (!ids.has(key)) {
        ids.set(key, nextId);
        known.set(nextId, w);
        nextId++;
    }
    return ids.get(key);
}

function rect(r) {
    return { x: Math.round(r.x), y: Math.round(r.y), width: Math.round(r.width), height: Math.round(r.height) };
}

function describe(w) {
    const f = rect(w.frameGeometry);
    return {
        id: idOf(w),
        pid: w.pid,
        x: f.x,
        y: f.y,
        width: f.width,
        height: f.height,
        minimized: w.minimized,
        normal: w.normalWindow && !w.specialWindow,
        title: String(w.caption),
        // The id a window is left alone by: its resource class (the Wayland app id, an X11 WM_CLASS class).
        appId: w.resourceClass ? String(w.resourceClass) : '',
    };
}

function monitorsState() {
    return kwin.monitors().map(([frame, free, scale]) => Object.assign(rect(frame), { free: rect(free), scale }));
}

function tell(method, ...args) {
    if (core) callDBus(core, TarnoPath, TarnoInterface, method, ...args);
}

function push(state) {
    tell("State", JSON.stringify(state));
}

function pushMonitors(always) {
    const monitors = monitorsState();
    const text = JSON.stringify(monitors);
    if (always || text !== lastMonitors) push({ monitors });
    lastMonitors = text;
}

function pushAll() {
    const active = kwin.active();
    push({
        monitors: monitorsState(),
        windows: kwin.windows().map(describe),
        focus: active ? idOf(active) : 0,
        doubleClickTime: 400,
    });
    lastMonitors = JSON.stringify(monitorsState());
}

// Windows that changed go to TARNO together once they kept still for 40 ms, and at least every
// half second while they go on changing: a drag moves a window at each refresh, and TARNO, which
// keeps the frames it asked for, need not hear of each one.
const changedWindows = new Set();
const changedTimer = new QTimer();
changedTimer.singleShot = true;
changedTimer.interval = 40;
let changedSince = 0;
function pushChanged() {
    changedTimer.stop();
    changedSince = 0;
    const windows = [...changedWindows].filter((w) => ids.has(String(w.internalId))).map(describe);
    changedWindows.clear();
    if (core && windows.length) push({ windows });
}
changedTimer.timeout.connect(pushChanged);

// KWin 5.27 drops a frame asked for while the window has not yet taken the one before, when its
// size is the size the window has now (a quarter right after a half that followed a quarter): the
// window then ends in the earlier frame. Each frame asked is kept for a moment and asked again when
// the window settles elsewhere.
const asked = new Map(); // KWin's id -> {frame, left: how many more times, until: ms}

// The frame asked for, at a size the window can take (its least and most size), at the target's own
// edges where it must be larger or smaller, and wholly on the monitor's free area.
function freeAreaAt(want) {
    const cx = want.x + want.width / 2;
    const cy = want.y + want.height / 2;
    const found = kwin.monitors().find(([frame]) => {
        const f = rect(frame);
        return cx >= f.x && cx < f.x + f.width && cy >= f.y && cy < f.y + f.height;
    });
    return found ? rect(found[1]) : null;
}

function fitted(w, want) {
    const min = w.minSize || { width: 0, height: 0 };
    const max = w.maxSize || { width: 0, height: 0 };
    // The free area of the output the frame is sent to (the next monitor's), else of the window's own.
    const area = freeAreaAt(want) || workspace.clientArea(KWin.MaximizeArea, w);
    const axis = (at, length, least, most, start, size) => {
        let l = Math.max(length, Math.ceil(least) || 0);
        if (most > 0) l = Math.min(l, Math.floor(most));
        l = Math.min(l, size);
        // A target at the area's far edge keeps the window there; any other keeps its near edge.
        let a = at + length >= start + size && at > start ? at + length - l : at;
        a = Math.min(Math.max(a, start), start + size - l);
        return [Math.round(a), Math.round(l)];
    };
    const [x, width] = axis(want.x, want.width, min.width, max.width, area.x, area.width);
    const [y, height] = axis(want.y, want.height, min.height, max.height, area.y, area.height);
    return { x, y, width, height };
}

function askFrame(w, frame) {
    asked.set(String(w.internalId), { frame, left: 4, until: Date.now() + 500 });
    w.frameGeometry = frame;
}

function settled(w) {
    const key = String(w.internalId);
    const a = asked.get(key);
    if (!a) return;
    if (Date.now() >= a.until) {
        asked.delete(key);
        return;
    }
    // A frame that matches is kept watched: a dropped request shows only once the window takes
    // the frame asked before it.
    const f = rect(w.frameGeometry);
    const want = a.frame;
    const same = f.x === want.x && f.y === want.y && f.width === want.width && f.height === want.height;
    if (!same && a.left > 0) {
        a.left--;
        w.frameGeometry = want;
    }
}

function watch(w) {
    idOf(w);
    const changed = () => {
        settled(w);
        if (!core) return;
        changedWindows.add(w);
        const now = Date.now();
        if (!changedSince) changedSince = now;
        if (now - changedSince >= 500) pushChanged();
        else changedTimer.start();
    };
    w.frameGeometryChanged.connect(changed);
    w.minimizedChanged.connect(changed);
    w.captionChanged.connect(changed);
    // A panel that comes, goes or moves changes the free areas.
    if (w.dock) w.frameGeometryChanged.connect(() => core && pushMonitors(false));
}

kwin.windows().forEach(watch);
if (kwin.maximizedSignal)
    kwin.maximizedSignal.connect((w, h, v) => {
        if (h || v) maximized.add(String(w.internalId));
        else maximized.delete(String(w.internalId));
    });
kwin.added.connect((w) => {
    watch(w);
    if (!core) return;
    push({ windows: [describe(w)] });
    pushMonitors(false);
});
kwin.removed.connect((w) => {
    const key = String(w.internalId);
    asked.delete(key);
    const id = ids.get(key);
    ids.delete(key);
    known.delete(id);
    if (!core || id === undefined) return;
    push({ closed: [id] });
    pushMonitors(false);
});
kwin.activated.connect((w) => core && push({ focus: w ? idOf(w) : 0 }));
kwin.monitorsChanged.forEach((s) => s && s.connect(() => core && pushMonitors(false)));

// --- The keys TARNO binds ------------------------------------------------------------------------
// The effect takes the chord's clicks: it is told the chord ("Meta+Ctrl") and the TARNO met, and
// speaks to that one.
function setChord(chord) {
    if (effect)
        callDBus("org.kde.KWin", "/io/github/tarno/KWinChord", "io.github.tarno.KWinChord1", "SetChord", core || "", chord);
}

function bindKeys(keys) {
    setChord(keys.length ? keys[0].split("+").slice(0, -1).join("+") : "");
    if (effectTakesKeys()) return;
    // A shortcut a script registered stays for the script's life: one no longer asked for is
    // still taken from applications until TARNO loads the agent again.
    keys.forEach((key) => {
        if (bound.some((b) => b.key === key)) return;
        // KWin's shortcut registry announces the press and the release to TARNO itself, before
        // the shortcut reaches this script: nothing is left to say here.
        const name = ShortcutPrefix + key;
        registerShortcut(name, "TARNO: " + key, key, () => {});
        bound.push({ key, name, wanted: true });
    });
    bound.forEach((b) => (b.wanted = keys.indexOf(b.key) >= 0));
}

// --- TARNO's commands ------------------------------------------------------------------------------
function run(command) {
    const w = command.id !== undefined ? known.get(command.id) : null;
    switch (command.do) {
        case "frame":
            if (!w) return;
            // A window KWin holds maximized is let go of that first; asking any other would make KWin
            // restore a frame of its own after TARNO's.
            if (!kwin.maximizedSignal || maximized.has(String(w.internalId))) w.setMaximize(false, false);
            // A fullscreen window leaves fullscreen first: a frame never disagrees with its state.
            if (w.fullScreen) w.fullScreen = false;
            askFrame(w, fitted(w, command));
            break;
        case "minimize":
            if (w) w.minimized = true;
            break;
        case "unminimize":
            if (!w) return;
            w.minimized = false;
            kwin.activate(w);
            break;
        case "focus":
            if (w) kwin.activate(w);
            break;
        case "bindKeys":
            bindKeys(command.keys || []);
            break;
        default:
            break; // capture, release and the indicator are not this agent's: it never holds the input
    }
}


// TARNO is gone or stopped: no key stays bound to it.
function lostCore(why) {
    if (!core) return;
    print("TARNO: " + why);
    setChord("");
    core = null;
    generation++;
    pollTimer.stop();
    watchTimer.stop();
    // Unloading the script drops its shortcuts, so the keys reach applications again.
    callDBus("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript", "tarno");
}

function poll(current) {
    if (current !== generation) return;
    pollTimer.start();
    callDBus(core, TarnoPath, TarnoInterface, "NextCommands", (text) => {
        if (current !== generation) return;
        let commands = [];
        try {
            commands = JSON.parse(text);
        } catch (e) {
            print("TARNO: TARNO sent commands that are no JSON: " + e);
        }
        if (Array.isArray(commands)) {
            commands.forEach((c) => {
                try {
                    run(c);
                } catch (e) {
                    print("TARNO: a command failed: " + e);
                }
            });
        }
        poll(current);
    });
}

pollTimer = new QTimer();
pollTimer.singleShot = true;
pollTimer.interval = PollLimitMs;
pollTimer.timeout.connect(() => lostCore("TARNO did not answer for 6.5 s: the agent lets its keys go"));
// KWin hands a script no error reply, so a poll to a TARNO that is gone just never returns: the
// bus itself is asked whether TARNO's connection is still there.
watchTimer = new QTimer();
watchTimer.interval = WatchMs;
watchTimer.timeout.connect(() => {
    const current = generation;
    callDBus("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner", core, (has) => {
        if (current === generation && !has) lostCore("TARNO left the session bus: the agent lets its keys go");
    });
});

// The agent meets the TARNO that owns the name now, and from then on speaks to that one only. KWin
// drops an error reply (a refused Hello among them): TARNO says why on its side.
function hello() {
    helloTimer = new QTimer();
    helloTimer.singleShot = true;
    helloTimer.interval = 5000;
    helloTimer.timeout.connect(() => {
        if (!core) print("TARNO: TARNO did not accept this agent; its standard error says why");
    });
    helloTimer.start();
    callDBus("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner", TarnoService, (owner) => {
        const features = {
            modifiers: effectTakesKeys(),
            capture: false,
            buttons: effect,
            indicator: false,
            releases: effectTakesKeys() ? "agent" : "kglobalaccel",
        };
        callDBus(owner, TarnoPath, TarnoInterface, "Hello", kwin.name + " script", TarnoVersion, JSON.stringify(features), (version) => {
            if (version !== TarnoVersion) {
                print(
                    "TARNO: TARNO speaks version " + version + " of its agent interface and this KWin script version " +
                        TarnoVersion + ": install the script that came with this TARNO"
                );
                return;
            }
            core = owner;
            generation++;
            pushAll();
            watchTimer.start();
            poll(generation);
        });
    });
}

callDBus("org.kde.KWin", "/Effects", "org.kde.kwin.Effects", "isEffectLoaded", "tarnochord", (loaded) => {
    effect = loaded === true;
    hello();
});
