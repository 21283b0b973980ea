<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Alert</name>
    <message>
        <source>waiting for the alert &quot;%1&quot; to be dismissed with OK</source>
        <translation>esperando a que se cierre el aviso «%1» con Aceptar</translation>
    </message>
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
    <message>
        <source>this TARNO was built without X11: it runs in GNOME and KDE Plasma Wayland sessions only</source>
        <translation>este TARNO se compiló sin X11: solo funciona en sesiones Wayland de GNOME y KDE Plasma</translation>
    </message>
</context>
<context>
    <name>GnomeShell</name>
    <message>
        <source>GNOME Shell does not answer on the session bus</source>
        <translation>GNOME Shell no responde en el bus de sesión</translation>
    </message>
    <message>
        <source>TARNO works in a GNOME session through GNOME Shell (%1). Log in to a GNOME session and start TARNO there.</source>
        <translation>TARNO funciona en una sesión de GNOME a través de GNOME Shell (%1). Inicia una sesión de GNOME y ejecuta TARNO en ella.</translation>
    </message>
    <message>
        <source>TARNO&apos;s GNOME Shell extension is not installed</source>
        <translation>La extensión de GNOME Shell de TARNO no está instalada</translation>
    </message>
    <message>
        <source>Install TARNO&apos;s package, which puts the extension in /usr/share/gnome-shell/extensions, then log out and log in again.</source>
        <translation>Instala el paquete de TARNO, que coloca la extensión en /usr/share/gnome-shell/extensions, y después cierra la sesión y vuelve a entrar.</translation>
    </message>
    <message>
        <source>GNOME Shell has not loaded TARNO&apos;s extension yet</source>
        <translation>GNOME Shell aún no ha cargado la extensión de TARNO</translation>
    </message>
    <message>
        <source>GNOME Shell loads a newly installed extension only at login, and TARNO has switched it on for you: log out and log in again, then start TARNO.</source>
        <translation>GNOME Shell solo carga una extensión recién instalada al iniciar sesión, y TARNO la ha activado por ti: cierra la sesión y vuelve a entrar, y después ejecuta TARNO.</translation>
    </message>
    <message>
        <source>GNOME Shell could not run TARNO&apos;s extension</source>
        <translation>GNOME Shell no pudo ejecutar la extensión de TARNO</translation>
    </message>
    <message>
        <source>GNOME Shell says: %1. Install the extension that came with this TARNO, then log out and log in again.</source>
        <translation>GNOME Shell dice: %1. Instala la extensión que viene con este TARNO y después cierra la sesión y vuelve a entrar.</translation>
    </message>
    <message>
        <source>GNOME Shell %1 is newer than TARNO&apos;s extension knows</source>
        <translation>GNOME Shell %1 es más reciente de lo que conoce la extensión de TARNO</translation>
    </message>
    <message>
        <source>TARNO&apos;s extension was made for GNOME Shell %1 to %2. Install a TARNO made for GNOME Shell %3. To try this one until then, switch off GNOME Shell&apos;s version check of extensions (gsettings set org.gnome.shell disable-extension-version-validation true), then log out and log in again.</source>
        <translation>La extensión de TARNO se hizo para GNOME Shell %1 a %2. Instala un TARNO hecho para GNOME Shell %3. Para probar esta hasta entonces, desactiva la comprobación de versión de extensiones de GNOME Shell (gsettings set org.gnome.shell disable-extension-version-validation true) y después cierra la sesión y vuelve a entrar.</translation>
    </message>
    <message>
        <source>TARNO&apos;s GNOME Shell extension was not made for this GNOME Shell</source>
        <translation>La extensión de GNOME Shell de TARNO no se hizo para este GNOME Shell</translation>
    </message>
    <message>
        <source>Install the TARNO built for this GNOME Shell version, then log out and log in again.</source>
        <translation>Instala el TARNO compilado para esta versión de GNOME Shell y después cierra la sesión y vuelve a entrar.</translation>
    </message>
    <message>
        <source>GNOME Shell did not switch on TARNO&apos;s extension</source>
        <translation>GNOME Shell no activó la extensión de TARNO</translation>
    </message>
    <message>
        <source>Switch on &quot;TARNO&quot; in GNOME&apos;s Extensions application, or log out and log in again, then start TARNO.</source>
        <translation>Activa «TARNO» en la aplicación Extensiones de GNOME, o cierra la sesión y vuelve a entrar, y después ejecuta TARNO.</translation>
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
    <name>KWin</name>
    <message>
        <source>KWin gives %1 to &quot;%2&quot; already, so TARNO does not get it: give that shortcut other keys in System Settings (Shortcuts)</source>
        <translation>KWin ya asigna %1 a «%2», así que TARNO no lo recibe: asigna otras teclas a ese atajo en Preferencias del sistema (Atajos)</translation>
    </message>
    <message>
        <source>KDE Plasma keeps some of TARNO&apos;s keys for its own shortcuts.</source>
        <translation>KDE Plasma reserva algunas de las teclas de TARNO para sus propios atajos.</translation>
    </message>
