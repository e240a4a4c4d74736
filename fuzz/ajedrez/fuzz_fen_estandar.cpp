// Any text pasted as a position: refused untouched, or read into a sound position
// that standard FEN writes and reads back as the same, the program's own text too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "games/ajedrez/fen_estandar.h"
#include "invariantes.h"

using namespace quintaval::ajedrez;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), tamano);
    const TraduccionFen traduccion = TraducirFenEstandar(texto);
    Exigir(traduccion.Valida == traduccion.Motivo.empty());

    PosicionAjedrez p;
    const std::string antes = p.GuardarPosicion();
    if (!ComprobarCarga(p, antes, CargarTextoPegado(p, texto))) return 0;
    if (PareceFenEstandar(texto)) {
        // Only a valid standard text loads, and it loads its own translation.
        Exigir(traduccion.Valida);
        PosicionAjedrez propia;
        Exigir(propia.CargarPosicion(traduccion.Propia).Cargada && MismaPartida(propia, p));
    }
    // A loaded board with one king of each colour goes through standard FEN and back unchanged.
    const std::string fen = EscribirFenEstandar(p);
    PosicionAjedrez leida;
    if (TraducirFenEstandar(fen).Valida) {
        Exigir(CargarTextoPegado(leida, fen).Cargada);
        Exigir(MismaPartida(leida, p));
        Exigir(EscribirFenEstandar(leida) == fen);
    }
    return 0;
}
