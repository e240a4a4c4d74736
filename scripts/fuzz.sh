#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each for a bounded time.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail

SEGUNDOS="${1:-60}"
if ! [[ "$SEGUNDOS" =~ ^[0-9]+$ ]] || [ "$SEGUNDOS" -lt 1 ]; then
  echo "Uso: $0 [segundos por objetivo]" >&2
  exit 2
fi

RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CONSTRUCCION="$RAIZ/build-fuzz"

# clang with libFuzzer and the sanitizer runtimes.
CLANGXX="$(command -v clang++ || command -v clang++-14 || true)"
tiene_libfuzzer() {
  [ -n "$CLANGXX" ] || return 1
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    "$CLANGXX" -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - >/dev/null 2>&1
}
if ! tiene_libfuzzer; then
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-14-dev
    CLANGXX="$(command -v clang++ || command -v clang++-14 || true)"
  fi
  if ! tiene_libfuzzer; then
    echo "Falta clang con libFuzzer. Instálelo con:" >&2
    echo "  sudo apt-get install clang libclang-rt-14-dev" >&2
    exit 1
  fi
fi

GENERADOR=()
command -v ninja >/dev/null && GENERADOR=(-G Ninja)
cmake -S "$RAIZ/fuzz" -B "$CONSTRUCCION" "${GENERADOR[@]}" \
  -DCMAKE_CXX_COMPILER="$CLANGXX" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$CONSTRUCCION"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
fallos=0
while read -r objetivo semillas; do
  [ -n "$objetivo" ] || continue
  corpus="$CONSTRUCCION/corpus/$objetivo"
  mkdir -p "$corpus"
  echo "== $objetivo: $SEGUNDOS s"
  if ! (cd "$CONSTRUCCION" && "./$objetivo" "$corpus" "$semillas" \
        -max_total_time="$SEGUNDOS" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$CONSTRUCCION/$objetivo-" </dev/null); then
    echo "!! $objetivo ha fallado; el caso está en $CONSTRUCCION/$objetivo-*" >&2
    fallos=1
  fi
done < "$CONSTRUCCION/objetivos.txt"
exit "$fallos"
