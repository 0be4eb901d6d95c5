#!/bin/sh
# Configures build-fuzz with clang and builds every fuzz target.
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build-fuzz" -j "${JOBS:-3}"
