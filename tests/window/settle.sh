# Sourced by the window tests inside their virtual display ($work is their scratch folder).
# Waits (up to a minute, for a loaded machine) until the screen holds still and shows more than
# a blank frame, or until it has moved away from the picture in $1.
settled() {
  local away=${1:-}
  import -window root "$work/poll0.png"
  for _ in $(seq 1 120); do
    sleep 0.5
    import -window root "$work/poll1.png"
    local colours moved
    colours=$(identify -format "%k" "$work/poll1.png")
    if [ -n "$away" ]; then
      moved=$(compare -metric AE -fuzz 8% "$away" "$work/poll1.png" null: 2>&1 || true)
      awk -v c="$moved" 'BEGIN { exit !(c + 0 > 100000) }' && return 0
    else
      moved=$(compare -metric AE -fuzz 8% "$work/poll0.png" "$work/poll1.png" null: 2>&1 || true)
      [ "$colours" -gt 50 ] && [ "${moved%% *}" = 0 ] && return 0
    fi
    mv "$work/poll1.png" "$work/poll0.png"
  done
  return 0
}
