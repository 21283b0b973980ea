#!/usr/bin/env bash
# Makes a root of a Debian release with what building and testing TARNO there needs, and runs
# commands in it:
#
#   tools/root.sh RELEASE                     makes the root, or finds it made, and prints its folder
#   tools/root.sh RELEASE -- COMMAND...       runs COMMAND in it, in /src (this source tree)
#   tools/root.sh --fresh RELEASE -- COMMAND...
#                                             runs COMMAND in a fresh root of RELEASE: only Debian's
#                                             essential packages and apt; what it changes is dropped
#   tools/root.sh --tmp DIR RELEASE -- COMMAND...
#                                             with DIR (made if missing, kept) as its /tmp
#
# RELEASE is bookworm, trixie or sid. A root is made with mmdebstrap from this machine's Debian
# mirror (the one its apt sources name; TARNO_ROOT_MIRROR=URL for another) and kept in
# TARNO_ROOTS (/var/cache/tarno/roots unless set), one folder per release; it is made again only
# when its recipe (the release, the mirror and the package list below) changes. The Debian packages
# a release's roots take are fetched once and kept beside them, for installs in a fresh root.
# The command runs as root in a mount namespace of its own, with /proc, /sys, /dev, /tmp (a new host
# folder, removed after, unless --tmp) and this source tree at /src, HOME=/tmp/home, and the
# caller's CI and TARNO_* variables. Its exit status is the command's.
# TARNO_ROOT_SEED=DIR takes DIR/RELEASE, a root made by hand, as the root instead, installing into
# it what the recipe has and it lacks.
# Needs root: runs itself through sudo otherwise.
# SPDX-License-Identifier: MIT
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
usage() {
  sed -n '2,/^# SPDX/{/^# SPDX/d;s/^# \{0,1\}//;p}' "$0" >&2
  exit 2
}
die() { echo "root.sh: $*" >&2; exit 1; }

# What the roots hold: building TARNO (as tools/install-deps.sh has it) and its tests, the GNOME and
# KWin end-to-end groups (a headless GNOME Shell with Xwayland and PipeWire, the system's Python with
# PyGObject and GTK; a headless KWin, its development files for the effect, a Wayland client's
# library, scanner and protocols, GTK's layer shell, Qt's Wayland platform, gdbus) and making and
# checking the packages.
mapfile -t packages < <("$here/tools/install-deps.sh" list)
packages+=(
  file qt6-tools-dev-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  gnome-shell xwayland pipewire python3 python3-gi gir1.2-gtk-3.0 dbus-daemon dbus libgl1-mesa-dri
  kwin-wayland kwin-dev extra-cmake-modules libwayland-dev libwayland-bin wayland-protocols
  plasma-wayland-protocols libglib2.0-bin
  # KWin 6's CMake package asks for these and unstable's kwin-dev does not bring them; KWin 6
  # reserves room only for layer-shell panels, which the tests' panel is there.
  libdrm-dev libvulkan-dev gir1.2-gtklayershell-0.1 qt6-wayland
  xvfb xdotool x11-utils fonts-dejavu-core procps psmisc
  desktop-file-utils appstream lintian
)

args=("$@")
fresh=0 tmp=
while [ $# -gt 0 ]; do
  case $1 in
    --fresh) fresh=1; shift ;;
    --tmp) [ $# -ge 2 ] || usage; tmp=$2; shift 2 ;;
    -h|--help) usage ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || usage
release=$1
shift
case $release in
  bookworm|trixie|sid) ;;
  *) die "no root of \"$release\": bookworm, trixie or sid" ;;
esac
# From Debian 13 on, Qt's SVG image plugin (TARNO's icons, the GNOME indicator's among them) is a
# package of its own.
[ "$release" = bookworm ] || packages+=(qt6-svg-plugins)
command=()
if [ $# -gt 0 ]; then
  if [ "$1" != -- ] || [ $# -lt 2 ]; then usage; fi
  command=("${@:2}")
fi

if [ "$(id -u)" -ne 0 ]; then
  keep=CI,TARNO_ROOTS,TARNO_ROOT_SEED,TARNO_ROOT_MIRROR
  for name in $(compgen -e); do
    case $name in TARNO_*) keep+=,$name ;; esac
  done
  exec sudo --preserve-env="$keep" "$0" "${args[@]}"
fi

# The mirror: the first Debian archive this machine's apt sources name (not its security archive).
mirror() {
  local file uri
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    uri=$(sed -n 's/^URIs:[[:space:]]*//p' "$file" | tr ' ' '\n' | grep -m1 -E '^[a-z]+://.*/debian/?$' || true)
    [ -n "$uri" ] && { echo "${uri%/}"; return; }
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$file" ] || continue
    uri=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\/.*\/debian\/?$/) { print $i; exit } }' "$file")
    [ -n "$uri" ] && { echo "${uri%/}"; return; }
  done
  echo http://deb.debian.org/debian
}
mirror=${TARNO_ROOT_MIRROR:-$(mirror)}
roots=${TARNO_ROOTS:-/var/cache/tarno/roots}
dir=$roots/$release
# unstable's Release file may be past its date in a snapshot of the archive.
aptopt=()
[ "$release" = sid ] && aptopt=(--aptopt='Acquire::Check-Valid-Until "false"')
recipe=$({ printf "%s\n" "release $release" "mirror $mirror" "options ${aptopt[*]}"; printf "%s\n" "${packages[@]}" | sort -u; } | sha256sum | cut -d" " -f1)

