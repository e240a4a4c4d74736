#!/usr/bin/env bash
# Installs what is missing, builds a release, makes the Debian package
# quintaval_<version>_<arch>.deb in the project folder and has lintian check
# it (any error or warning fails); install it with
#   sudo apt install ./quintaval_*.deb
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
instalar_dependencias "${PAQUETES_PAQUETE[@]}"

# Its own build folder, without tests or benchmarks, installing under /usr.
construccion="$raiz/build-paquete"
cmake -S "$raiz" -B "$construccion" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTAVAL_TESTS=OFF -DQUINTAVAL_BENCH=OFF
cmake --build "$construccion"
rm -f "$construccion"/quintaval_*.deb
(cd "$construccion" && cpack -G DEB)

paquetes=("$construccion"/quintaval_*.deb)
[ -f "${paquetes[0]}" ] || { echo "cpack no ha generado ningún paquete." >&2; exit 1; }
rm -f "$raiz"/quintaval_*.deb
cp "${paquetes[@]}" "$raiz/"
for p in "${paquetes[@]}"; do
    echo "Paquete: $raiz/$(basename "$p") ($(stat -c %s "$p") bytes)"
done
# Notes (info, pedantic) are shown too; the README says why each one stays.
if ! lintian --display-info --pedantic --fail-on error,warning "${paquetes[@]}"; then
    echo "lintian ha encontrado errores o avisos en el paquete." >&2
    exit 1
fi
echo "Instálelo con: sudo apt install ./$(basename "${paquetes[0]}")"
