#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DQUINVO_BUILD_TESTS=OFF -DQUINVO_BUILD_BENCHMARKS=OFF
exec "$root/build/release/bin/quinvo" "$@"
