#!/usr/bin/env bash
# Installs what is missing (Stockfish included), builds banco_perft and runs it beside
# Stockfish. With --antes REVISION it also builds the perft program of that git revision
# in a temporary folder and times it in the same rounds.
# Usage: scripts/banco_perft.sh [--antes REVISION] [banco_perft options: --rondas N --menos N ...]
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
instalar_dependencias "${PAQUETES_BANCO[@]}"

antes=""
if [ "${1:-}" = "--antes" ]; then
  [ $# -ge 2 ] || { echo "Uso: $0 [--antes REVISIÓN] [opciones de banco_perft]" >&2; exit 2; }
  antes="$2"
  shift 2
fi

construccion="${QUINTAVAL_CONSTRUCCION_BANCO:-$raiz/build-banco}"
cmake -S "$raiz" -B "$construccion" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTAVAL_TESTS=OFF \
  -DQUINTAVAL_BENCH=ON >/dev/null
cmake --build "$construccion" --target banco_perft

opciones=()
if [ -n "$antes" ]; then
  temporal="$(mktemp -d)"
  trap 'rm -rf "$temporal"' EXIT
  mkdir "$temporal/fuente"
  git -C "$raiz" archive "$antes" | tar -x -C "$temporal/fuente"
  cmake -S "$temporal/fuente" -B "$temporal/construccion" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUINTAVAL_TESTS=OFF -DQUINTAVAL_BENCH=OFF >/dev/null
  cmake --build "$temporal/construccion" --target perft
  opciones=(--antes "$temporal/construccion/tools/perft/perft")
fi
"$construccion/bench/perft/banco_perft" "${opciones[@]}" "$@"
