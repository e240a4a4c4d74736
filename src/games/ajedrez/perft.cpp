#include "games/ajedrez/perft.h"

#include <iterator>

namespace quintaval::ajedrez {

namespace {

constexpr int kPiezasPromocion[4] = {5, 2, 3, 4};

// Selects each piece of the side to move in turn on the copy, which then holds its list.
template <typename Accion>
void ParaCadaFicha(const PosicionAjedrez& posicion, PosicionAjedrez& base, Accion&& accion) {
    for (int col = 1; col <= 8; ++col) {
        for (int fila = 1; fila <= 8; ++fila) {
            const int codigo = posicion.Tablero[col][fila];
            if (codigo == Vacia || codigo / 10 != posicion.ColorMueve) continue;
            base.Seleccionar(col, fila);
            accion(col, fila);
        }
    }
}

// Plays every legal move of the side to move through the game's move entry and hands each
// resulting position, turn passed, to the visitor; a promotion once per piece.
template <typename Visitante>
void RecorrerJugadas(const PosicionAjedrez& posicion, bool anotar, Visitante&& visitar) {
    PosicionAjedrez base = posicion;
    ParaCadaFicha(posicion, base, [&](int, int) {
        for (const Casilla destino : base.ListaDestinos) {
            for (const int pieza : kPiezasPromocion) {
                PosicionAjedrez hijo = base;
                const MovimientoHecho hecho = hijo.MoverSeleccionada(destino.Col, destino.Fila, pieza, anotar);
                if (!hecho.Jugado()) break;
                visitar(hijo, hecho);
                if (hecho.Promocion == 0) break;
            }
        }
    });
}

// The last ply only needs to know which moves the king test keeps (the entry's check step): each accepted move
// is taken back on the same copy instead of copying the position for every move.
uint64_t ContarJugadas(const PosicionAjedrez& posicion) {
    uint64_t total = 0;
    PosicionAjedrez base = posicion;
    ParaCadaFicha(posicion, base, [&](int col, int fila) {
        const ListaCasillas destinos = base.ListaDestinos;
        for (const Casilla destino : destinos) {
            const Jugada jugada = base.HacerJugada(destino.Col, destino.Fila);
            if (jugada.Resultado != ResultadoJugada::Aceptada) {
                base.Seleccionar(col, fila);  // a refused move clears the selection
                continue;
            }
            total += base.RequierePromocion(jugada) ? std::size(kPiezasPromocion) : 1;
            base.DeshacerJugada(jugada);
        }
    });
    return total;
}

}  // namespace

uint64_t ContarPosiciones(const PosicionAjedrez& posicion, int profundidad) {
    if (profundidad <= 0) return 1;
    uint64_t total = 0;
    if (profundidad == 1) return ContarJugadas(posicion);
    RecorrerJugadas(posicion, false, [&](PosicionAjedrez& hijo, const MovimientoHecho&) {
        total += ContarPosiciones(hijo, profundidad - 1);
    });
    return total;
}

std::vector<RamaPerft> DesglosarPosiciones(const PosicionAjedrez& posicion, int profundidad) {
    std::vector<RamaPerft> ramas;
    if (profundidad <= 0) return ramas;
    RecorrerJugadas(posicion, true, [&](PosicionAjedrez& hijo, const MovimientoHecho& hecho) {
        ramas.push_back({hecho.Anotada.Jugada, ContarPosiciones(hijo, profundidad - 1)});
    });
    return ramas;
}

}  // namespace quintaval::ajedrez
