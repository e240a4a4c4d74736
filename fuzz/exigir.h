// What the targets' checks share.
#pragma once

#include <cstdlib>

// The checks are the oracle, not the code under test: kept out of the coverage
// instrumentation, so that each of their comparisons neither calls into the
// fuzzer nor counts as a feature. Code they call keeps its own.
#define SIN_COBERTURA __attribute__((no_sanitize("coverage")))

namespace quintaval {

SIN_COBERTURA inline void Exigir(bool condicion) {
    if (!condicion) std::abort();
}

}  // namespace quintaval
