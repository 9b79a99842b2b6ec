#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test,
# with a Firebird server started on loopback for the server tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The published XSD sets: $QUINVO_SCHEMAS, else shared/schemas beside the
# checkout. Without them the tests that need them are skipped (and say why).
export QUINVO_SCHEMAS=${QUINVO_SCHEMAS:-$(dirname "$root")/shared/schemas}
if [[ -d "$QUINVO_SCHEMAS" && -n "$(ls -A "$QUINVO_SCHEMAS" 2>/dev/null)" ]]; then
  echo "Schema sets: $QUINVO_SCHEMAS"
else
  echo "Schema sets not found in $QUINVO_SCHEMAS: the tests that need them are skipped (set QUINVO_SCHEMAS to their folder)."
fi
"$root/scripts/install-deps.sh" --test
# The layer order of src/ (cmake/layers.txt) before anything is built.
/usr/bin/python3 "$root/scripts/check_layers.py" --root "$root"
build="$root/build/test"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINVO_SANITIZE=ON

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

# The fuzz harnesses, seeded from what the tests left in test-output/ (when clang is there).
"$root/scripts/fuzz.sh"
