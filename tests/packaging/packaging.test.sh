#!/usr/bin/env bash
# The Debian package: built from the build tree with CPack into a scratch folder; its file list holds
# the program, the desktop entry, the icons, the metainfo, the manual page, the licence and the GNOME
# Shell extension; the desktop entry and the metainfo validate; its dependencies were computed; lintian
# finds no error; and the program unpacked from it tells its version.
#
#   packaging.test.sh BUILD_DIR VERSION
# SPDX-License-Identifier: MIT
set -euo pipefail
build=${1:?usage: packaging.test.sh BUILD_DIR VERSION}
version=${2:?usage: packaging.test.sh BUILD_DIR VERSION}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "building the package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(find "$work/out" -maxdepth 1 -name "tarno_${version}_*.deb" | head -n 1)
[ -n "$deb" ] || fail "no tarno_${version}_*.deb: $(ls "$work/out")"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
id=io.github.tarno.Tarno
for path in /usr/bin/tarno /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/icons/hicolor/48x48/apps/$id.png \
    /usr/share/icons/hicolor/256x256/apps/$id.png /usr/share/man/man1/tarno.1.gz \
    /usr/share/doc/tarno/copyright /usr/share/doc/tarno/changelog.gz \
    /usr/share/gnome-shell/extensions/tarno@tarno.github.io/metadata.json \
    /usr/share/gnome-shell/extensions/tarno@tarno.github.io/extension.js; do
    grep -qx "$path" "$work/files" || fail "the package lacks $path"
done
# The KWin agent: its script always; its effect where the build made one, and then the package asks
# for the KWin release it was built for.
for path in /usr/share/kwin/scripts/tarno/metadata.json /usr/share/kwin/scripts/tarno/contents/code/main.js; do
    grep -qx "$path" "$work/files" || fail "the package lacks $path"
done
if grep -q '/kwin/effects/plugins/tarnochord.so$' "$work/files"; then
    dpkg-deb -f "$deb" Depends | grep -q 'libkwineffects14 (= ' || fail "the KWin effect comes without its KWin release"
fi
# Nothing of the build or the tests comes along.
if grep -E 'tests|scenario|bench|e2e' "$work/files"; then fail "the package holds test files"; fi

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libxcb1 libc6; do
    grep -q "$library" <<<"$depends" || fail "the dependencies lack $library: $depends"
done

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop" || fail "the desktop entry does not validate"
grep -qx 'Categories=Utility;Qt;' "$work/root/usr/share/applications/$id.desktop" || fail "the categories"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$id.metainfo.xml" || fail "the metainfo does not validate"
grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo names another version"
# GNOME Shell takes an extension only from the folder its metadata names.
grep -q '"uuid": "tarno@tarno.github.io"' "$work/root/usr/share/gnome-shell/extensions/tarno@tarno.github.io/metadata.json" ||
    fail "the GNOME Shell extension's metadata names another folder"
zcat "$work/root/usr/share/man/man1/tarno.1.gz" | grep -q "tarno $version" || fail "the manual page names another version"
if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' >"$work/lintian" || true
    if grep '^E:' "$work/lintian"; then fail "lintian reports errors"; fi
fi
[ "$(env -u DISPLAY "$work/root/usr/bin/tarno" --version)" = "tarno $version" ] || fail "the packaged program's version"
echo "package: ok ($(wc -l <"$work/files") entries)"
