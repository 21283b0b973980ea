<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Alert</name>
    <message>
        <source>waiting for the alert &quot;%1&quot; to be dismissed with OK</source>
        <translation>warte darauf, dass die Meldung „%1“ mit OK geschlossen wird</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Moves and arranges the windows of other applications from the keyboard and the mouse while the activation keys are held, on X11 desktops and in GNOME and KDE Plasma Wayland sessions. One TARNO runs per X display or Wayland session; launched again, it opens the Preferences of the one that runs.</source>
        <translation>Verschiebt und ordnet die Fenster anderer Anwendungen mit Tastatur und Maus, solange die Aktivierungstasten gedrückt sind, auf X11-Desktops und in Wayland-Sitzungen von GNOME und KDE Plasma. Pro X-Display oder Wayland-Sitzung läuft ein TARNO; erneut gestartet, öffnet es die Einstellungen des laufenden.</translation>
    </message>
    <message>
        <source>Show these options and quit.</source>
        <translation>Diese Optionen anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and quit.</source>
        <translation>Die Version anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Open Preferences: in the TARNO that runs in this session, or in a new one.</source>
        <translation>Die Einstellungen öffnen: im TARNO, das in dieser Sitzung läuft, oder in einem neuen.</translation>
    </message>
    <message>
        <source>Open About: in the TARNO that runs in this session, or in a new one.</source>
        <translation>„Über TARNO“ öffnen: im TARNO, das in dieser Sitzung läuft, oder in einem neuen.</translation>
    </message>
    <message>
        <source>Write the debug lines on standard output: the keys held at every key and click, the window and screen of every snap, the frames of every maximize and centre (as TARNO_DEBUG_LINES=1 does).</source>
        <translation>Die Debug-Zeilen auf die Standardausgabe schreiben: die gehaltenen Tasten bei jeder Taste und jedem Klick, Fenster und Bildschirm jedes Einrastens, die Rahmen jedes Maximierens und Zentrierens (wie TARNO_DEBUG_LINES=1).</translation>
    </message>
    <message>
        <source>%1 (tarno --help lists the options)</source>
        <translation>%1 (tarno --help listet die Optionen auf)</translation>
    </message>
    <message>
        <source>tarno takes no file or word of its own: &quot;%1&quot; (tarno --help lists the options)</source>
        <translation>tarno nimmt weder Dateien noch eigene Wörter an: „%1“ (tarno --help listet die Optionen auf)</translation>
    </message>
    <message>
        <source>this is a Wayland session: TARNO arranges only X11 (Xwayland) windows, and only while one of them has the focus; in a GNOME or KDE Plasma session, or on X11, it arranges every window</source>
        <translation>dies ist eine Wayland-Sitzung: TARNO ordnet nur X11-Fenster (Xwayland) an, und nur, solange eines davon den Fokus hat; in einer GNOME- oder KDE-Plasma-Sitzung oder unter X11 ordnet es jedes Fenster an</translation>
    </message>
    <message>
        <source>this TARNO was built without X11: it runs in GNOME and KDE Plasma Wayland sessions only</source>
        <translation>dieses TARNO wurde ohne X11 gebaut: Es läuft nur in Wayland-Sitzungen von GNOME und KDE Plasma</translation>
    </message>
