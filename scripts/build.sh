#!/usr/bin/env bash
# Configures and builds one tree. Usage: scripts/build.sh <build-dir> [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/quinvo-ccache}
mkdir -p "$CCACHE_DIR"
# Paths below the checkout are hashed relative to it, so clones share the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
# Every tree is built with clang when it is there (the tests, their fuzz
# harnesses and the program alike); CC and CXX choose another compiler.
compiler=()
if [[ -z "${CXX:-}" ]] && command -v clang++ >/dev/null 2>&1; then
  compiler=(-DCMAKE_C_COMPILER="$(command -v clang)" -DCMAKE_CXX_COMPILER="$(command -v clang++)")
  # A tree configured with another compiler starts again from its options
  # (CMake itself would drop them all with the cache).
  cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
  if [[ -n "$cached" && "$cached" != "$(command -v clang++)" ]]; then
    echo "$dir was configured with $cached: configured again with clang."
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
fi
cmake -S "$root" -B "$dir" -G Ninja "${compiler[@]}" "$@" >/dev/null
cmake --build "$dir" -- -j"${QUINVO_JOBS:-$(nproc)}"
