// Counting leaf positions with the same rules the game applies (perft).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "games/ajedrez/posicion.h"

namespace quintaval::ajedrez {

// Leaves of the move tree of the given depth; a promotion counts once per piece.
uint64_t ContarPosiciones(const PosicionAjedrez& posicion, int profundidad);

struct RamaPerft {
    std::string Jugada;  // the first move in the game's notation, without move number
    uint64_t Posiciones = 0;
};

// The same count split by first move, in the order the moves are generated.
std::vector<RamaPerft> DesglosarPosiciones(const PosicionAjedrez& posicion, int profundidad);

}  // namespace quintaval::ajedrez
