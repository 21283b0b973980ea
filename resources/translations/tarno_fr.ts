<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Alert</name>
    <message>
        <source>waiting for the alert &quot;%1&quot; to be dismissed with OK</source>
        <translation>attente de la fermeture de l’alerte «&#xa0;%1&#xa0;» par OK</translation>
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
        <translation>Déplace et organise les fenêtres des autres applications au clavier et à la souris tant que les touches d’activation sont maintenues, sur les bureaux X11 et dans les sessions Wayland de GNOME et de KDE Plasma. Un seul TARNO tourne par écran X ou session Wayland&#xa0;; relancé, il ouvre les Préférences de celui qui tourne.</translation>
    </message>
    <message>
        <source>Show these options and quit.</source>
        <translation>Afficher ces options et quitter.</translation>
    </message>
    <message>
        <source>Show the version and quit.</source>
        <translation>Afficher la version et quitter.</translation>
    </message>
    <message>
        <source>Open Preferences: in the TARNO that runs in this session, or in a new one.</source>
        <translation>Ouvrir les Préférences&#xa0;: dans le TARNO qui tourne dans cette session, ou dans un nouveau.</translation>
    </message>
    <message>
        <source>Open About: in the TARNO that runs in this session, or in a new one.</source>
        <translation>Ouvrir «&#xa0;À propos&#xa0;»&#xa0;: dans le TARNO qui tourne dans cette session, ou dans un nouveau.</translation>
    </message>
    <message>
        <source>Write the debug lines on standard output: the keys held at every key and click, the window and screen of every snap, the frames of every maximize and centre (as TARNO_DEBUG_LINES=1 does).</source>
        <translation>Écrire les lignes de débogage sur la sortie standard&#xa0;: les touches tenues à chaque touche et chaque clic, la fenêtre et l’écran de chaque ancrage, les cadres de chaque agrandissement et centrage (comme TARNO_DEBUG_LINES=1).</translation>
    </message>
    <message>
        <source>%1 (tarno --help lists the options)</source>
        <translation>%1 (tarno --help liste les options)</translation>
    </message>
    <message>
        <source>tarno takes no file or word of its own: &quot;%1&quot; (tarno --help lists the options)</source>
        <translation>tarno ne prend ni fichier ni argument&#xa0;: «&#xa0;%1&#xa0;» (tarno --help liste les options)</translation>
    </message>
    <message>
        <source>this is a Wayland session: TARNO arranges only X11 (Xwayland) windows, and only while one of them has the focus; in a GNOME or KDE Plasma session, or on X11, it arranges every window</source>
        <translation>ceci est une session Wayland&#xa0;: TARNO n’organise que les fenêtres X11 (Xwayland), et seulement quand l’une d’elles a le focus&#xa0;; dans une session GNOME ou KDE Plasma, ou sous X11, il organise toutes les fenêtres</translation>
    </message>
    <message>
        <source>this TARNO was built without X11: it runs in GNOME and KDE Plasma Wayland sessions only</source>
        <translation>ce TARNO a été construit sans X11&#xa0;: il ne fonctionne que dans les sessions Wayland de GNOME et de KDE Plasma</translation>
    </message>
