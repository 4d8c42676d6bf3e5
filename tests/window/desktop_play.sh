#!/usr/bin/env bash
# The game in a real window under Xvfb, played with keyboard and mouse through xdotool, from
# a saved day 2 (the day-1 scenario run headless first):
#  - the main menu's Continue by keyboard focus alone (Return focuses, Return presses);
#  - while walking the mouse is captured and turns the view;
#  - Tab opens the tablet, and moving the mouse then does not turn the view;
#  - Esc closes the tablet, Esc again opens the pause menu (screenshot kept as pause.png);
#  - a click on Quit ends the game with status 0 and the game saved.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
here=$(cd "$(dirname "$0")" && pwd)
keep=${GW_WINDOW_SHOTS:-}
trap 'if [ -n "$keep" ]; then cp "$work"/*.png "$keep"/ 2>/dev/null || true; fi; rm -rf "$work"' EXIT

"$game" --headless --seed 11 --data-dir "$work/data" \
  --script "$source_dir/tests/scenarios/day1_tutorial.gw" >/dev/null 2>"$work/headless.log" ||
  { echo "the day-1 scenario failed"; tail -20 "$work/headless.log"; exit 1; }
# Dated long ago, so the run's own save shows in the file's time.
touch -d @1000000000 "$work/data/Save.txt"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
"$game" --size 1280x720 --data-dir "$work/data" --seed 1 2>"$work/log" &
pid=$!
win=$(xdotool search --sync --name Gatewarden | head -1)
source "$here/settle.sh"
settled
cp "$work/poll1.png" "$work/menu.png"
xdotool key --window "$win" Return
sleep 0.5
xdotool key --window "$win" Return
settled "$work/menu.png"
sleep 5
import -window root "$work/walk1.png"
# Captured: the movement turns the view.
for i in 1 2 3 4 5 6; do xdotool mousemove_relative -- 60 0; sleep 0.05; done
sleep 1
import -window root "$work/walk2.png"
xdotool key --window "$win" Tab
sleep 1.5
import -window root "$work/tablet1.png"
# Free cursor over the tablet: the same movement must leave the view alone.
for i in 1 2 3 4 5 6; do xdotool mousemove_relative -- 60 0; sleep 0.05; done
sleep 1
import -window root "$work/tablet2.png"
xdotool key --window "$win" Escape
sleep 1
import -window root "$work/closed.png"
xdotool key --window "$win" Escape
sleep 1
import -window root "$work/pause.png"
# PauseMenu/quitButton: 230 canvas units below the middle of a 1080-unit screen.
xdotool mousemove 640 513 click 1
status=0
wait $pid || status=$?
echo "$status" >"$work/status"
INNER
export game work here
xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/inner.sh"

diffpx() { compare -metric AE -fuzz 8% "$1" "$2" null: 2>&1 || true; }
turned=$(diffpx "$work/walk1.png" "$work/walk2.png")
still=$(diffpx "$work/tablet1.png" "$work/tablet2.png")
tablet=$(diffpx "$work/walk2.png" "$work/tablet1.png")
closed=$(diffpx "$work/tablet2.png" "$work/closed.png")
paused=$(diffpx "$work/closed.png" "$work/pause.png")
echo "pixels changed: mouse while walking $turned, mouse over the tablet $still, Tab $tablet, Esc $closed, Esc again $paused"
fail() { echo "$1"; cat "$work/log"; exit 1; }
awk -v c="$turned" 'BEGIN { exit !(c + 0 > 40000) }' || fail "the captured mouse did not turn the view"
awk -v c="$still" 'BEGIN { exit !(c + 0 < 8000) }' || fail "the mouse turned the view behind the tablet"
awk -v c="$tablet" 'BEGIN { exit !(c + 0 > 100000) }' || fail "Tab did not open the tablet"
awk -v c="$closed" 'BEGIN { exit !(c + 0 > 100000) }' || fail "Esc did not close the tablet"
awk -v c="$paused" 'BEGIN { exit !(c + 0 > 100000) }' || fail "Esc did not open the pause menu"
[ "$(cat "$work/status")" = 0 ] || fail "Quit ended the game with status $(cat "$work/status")"
[ "$(stat -c %Y "$work/data/Save.txt")" -gt 1000000000 ] || fail "Quit did not save the game"
grep -q '"Money"' "$work/data/Save.txt" || fail "the save has no money"
echo ok
