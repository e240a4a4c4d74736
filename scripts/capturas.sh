#!/usr/bin/env bash
# Installs what is missing, builds the screenshot program and regenerates the
# README's pictures: docs/<game>.png for every game that has a window, showing a
# server and a client window after the game's first moves, and
# docs/batalla_naval_oscuro.png, the naval server window on a dark desktop.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
instalar_dependencias

construccion="$raiz/build-capturas"
cmake -S "$raiz" -B "$construccion" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTAVAL_TESTS=ON -DQUINTAVAL_BENCH=OFF
cmake --build "$construccion" --target capturas
QT_QPA_PLATFORM=offscreen "$construccion/tools/capturas/capturas" "$raiz/docs"