</context>
<context>
    <name>KWinAgent</name>
    <message>
        <source>the mouse chord (drag, double-click, right click) does not work on this Plasma: KWin did not load TARNO&apos;s effect &quot;%1&quot;; install the package tarno-kwin-effect (or build TARNO where kwin-dev is installed), then log out and log in again, as KWin finds a newly installed effect only then; the keys work</source>
        <translation>los gestos del ratón (arrastrar, doble clic, clic derecho) no funcionan en este Plasma: KWin no cargó el efecto «%1» de TARNO; instala el paquete tarno-kwin-effect (o compila TARNO donde esté instalado kwin-dev) y después cierra la sesión y vuelve a entrar, pues solo entonces KWin encuentra un efecto recién instalado; las teclas funcionan</translation>
    </message>
    <message>
        <source>TARNO&apos;s KWin script is not there (%1): reinstall TARNO</source>
        <translation>falta el script de KWin de TARNO (%1): reinstala TARNO</translation>
    </message>
    <message>
        <source>KWin did not load TARNO&apos;s script %1%2</source>
        <translation>KWin no cargó el script %1 de TARNO%2</translation>
    </message>
    <message>
        <source>KWin did not start TARNO&apos;s script (%1)</source>
        <translation>KWin no inició el script de TARNO (%1)</translation>
    </message>
    <message>
        <source>KWin binds no shortcut with Caps Lock or Fn: choose other activation keys</source>
        <translation>KWin no asigna atajos con Bloq Mayús o Fn: elige otras teclas de activación</translation>
    </message>
    <message>
        <source>KWin binds no shortcut without a modifier: choose activation keys</source>
        <translation>KWin no asigna atajos sin una tecla modificadora: elige teclas de activación</translation>
    </message>