</context>
<context>
    <name>GnomeShell</name>
    <message>
        <source>GNOME Shell does not answer on the session bus</source>
        <translation>GNOME Shell antwortet nicht auf dem Sitzungsbus</translation>
    </message>
    <message>
        <source>TARNO works in a GNOME session through GNOME Shell (%1). Log in to a GNOME session and start TARNO there.</source>
        <translation>TARNO arbeitet in einer GNOME-Sitzung über GNOME Shell (%1). Melden Sie sich bei einer GNOME-Sitzung an und starten Sie TARNO dort.</translation>
    </message>
    <message>
        <source>TARNO&apos;s GNOME Shell extension is not installed</source>
        <translation>TARNOs GNOME-Shell-Erweiterung ist nicht installiert</translation>
    </message>
    <message>
        <source>Install TARNO&apos;s package, which puts the extension in /usr/share/gnome-shell/extensions, then log out and log in again.</source>
        <translation>Installieren Sie das Paket von TARNO, das die Erweiterung nach /usr/share/gnome-shell/extensions legt, und melden Sie sich dann ab und wieder an.</translation>
    </message>
    <message>
        <source>GNOME Shell has not loaded TARNO&apos;s extension yet</source>
        <translation>GNOME Shell hat TARNOs Erweiterung noch nicht geladen</translation>
    </message>
    <message>
        <source>GNOME Shell loads a newly installed extension only at login, and TARNO has switched it on for you: log out and log in again, then start TARNO.</source>
        <translation>GNOME Shell lädt eine neu installierte Erweiterung erst bei der Anmeldung, und TARNO hat sie für Sie eingeschaltet: Melden Sie sich ab und wieder an und starten Sie dann TARNO.</translation>
    </message>
    <message>
        <source>GNOME Shell could not run TARNO&apos;s extension</source>
        <translation>GNOME Shell konnte TARNOs Erweiterung nicht ausführen</translation>
    </message>
    <message>
        <source>GNOME Shell says: %1. Install the extension that came with this TARNO, then log out and log in again.</source>
        <translation>GNOME Shell meldet: %1. Installieren Sie die Erweiterung, die zu diesem TARNO gehört, und melden Sie sich dann ab und wieder an.</translation>
    </message>
    <message>
        <source>GNOME Shell %1 is newer than TARNO&apos;s extension knows</source>
        <translation>GNOME Shell %1 ist neuer, als TARNOs Erweiterung kennt</translation>
    </message>
    <message>
        <source>TARNO&apos;s extension was made for GNOME Shell %1 to %2. Install a TARNO made for GNOME Shell %3. To try this one until then, switch off GNOME Shell&apos;s version check of extensions (gsettings set org.gnome.shell disable-extension-version-validation true), then log out and log in again.</source>
        <translation>TARNOs Erweiterung wurde für GNOME Shell %1 bis %2 gemacht. Installieren Sie ein TARNO für GNOME Shell %3. Um diese bis dahin zu testen, schalten Sie die Versionsprüfung von GNOME Shell für Erweiterungen ab (gsettings set org.gnome.shell disable-extension-version-validation true) und melden Sie sich dann ab und wieder an.</translation>
    </message>
    <message>
        <source>TARNO&apos;s GNOME Shell extension was not made for this GNOME Shell</source>
        <translation>TARNOs GNOME-Shell-Erweiterung wurde nicht für diese GNOME Shell gemacht</translation>
    </message>
    <message>
        <source>Install the TARNO built for this GNOME Shell version, then log out and log in again.</source>
        <translation>Installieren Sie das für diese GNOME-Shell-Version gebaute TARNO und melden Sie sich dann ab und wieder an.</translation>
    </message>
    <message>
        <source>GNOME Shell did not switch on TARNO&apos;s extension</source>
        <translation>GNOME Shell hat TARNOs Erweiterung nicht eingeschaltet</translation>
    </message>
    <message>
        <source>Switch on &quot;TARNO&quot; in GNOME&apos;s Extensions application, or log out and log in again, then start TARNO.</source>
        <translation>Schalten Sie „TARNO“ in GNOMEs Anwendung „Erweiterungen“ ein oder melden Sie sich ab und wieder an, und starten Sie dann TARNO.</translation>
    </message>
</context>
<context>
    <name>Images</name>
    <message>
        <source>Move, snap and tidy your windows</source>
        <translation>Fenster verschieben, einrasten, ordnen</translation>
    </message>
    <message>
        <source>from the keyboard and the mouse.</source>
        <translation>mit Tastatur und Maus.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Activation Keys</source>
        <translation>Aktivierungstasten</translation>
    </message>
    <message>
        <source>hold to arm</source>
        <translation>gedrückt halten</translation>
    </message>
    <message>
        <source>Double-click</source>
        <translation>Doppelklick</translation>
    </message>
    <message>
        <source>either or both</source>
        <translation>eins oder beides</translation>
    </message>
    <message>
        <source>Reopen Key</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>brings back the last window</source>
        <translation>holt das letzte Fenster</translation>
    </message>
    <message>
        <source>Launch at Login</source>
        <translation>Bei Anmeldung starten</translation>
    </message>
    <message>
        <source>Start TARNO</source>
        <translation>TARNO starten</translation>
    </message>
    <message>
        <source>when you log in</source>
        <translation>bei der Anmeldung</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>hold</source>
        <translation>halten</translation>
    </message>
    <message>
        <source>drag</source>
        <translation>ziehen</translation>
    </message>
    <message>
        <source>half</source>
        <translation>Hälfte</translation>
    </message>
    <message>
        <source>quarter</source>
        <translation>Viertel</translation>
    </message>
    <message>
        <source>or</source>
        <translation>oder</translation>
    </message>
    <message>
        <source>maximize</source>
        <translation>maximieren</translation>
    </message>
    <message>
        <source>center</source>
        <translation>zentrieren</translation>
    </message>
    <message>
        <source>minimize</source>
        <translation>minimieren</translation>
    </message>
    <message>
        <source>reopen</source>
        <translation>zurückholen</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <source>About TARNO</source>
        <translation>Über TARNO</translation>
    </message>
    <message>
        <source>ready</source>
        <translation>bereit</translation>
    </message>
    <message>
        <source>armed</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>AUS</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>EIN</translation>
    </message>
