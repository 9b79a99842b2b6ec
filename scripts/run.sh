#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DQUINVO_BUILD_TESTS=OFF -DQUINVO_BUILD_BENCHMARKS=OFF

# The public reference tables (shared/data beside the checkout, or
# $QUINVO_DATA): the program reads them from its root's "Dados" folder, so
# they are brought there when present (the program's own root, as it finds it).
prog_root=${QUINVO_ROOT:-}
conf=${XDG_CONFIG_HOME:-$HOME/.config}/quinvo/quinvo.conf
if [[ -z "$prog_root" && -f "$conf" ]]; then
  prog_root=$(sed -n 's/^root=//p' "$conf" | tail -n 1)
fi
prog_root=${prog_root:-${XDG_DATA_HOME:-$HOME/.local/share}/Quinvo}
data=${QUINVO_DATA:-$(dirname "$root")/shared/data}
if [[ -d "$data" ]]; then
  (umask 077 && mkdir -p "$prog_root/Dados")
  for f in "$data"/*.tsv "$data"/*.txt; do
    [[ -f "$f" ]] && install -m 0600 "$f" "$prog_root/Dados/"
  done
fi
# The published schema sets (shared/schemas beside the checkout, or
# $QUINVO_SCHEMAS), laid the same way into the folders where the program
# validates each family: a folder that already holds schemas (a package the
# program downloaded, a set copied by hand) is left as it is. In a folder of
# several sets the later set wins a file both carry: the NF-e set last.
schemas=${QUINVO_SCHEMAS:-$(dirname "$root")/shared/schemas}
if [[ -d "$schemas" ]]; then
  lay_sets() {  # <folder under Schemas> <set>...
    local dest="$prog_root/Schemas/$1" set f
    shift
    compgen -G "$dest/*.xsd" >/dev/null && return 0
    (umask 077 && mkdir -p "$dest")
    for set in "$@"; do
      for f in "$schemas/$set"/*.xsd; do
        [[ -f "$f" ]] && install -m 0600 "$f" "$dest/"
      done
    done
  }
  lay_sets V400 nfe_evento_generico/v1_0 nfe_evento_cancel/v1_0 nfe_evento_cce/v1_0 nfe_evento_mde/v1_0 \
    nfe_epec/v1_0 nfe_entrega/v1_0 nfe_insucesso/v1_0 nfe_ator_interessado/v1_0 nfe_cons_cad/v2_0 \
    nfe_dist_dfe/v1_0 nfe/v4_0
  lay_sets CTe cte_dist_dfe/v1_0 cte/v4_0
  lay_sets MDFe/v300 mdfe_dist_dfe/v1_0 mdfe/v3_0
fi
# The slip template the program prints its slips with, laid when the root
# has none (a template the firm changed is left as it is); the program lays
# the same file on its first start.
(umask 077 && mkdir -p "$prog_root")
[[ -e "$prog_root/Boleto.fr3" ]] || install -m 0600 "$root/src/prints/boleto/Boleto.fr3" "$prog_root/Boleto.fr3"
exec "$root/build/release/bin/quinvo" "$@"