# enter ROOT TMP COMMAND...: runs COMMAND in ROOT as described above. With LOWER=DIR and LAYERS=DIR,
# ROOT is an empty folder that an overlay on LOWER fills, its changes kept in LAYERS, with the
# release's packages at hand for apt.
enter() {
  local root=$1 tmpdir=$2
  shift 2
  # Python keeps its compiled files out of the source tree.
  local pass=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp/home LANG=C.UTF-8
              PYTHONDONTWRITEBYTECODE=1
              "TERM=${TERM:-dumb}")
  local name
  for name in $(compgen -e); do
    case $name in CI|TARNO_*) pass+=("$name=${!name}") ;; esac
  done
  mkdir -p "$tmpdir/home" "$tmpdir/.X11-unix"
  # As a booted system has them: Xwayland, started by GNOME Shell, refuses a socket folder that not
  # everyone may write to (it would make one of 1755 itself in an empty /tmp, and then refuse it).
  chmod 1777 "$tmpdir" "$tmpdir/.X11-unix"
  # shellcheck disable=SC2016 # the script's own variables
  unshare --mount --propagation private -- bash -euc '
    root=$1 tmpdir=$2 src=$3 lower=$4 layers=$5 archives=$6
    shift 6
    if [ -n "$lower" ]; then
      mkdir -p "$layers/upper" "$layers/work"
      mount -t overlay overlay -o "lowerdir=$lower,upperdir=$layers/upper,workdir=$layers/work" "$root"
      mount --bind "$archives" "$root/var/cache/apt/archives"
    fi
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount --bind "$tmpdir" "$root/tmp"
    mount -t tmpfs -o mode=755 tmpfs "$root/run"
    mkdir -p "$root/run/lock" "$root/run/user"
    mount --bind "$src" "$root/src"
    [ -e "$root/etc/resolv.conf" ] || touch "$root/etc/resolv.conf"
    mount --bind /etc/resolv.conf "$root/etc/resolv.conf"
    exec chroot "$root" "$@"' bash "$root" "$tmpdir" "$here" "${LOWER:-}" "${LAYERS:-}" "$dir.archives" \
      env -i "${pass[@]}" sh -c 'cd /src && exec "$@"' sh "$@"
}

# make_roots: the root and the fresh root of the release, from the mirror, with the packages kept.
make_roots() {
  local new=$dir.new
  rm -rf "$new"
  mkdir -p "$new" "$dir.archives"
  echo "root.sh: making the $release root in $dir from $mirror" >&2
  local keep=(--skip=essential/unlink --skip=cleanup/apt/lists
              --setup-hook="mkdir -p \"\$1/var/cache/apt/archives\" && cp -l $dir.archives/*.deb \"\$1/var/cache/apt/archives/\" 2>/dev/null || true"
              --customize-hook="cp -ln \"\$1\"/var/cache/apt/archives/*.deb $dir.archives/ 2>/dev/null || true")
  mmdebstrap --mode=root --variant=apt "${aptopt[@]}" "${keep[@]}" --include="$(IFS=,; echo "${packages[*]}")" \
    "$release" "$new/root" "$mirror" >&2
  mmdebstrap --mode=root --variant=apt "${aptopt[@]}" "${keep[@]}" "$release" "$new/fresh" "$mirror" >&2
  mkdir -p "$new/root/src" "$new/fresh/src"
  echo "$recipe" >"$new/recipe"
  rm -rf "$dir"
  mv "$new" "$dir"
}

# seeded: the hand-made root, with what the recipe has and it lacks installed into it.
seeded() {
  local root=$TARNO_ROOT_SEED/$release missing=() p scratch
  [ -d "$root/usr" ] || die "TARNO_ROOT_SEED: $root is no root"
  for p in "${packages[@]}"; do
    # shellcheck disable=SC2016 # dpkg-query's field
    chroot "$root" dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "root.sh: installing into $root: ${missing[*]}" >&2
    scratch=$(mktemp -d)
    local update=(apt-get -o DPkg::Lock::Timeout=600 update -q)
    [ "$release" = sid ] && update+=(-o 'Acquire::Check-Valid-Until=false')
    enter "$root" "$scratch" "${update[@]}" >&2
    enter "$root" "$scratch" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install \
      -y -q --no-install-recommends "${missing[@]}" >&2
    rm -rf "$scratch"
  fi
  mkdir -p "$root/src"
}

mkdir -p "$roots"
# Its users hold the root's lock shared; one maker at a time holds it alone, so a root in use is
# not made again under its users.
exec 9>"$roots/$release.lock"
if [ -n "${TARNO_ROOT_SEED:-}" ] && [ "$fresh" = 0 ]; then
  flock 9
  seeded
  root=$TARNO_ROOT_SEED/$release
else
  flock -s 9
  if [ "$(cat "$dir/recipe" 2>/dev/null)" != "$recipe" ]; then
    flock -u 9
    flock 9
    [ "$(cat "$dir/recipe" 2>/dev/null)" = "$recipe" ] || make_roots
  fi
  root=$dir/root
fi
flock -s 9

if [ ${#command[@]} -eq 0 ]; then
  if [ "$fresh" = 1 ]; then echo "$dir/fresh"; else echo "$root"; fi
  exit 0
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarno-root.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
[ -n "$tmp" ] || tmp=$scratch/tmp
mkdir -p "$tmp"
status=0
if [ "$fresh" = 1 ]; then
  mkdir -p "$scratch/root"
  LOWER=$dir/fresh LAYERS=$scratch enter "$scratch/root" "$tmp" "${command[@]}" || status=$?
else
  enter "$root" "$tmp" "${command[@]}" || status=$?
fi
exit "$status"
