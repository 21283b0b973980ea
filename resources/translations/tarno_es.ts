<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Alert</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Moves and arranges the windows of other applications from the keyboard and the mouse while the activation keys are held, on X11 desktops and in GNOME and KDE Plasma Wayland sessions. One TARNO runs per X display or Wayland session; launched again, it opens the Preferences of the one that runs.</source>
        <translation>Mueve y organiza las ventanas de otras aplicaciones con el teclado y el ratón mientras se mantienen pulsadas las teclas de activación, en escritorios X11 y en sesiones Wayland de GNOME y KDE Plasma. Se ejecuta un TARNO por pantalla X o sesión Wayland; si se inicia de nuevo, abre las Preferencias del que ya se ejecuta.</translation>
    </message>
    <message>
        <source>Show these options and quit.</source>
        <translation>Mostrar estas opciones y salir.</translation>
    </message>
    <message>
        <source>Show the version and quit.</source>
        <translation>Mostrar la versión y salir.</translation>
    </message>
    <message>
        <source>Open Preferences: in the TARNO that runs in this session, or in a new one.</source>
        <translation>Abrir las Preferencias: en el TARNO que se ejecuta en esta sesión, o en uno nuevo.</translation>
    </message>
    <message>
        <source>Open About: in the TARNO that runs in this session, or in a new one.</source>
        <translation>Abrir «Acerca de»: en el TARNO que se ejecuta en esta sesión, o en uno nuevo.</translation>
    </message>
    <message>
        <source>Write the debug lines on standard output: the keys held at every key and click, the window and screen of every snap, the frames of every maximize and centre (as TARNO_DEBUG_LINES=1 does).</source>
        <translation>Escribir las líneas de depuración en la salida estándar: las teclas pulsadas en cada tecla y cada clic, la ventana y la pantalla de cada ajuste, los marcos de cada maximizado y centrado (como TARNO_DEBUG_LINES=1).</translation>
    </message>
    <message>
        <source>%1 (tarno --help lists the options)</source>
        <translation>%1 (tarno --help muestra las opciones)</translation>
    </message>
    <message>
        <source>tarno takes no file or word of its own: &quot;%1&quot; (tarno --help lists the options)</source>
        <translation>tarno no acepta archivos ni palabras propias: «%1» (tarno --help muestra las opciones)</translation>
    </message>
    <message>
        <source>this is a Wayland session: TARNO arranges only X11 (Xwayland) windows, and only while one of them has the focus; in a GNOME or KDE Plasma session, or on X11, it arranges every window</source>
        <translation>esta es una sesión Wayland: TARNO solo organiza ventanas X11 (Xwayland), y solo mientras una de ellas tiene el foco; en una sesión de GNOME o KDE Plasma, o en X11, organiza todas las ventanas</translation>
    </message>
</context>
<context>
    <name>Images</name>
    <message>
        <source>Move, snap and tidy your windows</source>
        <translation>Mueve, ajusta y ordena tus ventanas</translation>
    </message>
    <message>
        <source>from the keyboard and the mouse.</source>
        <translation>con el teclado y el ratón.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Activation Keys</source>
        <translation>Teclas de activación</translation>
    </message>
    <message>
        <source>hold to arm</source>
        <translation>mantener pulsadas</translation>
    </message>
    <message>
        <source>Double-click</source>
        <translation>Doble clic</translation>
    </message>
    <message>
        <source>either or both</source>
        <translation>una o ambas</translation>
    </message>
    <message>
        <source>Reopen Key</source>
        <translation>Tecla de restaurar</translation>
    </message>
    <message>
        <source>brings back the last window</source>
        <translation>recupera la última ventana</translation>
    </message>
    <message>
        <source>Launch at Login</source>
        <translation>Iniciar con la sesión</translation>
    </message>
    <message>
        <source>Start TARNO</source>
        <translation>Iniciar TARNO</translation>
    </message>
    <message>
        <source>when you log in</source>
        <translation>al iniciar sesión</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Empezar</translation>
    </message>
    <message>
        <source>hold</source>
        <translation>mantener</translation>
    </message>
    <message>
        <source>drag</source>
        <translation>arrastrar</translation>
    </message>
    <message>
        <source>half</source>
        <translation>mitad</translation>
    </message>
    <message>
        <source>quarter</source>
        <translation>cuarto</translation>
    </message>
    <message>
        <source>or</source>
        <translation>o</translation>
    </message>
    <message>
        <source>maximize</source>
        <translation>maximizar</translation>
    </message>
    <message>
        <source>center</source>
        <translation>centrar</translation>
    </message>
    <message>
        <source>minimize</source>
        <translation>minimizar</translation>
    </message>
    <message>
        <source>reopen</source>
        <translation>restaurar</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Preferencias…</translation>
    </message>
    <message>
        <source>About TARNO</source>
        <translation>Acerca de TARNO</translation>
    </message>
    <message>
        <source>ready</source>
        <translation>listo</translation>
    </message>
    <message>
        <source>armed</source>
        <translation>activo</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>SÍ</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Activation Keys</source>
        <translation>Teclas de activación</translation>
    </message>
    <message>
        <source>Dragging</source>
        <translation>Arrastrar</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Arriba</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Abajo</translation>
    </message>
    <message>
        <source>Top Left</source>
        <translation>Arriba a la izquierda</translation>
    </message>
    <message>
        <source>Top Right</source>
        <translation>Arriba a la derecha</translation>
    </message>
    <message>
        <source>Bottom Left</source>
        <translation>Abajo a la izquierda</translation>
    </message>
    <message>
        <source>Bottom Right</source>
        <translation>Abajo a la derecha</translation>
    </message>
    <message>
        <source>Maximizing/Centering</source>
        <translation>Maximizar/Centrar</translation>
    </message>
    <message>
        <source>Minimizing</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Reopen minimized Window</source>
        <translation>Restaurar ventana minimizada</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Preferencias…</translation>
    </message>
    <message>
        <source>About TARNO</source>
        <translation>Acerca de TARNO</translation>
    </message>
    <message>
        <source>Quit TARNO</source>
        <translation>Salir de TARNO</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Next Monitor</source>
        <translation>Monitor siguiente</translation>
    </message>
    <message>
        <source>Previous Monitor</source>
        <translation>Monitor anterior</translation>
    </message>
    <message>
        <source>Grow/Shrink</source>
        <translation>Agrandar/Reducir</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>Uso: %1</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Opciones:</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Opción desconocida «%1».</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Opciones desconocidas: %1.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Valor inesperado después de «%1».</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[opciones]</translation>
    </message>