</context>
<context>
    <name>GnomeShell</name>
    <message>
        <source>GNOME Shell does not answer on the session bus</source>
        <translation>GNOME Shell ne répond pas sur le bus de session</translation>
    </message>
    <message>
        <source>TARNO works in a GNOME session through GNOME Shell (%1). Log in to a GNOME session and start TARNO there.</source>
        <translation>TARNO fonctionne dans une session GNOME par GNOME Shell (%1). Ouvrez une session GNOME et lancez-y TARNO.</translation>
    </message>
    <message>
        <source>TARNO&apos;s GNOME Shell extension is not installed</source>
        <translation>L’extension GNOME Shell de TARNO n’est pas installée</translation>
    </message>
    <message>
        <source>Install TARNO&apos;s package, which puts the extension in /usr/share/gnome-shell/extensions, then log out and log in again.</source>
        <translation>Installez le paquet de TARNO, qui place l’extension dans /usr/share/gnome-shell/extensions, puis fermez et rouvrez la session.</translation>
    </message>
    <message>
        <source>GNOME Shell has not loaded TARNO&apos;s extension yet</source>
        <translation>GNOME Shell n’a pas encore chargé l’extension de TARNO</translation>
    </message>
    <message>
        <source>GNOME Shell loads a newly installed extension only at login, and TARNO has switched it on for you: log out and log in again, then start TARNO.</source>
        <translation>GNOME Shell ne charge une extension nouvellement installée qu’à l’ouverture de session, et TARNO l’a activée pour vous&#xa0;: fermez et rouvrez la session, puis lancez TARNO.</translation>
    </message>
    <message>
        <source>GNOME Shell could not run TARNO&apos;s extension</source>
        <translation>GNOME Shell n’a pas pu exécuter l’extension de TARNO</translation>
    </message>
    <message>
        <source>GNOME Shell says: %1. Install the extension that came with this TARNO, then log out and log in again.</source>
        <translation>GNOME Shell indique&#xa0;: %1. Installez l’extension fournie avec ce TARNO, puis fermez et rouvrez la session.</translation>
    </message>
    <message>
        <source>GNOME Shell %1 is newer than TARNO&apos;s extension knows</source>
        <translation>GNOME Shell %1 est plus récent que ce que connaît l’extension de TARNO</translation>
    </message>
    <message>
        <source>TARNO&apos;s extension was made for GNOME Shell %1 to %2. Install a TARNO made for GNOME Shell %3. To try this one until then, switch off GNOME Shell&apos;s version check of extensions (gsettings set org.gnome.shell disable-extension-version-validation true), then log out and log in again.</source>
        <translation>L’extension de TARNO a été faite pour GNOME Shell %1 à %2. Installez un TARNO fait pour GNOME Shell %3. Pour essayer celle-ci d’ici là, désactivez la vérification de version des extensions de GNOME Shell (gsettings set org.gnome.shell disable-extension-version-validation true), puis fermez et rouvrez la session.</translation>
    </message>
    <message>
        <source>TARNO&apos;s GNOME Shell extension was not made for this GNOME Shell</source>
        <translation>L’extension GNOME Shell de TARNO n’a pas été faite pour ce GNOME Shell</translation>
    </message>
    <message>
        <source>Install the TARNO built for this GNOME Shell version, then log out and log in again.</source>
        <translation>Installez le TARNO construit pour cette version de GNOME Shell, puis fermez et rouvrez la session.</translation>
    </message>
    <message>
        <source>GNOME Shell did not switch on TARNO&apos;s extension</source>
        <translation>GNOME Shell n’a pas activé l’extension de TARNO</translation>
    </message>
    <message>
        <source>Switch on &quot;TARNO&quot; in GNOME&apos;s Extensions application, or log out and log in again, then start TARNO.</source>
        <translation>Activez «&#xa0;TARNO&#xa0;» dans l’application Extensions de GNOME, ou fermez et rouvrez la session, puis lancez TARNO.</translation>
    </message>
</context>
<context>
    <name>Images</name>
    <message>
        <source>Move, snap and tidy your windows</source>
        <translation>Déplacez, alignez, rangez vos fenêtres</translation>
    </message>
    <message>
        <source>from the keyboard and the mouse.</source>
        <translation>au clavier et à la souris.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Activation Keys</source>
        <translation>Touches d’activation</translation>
    </message>
    <message>
        <source>hold to arm</source>
        <translation>à maintenir</translation>
    </message>
    <message>
        <source>Double-click</source>
        <translation>Double-clic</translation>
    </message>
    <message>
        <source>either or both</source>
        <translation>l’un, l’autre ou les deux</translation>
    </message>
    <message>
        <source>Reopen Key</source>
        <translation>Touche de rappel</translation>
    </message>
    <message>
        <source>brings back the last window</source>
        <translation>rappelle la fenêtre</translation>
    </message>
    <message>
        <source>Launch at Login</source>
        <translation>Lancer à la connexion</translation>
    </message>
    <message>
        <source>Start TARNO</source>
        <translation>Démarrer TARNO</translation>
    </message>
    <message>
        <source>when you log in</source>
        <translation>à l’ouverture de session</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>hold</source>
        <translation>maintenir</translation>
    </message>
    <message>
        <source>drag</source>
        <translation>glisser</translation>
    </message>
    <message>
        <source>half</source>
        <translation>moitié</translation>
    </message>
    <message>
        <source>quarter</source>
        <translation>quart</translation>
    </message>
    <message>
        <source>or</source>
        <translation>ou</translation>
    </message>
    <message>
        <source>maximize</source>
        <translation>agrandir</translation>
    </message>
    <message>
        <source>center</source>
        <translation>centrer</translation>
    </message>
    <message>
        <source>minimize</source>
        <translation>réduire</translation>
    </message>
    <message>
        <source>reopen</source>
        <translation>rappeler</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Préférences…</translation>
    </message>
    <message>
        <source>About TARNO</source>
        <translation>À propos de TARNO</translation>
    </message>
    <message>
        <source>ready</source>
        <translation>prêt</translation>
    </message>
    <message>
        <source>armed</source>
        <translation>armé</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>NON</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>OUI</translation>
    </message>