</context>
<context>
    <name>KWin</name>
    <message>
        <source>KWin gives %1 to &quot;%2&quot; already, so TARNO does not get it: give that shortcut other keys in System Settings (Shortcuts)</source>
        <translation>KWin vergibt %1 bereits an „%2“, daher bekommt TARNO es nicht: Geben Sie diesem Kurzbefehl in den Systemeinstellungen (Kurzbefehle) andere Tasten</translation>
    </message>
    <message>
        <source>KDE Plasma keeps some of TARNO&apos;s keys for its own shortcuts.</source>
        <translation>KDE Plasma behält einige von TARNOs Tasten für eigene Kurzbefehle.</translation>
    </message>
</context>
<context>
    <name>KWinAgent</name>
    <message>
        <source>the mouse chord (drag, double-click, right click) does not work on this Plasma: KWin did not load TARNO&apos;s effect &quot;%1&quot;; install the package tarno-kwin-effect (or build TARNO where kwin-dev is installed), then log out and log in again, as KWin finds a newly installed effect only then; the keys work</source>
        <translation>die Maus-Gesten (Ziehen, Doppelklick, Rechtsklick) funktionieren in diesem Plasma nicht: KWin hat TARNOs Effekt „%1“ nicht geladen; installieren Sie das Paket tarno-kwin-effect (oder bauen Sie TARNO dort, wo kwin-dev installiert ist) und melden Sie sich dann ab und wieder an, denn erst dann findet KWin einen neu installierten Effekt; die Tasten funktionieren</translation>
    </message>
    <message>
        <source>TARNO&apos;s KWin script is not there (%1): reinstall TARNO</source>
        <translation>TARNOs KWin-Skript fehlt (%1): Installieren Sie TARNO neu</translation>
    </message>
    <message>
        <source>KWin did not load TARNO&apos;s script %1%2</source>
        <translation>KWin hat TARNOs Skript %1 nicht geladen%2</translation>
    </message>
    <message>
        <source>KWin did not start TARNO&apos;s script (%1)</source>
        <translation>KWin hat TARNOs Skript nicht gestartet (%1)</translation>
    </message>
    <message>
        <source>KWin binds no shortcut with Caps Lock or Fn: choose other activation keys</source>
        <translation>KWin belegt kein Tastenkürzel mit Feststelltaste oder Fn: Wählen Sie andere Aktivierungstasten</translation>
    </message>
    <message>
        <source>KWin binds no shortcut without a modifier: choose activation keys</source>
        <translation>KWin belegt kein Tastenkürzel ohne Zusatztaste: Wählen Sie Aktivierungstasten</translation>
    </message>
