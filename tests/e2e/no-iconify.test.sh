#!/usr/bin/env bash
# A window manager that cannot iconify (i3): a right click leaves the window as it is, and TARNO
# says so once on standard error.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

command -v i3 >/dev/null || skip "i3 is not installed"
start_xvfb 1280x800
start_wm i3
seed_settings
start_client A 100 100 400 300
A=$CLIENT
start_tarno

said() { grep -c "does not minimize windows" "$WORK/tarno.err" || true; }
has_said() { [ "$(said)" -ge 1 ]; }
arm A
xdotool click 3
# The sync waits for TARNO's check of the request too (2 s): by its answer, TARNO has said it.
synced
has_said || fail "TARNO did not say that this window manager does not minimize, or answered the sync before"
[ "$("$E2E_TOOL" hidden "$A")" = 0 ] || fail "the window was minimized after all"
# Said once: later clicks say nothing more, once TARNO has seen what came of them.
xdotool click 3
xdotool click 3
synced
[ "$(said)" = 1 ] || fail "said $(said) times: $(cat "$WORK/tarno.err")"
disarm A
no_complaints "does not minimize windows"
echo "no-iconify: ok"
