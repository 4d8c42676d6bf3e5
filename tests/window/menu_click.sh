#!/usr/bin/env bash
# The game in a real window under Xvfb: it draws a frame that is not blank, and a mouse click
# through xdotool on the main menu's "New game" button reaches it (the picture changes to the
# game scene).
set -euo pipefail
game=$1
work=$(mktemp -d)
here=$(cd "$(dirname "$0")" && pwd)
trap 'rm -rf "$work"' EXIT

# Runs inside the virtual display.
cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
"$game" --windowed --size 1280x720 --data-dir "$work/data" --seed 1 2>"$work/log" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
win=$(xdotool search --sync --name Gatewarden | head -1)
source "$here/settle.sh"
settled
cp "$work/poll1.png" "$work/menu.png"
# The menu's buttons sit in the middle column; "New game" is the first one
# (layout in data/ui/MainMenu.json, 1280x720 window at the screen's origin).
xdotool mousemove --window "$win" 640 356 click 1
settled "$work/menu.png"
sleep 2
import -window root "$work/after.png"
INNER
export game work here
xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/inner.sh"

spread=$(identify -format '%[fx:standard_deviation]' "$work/menu.png")
echo "menu frame standard deviation: $spread"
awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || { echo "the menu frame is blank"; cat "$work/log"; exit 1; }

changed=$(compare -metric AE -fuzz 5% "$work/menu.png" "$work/after.png" null: 2>&1 || true)
echo "pixels changed by the click: $changed"
awk -v c="$changed" 'BEGIN { exit !(c + 0 > 20000) }' || { echo "the click did not reach the menu"; cat "$work/log"; exit 1; }
