#!/usr/bin/env bash
# The Debian packages: built from the build tree with CPack into a scratch folder. tarno's file list
# holds the program, the desktop entry, the icons, the metainfo, the manual page, the licence, the
# GNOME Shell extension, the KWin script and the translations; the desktop entry and the metainfo
# validate; its dependencies were computed and hold nothing of KWin, Qt 5 or KF5. Where the build made
# the KWin effect, it is tarno-kwin-effect's alone, in the plugin folder of its KWin's Qt, and that
# package asks for this tarno and for the very KWin it was built against. lintian finds no error in
# either, and the program unpacked from tarno tells its version, and speaks German where asked. The
# manual page, the desktop entry, the metainfo and the description name X11, GNOME and KDE Plasma,
# and the manual page and the metainfo say where to report a bug.
#
#   packaging.test.sh BUILD_DIR VERSION effect|no-effect
# SPDX-License-Identifier: MIT
set -euo pipefail
usage="usage: packaging.test.sh BUILD_DIR VERSION effect|no-effect"
build=${1:?$usage}
version=${2:?$usage}
effect=${3:?$usage}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "building the packages"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(find "$work/out" -maxdepth 1 -name "tarno_${version}_*.deb" | head -n 1)
[ -n "$deb" ] || fail "no tarno_${version}_*.deb: $(ls "$work/out")"
effect_deb=$(find "$work/out" -maxdepth 1 -name "tarno-kwin-effect_${version}_*.deb" | head -n 1)
case $effect in
  effect) [ -n "$effect_deb" ] || fail "the build made the KWin effect, but no tarno-kwin-effect package: $(ls "$work/out")" ;;
  no-effect) [ -z "$effect_deb" ] || fail "no KWin effect was built, yet there is $effect_deb" ;;
  *) fail "$usage" ;;
esac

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
# Every translation the build made, where the installed program looks for it.
qms=("$build"/share/tarno/translations/tarno_*.qm)
[ -e "${qms[0]}" ] || fail "the build made no translations in $build/share/tarno/translations"
for qm in "${qms[@]}"; do
    grep -qx "/usr/share/tarno/translations/${qm##*/}" "$work/files" || fail "the package lacks ${qm##*/}"
done
# The KWin agent's script is tarno's, its effect is not.
for path in /usr/share/kwin/scripts/tarno/metadata.json /usr/share/kwin/scripts/tarno/contents/code/main.js; do
    grep -qx "$path" "$work/files" || fail "the package lacks $path"
done
if grep 'tarnochord' "$work/files"; then fail "tarno holds the KWin effect"; fi
# Nothing of the build or the tests comes along.
if grep -E 'tests|scenario|bench|e2e' "$work/files"; then fail "the package holds test files"; fi

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libxcb1 libc6; do
    grep -q "$library" <<<"$depends" || fail "the dependencies lack $library: $depends"
done
# A GNOME or Xfce user installs nothing of KWin or of Qt 5 and KDE Frameworks 5 with tarno.
pulled=$(dpkg-deb -f "$deb" Depends Pre-Depends Recommends)
if grep -Eio '(kwin|qt5|kf5)[^,]*' <<<"$pulled"; then fail "tarno pulls in the above"; fi

if [ -n "$effect_deb" ]; then
    # Only a Plasma user wants the effect: suggested, never pulled in.
    [ "$(dpkg-deb -f "$deb" Suggests)" = tarno-kwin-effect ] || fail "tarno does not suggest tarno-kwin-effect"
    dpkg-deb -c "$effect_deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/effect-files"
    effect_depends=$(dpkg-deb -f "$effect_deb" Depends)
    grep -q "^tarno (= $version)" <<<"$effect_depends" || fail "the effect does not ask for this tarno: $effect_depends"
    # The KWin library package of this system, the folder of its Qt's plugins.
    found=
    for kwin in libkwin6:qt6 libkwineffects14:qt5; do
        kwin_version=$(dpkg-query -W -f='${Version}' "${kwin%:*}" 2>/dev/null) || continue
        found=${kwin%:*}
        grep -qF "${kwin%:*} (= $kwin_version)" <<<"$effect_depends" ||
            fail "the effect does not ask for the KWin it was built for, ${kwin%:*} $kwin_version: $effect_depends"
        grep -qx "/usr/lib/[^/]*/${kwin#*:}/plugins/kwin/effects/plugins/tarnochord.so" "$work/effect-files" ||
            fail "the effect is not in ${kwin#*:}'s plugin folder: $(cat "$work/effect-files")"
        break
    done
    [ -n "$found" ] || fail "the effect was built, but no KWin library package is installed here"
    for path in /usr/share/doc/tarno-kwin-effect/copyright /usr/share/doc/tarno-kwin-effect/changelog.gz; do
        grep -qx "$path" "$work/effect-files" || fail "the effect's package lacks $path"
    done
