#!/bin/sh
# Runs a test on an X server of its own, of the size given, as the panel's
# screen: Xvfb picks a free display itself, so runs side by side never meet.
#     xvfb-run-test.sh 800x480 build/tests/tst_MkTouchKeyboard
size=$1
shift
fifo=$(mktemp -u)
mkfifo "$fifo" || exit 1
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
display=$(head -n 1 <"$fifo")
rm -f "$fifo"
if [ -z "$display" ]; then
  echo "Xvfb did not start"
  exit 1
fi
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