</context>
<context>
    <name>LaterLaunch</name>
    <message>
        <source>its Preferences open there</source>
        <translation>seine Einstellungen öffnen sich dort</translation>
    </message>
    <message>
        <source>its Preferences open there, as asked a moment ago</source>
        <translation>seine Einstellungen öffnen sich dort, wie eben erbeten</translation>
    </message>
    <message>
        <source>its Preferences are open there already and come to the front</source>
        <translation>seine Einstellungen sind dort schon offen und kommen nach vorn</translation>
    </message>
    <message>
        <source>its Preferences are open there already</source>
        <translation>seine Einstellungen sind dort schon offen</translation>
    </message>
    <message>
        <source>its About window is open there and comes to the front; the Preferences opens only once it is closed</source>
        <translation>sein Fenster „Über TARNO“ ist dort offen und kommt nach vorn; die Einstellungen öffnen sich erst, wenn es geschlossen ist</translation>
    </message>
    <message>
        <source>its About window is open there; the Preferences opens only once it is closed</source>
        <translation>sein Fenster „Über TARNO“ ist dort offen; die Einstellungen öffnen sich erst, wenn es geschlossen ist</translation>
    </message>
    <message>
        <source>its Welcome window is open there and comes to the front; the Preferences opens only once it is closed</source>
        <translation>sein Willkommensfenster ist dort offen und kommt nach vorn; die Einstellungen öffnen sich erst, wenn es geschlossen ist</translation>
    </message>
    <message>
        <source>its Welcome window is open there; the Preferences opens only once it is closed</source>
        <translation>sein Willkommensfenster ist dort offen; die Einstellungen öffnen sich erst, wenn es geschlossen ist</translation>
    </message>
    <message>
        <source>its window is open there and comes to the front; the Preferences opens only once it is closed</source>
        <translation>eines seiner Fenster ist dort offen und kommt nach vorn; die Einstellungen öffnen sich erst, wenn es geschlossen ist</translation>
    </message>
    <message>
        <source>its window is open there; the Preferences opens only once it is closed</source>
        <translation>eines seiner Fenster ist dort offen; die Einstellungen öffnen sich erst, wenn es geschlossen ist</translation>
    </message>
    <message>
        <source>its About window opens there</source>
        <translation>sein Fenster „Über TARNO“ öffnet sich dort</translation>
    </message>
    <message>
        <source>its About window opens there, as asked a moment ago</source>
        <translation>sein Fenster „Über TARNO“ öffnet sich dort, wie eben erbeten</translation>
    </message>
    <message>
        <source>its About window is open there already and comes to the front</source>
        <translation>sein Fenster „Über TARNO“ ist dort schon offen und kommt nach vorn</translation>
    </message>
    <message>
        <source>its About window is open there already</source>
        <translation>sein Fenster „Über TARNO“ ist dort schon offen</translation>
    </message>
    <message>
        <source>its Preferences are open there and come to the front; the About window opens only once they are closed</source>
        <translation>seine Einstellungen sind dort offen und kommen nach vorn; das Fenster „Über TARNO“ öffnet sich erst, wenn sie geschlossen sind</translation>
    </message>
    <message>
        <source>its Preferences are open there; the About window opens only once they are closed</source>
        <translation>seine Einstellungen sind dort offen; das Fenster „Über TARNO“ öffnet sich erst, wenn sie geschlossen sind</translation>
    </message>
    <message>
        <source>its Welcome window is open there and comes to the front; the About window opens only once it is closed</source>
        <translation>sein Willkommensfenster ist dort offen und kommt nach vorn; das Fenster „Über TARNO“ öffnet sich erst, wenn es geschlossen ist</translation>
    </message>
    <message>
        <source>its Welcome window is open there; the About window opens only once it is closed</source>
        <translation>sein Willkommensfenster ist dort offen; das Fenster „Über TARNO“ öffnet sich erst, wenn es geschlossen ist</translation>
    </message>
    <message>
        <source>its window is open there and comes to the front; the About window opens only once it is closed</source>
        <translation>eines seiner Fenster ist dort offen und kommt nach vorn; das Fenster „Über TARNO“ öffnet sich erst, wenn es geschlossen ist</translation>
    </message>
    <message>
        <source>its window is open there; the About window opens only once it is closed</source>
        <translation>eines seiner Fenster ist dort offen; das Fenster „Über TARNO“ öffnet sich erst, wenn es geschlossen ist</translation>
    </message>
    <message>
        <source>it is asked too often just now, and nothing opens</source>
        <translation>es wird gerade zu oft gefragt, und nichts öffnet sich</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Activation Keys</source>
        <translation>Aktivierungstasten</translation>
    </message>
    <message>
        <source>Dragging</source>
        <translation>Ziehen</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Top Left</source>
        <translation>Oben links</translation>
    </message>
    <message>
        <source>Top Right</source>
        <translation>Oben rechts</translation>
    </message>
    <message>
        <source>Bottom Left</source>
        <translation>Unten links</translation>
    </message>
    <message>
        <source>Bottom Right</source>
        <translation>Unten rechts</translation>
    </message>
    <message>
        <source>Maximizing/Centering</source>
        <translation>Maximieren/Zentrieren</translation>
    </message>
    <message>
        <source>Minimizing</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Reopen minimized Window</source>
        <translation>Minimiertes Fenster wiederherstellen</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <source>About TARNO</source>
        <translation>Über TARNO</translation>
    </message>
    <message>
        <source>Quit TARNO</source>
        <translation>TARNO beenden</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Next Monitor</source>
        <translation>Nächster Bildschirm</translation>
    </message>
    <message>
        <source>Previous Monitor</source>
        <translation>Vorheriger Bildschirm</translation>
    </message>
    <message>
        <source>Grow/Shrink</source>
        <translation>Vergrößern/Verkleinern</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>Aufruf: %1</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Unbekannte Option „%1“.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Unbekannte Optionen: %1.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Unerwarteter Wert nach „%1“.</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[Optionen]</translation>
    </message>
