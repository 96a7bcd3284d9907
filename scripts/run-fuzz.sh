#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a share of the given time.
#   scripts/run-fuzz.sh <fuzz-build-dir> <seconds>
# Exits non-zero when a target crashes (the input is kept and named); prints
# one summary line with the inputs run.
set -euo pipefail

build=${1:?usage: run-fuzz.sh <fuzz-build-dir> <seconds>}
seconds=${2:?usage: run-fuzz.sh <fuzz-build-dir> <seconds>}
root="$(cd "$(dirname "$0")/.." && pwd)"

mapfile -t targets < <(find "$build" -type f -name '*_fuzzer' -perm -u+x | sort)
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "run-fuzz: no *_fuzzer targets in $build" >&2
  exit 1
fi
share=$(( seconds / ${#targets[@]} ))
(( share >= 1 )) || share=1

# The targets write their work files under TMPDIR; memory is quickest. Each
# run gets the work folder as its TMPDIR, so that nothing is left behind.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/glowen-run-fuzz-XXXXXX")

total=0
summary=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus"
  seeds=()
  for dir in "$root"/src/*/fuzz/seeds/"$name"; do
    [[ -d "$dir" ]] && seeds+=("$dir")
  done
  log="$work/$name.log"
  status=0
  TMPDIR="$work" "$target" -max_total_time="$share" -print_final_stats=1 -artifact_prefix="$work/$name-" \
    "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  runs=${runs:-0}
  if (( status != 0 )); then
    tail -n 40 "$log" >&2
    echo "run-fuzz: $name FAILED (exit $status) after $runs inputs; log and crash input kept in $work" >&2
    exit 1
  fi
  total=$(( total + runs ))
  summary+=("$name $runs")
done
rm -rf "$work"
echo "run-fuzz: $total inputs in ${#targets[@]} targets ($(IFS=,; echo "${summary[*]}" | sed 's/,/, /g')), ${share} s each, no crash"
