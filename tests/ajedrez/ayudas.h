// Small helpers for the chess rules tests: positions from text, squares by name, whole moves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>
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

#ifdef QUINTAVAL_CASOS_PERFT
// Every position of the perft cases and of the position-file tests.
inline std::vector<std::string> PosicionesConocidas() {
    std::vector<std::string> posiciones;
    std::ifstream fichero(QUINTAVAL_CASOS_PERFT);
    std::string linea;
    while (std::getline(fichero, linea)) {
        if (linea.empty() || linea[0] == '#') continue;
        std::istringstream campos(linea);
        int profundidad = 0;
        uint64_t hojas = 0;
        std::string posicion;
        if (campos >> profundidad >> hojas && std::getline(campos >> std::ws, posicion)) posiciones.push_back(posicion);
    }
    for (const char* propia :
         {"tcadract/pppppppp/8/8/8/8/PPPPPPPP/TCADRACT/B RDrd - 1 1",
          "tcad1act/ppp1prpp/8/3pPp2/8/5C2/PPPP1PPP/TCADRAT1/N D - 3 4", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 12",
          "4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", "t3r2t/8/8/8/8/8/8/T3R2T/N Rd - 0 1", "4r3/8/8/8/8/8/8/4R3/B Rr - 3 2",
          "4r3/8/8/8/8/8/8/4R3/N - - 32767 1", "t3r3/P7/8/8/3p4/8/1p2P3/4R2T/B Rd - 0 20"}) {
        posiciones.emplace_back(propia);
    }
    return posiciones;
}
#endif

}  // namespace quintaval::ajedrez::pruebas