</context>
<context>
    <name>LaterLaunch</name>
    <message>
        <source>its Preferences open there</source>
        <translation>sus Preferencias se abren allí</translation>
    </message>
    <message>
        <source>its Preferences open there, as asked a moment ago</source>
        <translation>sus Preferencias se abren allí, como se pidió hace un momento</translation>
    </message>
    <message>
        <source>its Preferences are open there already and come to the front</source>
        <translation>sus Preferencias ya están abiertas allí y pasan al frente</translation>
    </message>
    <message>
        <source>its Preferences are open there already</source>
        <translation>sus Preferencias ya están abiertas allí</translation>
    </message>
    <message>
        <source>its About window is open there and comes to the front; the Preferences opens only once it is closed</source>
        <translation>su ventana «Acerca de» está abierta allí y pasa al frente; las Preferencias solo se abren cuando se cierre</translation>
    </message>
    <message>
        <source>its About window is open there; the Preferences opens only once it is closed</source>
        <translation>su ventana «Acerca de» está abierta allí; las Preferencias solo se abren cuando se cierre</translation>
    </message>
    <message>
        <source>its Welcome window is open there and comes to the front; the Preferences opens only once it is closed</source>
        <translation>su ventana de bienvenida está abierta allí y pasa al frente; las Preferencias solo se abren cuando se cierre</translation>
    </message>
    <message>
        <source>its Welcome window is open there; the Preferences opens only once it is closed</source>
        <translation>su ventana de bienvenida está abierta allí; las Preferencias solo se abren cuando se cierre</translation>
    </message>
    <message>
        <source>its window is open there and comes to the front; the Preferences opens only once it is closed</source>
        <translation>una de sus ventanas está abierta allí y pasa al frente; las Preferencias solo se abren cuando se cierre</translation>
    </message>
    <message>
        <source>its window is open there; the Preferences opens only once it is closed</source>
        <translation>una de sus ventanas está abierta allí; las Preferencias solo se abren cuando se cierre</translation>
    </message>
    <message>
        <source>its About window opens there</source>
        <translation>su ventana «Acerca de» se abre allí</translation>
    </message>
    <message>
        <source>its About window opens there, as asked a moment ago</source>
        <translation>su ventana «Acerca de» se abre allí, como se pidió hace un momento</translation>
    </message>
    <message>
        <source>its About window is open there already and comes to the front</source>
        <translation>su ventana «Acerca de» ya está abierta allí y pasa al frente</translation>
    </message>
    <message>
        <source>its About window is open there already</source>
        <translation>su ventana «Acerca de» ya está abierta allí</translation>
    </message>
    <message>
        <source>its Preferences are open there and come to the front; the About window opens only once they are closed</source>
        <translation>sus Preferencias están abiertas allí y pasan al frente; la ventana «Acerca de» solo se abre cuando se cierren</translation>
    </message>
    <message>
        <source>its Preferences are open there; the About window opens only once they are closed</source>
        <translation>sus Preferencias están abiertas allí; la ventana «Acerca de» solo se abre cuando se cierren</translation>
    </message>
    <message>
        <source>its Welcome window is open there and comes to the front; the About window opens only once it is closed</source>
        <translation>su ventana de bienvenida está abierta allí y pasa al frente; la ventana «Acerca de» solo se abre cuando se cierre</translation>
    </message>
    <message>
        <source>its Welcome window is open there; the About window opens only once it is closed</source>
        <translation>su ventana de bienvenida está abierta allí; la ventana «Acerca de» solo se abre cuando se cierre</translation>
    </message>
    <message>
        <source>its window is open there and comes to the front; the About window opens only once it is closed</source>
        <translation>una de sus ventanas está abierta allí y pasa al frente; la ventana «Acerca de» solo se abre cuando se cierre</translation>
    </message>
    <message>
        <source>its window is open there; the About window opens only once it is closed</source>
        <translation>una de sus ventanas está abierta allí; la ventana «Acerca de» solo se abre cuando se cierre</translation>
    </message>
    <message>
        <source>it is asked too often just now, and nothing opens</source>
        <translation>se le pide demasiado a menudo ahora mismo, y no se abre nada</translation>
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
    <name>ShellDesktop</name>
    <message>
        <source>TARNO could not start its helper in KWin.</source>
        <translation>TARNO no pudo iniciar su ayudante en KWin.</translation>
    </message>
    <message>
        <source>the session bus does not answer%1: TARNO reaches the compositor&apos;s agent only through it; start TARNO inside the GNOME or KDE Plasma session, where DBUS_SESSION_BUS_ADDRESS names its bus</source>
        <translation>el bus de sesión no responde%1: TARNO solo llega al agente del compositor a través de él; ejecuta TARNO dentro de la sesión de GNOME o KDE Plasma, donde DBUS_SESSION_BUS_ADDRESS indica su bus</translation>
    </message>
    <message>
        <source>another TARNO runs in this session (process %1)</source>
        <translation>ya se ejecuta otro TARNO en esta sesión (proceso %1)</translation>
    </message>
    <message>
        <source>another TARNO runs in this session</source>
        <translation>ya se ejecuta otro TARNO en esta sesión</translation>
    </message>
    <message>
        <source>Then click OK.</source>
        <translation>Después pulsa Aceptar.</translation>
    </message>
    <message>
        <source>TARNO&apos;s GNOME Shell extension did not answer</source>
        <translation>La extensión de GNOME Shell de TARNO no respondió</translation>
    </message>
    <message>
        <source>TARNO moves windows through its extension in GNOME Shell. Switch on &quot;TARNO&quot; in GNOME&apos;s Extensions application, or log out and log in again, then start TARNO. Then click OK.</source>
        <translation>TARNO mueve las ventanas a través de su extensión en GNOME Shell. Activa «TARNO» en la aplicación Extensiones de GNOME, o cierra la sesión y vuelve a entrar, y después ejecuta TARNO. Después pulsa Aceptar.</translation>
    </message>
