#!/usr/bin/env bash
# The real game's CPU time with and without the Vovarozer emulator attached.
# Starts glowenSnake under Xvfb in a scratch folder, starts a game with Enter,
# lets the snake run and reads the process's CPU time from /proc (all threads,
# in nanoseconds), alternating rounds without and with the emulator.
#   bench/vovarozer/game_cpu.sh <build folder> [seconds per round] [rounds]
# Target: with / without <= 1.1.
set -euo pipefail
if [[ -z "${GAME_CPU_UNDER_XVFB:-}" ]]; then
  GAME_CPU_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
bin="$(cd "$1" && pwd)/bin"
seconds="${2:-20}"
rounds="${3:-3}"

cpu_ns() {  # CPU nanoseconds of all threads of a process
  local total=0 t
  for t in /proc/"$1"/task/*/schedstat; do
    read -r run _ < "$t" && total=$((total + run))
  done
  echo "$total"
}

round() {  # $1 = with|without; prints the game's CPU ns over the round
  local runtime work emulator="" game main before after title
  runtime=$(mktemp -d) work=$(mktemp -d)
  chmod 700 "$runtime"
  export XDG_RUNTIME_DIR="$runtime"
  if [[ "$1" == with ]]; then
    "$bin/vovarozer" --headless > /dev/null 2>&1 &
    emulator=$!
    sleep 1
  fi
  (cd "$work" && exec "$bin/glowenSnake") > /dev/null 2>&1 &
  game=$!
  main=""
  for _ in $(seq 100); do
    main=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n 1 || true)
    [[ -n "$main" ]] && break
    sleep 0.1
  done
  # Enter presses "Start"; the game window's title shows the score.
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Punkte' > /dev/null 2>&1 && break
    xdotool windowfocus --sync "$main" 2>/dev/null || true
    xdotool key Return
    sleep 0.2
  done
  sleep 2
  before=$(cpu_ns "$game")
  sleep "$seconds"
  after=$(cpu_ns "$game")
  title=$(xdotool search --onlyvisible --name 'Punkte' getwindowname 2>/dev/null | head -n 1 || true)
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  if [[ -n "$emulator" ]]; then
    kill "$emulator" 2>/dev/null || true
    wait "$emulator" 2>/dev/null || true
  fi
  rm -rf "$runtime" "$work"
  echo "$((after - before)) $title"
}

declare -a without with
for r in $(seq "$rounds"); do
  read -r ns title < <(round without)
  without+=("$ns")
  echo "round $r without emulator: $((ns / 1000000)) ms CPU in ${seconds} s (window: $title)"
  read -r ns title < <(round with)
  with+=("$ns")
  echo "round $r with emulator:    $((ns / 1000000)) ms CPU in ${seconds} s (window: $title)"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
a=$(median "${without[@]}")
b=$(median "${with[@]}")
awk -v a="$a" -v b="$b" 'BEGIN {
  r = b / a
  printf "median game CPU: without %.1f ms, with %.1f ms: %.3fx (target <= 1.1x): %s\n", a / 1e6, b / 1e6, r, (r <= 1.1 ? "met" : "MISSED")
  exit (r <= 1.1 ? 0 : 3)
}'
