#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DQUINVO_BUILD_TESTS=OFF -DQUINVO_BUILD_BENCHMARKS=OFF

# The public reference tables (shared/data beside the checkout, or
# $QUINVO_DATA): the program reads them from its root's "Dados" folder, so
# they are brought there when present (the program's own root, as it finds it).
data=${QUINVO_DATA:-$(dirname "$root")/shared/data}
if [[ -d "$data" ]]; then
  prog_root=${QUINVO_ROOT:-}
  conf=${XDG_CONFIG_HOME:-$HOME/.config}/quinvo/quinvo.conf
  if [[ -z "$prog_root" && -f "$conf" ]]; then
    prog_root=$(sed -n 's/^root=//p' "$conf" | tail -n 1)
  fi
  prog_root=${prog_root:-${XDG_DATA_HOME:-$HOME/.local/share}/Quinvo}
  (umask 077 && mkdir -p "$prog_root/Dados")
  for f in "$data"/*.tsv "$data"/*.txt; do
    [[ -f "$f" ]] && install -m 0600 "$f" "$prog_root/Dados/"
  done
fi
exec "$root/build/release/bin/quinvo" "$@"
