#!/usr/bin/env bash
# Both forms of the GNOME Shell extension parse: the one for GNOME Shell 43 as a script, the one for
# GNOME Shell 45 and later as an ES module (it cannot run on these machines; this is all of it
# that can be checked here). Skips where Node.js is missing.
#
#   forms_parse.sh BUILD_DIR
# SPDX-License-Identifier: MIT
set -euo pipefail
build=${1:?usage: forms_parse.sh BUILD_DIR}
# shellcheck source=tests/harness.sh
HARNESS_NAME=tarno-forms . "$(dirname "$0")/../harness.sh"
command -v node >/dev/null || skip "node is not installed"
dir=$build/agents/gnome-shell
cp "$dir/legacy/tarno@tarno.github.io/extension.js" "$WORK/legacy.js"
cp "$dir/module/tarno@tarno.github.io/extension.js" "$WORK/module.mjs"
node --check "$WORK/legacy.js" || fail "the form for GNOME Shell 43 does not parse"
node --check "$WORK/module.mjs" || fail "the form for GNOME Shell 45 on does not parse"
grep -q '^export default class' "$WORK/module.mjs" || fail "the module form exports no extension"
grep -q '^function init()' "$WORK/legacy.js" || fail "the form for GNOME Shell 43 has no init()"
echo "forms: ok"
