#!/usr/bin/env bash
# Starts the program from the build folder; under Xvfb when there is no display.
set -eu
build="${1:-build}"
exe="$build/bin/Z540"
if [ ! -x "$exe" ]; then
  echo "Z540 is not built yet: only its libraries and tests exist so far."
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$exe" "${@:2}"
fi
exec "$exe" "${@:2}"
