<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>CommandLine</name>
    <message>
        <source>Moves and arranges the windows of other applications from the keyboard and the mouse while the activation keys are held. One TARNO runs per X display; launched again, it opens the Preferences of the one that runs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show these options and quit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the version and quit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Preferences: in the TARNO that runs on this display, or in a new one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open About: in the TARNO that runs on this display, or in a new one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (tarno --help lists the options)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tarno takes no file or word of its own: &quot;%1&quot; (tarno --help lists the options)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this is a Wayland session: TARNO arranges only X11 (Xwayland) windows, and only while one of them has the focus</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Images</name>
    <message>
        <source>Move, snap and tidy your windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>from the keyboard and the mouse.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activation Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hold to arm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>either or both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reopen Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>brings back the last window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch at Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start TARNO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>when you log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>drag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>half</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quarter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>or</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>maximize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reopen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About TARNO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>armed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Activation Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dragging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximizing/Centering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimizing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reopen minimized Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About TARNO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit TARNO</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Storyboard</name>
    <message>
        <source>Show Welcome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activation Keys: {keys}</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left: {keys} + ←</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right: {keys} + →</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top: {keys} + ↑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom: {keys} + ↓</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit TARNO: {keys} + T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are all set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TARNO lives in the tray: its menu lists every shortcut and opens **Preferences**, where you choose the keys. {keys} + **T** quits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximize, center, minimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With {keys} held, a **double-click** maximizes or centers the window, a **right click** minimizes it, **{reopen}** brings it back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold the keys to arm TARNO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>While you hold **{keys}**, drag the focused window with the **left mouse button**, from anywhere in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snap to halves and quarters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold {keys} and press an arrow key, or **W&#xa0;A&#xa0;S&#xa0;D**, for half the screen. Press two together, like **←&#xa0;↑**, for a quarter.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tarno::AboutVC</name>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tarno::AboutWindow</name>
    <message>
        <source>About TARNO</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tarno::AppDelegate</name>
    <message>
        <source>Activation Keys: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximizing/Centering: %1 + Left Doubleclick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximizing: %1 + Left Doubleclick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centering: %1 + Left Doubleclick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dragging: %1 + Left Mouse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimizing: %1 + Right Mouseclick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reopen minimized Window: %1 + %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left: %1 + ←</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right: %1 + →</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top: %1 + ↑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom: %1 + ↓</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top Left: %1 + ←↑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top Right: %1 + ↑→</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom Left: %1 + ←↓</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom Right: %1 + ↓→</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit TARNO: %1 + T</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tarno::PreferencesVC</name>
    <message>
        <source>Maximize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select at least one Activation-Key.</source>
        <extracomment>Shown under the activation keys when the user tries to deselect the last one.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one</source>
        <comment>highlighted word</comment>
        <extracomment>The word of &quot;Select at least one Activation-Key.&quot; drawn in red, spelt as in its translation.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note: Selecting only 1 Key suppresses certain Key Commands.</source>
        <extracomment>Shown under the activation keys when only one of them is left selected.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <comment>highlighted word</comment>
        <extracomment>The word of &quot;Note: Selecting only 1 Key suppresses certain Key Commands.&quot; drawn in red, spelt as in its translation.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tarno::PreferencesWindow</name>
    <message>
        <source>TARNO Preferences</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tarno::WelcomeWindow</name>
    <message>
        <source>Welcome to TARNO</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tarno::WindowButton</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
