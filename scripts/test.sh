#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test,
# with a Firebird server started on loopback for the server tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The published XSD sets and the public reference tables: $QUINVO_SCHEMAS and
# $QUINVO_DATA, else shared/schemas and shared/data beside the checkout.
# Without them the tests that need them are skipped (and say why).
export QUINVO_SCHEMAS=${QUINVO_SCHEMAS:-$(dirname "$root")/shared/schemas}
export QUINVO_DATA=${QUINVO_DATA:-$(dirname "$root")/shared/data}
missing=()
for d in "$QUINVO_SCHEMAS" "$QUINVO_DATA"; do
  [[ -d "$d" && -n "$(ls -A "$d" 2>/dev/null)" ]] || missing+=("$d")
done
if [[ ${#missing[@]} -eq 0 ]]; then
  echo "Schema sets: $QUINVO_SCHEMAS; reference tables: $QUINVO_DATA"
else
  echo "Not found: ${missing[*]}: the tests that need them are skipped (QUINVO_SCHEMAS and QUINVO_DATA name the folders)."
fi
"$root/scripts/install-deps.sh" --test
# The layer order of src/ (cmake/layers.txt) before anything is built.
/usr/bin/python3 "$root/scripts/check_layers.py" --root "$root"
build="$root/build/test"
# One tree for the tests and the fuzz harnesses: every library carries the
# fuzzer's coverage hooks as well as the sanitizers.
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINVO_SANITIZE=ON -DQUINVO_FUZZ=ON

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

if [[ -x "$root/scripts/firebird-server.sh" ]]; then
  # Sets QUINVO_TEST_FB_* for the server tests; stopped on exit.
  eval "$("$root/scripts/firebird-server.sh" start)"
  trap '"$root/scripts/firebird-server.sh" stop >/dev/null 2>&1 || true' EXIT
fi

cd "$build"
ctest --output-on-failure -j"${QUINVO_JOBS:-$(nproc)}" --timeout 600 "$@"

# The tests that read the schema sets or the reference tables once more with
# both folders empty: each must skip, none may fail.
if [[ $# -eq 0 ]]; then
  empty=$(mktemp -d)
  echo "Tests of the outside sets, without them (QUINVO_SCHEMAS and QUINVO_DATA empty):"
  QUINVO_SCHEMAS=$empty QUINVO_DATA=$empty ctest -L outside_sets -j"${QUINVO_JOBS:-$(nproc)}" --timeout 600 \
    --output-on-failure || { rmdir "$empty"; echo "Tests of the outside sets failed without them."; exit 1; }
  rmdir "$empty"
  echo "Tests of the outside sets: they pass or skip without them."
fi

# The fuzz harnesses, seeded from what the tests left in test-output/ (when clang is there).
"$root/scripts/fuzz.sh"
