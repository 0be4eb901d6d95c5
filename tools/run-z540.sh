#!/usr/bin/env bash
# Starts the program from the build folder: under Xvfb at a panel's 800 x 600
# (or Z540_SCREEN, e.g. 800x480) when there is no display, and beside the fake controller while ipConfig.ini
# is missing or still names the factory controller 127.0.0.1:5000.
set -u
build="${1:-build}"
bin="$build/bin"
exe="$bin/Z540"
if [ ! -x "$exe" ]; then
  echo "Z540 is not built: run make run (or make build) first."
  exit 1
fi

config="$bin/ipConfig.ini"
controller_pid=""
factory_controller() {
  [ ! -f "$config" ] && return 0
  grep -qE '^ip=127\.0\.0\.1[[:space:]]*$' "$config" && grep -qE '^port=5000[[:space:]]*$' "$config"
}
stop_controller() {
  if [ -n "$controller_pid" ]; then
    kill "$controller_pid" 2>/dev/null
    wait "$controller_pid" 2>/dev/null
    controller_pid=""
  fi
}
trap stop_controller EXIT

if factory_controller; then
  if (exec 3<>/dev/tcp/127.0.0.1/5000) 2>/dev/null; then
    echo "Port 5000 is busy: Z540 talks to whatever listens there."
  else
    echo "Starting the fake controller on 127.0.0.1:5000 (it prints what arrives)."
    "$bin/z540-fakecontroller" -p 5000 -q &
    controller_pid=$!
  fi
fi

status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 ${Z540_SCREEN:-800x600}x24" "$exe" "${@:2}" || status=$?
else
  "$exe" "${@:2}" || status=$?
fi
stop_controller
exit $status
