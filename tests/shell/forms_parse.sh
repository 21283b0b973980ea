#!/usr/bin/env bash
# Both forms of the GNOME Shell extension parse: the one for GNOME Shell 43 as a script, the one for
# GNOME Shell 45 and later as an ES module (it cannot run on these machines; this is all of it
# that can be checked here). Skips where Node.js is missing.
#
#   forms_parse.sh BUILD_DIR
# SPDX-License-Identifier: MIT
set -euo pipefail
build=${1:?usage: forms_parse.sh BUILD_DIR}
command -v node >/dev/null || { echo "node is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dir=$build/agents/gnome-shell
cp "$dir/legacy/tarno@tarno.github.io/extension.js" "$work/legacy.js"
cp "$dir/module/tarno@tarno.github.io/extension.js" "$work/module.mjs"
node --check "$work/legacy.js" || { echo "FAIL: the form for GNOME Shell 43 does not parse" >&2; exit 1; }
node --check "$work/module.mjs" || { echo "FAIL: the form for GNOME Shell 45 on does not parse" >&2; exit 1; }
grep -q '^export default class' "$work/module.mjs" || { echo "FAIL: the module form exports no extension" >&2; exit 1; }
grep -q '^function init()' "$work/legacy.js" || { echo "FAIL: the form for GNOME Shell 43 has no init()" >&2; exit 1; }
echo "forms: ok"