</context>
<context>
    <name>Storyboard</name>
    <message>
        <source>Show Welcome</source>
        <translation>Ver bienvenida</translation>
    </message>
    <message>
        <source>Activation Keys: {keys}</source>
        <translation>Activación: {keys}</translation>
    </message>
    <message>
        <source>Left: {keys} + ←</source>
        <translation>Izquierda: {keys} + ←</translation>
    </message>
    <message>
        <source>Right: {keys} + →</source>
        <translation>Derecha: {keys} + →</translation>
    </message>
    <message>
        <source>Top: {keys} + ↑</source>
        <translation>Arriba: {keys} + ↑</translation>
    </message>
    <message>
        <source>Bottom: {keys} + ↓</source>
        <translation>Abajo: {keys} + ↓</translation>
    </message>
    <message>
        <source>Quit TARNO: {keys} + T</source>
        <translation>Salir de TARNO: {keys} + T</translation>
    </message>
    <message>
        <source>quits</source>
        <translation>sale</translation>
    </message>
    <message>
        <source>You are all set</source>
        <translation>Todo listo</translation>
    </message>
    <message>
        <source>TARNO lives in the tray: its menu lists every shortcut and opens **Preferences**, where you choose the keys. {keys} + **T** quits.</source>
        <translation>TARNO vive en la bandeja: su menú muestra cada atajo y abre las **Preferencias**, donde eliges las teclas. {keys} + **T** sale.</translation>
    </message>
    <message>
        <source>Maximize, center, minimize</source>
        <translation>Maximizar, centrar, minimizar</translation>
    </message>
    <message>
        <source>With {keys} held, a **double-click** maximizes or centers the window, a **right click** minimizes it, **{reopen}** brings it back.</source>
        <translation>Con {keys} pulsadas, un **doble clic** maximiza o centra la ventana, un **clic derecho** la minimiza y **{reopen}** la recupera.</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Hold the keys to arm TARNO</source>
        <translation>Mantén las teclas pulsadas</translation>
    </message>
    <message>
        <source>While you hold **{keys}**, drag the focused window with the **left mouse button**, from anywhere in it.</source>
        <translation>Mientras mantienes **{keys}**, arrastra la ventana activa con el **botón izquierdo**, desde cualquier punto.</translation>
    </message>
    <message>
        <source>Snap to halves and quarters</source>
        <translation>Mitades y cuartos</translation>
    </message>
    <message>
        <source>Hold {keys} and press an arrow key, or **W&#xa0;A&#xa0;S&#xa0;D**, for half the screen. Press two together, like **←&#xa0;↑**, for a quarter.</source>
        <translation>Mantén {keys} y pulsa una flecha, o **W&#xa0;A&#xa0;S&#xa0;D**, para media pantalla. Dos juntas, como **←&#xa0;↑**, para un cuarto.</translation>
    </message>
</context>
<context>
    <name>tarno::AboutVC</name>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
</context>
<context>
    <name>tarno::AboutWindow</name>
    <message>
        <source>About TARNO</source>
        <translation>Acerca de TARNO</translation>
    </message>
