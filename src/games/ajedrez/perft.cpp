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

// Runs every legal move of the side to move through the game's own operations and hands
// each resulting position, updated but with the turn not yet passed, to the visitor.
template <typename Visitante>
void RecorrerJugadas(const PosicionAjedrez& posicion, Visitante&& visitar) {
    PosicionAjedrez base = posicion;
    ParaCadaFicha(posicion, base, [&](int, int) {
        for (const Casilla destino : base.ListaDestinos) {
            PosicionAjedrez hijo = base;
            const Jugada jugada = hijo.HacerJugada(destino.Col, destino.Fila);
            if (jugada.Resultado != ResultadoJugada::Aceptada) continue;
            if (!hijo.RequierePromocion(jugada)) {
                hijo.ActualizarTrasJugada(jugada, 0);
                visitar(hijo, jugada);
                continue;
            }
            for (const int pieza : kPiezasPromocion) {
                PosicionAjedrez promovido = hijo;
                promovido.ActualizarTrasJugada(jugada, pieza);
                visitar(promovido, jugada);
            }
        }
    });
}

// The last ply only needs to know which moves the king test keeps: each accepted move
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
    RecorrerJugadas(posicion, [&](PosicionAjedrez& hijo, const Jugada&) {
        hijo.PasarTurno();
        total += ContarPosiciones(hijo, profundidad - 1);
    });
    return total;
}

std::vector<RamaPerft> DesglosarPosiciones(const PosicionAjedrez& posicion, int profundidad) {
    std::vector<RamaPerft> ramas;
    if (profundidad <= 0) return ramas;
    RecorrerJugadas(posicion, [&](PosicionAjedrez& hijo, const Jugada& jugada) {
        const Anotacion anotacion = hijo.AnotarJugada(jugada.Ficha, jugada.Origen, jugada.Capturada, jugada.Destino,
                                                      jugada.AlPaso, hijo.PromocionElegida);
        hijo.PasarTurno();
        ramas.push_back({anotacion.Jugada, ContarPosiciones(hijo, profundidad - 1)});
    });
    return ramas;
}

}  // namespace quintaval::ajedrez
