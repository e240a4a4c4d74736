#pragma once

#include <memory>

#include "red/modulo_red.h"

namespace quintaval {

// Streams over real TCP sockets; listening takes every interface.
std::unique_ptr<Flujo> NuevoFlujoTcp();
std::unique_ptr<Escucha> NuevaEscuchaTcp();

}  // namespace quintaval