</context>
<context>
    <name>KWin</name>
    <message>
        <source>KWin gives %1 to &quot;%2&quot; already, so TARNO does not get it: give that shortcut other keys in System Settings (Shortcuts)</source>
        <translation>KWin attribue déjà %1 à «&#xa0;%2&#xa0;», donc TARNO ne l’obtient pas&#xa0;: donnez d’autres touches à ce raccourci dans la Configuration du système (Raccourcis)</translation>
    </message>
    <message>
        <source>KDE Plasma keeps some of TARNO&apos;s keys for its own shortcuts.</source>
        <translation>KDE Plasma garde certaines touches de TARNO pour ses propres raccourcis.</translation>
    </message>
</context>
<context>
    <name>KWinAgent</name>
    <message>
        <source>the mouse chord (drag, double-click, right click) does not work on this Plasma: KWin did not load TARNO&apos;s effect &quot;%1&quot;; install the package tarno-kwin-effect (or build TARNO where kwin-dev is installed), then log out and log in again, as KWin finds a newly installed effect only then; the keys work</source>
        <translation>les gestes de la souris (glisser, double-clic, clic droit) ne fonctionnent pas sur ce Plasma&#xa0;: KWin n’a pas chargé l’effet «&#xa0;%1&#xa0;» de TARNO&#xa0;; installez le paquet tarno-kwin-effect (ou construisez TARNO là où kwin-dev est installé), puis fermez et rouvrez la session, car KWin ne trouve qu’alors un effet nouvellement installé&#xa0;; les touches fonctionnent</translation>
    </message>
    <message>
        <source>TARNO&apos;s KWin script is not there (%1): reinstall TARNO</source>
        <translation>le script KWin de TARNO est absent (%1)&#xa0;: réinstallez TARNO</translation>
    </message>
    <message>
        <source>KWin did not load TARNO&apos;s script %1%2</source>
        <translation>KWin n’a pas chargé le script %1 de TARNO%2</translation>
    </message>
    <message>
        <source>KWin did not start TARNO&apos;s script (%1)</source>
        <translation>KWin n’a pas lancé le script de TARNO (%1)</translation>
    </message>
    <message>
        <source>KWin binds no shortcut with Caps Lock or Fn: choose other activation keys</source>
        <translation>KWin n’associe aucun raccourci à Verr. Maj ou Fn&#xa0;: choisissez d’autres touches d’activation</translation>
    </message>
    <message>
        <source>KWin binds no shortcut without a modifier: choose activation keys</source>
        <translation>KWin n’associe aucun raccourci sans touche de modification&#xa0;: choisissez des touches d’activation</translation>
    </message>