</context>
<context>
    <name>ShellDesktop</name>
    <message>
        <source>TARNO could not start its helper in KWin.</source>
        <translation>TARNO konnte seinen Helfer in KWin nicht starten.</translation>
    </message>
    <message>
        <source>the session bus does not answer%1: TARNO reaches the compositor&apos;s agent only through it; start TARNO inside the GNOME or KDE Plasma session, where DBUS_SESSION_BUS_ADDRESS names its bus</source>
        <translation>der Sitzungsbus antwortet nicht%1: TARNO erreicht den Helfer im Compositor nur über ihn; starten Sie TARNO in der GNOME- oder KDE-Plasma-Sitzung, in der DBUS_SESSION_BUS_ADDRESS ihren Bus nennt</translation>
    </message>
    <message>
        <source>another TARNO runs in this session (process %1)</source>
        <translation>in dieser Sitzung läuft bereits ein anderes TARNO (Prozess %1)</translation>
    </message>
    <message>
        <source>another TARNO runs in this session</source>
        <translation>in dieser Sitzung läuft bereits ein anderes TARNO</translation>
    </message>
    <message>
        <source>Then click OK.</source>
        <translation>Klicken Sie dann auf OK.</translation>
    </message>
    <message>
        <source>TARNO&apos;s GNOME Shell extension did not answer</source>
        <translation>TARNOs GNOME-Shell-Erweiterung hat nicht geantwortet</translation>
    </message>
    <message>
        <source>TARNO moves windows through its extension in GNOME Shell. Switch on &quot;TARNO&quot; in GNOME&apos;s Extensions application, or log out and log in again, then start TARNO. Then click OK.</source>
        <translation>TARNO bewegt Fenster über seine Erweiterung in GNOME Shell. Schalten Sie „TARNO“ in GNOMEs Anwendung „Erweiterungen“ ein oder melden Sie sich ab und wieder an, und starten Sie dann TARNO. Klicken Sie dann auf OK.</translation>
    </message>
</context>
<context>
    <name>ShellKeyBindings</name>
    <message>
        <source>GNOME (its key binding &quot;%1&quot;)</source>
        <translation>GNOME (seine Tastenbelegung „%1“)</translation>
    </message>
    <message>
        <source>KDE Plasma (&quot;%1&quot; of %2)</source>
        <translation>KDE Plasma („%1“ von %2)</translation>
    </message>
</context>
<context>
    <name>Storyboard</name>
    <message>
        <source>Show Welcome</source>
        <translation>Einführung zeigen</translation>
    </message>
    <message>
        <source>Activation Keys: {keys}</source>
        <translation>Aktivierung: {keys}</translation>
    </message>
    <message>
        <source>Left: {keys} + ←</source>
        <translation>Links: {keys} + ←</translation>
    </message>
    <message>
        <source>Right: {keys} + →</source>
        <translation>Rechts: {keys} + →</translation>
    </message>
    <message>
        <source>Top: {keys} + ↑</source>
        <translation>Oben: {keys} + ↑</translation>
    </message>
    <message>
        <source>Bottom: {keys} + ↓</source>
        <translation>Unten: {keys} + ↓</translation>
    </message>
    <message>
        <source>Quit TARNO: {keys} + T</source>
        <translation>Beenden: {keys} + T</translation>
    </message>
    <message>
        <source>quits</source>
        <translation>beendet</translation>
    </message>
    <message>
        <source>You are all set</source>
        <translation>Alles bereit</translation>
    </message>
    <message>
        <source>TARNO lives in the tray: its menu lists every shortcut and opens **Preferences**, where you choose the keys. {keys} + **T** quits.</source>
        <translation>TARNO sitzt im Infobereich: Sein Menü zeigt alle Kürzel und öffnet die **Einstellungen** für die Tasten. {keys} + **T** beendet es.</translation>
    </message>
    <message>
        <source>Maximize, center, minimize</source>
        <translation>Maximieren und minimieren</translation>
    </message>
    <message>
        <source>With {keys} held, a **double-click** maximizes or centers the window, a **right click** minimizes it, **{reopen}** brings it back.</source>
        <translation>Mit {keys} maximiert oder zentriert ein **Doppelklick** das Fenster, ein **Rechtsklick** minimiert es, **{reopen}** holt es zurück.</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Hold the keys to arm TARNO</source>
        <translation>Tasten halten aktiviert TARNO</translation>
    </message>
    <message>
        <source>While you hold **{keys}**, drag the focused window with the **left mouse button**, from anywhere in it.</source>
        <translation>Solange Sie **{keys}** halten, ziehen Sie das aktive Fenster mit der **linken Maustaste**, von jeder Stelle aus.</translation>
    </message>
    <message>
        <source>Snap to halves and quarters</source>
        <translation>Hälften und Viertel</translation>
    </message>
    <message>
        <source>Hold {keys} and press an arrow key, or **W&#xa0;A&#xa0;S&#xa0;D**, for half the screen. Press two together, like **←&#xa0;↑**, for a quarter.</source>
        <translation>Halten Sie {keys} und drücken Sie eine Pfeiltaste oder **W&#xa0;A&#xa0;S&#xa0;D** für eine Hälfte, zwei zusammen, etwa **←&#xa0;↑**, für ein Viertel.</translation>
    </message>
