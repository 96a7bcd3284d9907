#!/usr/bin/env bash
# Starts the game from the given build folder.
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
exec "$bin/glowenSnake"
