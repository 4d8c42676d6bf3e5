#!/usr/bin/env bash
# The installed game: `cmake --install` into a scratch prefix, the prefix copied elsewhere and
# the original removed, then the copy run from an unrelated working directory with a headless
# script. It must read its content from the copy, put its files in the XDG dirs (or all in the
# --data-dir folder), and the desktop entry and AppStream metainfo must validate.
#   relocated_install.sh <build dir> <source dir> <app id>
set -euo pipefail
build=$1
src=$2
id=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/gatewarden-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/installed" >"$work/install.log"
cp -a "$work/installed" "$work/copied"
rm -rf "$work/installed"
prefix=$work/copied

for f in bin/gatewarden share/gatewarden/scenes/BootScene.json \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         share/doc/gatewarden/LICENSE; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "no ${size}px icon"
  got=$(identify -format '%wx%h' "$icon")
  [ "$got" = "${size}x${size}" ] || fail "the ${size}px icon is $got"
done

# Run from a folder that has nothing to do with the source tree or the prefix.
mkdir "$work/elsewhere"
cp "$src/tests/scenarios/new_game.gw" "$work/script.gw"
cd "$work/elsewhere"
xdg=$work/xdg
run() {
  env -u DISPLAY XDG_DATA_HOME="$xdg/data" XDG_CONFIG_HOME="$xdg/config" \
    XDG_CACHE_HOME="$xdg/cache" "$prefix/bin/gatewarden" "$@"
}
run --version | grep -q '^gatewarden ' || fail "--version says nothing"
run --headless --verbose --seed 1 --script "$work/script.gw" >"$work/out" 2>"$work/log" ||
  { cat "$work/out" "$work/log" >&2; fail "the copied game failed its script"; }
grep -qF "content from $prefix/share/gatewarden" "$work/log" ||
  { grep -i content "$work/log" >&2; fail "the copied game did not read the copied content"; }
[ -d "$xdg/data/gatewarden" ] || fail "no data dir in XDG_DATA_HOME"
[ -d "$xdg/cache/gatewarden/navcache" ] || fail "no navigation cache in XDG_CACHE_HOME"
[ ! -e "$xdg/data/gatewarden/navcache" ] || fail "the navigation cache went to the data dir"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into its working directory"

# --data-dir: everything in the one folder, nothing in the XDG dirs.
rm -rf "$xdg"
run --headless --seed 1 --data-dir "$work/one" --script "$work/script.gw" >"$work/out" 2>"$work/log" ||
  { cat "$work/out" "$work/log" >&2; fail "the copied game failed its script with --data-dir"; }
[ -d "$work/one/navcache" ] || fail "no navigation cache in the --data-dir folder"
# (System libraries may keep their own files there, pulse/ for one: only ours count.)
for d in data config cache; do
  [ ! -e "$xdg/$d/gatewarden" ] || fail "--data-dir still wrote to $xdg/$d/gatewarden"
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop"
else
  echo "install test: desktop-file-validate is missing (desktop-file-utils), not checked"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
else
  echo "install test: appstreamcli is missing (appstream), not checked"
fi
echo "install test: passed"
