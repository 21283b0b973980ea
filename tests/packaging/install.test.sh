#!/usr/bin/env bash
# `cmake --install` on a tree where nothing it installs was built (as after a build of the program
# alone) builds it first: the manual page, the changelog and the icons arrive, drawn without a word
# of Qt's about the session (a build has no runtime folder).
# The tree is configured without the X11 program, so that only the packaging files are built.
#
#   install.test.sh SOURCE_DIR
# SPDX-License-Identifier: MIT
set -euo pipefail
source=${1:?usage: install.test.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNO_BUILD_X11=OFF -DTARNO_TESTS=OFF \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; fail "configuring failed"; }
env -u XDG_RUNTIME_DIR cmake --install "$work/build" --prefix "$work/root" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "installing an unbuilt tree failed"; }
if grep -F 'QStandardPaths' "$work/install.log"; then fail "drawing the icons made Qt speak"; fi
id=io.github.tarno.Tarno
for path in share/man/man1/tarno.1.gz share/doc/tarno/changelog.gz share/icons/hicolor/48x48/apps/$id.png \
    share/icons/hicolor/512x512/apps/$id.png share/applications/$id.desktop; do
    [ -s "$work/root/$path" ] || fail "the install lacks $path"
done
zcat "$work/root/share/man/man1/tarno.1.gz" | grep -q '^\.TH TARNO' || fail "the manual page is not one"
echo "install: ok"
