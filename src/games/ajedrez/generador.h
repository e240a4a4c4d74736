// The move generator on bitboards, kept beside the board the game, its files and its messages
// use: checks and pins are found once a position, and then only the moves that keep the own
// king safe are produced, with no move played to find out.
#pragma once

#include <array>
#include <cstdint>

#include "games/ajedrez/posicion.h"

namespace quintaval::ajedrez {

// A square as bit (row - 1) * 8 + column - 1: a1 is 0, h1 7, a8 56.
struct TableroBits {
    uint64_t Tipos[6]{};    // by kind - 1 (pawn, rook, knight, bishop, queen, king), both colours
    uint64_t Colores[2]{};  // white, black
    uint8_t Reyes[2]{};
    uint8_t AlPaso = 64;   // where a pawn of the side to move may take en passant; 64 nowhere
    uint8_t Enroques = 0;  // 1 white short, 2 white long, 4 black short, 8 black long, still possible
    uint8_t Mueve = 0;
};

// The position as bitboards when play could have reached it: a valid side to move, one king
// a side on the square the position records, no pawn on a far row, the side that has just
// moved not in check, and an en-passant square only behind a pawn that passed it. Any other
// position (after free editing, or loaded so) gives false and is left to the slower test that
// plays every move.
bool PasarABits(const PosicionAjedrez& posicion, TableroBits& tablero);

// Legal targets of every piece of the side to move, by the bit of its square.
void DestinosLegales(const TableroBits& tablero, std::array<uint64_t, 64>& destinos);

// Leaves of the move tree of the given depth; at the last ply the moves are counted, not played.
uint64_t ContarHojas(const TableroBits& tablero, int profundidad);

}  // namespace quintaval::ajedrez