</context>
<context>
    <name>TrayStatusItem</name>
    <message>
        <source>cannot draw the image &quot;%1&quot; for the tray (is Qt&apos;s SVG support installed?)</source>
        <translation>das Bild „%1“ lässt sich für den Infobereich nicht zeichnen (ist Qts SVG-Unterstützung installiert?)</translation>
    </message>
    <message>
        <source>no system tray is available; the status icon and its menu show when a tray starts (until then `tarno --preferences` and `tarno --about` open those windows)</source>
        <translation>kein Infobereich verfügbar; das Statussymbol und sein Menü erscheinen, sobald ein Infobereich startet (bis dahin öffnen `tarno --preferences` und `tarno --about` diese Fenster)</translation>
    </message>
    <message>
        <source>the system tray did not take the status icon</source>
        <translation>der Infobereich hat das Statussymbol nicht aufgenommen</translation>
    </message>
</context>
<context>
    <name>X11Connection</name>
    <message>
        <source>this Wayland session%1 offers no X11 display (DISPLAY is not set): TARNO works in GNOME and KDE Plasma Wayland sessions, and elsewhere on X11; start Xwayland in this session, or log in to a GNOME, KDE Plasma or X11 session</source>
        <translation>diese Wayland-Sitzung%1 bietet kein X11-Display (DISPLAY ist nicht gesetzt): TARNO arbeitet in Wayland-Sitzungen von GNOME und KDE Plasma und sonst unter X11; starten Sie Xwayland in dieser Sitzung oder melden Sie sich bei einer GNOME-, KDE-Plasma- oder X11-Sitzung an</translation>
    </message>
    <message>
        <source>no X display: DISPLAY is not set; start TARNO inside an X11, GNOME or KDE Plasma session (from its menu or a terminal there)</source>
        <translation>kein X-Display: DISPLAY ist nicht gesetzt; starten Sie TARNO in einer X11-, GNOME- oder KDE-Plasma-Sitzung (aus ihrem Menü oder einem Terminal dort)</translation>
    </message>
    <message>
        <source>cannot open the X display &quot;%1&quot; (no X server there, or it refused TARNO): start TARNO inside the desktop session, where DISPLAY names its X server</source>
        <translation>das X-Display „%1“ lässt sich nicht öffnen (dort läuft kein X-Server, oder er hat TARNO abgewiesen): Starten Sie TARNO in der Desktop-Sitzung, in der DISPLAY ihren X-Server nennt</translation>
    </message>
    <message>
        <source>the X display &quot;%1&quot; has no screen %2: set DISPLAY to one of its screens (the first is .0)</source>
        <translation>das X-Display „%1“ hat keinen Bildschirm %2: Setzen Sie DISPLAY auf einen seiner Bildschirme (der erste ist .0)</translation>
    </message>