</context>
<context>
    <name>ShellKeyBindings</name>
    <message>
        <source>GNOME (its key binding &quot;%1&quot;)</source>
        <translation>GNOME (su combinación de teclas «%1»)</translation>
    </message>
    <message>
        <source>KDE Plasma (&quot;%1&quot; of %2)</source>
        <translation>KDE Plasma («%1» de %2)</translation>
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
    <name>TrayStatusItem</name>
    <message>
        <source>cannot draw the image &quot;%1&quot; for the tray (is Qt&apos;s SVG support installed?)</source>
        <translation>no se puede dibujar la imagen «%1» para la bandeja (¿está instalado el soporte SVG de Qt?)</translation>
    </message>
    <message>
        <source>no system tray is available; the status icon and its menu show when a tray starts (until then `tarno --preferences` and `tarno --about` open those windows)</source>
        <translation>no hay bandeja del sistema disponible; el icono de estado y su menú aparecen cuando se inicia una bandeja (hasta entonces, `tarno --preferences` y `tarno --about` abren esas ventanas)</translation>
    </message>
    <message>
        <source>the system tray did not take the status icon</source>
        <translation>la bandeja del sistema no aceptó el icono de estado</translation>
    </message>
</context>
<context>
    <name>X11Connection</name>
    <message>
        <source>this Wayland session%1 offers no X11 display (DISPLAY is not set): TARNO works in GNOME and KDE Plasma Wayland sessions, and elsewhere on X11; start Xwayland in this session, or log in to a GNOME, KDE Plasma or X11 session</source>
        <translation>esta sesión Wayland%1 no ofrece una pantalla X11 (DISPLAY no está definido): TARNO funciona en sesiones Wayland de GNOME y KDE Plasma, y en los demás casos con X11; inicia Xwayland en esta sesión o entra en una sesión de GNOME, KDE Plasma o X11</translation>
    </message>
    <message>
        <source>no X display: DISPLAY is not set; start TARNO inside an X11, GNOME or KDE Plasma session (from its menu or a terminal there)</source>
        <translation>no hay pantalla X: DISPLAY no está definido; ejecuta TARNO dentro de una sesión X11, GNOME o KDE Plasma (desde su menú o un terminal de ella)</translation>
    </message>
    <message>
        <source>cannot open the X display &quot;%1&quot; (no X server there, or it refused TARNO): start TARNO inside the desktop session, where DISPLAY names its X server</source>
        <translation>no se puede abrir la pantalla X «%1» (no hay servidor X o rechazó a TARNO): ejecuta TARNO dentro de la sesión de escritorio, donde DISPLAY indica su servidor X</translation>
    </message>
    <message>
        <source>the X display &quot;%1&quot; has no screen %2: set DISPLAY to one of its screens (the first is .0)</source>
        <translation>la pantalla X «%1» no tiene la pantalla %2: pon en DISPLAY una de sus pantallas (la primera es .0)</translation>
    </message>
