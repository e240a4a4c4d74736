#!/usr/bin/env bash
# Installs what is missing, builds a release and starts Quintaval.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
instalar_dependencias

cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTAVAL_TESTS=OFF -DQUINTAVAL_BENCH=OFF
cmake --build "$raiz/build" --target quintaval
exec "$raiz/build/src/quintaval" "$@"
