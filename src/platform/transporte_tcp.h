#pragma once

#include <memory>

#include "platform/modulo_red.h"

namespace quintaval {

// Streams over real TCP sockets (the network module's side); listening takes every interface.
std::unique_ptr<FlujoCrudo> NuevoFlujoTcp();
std::unique_ptr<EscuchaCruda> NuevaEscuchaTcp();

}  // namespace quintaval
