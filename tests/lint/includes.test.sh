#!/usr/bin/env bash
# The include check fails on a tree whose folders include each other, naming the includes, on an
# include that climbs a layer, on an X11 header above the seam, and on a desktop that includes a
# sibling desktop.
# SPDX-License-Identifier: MIT
set -euo pipefail
lint=$(cd "$(dirname "$0")/../../tools" && pwd)/lint.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/src/a" "$tree/src/b" "$tree/src/c"
printf '#include "b/B.h"\n' >"$tree/src/a/A.h"
printf '#include "c/C.h"\n' >"$tree/src/b/B.h"
printf '#include "a/A.h"\n' >"$tree/src/c/C.h"

if TARNO_LINT_ROOT=$tree "$lint" includes 2>"$tree/said"; then
    echo "tarno: the include check passed a tree with a cycle" >&2
    exit 1
fi
for edge in 'src/a -> src/b (src/a/A.h includes "b/B.h")' 'src/c -> src/a (src/c/C.h includes "a/A.h")'; do
    grep -qF "$edge" "$tree/said" || {
        echo "tarno: the include check did not name: $edge" >&2
        cat "$tree/said" >&2
        exit 1
    }
done

# Without the include that closes the loop the same tree passes.
: >"$tree/src/c/C.h"
TARNO_LINT_ROOT=$tree "$lint" includes >/dev/null

# The process-wide state lies below the application: no include climbs to it, cycle or not.
mkdir -p "$tree/src/core" "$tree/src/app"
printf '#include "core/State.h"\n' >"$tree/src/app/App.h"
: >"$tree/src/core/State.h"
TARNO_LINT_ROOT=$tree "$lint" includes >/dev/null
printf '#include "app/App.h"\n' >"$tree/src/core/Stop.h"
: >"$tree/src/app/App.h"
if TARNO_LINT_ROOT=$tree "$lint" includes 2>"$tree/said"; then
    echo "tarno: the include check passed an include from core up to app" >&2
    exit 1
fi
grep -qF 'src/core -> src/app (src/core/Stop.h includes "app/App.h")' "$tree/said"
rm "$tree/src/core/Stop.h"

# An xcb header is for the X11 desktop alone.
mkdir -p "$tree/src/platform/x11"
printf '#include <xcb/xcb.h>\n' >"$tree/src/platform/x11/X.cpp"
TARNO_LINT_ROOT=$tree "$lint" includes >/dev/null
printf '#include <xcb/xcb.h>\n' >"$tree/src/b/B.cpp"
if TARNO_LINT_ROOT=$tree "$lint" includes 2>"$tree/said"; then
    echo "tarno: the include check passed an xcb header above the seam" >&2
    exit 1
fi
grep -qF "src/b/B.cpp" "$tree/said"
rm "$tree/src/b/B.cpp"

# A desktop includes the seam and the shared parts, never a sibling desktop: the shell desktop no
# X11 file, the X11 desktop no shell file.
mkdir -p "$tree/src/platform/shell" "$tree/src/platform/xkb"
: >"$tree/src/platform/Desktop.h"
: >"$tree/src/platform/xkb/Keysyms.h"
printf '#include "platform/Desktop.h"\n#include "platform/xkb/Keysyms.h"\n' >"$tree/src/platform/shell/S.cpp"
printf '#include "platform/xkb/Keysyms.h"\n' >"$tree/src/platform/x11/K.cpp"
TARNO_LINT_ROOT=$tree "$lint" includes >/dev/null
for case in "shell/S.cpp x11/X.h src/platform/shell -> src/platform/x11" "x11/K.cpp shell/S.h src/platform/x11 -> src/platform/shell"; do
    read -r from to edge_from arrow edge_to <<<"$case"
    : >"$tree/src/platform/$to"
    printf '#include "platform/%s"\n' "$to" >>"$tree/src/platform/$from"
    if TARNO_LINT_ROOT=$tree "$lint" includes 2>"$tree/said"; then
        echo "tarno: the include check passed src/platform/$from including platform/$to" >&2
        exit 1
    fi
    grep -qF "$edge_from $arrow $edge_to (src/platform/$from includes \"platform/$to\")" "$tree/said" || {
        echo "tarno: the include check did not name src/platform/$from including platform/$to" >&2
        cat "$tree/said" >&2
        exit 1
    }
    sed -i '$d' "$tree/src/platform/$from"
    rm "$tree/src/platform/$to"
done
echo "the include check catches a cycle of three folders, a climbing include, an xcb header above the seam and a desktop that includes a sibling"