fi

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop" || fail "the desktop entry does not validate"
grep -qx 'Categories=Utility;Qt;' "$work/root/usr/share/applications/$id.desktop" || fail "the categories"
if ! appstreamcli validate --no-net "$work/root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream" 2>&1; then
    cat "$work/appstream" >&2
    fail "the metainfo does not validate"
fi
grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo names another version"
# GNOME Shell takes an extension only from the folder its metadata names.
grep -q '"uuid": "tarno@tarno.github.io"' "$work/root/usr/share/gnome-shell/extensions/tarno@tarno.github.io/metadata.json" ||
    fail "the GNOME Shell extension's metadata names another folder"
zcat "$work/root/usr/share/man/man1/tarno.1.gz" >"$work/tarno.1"
grep -q "tarno $version" "$work/tarno.1" || fail "the manual page names another version"
# What the user reads names every desktop TARNO serves, and where to turn. Each case: what | the
# file | a line it holds (an extended regular expression).
dpkg-deb -f "$deb" Description >"$work/description"
entry=$work/root/usr/share/applications/$id.desktop metainfo=$work/root/usr/share/metainfo/$id.metainfo.xml
words=(
    "the manual page|$work/tarno.1|X11 desktops and in GNOME and KDE Plasma Wayland sessions"
    "the manual page|$work/tarno.1|^\\.B KDE Plasma on Wayland$"
    "the manual page|$work/tarno.1|^\\.BR tarno-kwin-effect \\.$"
    "the manual page|$work/tarno.1|^\\.SH FILES$"
    "the manual page|$work/tarno.1|^\\.SH ENVIRONMENT$"
    "the manual page|$work/tarno.1|^\\.SH \"SEE ALSO\"$"
    "the manual page|$work/tarno.1|^\\.SH BUGS$"
    "the manual page|$work/tarno.1|^\\.UR https://github\\.com/tarno/tarno/issues$"
    "the desktop entry|$entry|^Comment=.*X11, GNOME and KDE Plasma"
    "the metainfo|$metainfo|X11 desktops .*, and in GNOME and KDE Plasma Wayland"
    "the metainfo|$metainfo|<url type=\"homepage\">https://github\\.com/tarno/tarno</url>"
    "the metainfo|$metainfo|<url type=\"bugtracker\">https://github\\.com/tarno/tarno/issues</url>"
    "the package's description|$work/description|X11 desktops"
    "the package's description|$work/description|^ and KDE Plasma Wayland sessions"
)
for case in "${words[@]}"; do
    IFS='|' read -r what file line <<<"$case"
    grep -Eq -- "$line" "$file" || fail "$what lacks \"$line\""
done
if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" ${effect_deb:+"$effect_deb"} 2>&1 | grep -v 'running with root privileges' >"$work/lintian" || true
    if grep '^E:' "$work/lintian"; then fail "lintian reports errors"; fi
fi
[ "$(env -u DISPLAY "$work/root/usr/bin/tarno" --version)" = "tarno $version" ] || fail "the packaged program's version"
# The packaged program speaks the desktop's language from its own translations.
env -u DISPLAY -u LC_ALL -u LC_MESSAGES LANGUAGE=de "$work/root/usr/bin/tarno" --help | grep -q '^Optionen:' ||
    fail "the packaged program's help is not in German"
echo "package: ok ($(wc -l <"$work/files") entries)"
