#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
instalar_dependencias

export QT_QPA_PLATFORM=offscreen
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$raiz/build"
ctest --test-dir "$raiz/build" --output-on-failure -j "$(nproc)" --timeout 300
