#include "games/ajedrez/perft.h"

#include "games/ajedrez/generador.h"

namespace quintaval::ajedrez {

uint64_t ContarPosiciones(const PosicionAjedrez& posicion, int profundidad) {
    if (profundidad <= 0) return 1;
    if (TableroBits bits; PasarABits(posicion, bits)) return ContarHojas(bits, profundidad);
    // A board the generator does not take: every move through the game's own entry.
    uint64_t total = 0;
    // The last ply only needs to know which moves the king test keeps.
    if (profundidad == 1) {
        posicion.RecorrerJugadasLegales([&](const Jugada&) { ++total; });
        return total;
    }
    posicion.RecorrerJugadasLegales([&](const Jugada& jugada) {
        PosicionAjedrez hijo = posicion;
        (void)hijo.Jugar(jugada, false);
        total += ContarPosiciones(hijo, profundidad - 1);
    });
    return total;
}

std::vector<RamaPerft> DesglosarPosiciones(const PosicionAjedrez& posicion, int profundidad) {
    std::vector<RamaPerft> ramas;
    if (profundidad <= 0) return ramas;
    posicion.RecorrerJugadasLegales([&](const Jugada& jugada) {
        PosicionAjedrez hijo = posicion;
        const MovimientoHecho hecho = hijo.Jugar(jugada);
        ramas.push_back({hecho.Anotada.Jugada, ContarPosiciones(hijo, profundidad - 1)});
    });
    return ramas;
}

}  // namespace quintaval::ajedrez
