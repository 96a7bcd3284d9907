# Shared helpers of the window tests. Each test script runs inside its own
# X server (xvfb-run -a) and starts the real program in a fresh temporary
# working directory, so that glowens.cfg there is the test's own file.
#   usage from a test: source lib.sh <program> <screenshot-dir> <fullwrite.so> <wmclose>
set -euo pipefail

BIN=$1
SHOTS=$2
WMCLOSE=${4:-}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TEST=$(basename "$0" .sh)
WORK=$(mktemp -d)
APP_PID=
export NO_AT_BRIDGE=1
mkdir -p "$SHOTS"
cd "$WORK"

cleanup() {
  if [[ -n "$APP_PID" ]] && kill -0 "$APP_PID" 2>/dev/null; then kill "$APP_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

cfg() { python3 "$HERE/cfgtool.py" "$@"; }

shot() { import -window root "$SHOTS/$TEST-$1.png"; }

fail() {
  echo "FAIL [$TEST]: $*" >&2
  shot failure || true
  echo "screenshot: $SHOTS/$TEST-failure.png" >&2
  [[ -s "$WORK/stderr" ]] && { echo "--- program stderr:" >&2; cat "$WORK/stderr" >&2; }
  exit 1
}

expect_eq() {  # expect_eq <actual> <expected> <what>
  [[ "$1" == "$2" ]] || fail "$3: got [$1], expected [$2]"
}

# Visible windows whose title matches the extended regular expression.
windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
count() { windows "$1" | grep -c . || true; }

# Waits (up to 10 s) until exactly n visible windows match.
wait_count() {
  local name=$1 n=$2 i
  for ((i = 0; i < 200; i++)); do
    [[ $(count "$name") -eq $n ]] && return 0
    sleep 0.05
  done
  fail "expected $n window(s) titled /$name/, saw $(count "$name")"
}

# Prints the id of the newest visible window matching the title, waiting for it.
wait_window() {
  local name=$1 i ids
  for ((i = 0; i < 200; i++)); do
    ids=$(windows "$name")
    if [[ -n "$ids" ]]; then echo "$ids" | tail -1; return 0; fi
    sleep 0.05
  done
  fail "no window titled /$name/ appeared"
}

title_of() { xdotool getwindowname "$1"; }

# The window's close box (there is no window manager: the request is sent
# directly).
close_box() { "$WMCLOSE" "$1"; sleep 0.15; }

wait_title() {  # wait_title <window> <exact title>
  local i
  for ((i = 0; i < 200; i++)); do
    [[ "$(title_of "$1" 2>/dev/null)" == "$2" ]] && return 0
    sleep 0.05
  done
  fail "window title stayed [$(title_of "$1" 2>/dev/null)], expected [$2]"
}

# Keys go to the window that has the keyboard focus.
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; sleep 0.1; }
keys() { xdotool key --delay 40 "$@"; sleep 0.15; }
typed() { xdotool type --delay 60 "$1"; sleep 0.15; }

# Starts the program and waits for its main dialog.
start_app() {
  "$BIN" 2>>"$WORK/stderr" &
  APP_PID=$!
  MAIN=$(wait_window '^glowenSnake$')
  focus "$MAIN"
}

# Waits for the program to end and checks its exit status.
wait_exit() {
  local i
  for ((i = 0; i < 200; i++)); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end"
  local rc=0
  wait "$APP_PID" || rc=$?
  APP_PID=
  expect_eq "$rc" 0 "exit status"
}

# Pixel colours of a window as "r,g,b" words, one per x,y pair given.
pixels() {
  local wid=$1; shift
  local file="$WORK/px.png" fmt="" xy
  import -window "$wid" "$file"
  for xy in "$@"; do
    fmt+="%[fx:round(255*p{$xy}.r)],%[fx:round(255*p{$xy}.g)],%[fx:round(255*p{$xy}.b)] "
  done
  /usr/bin/convert "$file" -format "$fmt" info:
}

# The field's lit cells as "column,row" words (row by row), judged by each
# cell's centre pixel; fails when a centre is neither the lit nor the unlit
# colour.
lit_cells() {
  local wid=$1 c r xy=() out=() i=0 lit=""
  for ((r = 1; r <= 8; r++)); do
    for ((c = 1; c <= 18; c++)); do xy+=("$((16 + 14 * (c - 1))),$((12 + 14 * (r - 1)))"); done
  done
  read -r -a out <<<"$(pixels "$wid" "${xy[@]}")"
  for ((r = 1; r <= 8; r++)); do
    for ((c = 1; c <= 18; c++)); do
      case "${out[$i]}" in
        250,40,40) lit+="$c,$r " ;;
        200,200,200) ;;
        *) fail "cell $c,$r shows ${out[$i]}" ;;
      esac
      i=$((i + 1))
    done
  done
  echo "${lit% }"
}

# The lit cells of an 8-line picture of '#' and '.', in lit_cells' format.
picture_cells() {
  local r=0 c line lit=""
  for line in "$@"; do
    r=$((r + 1))
    for ((c = 1; c <= ${#line}; c++)); do [[ "${line:c-1:1}" == "#" ]] && lit+="$c,$r "; done
  done
  echo "${lit% }"
}
