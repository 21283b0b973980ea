#!/usr/bin/env bash
# The run command's tour (tools/tour.sh), as it runs where there is no display: every screenshot is
# there and each differs from the one before; and a tour that fails leaves the previous one in place.
#
#   tour.test.sh BUILD_DIR
# SPDX-License-Identifier: MIT
set -euo pipefail
build=${1:?usage: tour.test.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/harness.sh
HARNESS_NAME=tarno-tour . "$(dirname "$0")/../harness.sh"
build=$(cd "$build" && pwd)

env -u DISPLAY "$root/tools/tour.sh" "$build" "$WORK/tour" >"$WORK/tour.log" 2>&1 ||
    { cat "$WORK/tour.log" >&2; fail "the tour failed"; }
shots=(01-start 02-snap-left 03-top-right 04-drag 05-maximize 06-center 07-minimize 08-reopen 09-menu
    10-preferences 11-quit)
previous=
for shot in "${shots[@]}"; do
    [ -s "$WORK/tour/$shot.png" ] || fail "no $shot.png: $(ls "$WORK/tour")"
    if [ -n "$previous" ]; then
        # compare prints the number of differing pixels on standard error, and exits 1 when there are any.
        differing=$(compare -metric AE "$WORK/tour/$previous.png" "$WORK/tour/$shot.png" null: 2>&1 || true)
        [ "${differing%% *}" != 0 ] || fail "$shot.png shows nothing new after $previous.png"
    fi
    previous=$shot
done
[ -s "$WORK/tour/tarno.log" ] || fail "no TARNO log"
# What the tour says is for a person: no bare window ids from the tools it waits with.
if grep -Ex '(0x)?[0-9a-f]+' "$WORK/tour.log"; then fail "the tour printed bare ids (above)"; fi

# A tour whose TARNO cannot start fails and keeps the previous tour.
mkdir -p "$WORK/broken/bin"
printf '#!/bin/sh\necho "tarno: broken on purpose" >&2\nexit 1\n' >"$WORK/broken/bin/tarno"
chmod +x "$WORK/broken/bin/tarno"
if env -u DISPLAY "$root/tools/tour.sh" "$WORK/broken" "$WORK/tour" >"$WORK/broken.log" 2>&1; then
    fail "a tour without a working tarno succeeded"
fi
grep -q "broken on purpose" "$WORK/broken.log" || fail "the failed tour did not say why: $(cat "$WORK/broken.log")"
[ -s "$WORK/tour/11-quit.png" ] || fail "the failed tour removed the previous one"
echo "tour: ok (${#shots[@]} screenshots)"
