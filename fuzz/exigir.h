// What the targets' checks share.
#pragma once

#include <cstdio>
#include <cstdlib>

// The checks are the oracle, not the code under test: kept out of the coverage
// instrumentation, so that each of their comparisons neither calls into the
// fuzzer nor counts as a feature. Code they call keeps its own.
#define SIN_COBERTURA __attribute__((no_sanitize("coverage")))

namespace quintaval {

// A failed check says which one it was: the abort alone names only the target.
SIN_COBERTURA inline void Exigir(bool condicion, const char* fichero = __builtin_FILE(), int linea = __builtin_LINE()) {
    if (condicion) return;
    std::fprintf(stderr, "Comprobación fallida en %s:%d\n", fichero, linea);
    std::abort();
}

}  // namespace quintaval
