#!/usr/bin/env bash
# Starts the program from the build folder: under Xvfb at a panel's 800 x 600
# (or Z540_SCREEN, e.g. 800x480) when there is no display, and beside the
# fake controller while ipConfig.ini is missing, still names the factory
# controller (resources/ipConfig.ini), or names a fake controller this script
# started on an earlier run. The fake controller takes the factory port when
# it is free and any free port otherwise; ipConfig.ini then points Z540 at
# that port. When the fake controller cannot start, Z540 is not started
# either, so that it never talks to a controller this script did not start.
# An ipConfig.ini that names another controller is left alone.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-build}"
bin="$build/bin"
exe="$bin/Z540"
if [ ! -x "$exe" ]; then
  echo "Z540 is not built: run make run (or make build) first."
  exit 1
fi

factory="$here/../resources/ipConfig.ini"
config="$bin/ipConfig.ini"
# The port this script wrote into ipConfig.ini, while it is there.
written="$bin/.fakecontroller-port"

value() { # key file
  sed -n "s/^$1=//p" "$2" | head -n 1 | tr -d '\r[:space:]'
}
factory_ip=$(value ip "$factory")
factory_port=$(value port "$factory")

managed() {
  [ -f "$config" ] || return 0
  [ "$(value ip "$config")" = "$factory_ip" ] || return 1
  local port
  port=$(value port "$config")
  [ "$port" = "$factory_port" ] && return 0
  [ -f "$written" ] && [ "$port" = "$(cat "$written")" ]
}

# Points ipConfig.ini at a port, writing a new file whole.
point_at() {
  [ -f "$config" ] || cp "$factory" "$config" || return 1
  sed "s/^port=.*/port=$1/" "$config" >"$config.new" && mv "$config.new" "$config"
}

controller_pid=""
forward_pid=""
controller_port=""
# Starts the fake controller on a port (0: any free one) and learns the
# port from its first line; what it prints afterwards goes on to the
# terminal.
start_controller() {
  local fifo line=""
  fifo=$(mktemp -u)
  mkfifo "$fifo" || return 1
  "$bin/z540-fakecontroller" -p "$1" -q >"$fifo" 2>&1 &
  controller_pid=$!
  exec 4<"$fifo"
  rm -f "$fifo"
  if ! read -r -t 10 line <&4 || [[ "$line" != "listening on "* ]]; then
    exec 4<&-
    kill "$controller_pid" 2>/dev/null
    wait "$controller_pid" 2>/dev/null
    controller_pid=""
    return 1
  fi
  controller_port=${line##*:}
  cat <&4 &
  forward_pid=$!
  exec 4<&-
  return 0
}
stop_controller() {
  if [ -n "$controller_pid" ]; then
    kill "$controller_pid" 2>/dev/null
    wait "$controller_pid" 2>/dev/null
    controller_pid=""
  fi
  if [ -n "$forward_pid" ]; then
    wait "$forward_pid" 2>/dev/null
    forward_pid=""
  fi
}
trap stop_controller EXIT

if managed; then
  if start_controller "$factory_port"; then
    if [ -f "$config" ] && [ "$(value port "$config")" != "$factory_port" ]; then
      point_at "$factory_port"
    fi
    rm -f "$written"
    echo "Starting the fake controller on $factory_ip:$factory_port (it prints what arrives)."
  elif start_controller 0; then
    if ! point_at "$controller_port"; then
      echo "Cannot write $config: Z540 is not started."
      exit 1
    fi
    echo "$controller_port" >"$written"
    echo "Port $factory_port is busy: the fake controller listens on $factory_ip:$controller_port" \
         "instead, and $config points Z540 there."
  else
    echo "The fake controller does not start: Z540 is not started, so that it talks to no other controller."
    exit 1
  fi
else
  echo "$config names the controller $(value ip "$config"):$(value port "$config"):" \
       "Z540 connects there; no fake controller is started."
fi

status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 ${Z540_SCREEN:-800x600}x24" "$exe" "${@:2}" || status=$?
else
  "$exe" "${@:2}" || status=$?
fi
stop_controller
exit $status
