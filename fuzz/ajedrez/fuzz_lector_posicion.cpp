// Any text given to the position reader: refused untouched, or read into a sound position.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "games/ajedrez/perft.h"
#include "invariantes.h"

using namespace quintaval::ajedrez;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), tamano);
    PosicionAjedrez p;
    const std::string antes = p.GuardarPosicion();
    if (!ComprobarCarga(p, antes, p.CargarPosicion(texto))) return 0;
    (void)p.MostrarEntorno();
    (void)p.PuedeAceptarMate();

    const std::string cargada = p.GuardarPosicion();
    // The legal moves are exactly the listed ones that the king test keeps, in the same order.
    std::vector<Jugada> probadas;
    for (int16_t col = 1; col <= 8; ++col) {
        for (int16_t fila = 1; fila <= 8; ++fila) {
            const Casilla origen{col, fila};
            const ListaCasillas destinos = p.Destinos(origen);
            ComprobarLista(destinos);
            if (p.ColorEn(col, fila) != p.ColorMueve) continue;
            for (const Casilla destino : destinos) {
                const Jugada jugada{origen, destino, 0};
                if (p.Comprobar(jugada) != ResultadoJugada::Aceptada) continue;
                if (!p.RequierePromocion(jugada)) {
                    probadas.push_back(jugada);
                    continue;
                }
                for (const int16_t pieza : {int16_t{5}, int16_t{2}, int16_t{3}, int16_t{4}}) {
                    probadas.push_back({origen, destino, pieza});
                }
            }
        }
    }
    Exigir(p.JugadasLegales() == probadas);
    Exigir(p.GuardarPosicion() == cargada);  // the queries play nothing
    const std::vector<RamaPerft> ramas = DesglosarPosiciones(p, 1);
    Exigir(ramas.size() == probadas.size());
    for (const RamaPerft& rama : ramas) Exigir(rama.Posiciones == 1 && !rama.Jugada.empty());
    ComprobarInvariantes(p);
    return 0;
}
