#pragma once

#include "marco/juego.h"

namespace quintaval {

// Registers every game the build offers (see quintaval_juego); once is enough.
void RegistrarJuegosDelPrograma();

}  // namespace quintaval