</context>
<context>
    <name>LaterLaunch</name>
    <message>
        <source>its Preferences open there</source>
        <translation>ses Préférences s’y ouvrent</translation>
    </message>
    <message>
        <source>its Preferences open there, as asked a moment ago</source>
        <translation>ses Préférences s’y ouvrent, comme demandé à l’instant</translation>
    </message>
    <message>
        <source>its Preferences are open there already and come to the front</source>
        <translation>ses Préférences y sont déjà ouvertes et passent au premier plan</translation>
    </message>
    <message>
        <source>its Preferences are open there already</source>
        <translation>ses Préférences y sont déjà ouvertes</translation>
    </message>
    <message>
        <source>its About window is open there and comes to the front; the Preferences opens only once it is closed</source>
        <translation>sa fenêtre «&#xa0;À propos&#xa0;» y est ouverte et passe au premier plan&#xa0;; les Préférences ne s’ouvrent qu’une fois celle-ci fermée</translation>
    </message>
    <message>
        <source>its About window is open there; the Preferences opens only once it is closed</source>
        <translation>sa fenêtre «&#xa0;À propos&#xa0;» y est ouverte&#xa0;; les Préférences ne s’ouvrent qu’une fois celle-ci fermée</translation>
    </message>
    <message>
        <source>its Welcome window is open there and comes to the front; the Preferences opens only once it is closed</source>
        <translation>sa fenêtre d’accueil y est ouverte et passe au premier plan&#xa0;; les Préférences ne s’ouvrent qu’une fois celle-ci fermée</translation>
    </message>
    <message>
        <source>its Welcome window is open there; the Preferences opens only once it is closed</source>
        <translation>sa fenêtre d’accueil y est ouverte&#xa0;; les Préférences ne s’ouvrent qu’une fois celle-ci fermée</translation>
    </message>
    <message>
        <source>its window is open there and comes to the front; the Preferences opens only once it is closed</source>
        <translation>l’une de ses fenêtres y est ouverte et passe au premier plan&#xa0;; les Préférences ne s’ouvrent qu’une fois celle-ci fermée</translation>
    </message>
    <message>
        <source>its window is open there; the Preferences opens only once it is closed</source>
        <translation>l’une de ses fenêtres y est ouverte&#xa0;; les Préférences ne s’ouvrent qu’une fois celle-ci fermée</translation>
    </message>
    <message>
        <source>its About window opens there</source>
        <translation>sa fenêtre «&#xa0;À propos&#xa0;» s’y ouvre</translation>
    </message>
    <message>
        <source>its About window opens there, as asked a moment ago</source>
        <translation>sa fenêtre «&#xa0;À propos&#xa0;» s’y ouvre, comme demandé à l’instant</translation>
    </message>
    <message>
        <source>its About window is open there already and comes to the front</source>
        <translation>sa fenêtre «&#xa0;À propos&#xa0;» y est déjà ouverte et passe au premier plan</translation>
    </message>
    <message>
        <source>its About window is open there already</source>
        <translation>sa fenêtre «&#xa0;À propos&#xa0;» y est déjà ouverte</translation>
    </message>
    <message>
        <source>its Preferences are open there and come to the front; the About window opens only once they are closed</source>
        <translation>ses Préférences y sont ouvertes et passent au premier plan&#xa0;; la fenêtre «&#xa0;À propos&#xa0;» ne s’ouvre qu’une fois celles-ci fermées</translation>
    </message>
    <message>
        <source>its Preferences are open there; the About window opens only once they are closed</source>
        <translation>ses Préférences y sont ouvertes&#xa0;; la fenêtre «&#xa0;À propos&#xa0;» ne s’ouvre qu’une fois celles-ci fermées</translation>
    </message>
    <message>
        <source>its Welcome window is open there and comes to the front; the About window opens only once it is closed</source>
        <translation>sa fenêtre d’accueil y est ouverte et passe au premier plan&#xa0;; la fenêtre «&#xa0;À propos&#xa0;» ne s’ouvre qu’une fois celle-ci fermée</translation>
    </message>
    <message>
        <source>its Welcome window is open there; the About window opens only once it is closed</source>
        <translation>sa fenêtre d’accueil y est ouverte&#xa0;; la fenêtre «&#xa0;À propos&#xa0;» ne s’ouvre qu’une fois celle-ci fermée</translation>
    </message>
    <message>
        <source>its window is open there and comes to the front; the About window opens only once it is closed</source>
        <translation>l’une de ses fenêtres y est ouverte et passe au premier plan&#xa0;; la fenêtre «&#xa0;À propos&#xa0;» ne s’ouvre qu’une fois celle-ci fermée</translation>
    </message>
    <message>
        <source>its window is open there; the About window opens only once it is closed</source>
        <translation>l’une de ses fenêtres y est ouverte&#xa0;; la fenêtre «&#xa0;À propos&#xa0;» ne s’ouvre qu’une fois celle-ci fermée</translation>
    </message>
    <message>
        <source>it is asked too often just now, and nothing opens</source>
        <translation>il est sollicité trop souvent en ce moment, et rien ne s’ouvre</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Activation Keys</source>
        <translation>Touches d’activation</translation>
    </message>
    <message>
        <source>Dragging</source>
        <translation>Glisser</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Top Left</source>
        <translation>En haut à gauche</translation>
    </message>
    <message>
        <source>Top Right</source>
        <translation>En haut à droite</translation>
    </message>
    <message>
        <source>Bottom Left</source>
        <translation>En bas à gauche</translation>
    </message>
    <message>
        <source>Bottom Right</source>
        <translation>En bas à droite</translation>
    </message>
    <message>
        <source>Maximizing/Centering</source>
        <translation>Agrandir/Centrer</translation>
    </message>
    <message>
        <source>Minimizing</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Reopen minimized Window</source>
        <translation>Rappeler la fenêtre réduite</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Préférences…</translation>
    </message>
    <message>
        <source>About TARNO</source>
        <translation>À propos de TARNO</translation>
    </message>
    <message>
        <source>Quit TARNO</source>
        <translation>Quitter TARNO</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Next Monitor</source>
        <translation>Écran suivant</translation>
    </message>
    <message>
        <source>Previous Monitor</source>
        <translation>Écran précédent</translation>
    </message>
    <message>
        <source>Grow/Shrink</source>
        <translation>Agrandir/Rétrécir</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>Utilisation&#xa0;: %1</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options&#xa0;:</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Option inconnue «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Options inconnues&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Valeur inattendue après «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[options]</translation>
    </message>
