#!/bin/sh
# Runs fuzz targets.
#   fuzz/run.sh <target> [runs] [libFuzzer options...]   one target
#   fuzz/run.sh all [runs] [libFuzzer options...]        every target in turn
# The corpus grows in build-fuzz/corpus/<target>; the target's seed folders
# (listed in fuzz/<target>/seeds.txt) are read as well. Crashes land in
# build-fuzz/crashes/<target>/. A target's own libFuzzer options, if any,
# are in fuzz/<target>/options (one file, options separated by blanks).
# "all" writes each target's output to build-fuzz/logs/<target>.log and ends
# with a table of the runs; FUZZ_PARALLEL=2 runs two targets at a time, and
# FUZZ_TARGETS="sld shx" runs only those.
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
target="$1"
runs="${2:-1000000}"
[ -n "$target" ] || { echo "usage: fuzz/run.sh <target>|all [runs] [options...]" >&2; exit 2; }
shift; [ $# -gt 0 ] && shift

if [ "$target" = all ]; then
  logs="$root/build-fuzz/logs"
  mkdir -p "$logs"
  targets="$FUZZ_TARGETS"
  if [ -z "$targets" ]; then
    for list in "$root"/fuzz/*/CMakeLists.txt; do
      name="$(basename "$(dirname "$list")")"
      [ "$name" = common ] || targets="$targets $name"
    done
  fi
  # shellcheck disable=SC2086 # targets is a list
  printf '%s\n' $targets | xargs -P "${FUZZ_PARALLEL:-1}" -I{} \
    sh -c 'run="$0" name="$1" runs="$2" logs="$3"; shift 3
      if "$run" "$name" "$runs" "$@" > "$logs/$name.log" 2>&1; then echo "done $name"
      else echo "FAILED $name (see $logs/$name.log)"; fi' \
    "$0" {} "$runs" "$logs" "$@"
  printf '%-12s %10s %8s %8s %8s %8s\n' target inputs cov ft exec/s crashes
  for name in $targets; do
    log="$logs/$name.log"
    inputs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
    cov="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)"
    ft="$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)"
    crashes="$(find "$root/build-fuzz/crashes/$name" -type f 2>/dev/null | wc -l)"
    printf '%-12s %10s %8s %8s %8s %8s\n' "$name" "${inputs:--}" "${cov:--}" "${ft:--}" "${speed:--}" "$crashes"
  done
  exit 0
fi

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
