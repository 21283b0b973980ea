<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Alert</name>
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