</context>
<context>
    <name>X11Desktop</name>
    <message>
        <source>the X display does not answer</source>
        <translation>das X-Display antwortet nicht</translation>
    </message>
    <message>
        <source>the X server offers no XInput 2.2 (it has %1.%2)</source>
        <translation>der X-Server bietet kein XInput 2.2 (er hat %1.%2)</translation>
    </message>
    <message>
        <source>the X server offers no XInput 2.2 (it has no XInput)</source>
        <translation>der X-Server bietet kein XInput 2.2 (er hat kein XInput)</translation>
    </message>
    <message>
        <source>no EWMH window manager runs on this display (start one, such as openbox)</source>
        <translation>auf diesem Display läuft kein EWMH-Fenstermanager (starten Sie einen, etwa openbox)</translation>
    </message>
    <message>
        <source>start TARNO on a display that runs</source>
        <translation>starten Sie TARNO auf einem laufenden Display</translation>
    </message>
    <message>
        <source>its X server offers no XInput 2.2 (it has %1.%2), which TARNO needs to see the keys and the mouse</source>
        <translation>sein X-Server bietet kein XInput 2.2 (er hat %1.%2), das TARNO braucht, um Tasten und Maus zu sehen</translation>
    </message>
    <message>
        <source>its X server offers no XInput, which TARNO needs in version 2.2 to see the keys and the mouse</source>
        <translation>sein X-Server bietet kein XInput, das TARNO in Version 2.2 braucht, um Tasten und Maus zu sehen</translation>
    </message>
    <message>
        <source>run the session on an X server with XInput 2.2 (Xorg 1.12 or later)</source>
        <translation>führen Sie die Sitzung auf einem X-Server mit XInput 2.2 aus (Xorg 1.12 oder neuer)</translation>
    </message>
    <message>
        <source>no EWMH window manager runs on it, which TARNO needs to find and move windows</source>
        <translation>auf ihm läuft kein EWMH-Fenstermanager, den TARNO braucht, um Fenster zu finden und zu bewegen</translation>
    </message>
    <message>
        <source>start an EWMH window manager (openbox, xfwm4, KWin, Mutter, fluxbox, …)</source>
        <translation>starten Sie einen EWMH-Fenstermanager (openbox, xfwm4, KWin, Mutter, fluxbox, …)</translation>
    </message>
    <message>
        <source>, </source>
        <comment>joins the steps to take</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>, and </source>
        <comment>before the last step to take</comment>
        <translation> und </translation>
    </message>
    <message>
        <source>TARNO can arrange windows on this display</source>
        <translation>TARNO kann Fenster auf diesem Display anordnen</translation>
    </message>
    <message>
        <source>TARNO cannot arrange windows on this display</source>
        <translation>TARNO kann auf diesem Display keine Fenster anordnen</translation>
    </message>
    <message>
        <source>This display lacks what TARNO needs: %1. %2, then click OK and start TARNO again.</source>
        <translation>Diesem Display fehlt, was TARNO braucht: %1. %2, klicken Sie dann auf OK und starten Sie TARNO erneut.</translation>
    </message>
    <message>
        <source>; </source>
        <comment>joins what the display lacks</comment>
        <translation>; </translation>
    </message>
    <message>
        <source>another program on this display (the window manager or a shortcut tool)</source>
        <translation>ein anderes Programm auf diesem Display (der Fenstermanager oder ein Tastenkürzel-Programm)</translation>
    </message>
</context>
<context>
    <name>X11Instance</name>
    <message>
        <source>it let go meanwhile</source>
        <translation>es hat inzwischen losgelassen</translation>
    </message>
    <message>
        <source>TARNO already runs on the X display &quot;%1&quot; (%2)</source>
        <translation>TARNO läuft bereits auf dem X-Display „%1“ (%2)</translation>
    </message>
</context>
<context>
    <name>tarno::AboutVC</name>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>tarno::AboutWindow</name>
    <message>
        <source>About TARNO</source>
        <translation>Über TARNO</translation>
    </message>
</context>
<context>
    <name>tarno::AppDelegate</name>
    <message>
        <source>Activation Keys: %1</source>
        <translation>Aktivierungstasten: %1</translation>
    </message>
    <message>
        <source>Maximizing/Centering: %1 + Left Doubleclick</source>
        <translation>Maximieren/Zentrieren: %1 + linker Doppelklick</translation>
    </message>
    <message>
        <source>Maximizing: %1 + Left Doubleclick</source>
        <translation>Maximieren: %1 + linker Doppelklick</translation>
    </message>
    <message>
        <source>Centering: %1 + Left Doubleclick</source>
        <translation>Zentrieren: %1 + linker Doppelklick</translation>
    </message>
    <message>
        <source>Dragging: %1 + Left Mouse</source>
        <translation>Ziehen: %1 + linke Maustaste</translation>
    </message>
    <message>
        <source>Minimizing: %1 + Right Mouseclick</source>
        <translation>Minimieren: %1 + Rechtsklick</translation>
    </message>
    <message>
        <source>Reopen minimized Window: %1 + %2</source>
        <translation>Minimiertes Fenster wiederherstellen: %1 + %2</translation>
    </message>
    <message>
        <source>Left: %1 + ←</source>
        <translation>Links: %1 + ←</translation>
    </message>
    <message>
        <source>Right: %1 + →</source>
        <translation>Rechts: %1 + →</translation>
    </message>
    <message>
        <source>Top: %1 + ↑</source>
        <translation>Oben: %1 + ↑</translation>
    </message>
    <message>
        <source>Bottom: %1 + ↓</source>
        <translation>Unten: %1 + ↓</translation>
    </message>
    <message>
        <source>Top Left: %1 + ←↑</source>
        <translation>Oben links: %1 + ←↑</translation>
    </message>
    <message>
        <source>Top Right: %1 + ↑→</source>
        <translation>Oben rechts: %1 + ↑→</translation>
    </message>
    <message>
        <source>Bottom Left: %1 + ←↓</source>
        <translation>Unten links: %1 + ←↓</translation>
    </message>
    <message>
        <source>Bottom Right: %1 + ↓→</source>
        <translation>Unten rechts: %1 + ↓→</translation>
    </message>
    <message>
        <source>Quit TARNO: %1 + T</source>
        <translation>TARNO beenden: %1 + T</translation>
    </message>
    <message>
        <source>Undo: %1 + Z</source>
        <translation>Rückgängig: %1 + Z</translation>
    </message>
    <message>
        <source>Redo: %1 + %2 + Z</source>
        <translation>Wiederholen: %1 + %2 + Z</translation>
    </message>
    <message>
        <source>Next Monitor: %1 + N</source>
        <translation>Nächster Bildschirm: %1 + N</translation>
    </message>
    <message>
        <source>Previous Monitor: %1 + %2 + N</source>
        <translation>Vorheriger Bildschirm: %1 + %2 + N</translation>
    </message>
    <message>
        <source>Grow/Shrink: %1 + Wheel</source>
        <translation>Vergrößern/Verkleinern: %1 + Mausrad</translation>
    </message>
