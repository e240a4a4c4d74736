#pragma once

namespace quintaval {

// Every connection given no transport runs on the network module's code
// linked into this program, not on the module beside it: for the tests,
// benchmarks and tools, which live in other folders than the program.
void UsarRedEnlazada();

}  // namespace quintaval
