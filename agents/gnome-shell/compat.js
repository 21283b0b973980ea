// The one place that knows what differs between the GNOME Shell releases the agent runs on (43 to
// 51): each difference is found out once, from what the running shell has, not from its number.
// SPDX-License-Identifier: MIT
/* exported ShellCompat */

const ShellCompat = (() => {
    const window = Meta.Window.prototype;
    // 49 took the flags out of maximize() and unmaximize(); is_maximized() replaced get_maximized().
    const flaglessMaximize = typeof window.is_maximized === 'function';
    // Up to 50 a grab says which devices it got (another grab, an X11 client's, may hold the
    // keyboard); from 51 on a grab always holds the whole seat and says nothing.
    const grab = Clutter.Grab ? Clutter.Grab.prototype : null;
    const grabsReport = Boolean(grab && typeof grab.get_seat_state === 'function');
    // 46 took away Clutter.Container's add_actor(); add_child() is there on every release.
    const addChild = (parent, child) => parent.add_child(child);
    // 51 keeps Clutter's settings in the stage's context, no longer in a default of their own.
    const clutterSettings = Clutter.Settings.get_default
        ? () => Clutter.Settings.get_default() : () => global.stage.get_context().get_settings();

    return {
        isMaximized: w => flaglessMaximize ? w.is_maximized() : w.get_maximized() !== 0,
        unmaximize: w => flaglessMaximize ? w.unmaximize() : w.unmaximize(Meta.MaximizeFlags.BOTH),
        grabHasKeyboard: g => !grabsReport || (g.get_seat_state() & Clutter.GrabState.KEYBOARD) !== 0,
        addChild,
        doubleClickTime: () => clutterSettings().double_click_time,
    };
})();