</context>
<context>
    <name>tarno::ArrangementPage</name>
    <message>
        <source>Sizes</source>
        <translation>Größen</translation>
    </message>
    <message>
        <source>Repeated arrow: ½ → ⅔ → ⅓</source>
        <translation>Pfeil wiederholt: ½ → ⅔ → ⅓</translation>
    </message>
    <message>
        <source>Gaps</source>
        <translation>Abstände</translation>
    </message>
    <message>
        <source>Left alone</source>
        <translation>Ausgenommen</translation>
    </message>
    <message>
        <source>application ids, between commas</source>
        <translation>Anwendungs-IDs, durch Kommas getrennt</translation>
    </message>
    <message>
        <source>While one has the focus, the keys are its own.</source>
        <translation>Hat eine davon den Fokus, gehören ihr die Tasten.</translation>
    </message>
    <message>
        <source>Keys the desktop takes</source>
        <translation>Vom Desktop belegte Tasten</translation>
    </message>
    <message>
        <source>‹ Back</source>
        <translation>‹ Zurück</translation>
    </message>
    <message>
        <source>None: every gesture&apos;s keys are free.</source>
        <translation>Keine: Die Tasten aller Gesten sind frei.</translation>
    </message>
    <message>
        <source>%1: held by %2</source>
        <translation>%1: belegt von %2</translation>
    </message>
    <message>
        <source>Free them in the desktop&apos;s keyboard settings, or choose other activation keys.</source>
        <translation>Geben Sie sie in den Tastatureinstellungen des Desktops frei oder wählen Sie andere Aktivierungstasten.</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
</context>
<context>
    <name>tarno::PreferencesVC</name>
    <message>
        <source>Maximize</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Zentrieren</translation>
    </message>
    <message>
        <source>Select at least one Activation-Key.</source>
        <extracomment>Shown under the activation keys when the user tries to deselect the last one.</extracomment>
        <translation>Mindestens eine Aktivierungstaste wählen.</translation>
    </message>
    <message>
        <source>one</source>
        <comment>highlighted word</comment>
        <extracomment>The word of &quot;Select at least one Activation-Key.&quot; drawn in red, spelt as in its translation.</extracomment>
        <translation>eine</translation>
    </message>
    <message>
        <source>Note: Selecting only 1 Key suppresses certain Key Commands.</source>
        <extracomment>Shown under the activation keys when only one of them is left selected.</extracomment>
        <translation>Hinweis: Mit nur 1 Taste entfallen manche Tastenkürzel.</translation>
    </message>
    <message>
        <source>Note</source>
        <comment>highlighted word</comment>
        <extracomment>The word of &quot;Note: Selecting only 1 Key suppresses certain Key Commands.&quot; drawn in red, spelt as in its translation.</extracomment>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>More ›</source>
        <translation>Mehr ›</translation>
    </message>
</context>
<context>
    <name>tarno::PreferencesWindow</name>
    <message>
        <source>TARNO Preferences</source>
        <translation>TARNO-Einstellungen</translation>
    </message>
</context>
<context>
    <name>tarno::WelcomeWindow</name>
    <message>
        <source>Welcome to TARNO</source>
        <translation>Willkommen bei TARNO</translation>
    </message>
</context>
<context>
    <name>tarno::WindowButton</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
</TS>
