#pragma once

#include "red/modulo_red.h"

namespace quintaval {

// The module's one object: TCP on Qt Network, DNS-SD through the Avahi daemon.
// What QuintavalCrearRed hands the program, and what the tests, benchmarks and
// tools that link the module's code put in Servicios::Red directly.
ModuloRed& ModuloTcpAvahi();

}  // namespace quintaval