</context>
<context>
    <name>X11Desktop</name>
    <message>
        <source>the X display does not answer</source>
        <translation>la pantalla X no responde</translation>
    </message>
    <message>
        <source>the X server offers no XInput 2.2 (it has %1.%2)</source>
        <translation>el servidor X no ofrece XInput 2.2 (tiene %1.%2)</translation>
    </message>
    <message>
        <source>the X server offers no XInput 2.2 (it has no XInput)</source>
        <translation>el servidor X no ofrece XInput 2.2 (no tiene XInput)</translation>
    </message>
    <message>
        <source>no EWMH window manager runs on this display (start one, such as openbox)</source>
        <translation>no se ejecuta ningún gestor de ventanas EWMH en esta pantalla (inicia uno, como openbox)</translation>
    </message>
    <message>
        <source>start TARNO on a display that runs</source>
        <translation>ejecuta TARNO en una pantalla que funcione</translation>
    </message>
    <message>
        <source>its X server offers no XInput 2.2 (it has %1.%2), which TARNO needs to see the keys and the mouse</source>
        <translation>su servidor X no ofrece XInput 2.2 (tiene %1.%2), que TARNO necesita para ver las teclas y el ratón</translation>
    </message>
    <message>
        <source>its X server offers no XInput, which TARNO needs in version 2.2 to see the keys and the mouse</source>
        <translation>su servidor X no ofrece XInput, que TARNO necesita en la versión 2.2 para ver las teclas y el ratón</translation>
    </message>
    <message>
        <source>run the session on an X server with XInput 2.2 (Xorg 1.12 or later)</source>
        <translation>ejecuta la sesión en un servidor X con XInput 2.2 (Xorg 1.12 o posterior)</translation>
    </message>
    <message>
        <source>no EWMH window manager runs on it, which TARNO needs to find and move windows</source>
        <translation>no se ejecuta en ella ningún gestor de ventanas EWMH, que TARNO necesita para encontrar y mover ventanas</translation>
    </message>
    <message>
        <source>start an EWMH window manager (openbox, xfwm4, KWin, Mutter, fluxbox, …)</source>
        <translation>inicia un gestor de ventanas EWMH (openbox, xfwm4, KWin, Mutter, fluxbox…)</translation>
    </message>
    <message>
        <source>, </source>
        <comment>joins the steps to take</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>, and </source>
        <comment>before the last step to take</comment>
        <translation> y </translation>
    </message>
    <message>
        <source>TARNO can arrange windows on this display</source>
        <translation>TARNO puede organizar ventanas en esta pantalla</translation>
    </message>
    <message>
        <source>TARNO cannot arrange windows on this display</source>
        <translation>TARNO no puede organizar ventanas en esta pantalla</translation>
    </message>
    <message>
        <source>This display lacks what TARNO needs: %1. %2, then click OK and start TARNO again.</source>
        <translation>A esta pantalla le falta lo que TARNO necesita: %1. %2, después pulsa Aceptar y vuelve a ejecutar TARNO.</translation>
    </message>
    <message>
        <source>; </source>
        <comment>joins what the display lacks</comment>
        <translation>; </translation>
    </message>
    <message>
        <source>another program on this display (the window manager or a shortcut tool)</source>
        <translation>otro programa en esta pantalla (el gestor de ventanas o una herramienta de atajos)</translation>
    </message>
</context>
<context>
    <name>X11Instance</name>
    <message>
        <source>it let go meanwhile</source>
        <translation>lo soltó entretanto</translation>
    </message>
    <message>
        <source>TARNO already runs on the X display &quot;%1&quot; (%2)</source>
        <translation>TARNO ya se ejecuta en la pantalla X «%1» (%2)</translation>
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
    <name>tarno::ArrangementPage</name>
    <message>
        <source>Sizes</source>
        <translation>Tamaños</translation>
    </message>
    <message>
        <source>Repeated arrow: ½ → ⅔ → ⅓</source>
        <translation>Flecha repetida: ½ → ⅔ → ⅓</translation>
    </message>
    <message>
        <source>Gaps</source>
        <translation>Separación</translation>
    </message>
    <message>
        <source>Left alone</source>
        <translation>Excluidas</translation>
    </message>
    <message>
        <source>application ids, between commas</source>
        <translation>ids de aplicación, separados por comas</translation>
    </message>
    <message>
        <source>While one has the focus, the keys are its own.</source>
        <translation>Mientras una tiene el foco, las teclas son suyas.</translation>
    </message>
    <message>
        <source>Keys the desktop takes</source>
        <translation>Teclas que ocupa el escritorio</translation>
    </message>
    <message>
        <source>‹ Back</source>
        <translation>‹ Atrás</translation>
    </message>
    <message>
        <source>None: every gesture&apos;s keys are free.</source>
        <translation>Ninguna: las teclas de todos los gestos están libres.</translation>
    </message>
    <message>
        <source>%1: held by %2</source>
        <translation>%1: ocupada por %2</translation>
    </message>
    <message>
        <source>Free them in the desktop&apos;s keyboard settings, or choose other activation keys.</source>
        <translation>Libéralas en la configuración de teclado del escritorio o elige otras teclas de activación.</translation>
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
    <message>
        <source>More ›</source>
        <translation>Más ›</translation>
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
