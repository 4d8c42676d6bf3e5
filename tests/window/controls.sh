#!/usr/bin/env bash
# Every key of the README's controls table, pressed through xdotool in a real window under
# Xvfb while a script watches what the game reads: the move keys drive the move axes, each
# action key holds its binding, the left mouse button uses the tool, 1 and 2 pick tools, Tab
# opens and closes the tablet, Esc pauses and resumes, F12 saves a screenshot, F11 switches
# full screen, and the settings' window size resizes the window at once.
# The script and the key presses keep in step through the script's reply lines: each key goes
# down after the reply before it has been written.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cp "$source_dir/tests/scenarios/saves/day5_evacuation.txt" "$work/data/Save.txt"
printf '{"GameSave": 1}\n' >"$work/data/preferences.json"

held() { printf '{"keys":["%s"],"pad":[%s],"held":%s}' "$1" "$2" "$3"; }
axis() { printf '{"keys":[["%s","%s"],["%s","%s"]],"value":%s}' "$1" "$2" "$3" "$4" "$5"; }

# key for xdotool | binding | reply while held | reply once released
checks=(
  "w|Vertical|$(axis S W Down Up 1)|$(axis S W Down Up 0)"
  "s|Vertical|$(axis S W Down Up -1)|$(axis S W Down Up 0)"
  "a|Horizontal|$(axis A D Left Right -1)|$(axis A D Left Right 0)"
  "d|Horizontal|$(axis A D Left Right 1)|$(axis A D Left Right 0)"
  "Up|Vertical|$(axis S W Down Up 1)|$(axis S W Down Up 0)"
  "space|jumpButton|$(held Space '"A"' true)|$(held Space '"A"' false)"
  "shift|runButton|$(held 'Left Shift' '"LeftStick"' true)|$(held 'Left Shift' '"LeftStick"' false)"
  "c|crouchButton|$(held C '"B"' true)|$(held C '"B"' false)"
  "z|zoomButton|$(held Z '"LeftTrigger"' true)|$(held Z '"LeftTrigger"' false)"
  "e|interactButton|$(held E '"X"' true)|$(held E '"X"' false)"
  "q|releaseButton|$(held Q '"Y"' true)|$(held Q '"Y"' false)"
  "r|reloadButton|$(held R '"RightShoulder"' true)|$(held R '"RightShoulder"' false)"
  "f|flashlightButton|$(held F '"LeftShoulder"' true)|$(held F '"LeftShoulder"' false)"
  "3|tool3Button|$(held 3 '' true)|$(held 3 '' false)"
  "8|tool8Button|$(held 8 '' true)|$(held 8 '' false)"
  "mouse|useButton|{\"keys\":[],\"pad\":[\"RightTrigger\"],\"held\":true}|{\"keys\":[],\"pad\":[\"RightTrigger\"],\"held\":false}"
)

prelude='until scene == "MainMenuScene" 10
click MainMenu/continueButton
until scene == "GameScene" 30
until day == 5 30
until cursor == {"captured":true,"windowOpen":false,"at":null} 30'
prelude_lines=5
{
  echo "$prelude"
  for c in "${checks[@]}"; do
    IFS='|' read -r _ binding down up <<<"$c"
    echo "until binding $binding == $down 60"
    echo "until binding $binding == $up 60"
  done
  # 1 and 2 pick the day's two tools. A pick while a switch is under way is refused, so the
  # keys wait for the switch to 8 to end (under load it can outlast the checks above).
  echo 'until tool switching == false 60'
  echo 'until tool == 1 60'
  echo 'until tool switching == false 60'
  echo 'until tool == 0 60'
  echo 'until visible:UIManager/closeButton == true 60'
  echo 'until cursor == {"captured":true,"windowOpen":false,"at":null} 60'
  echo 'until paused == true 60'
  echo 'until paused == false 60'
  echo 'until window == {"fullscreen":true,"width":1920,"height":1080} 60'
  echo 'until window == {"fullscreen":false,"width":1280,"height":720} 60'
  echo 'press Escape'
  echo 'click PauseMenu/settingsButton'
  echo 'click SettingsMenu/windowSizeButton'
  echo 'until window == {"fullscreen":false,"width":1366,"height":768} 60'
  echo 'until text:SettingsMenu/windowSizeButton == "Window: 1366 × 768" 0'
  echo 'quit'
} >"$work/script.gw"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
"$game" --windowed --size 1280x720 --seed 11 --dt 0.05 --data-dir "$work/data" \
  --script "$work/script.gw" >"$work/out" 2>"$work/log" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
win=$(xdotool search --sync --name Gatewarden | head -1)
# Waits until the script has written `n` replies (or has stopped).
replies() {
  local n=$1
  for _ in $(seq 1 1200); do
    [ "$(wc -l <"$work/out")" -ge "$n" ] && return 0
    kill -0 $pid 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
down() { if [ "$1" = mouse ]; then xdotool mousedown 1; else xdotool keydown --window "$win" "$1"; fi; }
up() { if [ "$1" = mouse ]; then xdotool mouseup 1; else xdotool keyup --window "$win" "$1"; fi; }
tap() { xdotool key --window "$win" "$1"; }
mapfile -t keys <"$work/keys"
n=$prelude_lines
replies $n
for key in "${keys[@]}"; do
  down "$key"
  replies $((n + 1)) || { up "$key"; exit 0; }
  up "$key"
  n=$((n + 2))
  replies $n || exit 0
done
# The switch to the tool taken with 8 has ended.
n=$((n + 1))
replies $n || exit 0
# Each key with the number of replies it answers with (2: the tool, then its switch done).
for tapped in 2:2 1:1 Tab:1 Tab:1 Escape:1 Escape:1; do
  tap "${tapped%%:*}"
  n=$((n + ${tapped##*:}))
  replies $n || exit 0
done
# F12 answers with a file, not a reply.
tap F12
sleep 1
for key in F11 F11; do
  tap "$key"
  n=$((n + 1))
  replies $n || exit 0
done
status=0
wait $pid || status=$?
echo "$status" >"$work/status"
INNER
for c in "${checks[@]}"; do echo "${c%%|*}"; done >"$work/keys"
export game work prelude_lines
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/inner.sh" || true

fail() {
  echo "$1"
  echo "--- last replies"; tail -n 3 "$work/out"
  echo "--- log"; tail -n 20 "$work/log"
  exit 1
}
[ -f "$work/status" ] || fail "the game stopped before the last key"
[ "$(cat "$work/status")" = 0 ] || fail "the script failed (status $(cat "$work/status"))"
ls "$work/data"/screenshot-*.png >/dev/null 2>&1 || fail "F12 saved no screenshot"
echo "ok: $(wc -l <"$work/out") replies"
