// Keeps GNOME's Activities overview closed around the chord.
// SPDX-License-Identifier: MIT
/* exported OverviewGuard */

class OverviewGuard {
    destroy() {
    }
}