</context>
<context>
    <name>tarno::AppDelegate</name>
    <message>
        <source>Activation Keys: %1</source>
        <translation>Teclas de activación: %1</translation>
    </message>
    <message>
        <source>Maximizing/Centering: %1 + Left Doubleclick</source>
        <translation>Maximizar/Centrar: %1 + doble clic izquierdo</translation>
    </message>
    <message>
        <source>Maximizing: %1 + Left Doubleclick</source>
        <translation>Maximizar: %1 + doble clic izquierdo</translation>
    </message>
    <message>
        <source>Centering: %1 + Left Doubleclick</source>
        <translation>Centrar: %1 + doble clic izquierdo</translation>
    </message>
    <message>
        <source>Dragging: %1 + Left Mouse</source>
        <translation>Arrastrar: %1 + botón izquierdo</translation>
    </message>
    <message>
        <source>Minimizing: %1 + Right Mouseclick</source>
        <translation>Minimizar: %1 + clic derecho</translation>
    </message>
    <message>
        <source>Reopen minimized Window: %1 + %2</source>
        <translation>Restaurar ventana minimizada: %1 + %2</translation>
    </message>
    <message>
        <source>Left: %1 + ←</source>
        <translation>Izquierda: %1 + ←</translation>
    </message>
    <message>
        <source>Right: %1 + →</source>
        <translation>Derecha: %1 + →</translation>
    </message>
    <message>
        <source>Top: %1 + ↑</source>
        <translation>Arriba: %1 + ↑</translation>
    </message>
    <message>
        <source>Bottom: %1 + ↓</source>
        <translation>Abajo: %1 + ↓</translation>
    </message>
    <message>
        <source>Top Left: %1 + ←↑</source>
        <translation>Arriba a la izquierda: %1 + ←↑</translation>
    </message>
    <message>
        <source>Top Right: %1 + ↑→</source>
        <translation>Arriba a la derecha: %1 + ↑→</translation>
    </message>
    <message>
        <source>Bottom Left: %1 + ←↓</source>
        <translation>Abajo a la izquierda: %1 + ←↓</translation>
    </message>
    <message>
        <source>Bottom Right: %1 + ↓→</source>
        <translation>Abajo a la derecha: %1 + ↓→</translation>
    </message>
    <message>
        <source>Quit TARNO: %1 + T</source>
        <translation>Salir de TARNO: %1 + T</translation>
    </message>
    <message>
        <source>Undo: %1 + Z</source>
        <translation>Deshacer: %1 + Z</translation>
    </message>
    <message>
        <source>Redo: %1 + %2 + Z</source>
        <translation>Rehacer: %1 + %2 + Z</translation>
    </message>
    <message>
        <source>Next Monitor: %1 + N</source>
        <translation>Monitor siguiente: %1 + N</translation>
    </message>
    <message>
        <source>Previous Monitor: %1 + %2 + N</source>
        <translation>Monitor anterior: %1 + %2 + N</translation>
    </message>
    <message>
        <source>Grow/Shrink: %1 + Wheel</source>
        <translation>Agrandar/Reducir: %1 + rueda</translation>
    </message>
</context>
<context>
    <name>tarno::PreferencesVC</name>
    <message>
        <source>Maximize</source>
        <translation>Maximizar</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centrar</translation>
    </message>
    <message>
        <source>Select at least one Activation-Key.</source>
        <extracomment>Shown under the activation keys when the user tries to deselect the last one.</extracomment>
        <translation>Deja al menos una tecla de activación.</translation>
    </message>
    <message>
        <source>one</source>
        <comment>highlighted word</comment>
        <extracomment>The word of &quot;Select at least one Activation-Key.&quot; drawn in red, spelt as in its translation.</extracomment>
        <translation>una</translation>
    </message>
    <message>
        <source>Note: Selecting only 1 Key suppresses certain Key Commands.</source>
        <extracomment>Shown under the activation keys when only one of them is left selected.</extracomment>
        <translation>Nota: con solo 1 tecla, algunos atajos no funcionan.</translation>
    </message>
    <message>
        <source>Note</source>
        <comment>highlighted word</comment>
        <extracomment>The word of &quot;Note: Selecting only 1 Key suppresses certain Key Commands.&quot; drawn in red, spelt as in its translation.</extracomment>
        <translation>Nota</translation>
    </message>
</context>
<context>
    <name>tarno::PreferencesWindow</name>
    <message>
        <source>TARNO Preferences</source>
        <translation>Preferencias de TARNO</translation>
    </message>
</context>
<context>
    <name>tarno::WelcomeWindow</name>
    <message>
        <source>Welcome to TARNO</source>
        <translation>Bienvenido a TARNO</translation>
    </message>
</context>
<context>
    <name>tarno::WindowButton</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
</TS>
