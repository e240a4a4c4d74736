// Arbitrary texts as the other player's moves, mixed with local clicks, on the
// tic-tac-toe rules: the board never holds more than three marks a player,
// nothing but marks and empty cells, and a refused move changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "games/tres_en_raya/mensajes_ter.h"
#include "games/tres_en_raya/reglas_ter.h"

using namespace quintaval::ter;

namespace {
void Comprobar(const ReglasTER& r) {
    for (int j = 0; j < 2; ++j)
        if (r.MarcasEnTablero(j) > 3) std::abort();
    for (int i = 0; i < NumCasillas; ++i) {
        const char c = r.CasillaEn(i);
        if (c != CasillaVacia && c != Marca[0] && c != Marca[1]) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tam) {
    ReglasTER reglas;
    std::string_view resto(reinterpret_cast<const char*>(datos), tam);
    // Player 0 clicks here, player 1 sends texts, turn by turn as the window
    // allows. Chunks are separated by '\n': on player 0's turn a chunk's first
    // byte picks the cell clicked; on player 1's turn the chunk is a received text.
    int turno = 0;
    reglas.EmpezarTurno(turno);
    while (!resto.empty()) {
        const size_t fin = resto.find('\n');
        const std::string_view trozo = resto.substr(0, fin);
        resto = fin == std::string_view::npos ? std::string_view{} : resto.substr(fin + 1);
        if (turno == 0) {
            if (trozo.empty()) continue;
            if (reglas.Pulsar(static_cast<unsigned char>(trozo[0]) % NumCasillas, 0).resultado == ResultadoClic::Puesta)
                turno = 1;
        } else if (const size_t k = trozo.find("Jug|"); k != std::string_view::npos) {
            const auto jugada = DecodificarJugada(trozo.substr(k + 4));
            if (!jugada) continue;
            if (jugada->desde < -1 || jugada->desde >= NumCasillas || jugada->hasta < 0 || jugada->hasta >= NumCasillas)
                std::abort();
            const ReglasTER antes = reglas;
            if (reglas.AplicarJugadaRival(jugada->desde, jugada->hasta, 1)) {
                turno = 0;
            } else {
                for (int i = 0; i < NumCasillas; ++i)
                    if (antes.CasillaEn(i) != reglas.CasillaEn(i)) std::abort();
            }
        }
        if (reglas.HayTresEnRaya()) reglas.Reiniciar();
        reglas.EmpezarTurno(turno);
        Comprobar(reglas);
    }
    return 0;
}
