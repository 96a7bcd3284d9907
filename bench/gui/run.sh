#!/usr/bin/env bash
# Benchmarks of the desktop program, on a private X server (Xvfb):
#   1. start to main dialog mapped, and peak resident memory at that moment,
#      glowenSnake against a minimal wx dialog built the same way (medians);
#   2. CPU of glowenSnake while a game runs at speed 0 for 20 seconds;
#   3. the move tick's mean period and its 99th-percentile lateness at
#      speeds 0, 50 and 99 (a build of the program that logs its ticks).
# usage: bench/gui/run.sh [build-dir] [seconds-per-speed]   (defaults:
#        build/default, 60). Builds what it needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/default}
seconds=${2:-60}
if [[ -z "${GLOWEN_BENCH_INNER:-}" ]]; then
  [[ -f "$build/CMakeCache.txt" ]] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" --target glowenSnake glowenSnake_ticklog minimal_dialog mapwait dlportio -j2
  GLOWEN_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$seconds"
fi

export NO_AT_BRIDGE=1
bin=$build/bin
cfgtool=$root/tests/gui/cfgtool.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "== start-up: time to the main dialog mapped, peak RSS then (median of 15, alternating)"
: >glowen.txt; : >minimal.txt
for ((i = 0; i < 15; i++)); do
  rm -f glowens.cfg
  "$bin/mapwait" glowenSnake "$bin/glowenSnake" >>glowen.txt
  "$bin/mapwait" minimal "$bin/minimal_dialog" >>minimal.txt
done
python3 - <<'PY'
import statistics as st
def load(p):
    rows = [tuple(map(float, l.split())) for l in open(p) if l.strip()]
    return st.median(r[0] for r in rows), st.median(r[1] for r in rows)
g, m = load("glowen.txt"), load("minimal.txt")
print(f"  glowenSnake     {g[0]:7.1f} ms  {g[1]/1024:6.1f} MiB")
print(f"  minimal dialog  {m[0]:7.1f} ms  {m[1]/1024:6.1f} MiB")
print(f"  ratio           {g[0]/m[0]:7.2f} x   {g[1]/m[1]:6.2f} x   (targets: at most 1.1 x and 1.2 x)")
PY

wait_title() {  # prints the id of the first visible window with this title
  local i
  for ((i = 0; i < 200; i++)); do
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 && return 0
    sleep 0.05
  done
  echo "no window /$1/" >&2
  return 1
}

# Starts a game (walls off: the first game of a run never crashes) and plays
# it untouched for the given seconds; runs the given command meanwhile.
play() {
  local program=$1 speed=$2 secs=$3
  python3 "$cfgtool" write glowens.cfg speed="$speed" walls=0
  "$program" 2>/dev/null &
  pid=$!
  main=$(wait_title '^glowenSnake$')
  xdotool windowfocus --sync "$main"; xdotool key Return
  game=$(wait_title '^Punkte')
  sleep 1
  before=$(awk '{print $14 + $15}' /proc/$pid/stat)
  sleep "$secs"
  after=$(awk '{print $14 + $15}' /proc/$pid/stat)
  xdotool windowfocus --sync "$game"; xdotool key Escape
  sleep 0.3
  xdotool windowfocus --sync "$main"; xdotool key Escape
  wait "$pid"
  cpu=$(awk -v d=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$secs" 'BEGIN {printf "%.2f", 100 * d / hz / s}')
}

echo "== CPU while a game runs at speed 0 for 20 s (target: at most 2 % of one core)"
play "$bin/glowenSnake" 0 20
echo "  glowenSnake  $cpu % of one core"

echo "== move tick over $seconds s per speed (target: mean within 1 % of speed + 30 ms)"
for speed in 0 50 99; do
  play "$bin/glowenSnake_ticklog" "$speed" "$seconds"
  python3 - "$speed" <<'PY'
import sys
speed = int(sys.argv[1])
nominal = speed + 30
rows = [tuple(map(int, l.split())) for l in open("glowen_ticks.log")]
handled = [r[1] for r in rows]
late = sorted((r[1] - r[0]) / 1000 for r in rows)
periods = [(b - a) / 1000 for a, b in zip(handled, handled[1:])]
mean = (handled[-1] - handled[0]) / 1000 / (len(handled) - 1)
p99 = late[int(0.99 * (len(late) - 1))]
perr = sorted(abs(p - nominal) for p in periods)
print(f"  speed {speed:2d}: {len(rows):5d} ticks, mean period {mean:8.3f} ms "
      f"(nominal {nominal} ms, {100 * (mean - nominal) / nominal:+.2f} %), "
      f"p99 lateness {p99:.2f} ms, p99 period error {perr[int(0.99 * (len(perr) - 1))]:.2f} ms")
PY
done
