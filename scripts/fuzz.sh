#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each for a bounded time.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [CORPUS_FOLDER] [TARGETS_AT_ONCE]
#   SECONDS_PER_TARGET  default 60
#   CORPUS_FOLDER       one subfolder per target, kept between runs (a long
#                       campaign goes on from where the last one stopped);
#                       default build-fuzz/corpus. Findings go to its
#                       "hallazgos" subfolder, each a file that replays the fault.
#   TARGETS_AT_ONCE     how many targets run side by side; default 1
set -euo pipefail

uso() {
  echo "Uso: $0 [segundos por objetivo] [carpeta del corpus] [objetivos a la vez]" >&2
  exit 2
}
SEGUNDOS="${1:-60}"
[[ "$SEGUNDOS" =~ ^[0-9]+$ ]] && [ "$SEGUNDOS" -ge 1 ] || uso
A_LA_VEZ="${3:-1}"
[[ "$A_LA_VEZ" =~ ^[0-9]+$ ]] && [ "$A_LA_VEZ" -ge 1 ] || uso

RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CONSTRUCCION="$RAIZ/build-fuzz"
CORPUS="${2:-$CONSTRUCCION/corpus}"
mkdir -p "$CORPUS"
CORPUS="$(cd "$CORPUS" && pwd)"
HALLAZGOS="$CORPUS/hallazgos"
REGISTROS="$CORPUS/registros"
mkdir -p "$HALLAZGOS" "$REGISTROS"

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

# One target: its corpus first (new inputs go there), its seeds second.
ejecutar() {
  local objetivo="$1" semillas="$2"
  mkdir -p "$CORPUS/$objetivo"
  (cd "$CONSTRUCCION" && "./$objetivo" "$CORPUS/$objetivo" "$semillas" \
     -max_total_time="$SEGUNDOS" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
     -print_final_stats=1 -artifact_prefix="$HALLAZGOS/$objetivo-" </dev/null) \
    >"$REGISTROS/$objetivo.log" 2>&1
}

# Runs, coverage and speed from the target's log, or where its finding is.
informar() {
  local objetivo="$1" resultado="$2" registro="$REGISTROS/$1.log"
  local ultima ejecuciones velocidad
  ultima="$(grep -E '^#[0-9]+' "$registro" | tail -n 1 || true)"
  ejecuciones="$(awk '/stat::number_of_executed_units:/ {print $2}' "$registro")"
  velocidad="$(awk '/stat::average_exec_per_sec:/ {print $2}' "$registro")"
  echo "== $objetivo: ${ejecuciones:-?} ejecuciones, ${velocidad:-?}/s," \
       "$(grep -oE 'cov: [0-9]+ ft: [0-9]+' <<<"$ultima" || echo 'cov: ? ft: ?')"
  if [ "$resultado" -ne 0 ]; then
    tail -n 60 "$registro" >&2
    echo "!! $objetivo ha fallado; el caso está en $HALLAZGOS/$objetivo-*" >&2
    echo "   se reproduce con: $CONSTRUCCION/$objetivo <fichero del caso>" >&2
  fi
}

echo "== $SEGUNDOS s por objetivo, $A_LA_VEZ a la vez; corpus en $CORPUS"
fallos=0
declare -A procesos=()
esperar_uno() {
  local pid resultado=0
  wait -n -p pid "${!procesos[@]}" || resultado=$?
  informar "${procesos[$pid]}" "$resultado"
  [ "$resultado" -eq 0 ] || fallos=1
  unset "procesos[$pid]"
}
while read -r objetivo semillas; do
  [ -n "$objetivo" ] || continue
  [ "${#procesos[@]}" -lt "$A_LA_VEZ" ] || esperar_uno
  ejecutar "$objetivo" "$semillas" &
  procesos[$!]="$objetivo"
done < "$CONSTRUCCION/objetivos.txt"
while [ "${#procesos[@]}" -gt 0 ]; do esperar_uno; done
exit "$fallos"
