// Any text given to the position reader: refused untouched, or read into a sound position.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "games/ajedrez/perft.h"
#include "invariantes.h"

using namespace quintaval::ajedrez;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), tamano);
    PosicionAjedrez p;
    p.Seleccionar(5, 2);
    const std::string antes = p.GuardarPosicion();
    const ResultadoCarga carga = p.CargarPosicion(texto);
    if (!carga.Cargada) {
        Exigir(!carga.Motivo.empty());
        Exigir(p.GuardarPosicion() == antes && p.SelFicha == PeonBlanco);
        return 0;
    }
    ComprobarInvariantes(p);
    ComprobarIdaYVuelta(p);
    (void)p.MostrarEntorno();
    (void)p.PuedeAceptarMate();
    for (const RamaPerft& rama : DesglosarPosiciones(p, 1)) Exigir(rama.Posiciones == 1 && !rama.Jugada.empty());
    ComprobarInvariantes(p);
    return 0;
}
