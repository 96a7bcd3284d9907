#!/usr/bin/env bash
# Starts the game from the given build folder, with the Vovarozer LED matrix
# emulator's window beside it; the emulator ends when the game ends.
set -euo pipefail
bin="$1/bin"
if [[ ! -x "$bin/glowenSnake" ]]; then
  echo "make run: the desktop program glowenSnake is not part of this build yet; 'make test' builds and tests what exists." >&2
  exit 2
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "make run: no display (DISPLAY and WAYLAND_DISPLAY are unset); start it from a desktop session." >&2
  exit 1
fi

# The emulator shows what the LED matrix on the parallel port would show; the
# port library forwards the game's writes to it.
emulator_pid=""
stop_emulator() {
  if [[ -n "$emulator_pid" ]]; then
    kill -TERM "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
    emulator_pid=""
  fi
}
trap stop_emulator EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
if [[ -x "$bin/vovarozer" ]]; then
  "$bin/vovarozer" &
  emulator_pid=$!
fi

"$bin/glowenSnake"
