#!/bin/sh
# Runs one fuzz target: fuzz/run.sh <target> [runs] [extra libFuzzer options...]
# The corpus grows in build-fuzz/corpus/<target>; the target's seed folders
# (listed in fuzz/<target>/seeds.txt) are read as well. Crashes land in
# build-fuzz/crashes/<target>/. A target's own libFuzzer options, if any,
# are in fuzz/<target>/options (one file, options separated by blanks).
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
target="$1"
runs="${2:-1000000}"
[ -n "$target" ] || { echo "usage: fuzz/run.sh <target> [runs] [options...]" >&2; exit 2; }
shift; [ $# -gt 0 ] && shift
corpus="$root/build-fuzz/corpus/$target"
crashes="$root/build-fuzz/crashes/$target"
mkdir -p "$corpus" "$crashes"
# A target may write built seeds into its corpus first; what Qt keeps until
# the process ends is no leak of the seed writer's.
if [ -x "$root/build-fuzz/bin/${target}_seeds" ]; then
  ASAN_OPTIONS=detect_leaks=0 "$root/build-fuzz/bin/${target}_seeds" "$corpus"
fi
seeds=""
if [ -f "$root/fuzz/$target/seeds.txt" ]; then
  while read -r dir; do
    case "$dir" in ''|'#'*) continue ;; esac
    seeds="$seeds $(eval echo "$dir")"
  done < "$root/fuzz/$target/seeds.txt"
fi
options=""
[ -f "$root/fuzz/$target/options" ] && options="$(cat "$root/fuzz/$target/options")"
# A smaller quarantine than AddressSanitizer's 256 MB keeps targets that
# allocate large buffers per input from spending their time in page faults,
# and memory kept instead of given back to the system every few seconds
# halves the time they spend in the kernel.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32:allocator_release_to_os_interval_ms=-1}"
# shellcheck disable=SC2086 # options and seeds are lists
exec "$root/build-fuzz/bin/fuzz_$target" -runs="$runs" -artifact_prefix="$crashes/" \
  -print_final_stats=1 -close_fd_mask=1 -max_len=65536 $options "$@" "$corpus" $seeds
