// Small helpers for the chess rules tests: positions from text, squares by name, whole moves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "games/ajedrez/posicion.h"

namespace quintaval::ajedrez::pruebas {

inline Casilla C(const char* nombre) {
    return {static_cast<int16_t>(nombre[0] - 'a' + 1), static_cast<int16_t>(nombre[1] - '0')};
}

inline std::string Nombre(Casilla c) {
    std::string texto(1, static_cast<char>('a' + c.Col - 1));
    texto += static_cast<char>('0' + c.Fila);
    return texto;
}

inline PosicionAjedrez Posicion(const std::string& texto) {
    PosicionAjedrez p;
    const ResultadoCarga carga = p.CargarPosicion(texto);
    EXPECT_TRUE(carga.Cargada) << texto << ": " << carga.Motivo;
    return p;
}

inline int16_t En(const PosicionAjedrez& p, const char* casilla) {
    const Casilla c = C(casilla);
    return p.Tablero[c.Col][c.Fila];
}

// The destinations of the piece on the square, sorted by name.
inline std::vector<std::string> Destinos(const PosicionAjedrez& p, const char* casilla) {
    std::vector<std::string> nombres;
    for (const Casilla c : p.Destinos(C(casilla))) nombres.push_back(Nombre(c));
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

// One move through the game's move entry, from two square names.
inline MovimientoHecho Mover(PosicionAjedrez& p, const char* desde, const char* hasta, int promocion = 0) {
    return p.Jugar({C(desde), C(hasta), static_cast<int16_t>(promocion)});
}

// A line of moves that must all be accepted.
inline void Jugar(PosicionAjedrez& p, std::initializer_list<std::pair<const char*, const char*>> jugadas) {
    for (const auto& [desde, hasta] : jugadas) {
        EXPECT_EQ(Mover(p, desde, hasta).Hecha.Resultado, ResultadoJugada::Aceptada) << desde << "-" << hasta;
    }
}

}  // namespace quintaval::ajedrez::pruebas