</context>
<context>
    <name>ShellDesktop</name>
    <message>
        <source>TARNO could not start its helper in KWin.</source>
        <translation>TARNO n’a pas pu lancer son assistant dans KWin.</translation>
    </message>
    <message>
        <source>the session bus does not answer%1: TARNO reaches the compositor&apos;s agent only through it; start TARNO inside the GNOME or KDE Plasma session, where DBUS_SESSION_BUS_ADDRESS names its bus</source>
        <translation>le bus de session ne répond pas%1&#xa0;: TARNO ne joint l’agent du compositeur que par lui&#xa0;; lancez TARNO dans la session GNOME ou KDE Plasma, où DBUS_SESSION_BUS_ADDRESS désigne son bus</translation>
    </message>
    <message>
        <source>another TARNO runs in this session (process %1)</source>
        <translation>un autre TARNO tourne dans cette session (processus %1)</translation>
    </message>
    <message>
        <source>another TARNO runs in this session</source>
        <translation>un autre TARNO tourne dans cette session</translation>
    </message>
    <message>
        <source>Then click OK.</source>
        <translation>Cliquez ensuite sur OK.</translation>
    </message>
    <message>
        <source>TARNO&apos;s GNOME Shell extension did not answer</source>
        <translation>L’extension GNOME Shell de TARNO n’a pas répondu</translation>
    </message>
    <message>
        <source>TARNO moves windows through its extension in GNOME Shell. Switch on &quot;TARNO&quot; in GNOME&apos;s Extensions application, or log out and log in again, then start TARNO. Then click OK.</source>
        <translation>TARNO déplace les fenêtres par son extension dans GNOME Shell. Activez «&#xa0;TARNO&#xa0;» dans l’application Extensions de GNOME, ou fermez et rouvrez la session, puis lancez TARNO. Cliquez ensuite sur OK.</translation>
    </message>
