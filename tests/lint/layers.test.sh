#!/usr/bin/env bash
# The build refuses a call that climbs a layer: a library of the core's layer that calls into the
# application fails its link check, naming the call, and the same library calling down links.
#
#   layers.test.sh BUILD_DIR
# SPDX-License-Identifier: MIT
set -euo pipefail
build=$1
said=$(mktemp)
trap 'rm -f "$said"' EXIT

if ! cmake --build "$build" --target tarno_probe_below_link_check >"$said" 2>&1; then
    echo "tarno: a call down from the core's layer did not link" >&2
    cat "$said" >&2
    exit 1
fi
if cmake --build "$build" --target tarno_probe_climbing_link_check >"$said" 2>&1; then
    echo "tarno: a call from the core's layer up into the application linked" >&2
    exit 1
fi
if ! grep -q "undefined reference to .*loadMainInterface" "$said"; then
    echo "tarno: the climbing call failed to build, but not as an undefined reference to it:" >&2
    cat "$said" >&2
    exit 1
fi
echo "a call from the core's layer links down and fails to link up into the application"
