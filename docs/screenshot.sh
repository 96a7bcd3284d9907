#!/usr/bin/env bash
# Takes docs/screenshot.png: the game and the Vovarozer emulator side by side
# under Xvfb, a few moves into a game.
#   docs/screenshot.sh <build folder>
set -euo pipefail
if [[ -z "${SCREENSHOT_UNDER_XVFB:-}" ]]; then
  SCREENSHOT_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
bin="$(cd "$1" && pwd)/bin"
out="$(cd "$(dirname "$0")" && pwd)/screenshot.png"
runtime=$(mktemp -d) work=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
"$bin/vovarozer" > /dev/null 2>&1 &
emulator=$!
(cd "$work" && exec "$bin/glowenSnake") > /dev/null 2>&1 &
game=$!
trap 'kill $game $emulator 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$runtime" "$work"' EXIT

find_window() {  # $1 = xdotool search arguments
  local w=""
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible $1 2>/dev/null | head -n 1 || true)
    [[ -n "$w" ]] && { echo "$w"; return; }
    sleep 0.1
  done
  echo "no window for: $1" >&2
  exit 1
}
main=$(find_window "--pid $game")
board=$(find_window "--name ^Vovarozer$")
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Punkte' > /dev/null 2>&1 && break
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key Return
  sleep 0.2
done
field=$(find_window "--name ^Punkte")
sleep 1
# Steer a little so that the picture is more than a straight line.
for key in Down Down Right Right Up; do
  xdotool windowfocus --sync "$field" 2>/dev/null || true
  xdotool key "$key"
  sleep 0.4
done
xdotool windowmove --sync "$main" 16 16
xdotool windowmove --sync "$field" 16 200
xdotool windowmove --sync "$board" 430 16
sleep 0.5
import -window root -crop 1090x350+0+0 +repage "$out"
echo "wrote $out"
