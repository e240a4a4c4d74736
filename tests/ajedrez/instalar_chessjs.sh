#!/usr/bin/env bash
# Puts chess.js, at a fixed version, into the folder given (inside the build), for
# the tests that read the program's PGN and FEN with a reader that is not ours.
# It never fails the suite: without node, npm or the registry those tests skip
# and say why.
set -u
destino="$1"
version=1.0.0
paquete="$destino/node_modules/chess.js/package.json"
if [ -f "$paquete" ] && grep -q "\"version\": \"$version\"" "$paquete"; then
  echo "chess.js $version ya está en $destino"
  exit 0
fi
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "Sin node o npm (paquetes nodejs y npm): las pruebas con chess.js se omiten."
  exit 0
fi
mkdir -p "$destino"
if ! npm install --prefix "$destino" --no-audit --no-fund --no-save "chess.js@$version"; then
  echo "No se ha podido instalar chess.js $version: las pruebas con chess.js se omiten."
fi
exit 0
