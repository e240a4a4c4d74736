#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
# Its own build folder, with tests and benchmarks forced on, so that a build
# made by jugar.sh can never make this pass with tests missing.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
instalar_dependencias "${PAQUETES_PRUEBAS[@]}" "${PAQUETES_PAQUETE[@]}"

export QT_QPA_PLATFORM=offscreen
construccion="${QUINTAVAL_CONSTRUCCION_PRUEBAS:-$raiz/build-pruebas}"
cmake -S "$raiz" -B "$construccion" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTAVAL_TESTS=ON -DQUINTAVAL_BENCH=ON \
  "$@"
cmake --build "$construccion"
ctest --test-dir "$construccion" --output-on-failure --no-tests=error -j "$(nproc)" --timeout 300
