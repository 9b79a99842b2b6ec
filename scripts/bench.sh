#!/usr/bin/env bash
# Builds the Release tree with the benchmarks and runs them, printing the
# median of each benchmark over several repetitions. Benchmark figures are
# taken from this tree only, never from the sanitizer tree of the tests.
#
# Usage: scripts/bench.sh [filter] [benchmark options...]
#   filter: an extended regular expression matched against the benchmark
#   programs' names (build/release/bin/*_bench); default: every one.
# Environment: QUINVO_BENCH_REPETITIONS (5), QUINVO_JOBS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
filter=${1:-.}
[[ $# -gt 0 ]] && shift
reps=${QUINVO_BENCH_REPETITIONS:-5}
export QUINVO_SCHEMAS=${QUINVO_SCHEMAS:-$(dirname "$root")/shared/schemas}
export QUINVO_DATA=${QUINVO_DATA:-$(dirname "$root")/shared/data}
"$root/scripts/install-deps.sh"
build="$root/build/release"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DQUINVO_BUILD_TESTS=OFF -DQUINVO_BUILD_BENCHMARKS=ON
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [[ -z "${QUINVO_TEST_FB_HOST:-}" && -x "$root/scripts/firebird-server.sh" ]]; then
  # The concurrency benchmarks post from several stations to one server,
  # started on loopback as the test command does (in a state folder of its
  # own, so a test run alongside keeps its server); stopped on exit.
  export QUINVO_FB_SERVER_STATE=${QUINVO_FB_SERVER_STATE:-${TMPDIR:-/tmp}/quinvo-fbserver-bench-$(id -u)}
  eval "$("$root/scripts/firebird-server.sh" start)"
  trap '"$root/scripts/firebird-server.sh" stop >/dev/null 2>&1 || true' EXIT
fi

shopt -s nullglob
ran=0
for prog in "$build"/bin/*_bench; do
  name=$(basename "$prog")
  [[ "$name" =~ $filter ]] || continue
  ran=$((ran + 1))
  echo "== $name (Release, median of $reps)"
  # Each benchmark program runs in a fresh folder of its own.
  work=$(mktemp -d)
  rc=0
  (cd "$work" && QUINVO_ROOT="$work/root" "$prog" --benchmark_repetitions="$reps" \
      --benchmark_report_aggregates_only=true --benchmark_display_aggregates_only=true "$@") \
    >"$work/out.txt" 2>&1 || rc=$?
  grep -E '_median|^Benchmark|^-{10}|SKIPPED|ERROR' "$work/out.txt" || true
  if [[ $rc -ne 0 ]]; then
    echo "bench: $name ended with status $rc; its last lines:"
    tail -n 20 "$work/out.txt"
    failed=1
  fi
  rm -rf "$work"
done
[[ ${failed:-0} -eq 0 ]] || exit 1
if [[ $ran -eq 0 ]]; then
  echo "bench: no benchmark program matches '$filter' in $build/bin" >&2
  exit 1
fi
