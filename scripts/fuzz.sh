#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang in their own tree and
# runs each one for a bounded time, several at once. A crash, a leak, a
# timeout, running out of memory or a sanitizer report of a child process
# fails the run; the input that did it is left in <build>/test-output/fuzz/. Skipped (success) when clang++ is missing.
#
# Usage: scripts/fuzz.sh [harness...]        (default: every fuzz/*_fuzz.cpp)
# Environment: QUINVO_FUZZ_SECONDS (20 per harness), QUINVO_FUZZ_BUILD
# (build/fuzz), QUINVO_FUZZ_SEEDS_FROM (build/test/test-output: the files the
# tests leave, picked by each harness's "fuzz-seeds:" line), QUINVO_JOBS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, harnesses skipped"
  exit 0
fi
# The test tree holds the harnesses when it was built for them (the test
# command builds it so); otherwise they get a tree of their own.
if [[ -z "${QUINVO_FUZZ_BUILD:-}" ]] && grep -qs '^QUINVO_FUZZ:BOOL=ON' "$root/build/test/CMakeCache.txt"; then
  QUINVO_FUZZ_BUILD=$root/build/test
fi
build=${QUINVO_FUZZ_BUILD:-$root/build/fuzz}
seconds=${QUINVO_FUZZ_SECONDS:-20}
seeds_from=${QUINVO_FUZZ_SEEDS_FROM:-$root/build/test/test-output}
jobs=${QUINVO_JOBS:-$(nproc)}

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/quinvo-ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
mkdir -p "$CCACHE_DIR"
if ! grep -qs '^QUINVO_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUINVO_FUZZ=ON -DQUINVO_BUILD_TESTS=OFF -DQUINVO_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" --target quinvo_fuzz -- -j"$jobs"

names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
  for f in "$root"/fuzz/*_fuzz.cpp; do names+=("$(basename "$f" .cpp)"); done
fi

out="$build/test-output/fuzz"
rm -rf "$out"
mkdir -p "$out"

# Seeds: at most 40 of the files each "fuzz-seeds:" glob matches.
seed() {
  local name=$1 corpus="$build/corpus/$1"
  mkdir -p "$corpus"
  rm -f "$corpus"/seed-*  # this run's seeds replace the last run's
  # The small inputs kept beside the harnesses, for readers no test leaves
  # an input of.
  if [[ -d "$root/fuzz/seeds/$name" ]]; then
    for f in "$root/fuzz/seeds/$name"/*; do
      [[ -f "$f" ]] && cp "$f" "$corpus/seed-kept-$(basename "$f")"
    done
  fi
  local globs
  globs=$(sed -n 's|^// fuzz-seeds:[ ]*||p' "$root/fuzz/$name.cpp")
  [[ -d "$seeds_from" && -n "$globs" ]] || return 0
  (
    cd "$seeds_from"
    shopt -s nullglob
    n=0
    for g in $globs; do
      for f in $g; do
        [[ -f "$f" ]] || continue
        cp "$f" "$corpus/seed-$(echo "$f" | tr '/' '_')"
        n=$((n + 1))
        if [[ $n -ge 40 ]]; then break 2; fi
      done
    done
    true
  )
}

# A reader may run part of its work in a child process (the .xls library
# does): a sanitizer report there ends only the child, and the harness goes on
# and exits 0. Its report still lands in the log (the child shares stderr) and
# libFuzzer's handler in the child still leaves a crash input, so either fails
# the harness.
child_fault() {
  local name=$1 log=$2 line
  line=$(grep -m1 -E '(ERROR|WARNING): (Address|Leak|Memory|Thread|UndefinedBehavior)Sanitizer|runtime error: ' "$log" || true)
  if [[ -n "$line" ]]; then
    echo "$line"
    return 0
  fi
  line=$(find "$out" -maxdepth 1 -name "$name-*" -type f -print -quit)
  if [[ -n "$line" ]]; then
    echo "an input was kept: $line"
    return 0
  fi
  return 1
}

run() {
  local name=$1 why
  if ! seed "$name"; then
    echo "fuzz: $name FAILED, its seeds could not be copied"
    return 1
  fi
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 "$build/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=10 \
       -max_len=262144 -print_final_stats=1 -artifact_prefix="$out/$name-" "$build/corpus/$name" \
       >"$out/$name.log" 2>&1; then
    if why=$(child_fault "$name" "$out/$name.log"); then
      echo "fuzz: $name FAILED, a child process reported a fault ($why); input kept in $out/; first report in its log:"
      grep -m1 -A 30 -E '(ERROR|WARNING): [A-Za-z]*Sanitizer|runtime error: ' "$out/$name.log" || tail -n 40 "$out/$name.log"
      return 1
    fi
    echo "fuzz: $name passed ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name.log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz: $name FAILED, input kept in $out/; last lines of its log:"
    tail -n 40 "$out/$name.log"
    return 1
  fi
}

start=$(date +%s)
failed=0
running=0
for name in "${names[@]}"; do
  run "$name" &
  running=$((running + 1))
  if [[ $running -ge $jobs ]]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [[ $running -gt 0 ]]; do
  wait -n || failed=1
  running=$((running - 1))
done
echo "fuzz: ${#names[@]} harnesses in $(( $(date +%s) - start )) s"
exit $failed