</context>
<context>
    <name>ShellKeyBindings</name>
    <message>
        <source>GNOME (its key binding &quot;%1&quot;)</source>
        <translation>GNOME (son raccourci «&#xa0;%1&#xa0;»)</translation>
    </message>
    <message>
        <source>KDE Plasma (&quot;%1&quot; of %2)</source>
        <translation>KDE Plasma («&#xa0;%1&#xa0;» de %2)</translation>
    </message>
</context>
<context>
    <name>Storyboard</name>
    <message>
        <source>Show Welcome</source>
        <translation>Revoir l’accueil</translation>
    </message>
    <message>
        <source>Activation Keys: {keys}</source>
        <translation>Activation&#xa0;: {keys}</translation>
    </message>
    <message>
        <source>Left: {keys} + ←</source>
        <translation>Gauche&#xa0;: {keys} + ←</translation>
    </message>
    <message>
        <source>Right: {keys} + →</source>
        <translation>Droite&#xa0;: {keys} + →</translation>
    </message>
    <message>
        <source>Top: {keys} + ↑</source>
        <translation>Haut&#xa0;: {keys} + ↑</translation>
    </message>
    <message>
        <source>Bottom: {keys} + ↓</source>
        <translation>Bas&#xa0;: {keys} + ↓</translation>
    </message>
    <message>
        <source>Quit TARNO: {keys} + T</source>
        <translation>Quitter TARNO&#xa0;: {keys} + T</translation>
    </message>
    <message>
        <source>quits</source>
        <translation>quitte</translation>
    </message>
    <message>
        <source>You are all set</source>
        <translation>Tout est prêt</translation>
    </message>
    <message>
        <source>TARNO lives in the tray: its menu lists every shortcut and opens **Preferences**, where you choose the keys. {keys} + **T** quits.</source>
        <translation>TARNO vit dans la zone de notification&#xa0;: son menu liste les raccourcis et ouvre les **Préférences**. {keys} + **T** quitte.</translation>
    </message>
    <message>
        <source>Maximize, center, minimize</source>
        <translation>Agrandir, centrer, réduire</translation>
    </message>
    <message>
        <source>With {keys} held, a **double-click** maximizes or centers the window, a **right click** minimizes it, **{reopen}** brings it back.</source>
        <translation>Avec {keys}, un **double-clic** agrandit ou centre la fenêtre, un **clic droit** la réduit, **{reopen}** la rappelle.</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Hold the keys to arm TARNO</source>
        <translation>Les touches arment TARNO</translation>
    </message>
    <message>
        <source>While you hold **{keys}**, drag the focused window with the **left mouse button**, from anywhere in it.</source>
        <translation>Tant que vous maintenez **{keys}**, faites glisser la fenêtre active avec le **bouton gauche**, depuis n’importe quel point.</translation>
    </message>
    <message>
        <source>Snap to halves and quarters</source>
        <translation>Moitiés et quarts d’écran</translation>
    </message>
    <message>
        <source>Hold {keys} and press an arrow key, or **W&#xa0;A&#xa0;S&#xa0;D**, for half the screen. Press two together, like **←&#xa0;↑**, for a quarter.</source>
        <translation>Maintenez {keys} et appuyez sur une flèche, ou **W&#xa0;A&#xa0;S&#xa0;D**, pour une moitié. Deux ensemble, comme **←&#xa0;↑**, pour un quart.</translation>
    </message>
</context>
<context>
    <name>TrayStatusItem</name>
    <message>
        <source>cannot draw the image &quot;%1&quot; for the tray (is Qt&apos;s SVG support installed?)</source>
        <translation>impossible de dessiner l’image «&#xa0;%1&#xa0;» pour la zone de notification (la prise en charge SVG de Qt est-elle installée&#xa0;?)</translation>
    </message>
    <message>
        <source>no system tray is available; the status icon and its menu show when a tray starts (until then `tarno --preferences` and `tarno --about` open those windows)</source>
        <translation>aucune zone de notification disponible&#xa0;; l’icône d’état et son menu apparaissent quand une zone de notification démarre (d’ici là, `tarno --preferences` et `tarno --about` ouvrent ces fenêtres)</translation>
    </message>
    <message>
        <source>the system tray did not take the status icon</source>
        <translation>la zone de notification n’a pas accueilli l’icône d’état</translation>
    </message>
</context>
<context>
    <name>X11Connection</name>
    <message>
        <source>this Wayland session%1 offers no X11 display (DISPLAY is not set): TARNO works in GNOME and KDE Plasma Wayland sessions, and elsewhere on X11; start Xwayland in this session, or log in to a GNOME, KDE Plasma or X11 session</source>
        <translation>cette session Wayland%1 n’offre pas d’écran X11 (DISPLAY n’est pas défini)&#xa0;: TARNO fonctionne dans les sessions Wayland de GNOME et KDE Plasma, et ailleurs sous X11&#xa0;; lancez Xwayland dans cette session, ou ouvrez une session GNOME, KDE Plasma ou X11</translation>
    </message>
    <message>
        <source>no X display: DISPLAY is not set; start TARNO inside an X11, GNOME or KDE Plasma session (from its menu or a terminal there)</source>
        <translation>pas d’écran X&#xa0;: DISPLAY n’est pas défini&#xa0;; lancez TARNO dans une session X11, GNOME ou KDE Plasma (depuis son menu ou un terminal de cette session)</translation>
    </message>
    <message>
        <source>cannot open the X display &quot;%1&quot; (no X server there, or it refused TARNO): start TARNO inside the desktop session, where DISPLAY names its X server</source>
        <translation>impossible d’ouvrir l’écran X «&#xa0;%1&#xa0;» (aucun serveur X, ou il a refusé TARNO)&#xa0;: lancez TARNO dans la session de bureau, où DISPLAY désigne son serveur X</translation>
    </message>
    <message>
        <source>the X display &quot;%1&quot; has no screen %2: set DISPLAY to one of its screens (the first is .0)</source>
        <translation>l’écran X «&#xa0;%1&#xa0;» n’a pas d’écran %2&#xa0;: réglez DISPLAY sur l’un de ses écrans (le premier est .0)</translation>
    </message>
</context>
<context>
    <name>X11Desktop</name>
    <message>
        <source>the X display does not answer</source>
        <translation>l’écran X ne répond pas</translation>
    </message>
    <message>
        <source>the X server offers no XInput 2.2 (it has %1.%2)</source>
        <translation>le serveur X n’offre pas XInput 2.2 (il a %1.%2)</translation>
    </message>
    <message>
        <source>the X server offers no XInput 2.2 (it has no XInput)</source>
        <translation>le serveur X n’offre pas XInput 2.2 (il n’a pas XInput)</translation>
    </message>
    <message>
        <source>no EWMH window manager runs on this display (start one, such as openbox)</source>
        <translation>aucun gestionnaire de fenêtres EWMH ne tourne sur cet écran (lancez-en un, comme openbox)</translation>
    </message>
    <message>
        <source>start TARNO on a display that runs</source>
        <translation>lancez TARNO sur un écran qui fonctionne</translation>
    </message>
    <message>
        <source>its X server offers no XInput 2.2 (it has %1.%2), which TARNO needs to see the keys and the mouse</source>
        <translation>son serveur X n’offre pas XInput 2.2 (il a %1.%2), dont TARNO a besoin pour voir les touches et la souris</translation>
    </message>
    <message>
        <source>its X server offers no XInput, which TARNO needs in version 2.2 to see the keys and the mouse</source>
        <translation>son serveur X n’offre pas XInput, dont TARNO a besoin en version 2.2 pour voir les touches et la souris</translation>
    </message>
    <message>
        <source>run the session on an X server with XInput 2.2 (Xorg 1.12 or later)</source>
        <translation>faites tourner la session sur un serveur X avec XInput 2.2 (Xorg 1.12 ou plus récent)</translation>
    </message>
    <message>
        <source>no EWMH window manager runs on it, which TARNO needs to find and move windows</source>
        <translation>aucun gestionnaire de fenêtres EWMH n’y tourne, dont TARNO a besoin pour trouver et déplacer les fenêtres</translation>
    </message>
    <message>
        <source>start an EWMH window manager (openbox, xfwm4, KWin, Mutter, fluxbox, …)</source>
        <translation>lancez un gestionnaire de fenêtres EWMH (openbox, xfwm4, KWin, Mutter, fluxbox…)</translation>
    </message>
    <message>
        <source>, </source>
        <comment>joins the steps to take</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>, and </source>
        <comment>before the last step to take</comment>
        <translation> et </translation>
    </message>
    <message>
        <source>TARNO can arrange windows on this display</source>
        <translation>TARNO peut organiser les fenêtres sur cet écran</translation>
    </message>
    <message>
        <source>TARNO cannot arrange windows on this display</source>
        <translation>TARNO ne peut pas organiser les fenêtres sur cet écran</translation>
    </message>
    <message>
        <source>This display lacks what TARNO needs: %1. %2, then click OK and start TARNO again.</source>
        <translation>Il manque à cet écran ce dont TARNO a besoin&#xa0;: %1. %2, puis cliquez sur OK et relancez TARNO.</translation>
    </message>
    <message>
        <source>; </source>
        <comment>joins what the display lacks</comment>
        <translation>&#xa0;; </translation>
    </message>
    <message>
        <source>another program on this display (the window manager or a shortcut tool)</source>
        <translation>un autre programme sur cet écran (le gestionnaire de fenêtres ou un outil de raccourcis)</translation>
    </message>
</context>
<context>
    <name>X11Instance</name>
    <message>
        <source>it let go meanwhile</source>
        <translation>il a lâché prise entre-temps</translation>
    </message>
    <message>
        <source>TARNO already runs on the X display &quot;%1&quot; (%2)</source>
        <translation>TARNO tourne déjà sur l’écran X «&#xa0;%1&#xa0;» (%2)</translation>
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
        <translation>À propos de TARNO</translation>
    </message>
</context>
<context>
    <name>tarno::AppDelegate</name>
    <message>
        <source>Activation Keys: %1</source>
        <translation>Touches d’activation&#xa0;: %1</translation>
    </message>
    <message>
        <source>Maximizing/Centering: %1 + Left Doubleclick</source>
        <translation>Agrandir/Centrer&#xa0;: %1 + double-clic gauche</translation>
    </message>
    <message>
        <source>Maximizing: %1 + Left Doubleclick</source>
        <translation>Agrandir&#xa0;: %1 + double-clic gauche</translation>
    </message>
    <message>
        <source>Centering: %1 + Left Doubleclick</source>
        <translation>Centrer&#xa0;: %1 + double-clic gauche</translation>
    </message>
    <message>
        <source>Dragging: %1 + Left Mouse</source>
        <translation>Glisser&#xa0;: %1 + bouton gauche</translation>
    </message>
    <message>
        <source>Minimizing: %1 + Right Mouseclick</source>
        <translation>Réduire&#xa0;: %1 + clic droit</translation>
    </message>
    <message>
        <source>Reopen minimized Window: %1 + %2</source>
        <translation>Rappeler la fenêtre réduite&#xa0;: %1 + %2</translation>
    </message>
    <message>
        <source>Left: %1 + ←</source>
        <translation>Gauche&#xa0;: %1 + ←</translation>
    </message>
    <message>
        <source>Right: %1 + →</source>
        <translation>Droite&#xa0;: %1 + →</translation>
    </message>
    <message>
        <source>Top: %1 + ↑</source>
        <translation>Haut&#xa0;: %1 + ↑</translation>
    </message>
    <message>
        <source>Bottom: %1 + ↓</source>
        <translation>Bas&#xa0;: %1 + ↓</translation>
    </message>
    <message>
        <source>Top Left: %1 + ←↑</source>
        <translation>En haut à gauche&#xa0;: %1 + ←↑</translation>
    </message>
    <message>
        <source>Top Right: %1 + ↑→</source>
        <translation>En haut à droite&#xa0;: %1 + ↑→</translation>
    </message>
    <message>
        <source>Bottom Left: %1 + ←↓</source>
        <translation>En bas à gauche&#xa0;: %1 + ←↓</translation>
    </message>
    <message>
        <source>Bottom Right: %1 + ↓→</source>
        <translation>En bas à droite&#xa0;: %1 + ↓→</translation>
    </message>
    <message>
        <source>Quit TARNO: %1 + T</source>
        <translation>Quitter TARNO&#xa0;: %1 + T</translation>
    </message>
    <message>
        <source>Undo: %1 + Z</source>
        <translation>Annuler&#xa0;: %1 + Z</translation>
    </message>
    <message>
        <source>Redo: %1 + %2 + Z</source>
        <translation>Rétablir&#xa0;: %1 + %2 + Z</translation>
    </message>
    <message>
        <source>Next Monitor: %1 + N</source>
        <translation>Écran suivant&#xa0;: %1 + N</translation>
    </message>
    <message>
        <source>Previous Monitor: %1 + %2 + N</source>
        <translation>Écran précédent&#xa0;: %1 + %2 + N</translation>
    </message>
    <message>
        <source>Grow/Shrink: %1 + Wheel</source>
        <translation>Agrandir/Rétrécir&#xa0;: %1 + molette</translation>
    </message>
</context>
<context>
    <name>tarno::ArrangementPage</name>
    <message>
        <source>Sizes</source>
        <translation>Tailles</translation>
    </message>
    <message>
        <source>Repeated arrow: ½ → ⅔ → ⅓</source>
        <translation>Flèche répétée&#xa0;: ½ → ⅔ → ⅓</translation>
    </message>
    <message>
        <source>Gaps</source>
        <translation>Espacements</translation>
    </message>
    <message>
        <source>Left alone</source>
        <translation>Applications exclues</translation>
    </message>
    <message>
        <source>application ids, between commas</source>
        <translation>identifiants d’application, séparés par des virgules</translation>
    </message>
    <message>
        <source>While one has the focus, the keys are its own.</source>
        <translation>Quand l’une a le focus, les touches lui reviennent.</translation>
    </message>
    <message>
        <source>Keys the desktop takes</source>
        <translation>Touches prises par le bureau</translation>
    </message>
    <message>
        <source>‹ Back</source>
        <translation>‹ Retour</translation>
    </message>
    <message>
        <source>None: every gesture&apos;s keys are free.</source>
        <translation>Aucune&#xa0;: les touches de chaque geste sont libres.</translation>
    </message>
    <message>
        <source>%1: held by %2</source>
        <translation>%1&#xa0;: prise par %2</translation>
    </message>
    <message>
        <source>Free them in the desktop&apos;s keyboard settings, or choose other activation keys.</source>
        <translation>Libérez-les dans les réglages du clavier du bureau, ou choisissez d’autres touches d’activation.</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1&#xa0;px</translation>
    </message>
</context>
<context>
    <name>tarno::PreferencesVC</name>
    <message>
        <source>Maximize</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Select at least one Activation-Key.</source>
        <extracomment>Shown under the activation keys when the user tries to deselect the last one.</extracomment>
        <translation>Gardez au moins une touche d’activation.</translation>
    </message>
    <message>
        <source>one</source>
        <comment>highlighted word</comment>
        <extracomment>The word of &quot;Select at least one Activation-Key.&quot; drawn in red, spelt as in its translation.</extracomment>
        <translation>une</translation>
    </message>
    <message>
        <source>Note: Selecting only 1 Key suppresses certain Key Commands.</source>
        <extracomment>Shown under the activation keys when only one of them is left selected.</extracomment>
        <translation>Remarque&#xa0;: avec 1 seule touche, certains raccourcis manquent.</translation>
    </message>
    <message>
        <source>Note</source>
        <comment>highlighted word</comment>
        <extracomment>The word of &quot;Note: Selecting only 1 Key suppresses certain Key Commands.&quot; drawn in red, spelt as in its translation.</extracomment>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>More ›</source>
        <translation>Plus ›</translation>
    </message>
</context>
<context>
    <name>tarno::PreferencesWindow</name>
    <message>
        <source>TARNO Preferences</source>
        <translation>Préférences de TARNO</translation>
    </message>
</context>
<context>
    <name>tarno::WelcomeWindow</name>
    <message>
        <source>Welcome to TARNO</source>
        <translation>Bienvenue dans TARNO</translation>
    </message>
</context>
<context>
    <name>tarno::WindowButton</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
</TS>
