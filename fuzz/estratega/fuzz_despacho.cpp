// Local actions and arbitrary peer texts, interleaved, on one strategy game;
// after every step the board must still be a board of this edition.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "games/estratega/reglas_estratega.h"

using namespace quintaval::estratega;

namespace {

// Past the end, Byte returns 0 without advancing, so a step may read more bytes than the input
// holds; loops need Quedan to stop.
struct Lector {
    const uint8_t* d;
    size_t n, i = 0;
    bool Quedan() const { return i < n; }
    uint8_t Byte() { return i < n ? d[i++] : 0; }
};

// Tallies the pieces by owner and rank, then holds the tally against the edition's quantities; the
// first broken rule aborts, which the fuzzer records as a crash.
void Comprobar(const Partida& p, const Despacho& despacho) {
    const Edicion& ed = p.Ed();
    std::array<std::array<int, RangoMaximo + 1>, 2> cuenta{};
    for (int c = 1; c <= ed.NumColumnas; ++c)
        for (int r = 1; r <= ed.NumFilas; ++r) {
            const int v = p.Valor(c, r);
            if (ed.EsAgua(c, r) != (v == Agua)) std::abort();
            if (v == Agua || v == 0) continue;
            // Must come before the tally below, since owner and rank index its arrays.
            if (v < 0 || Dueno(v) > 1 || Rango(v) < 1 || Rango(v) > RangoMaximo) std::abort();
            ++cuenta[size_t(Dueno(v))][size_t(Rango(v))];
        }
    for (int j = 0; j < 2; ++j) {
        for (int k = 1; k <= 12; ++k) {
            // Rank 13 draws on the quota of rank 2: three pieces of rank 2 and one of rank 13
            // count as 4.
            const int hay = cuenta[size_t(j)][size_t(k)] + (k == 2 ? cuenta[size_t(j)][13] : 0);
            if (hay > ed.Cantidad[size_t(k)]) std::abort();
        }
    }
    if (p.Colocando) {
        int suma = 0;
        for (int k = 1; k <= 12; ++k) {
            const int r = p.Restantes[size_t(k)];
            // While placing, equality is required rather than a ceiling: each own piece is either
            // on the board or still to place.
            if (r < 0 || r + cuenta[size_t(p.MiIndice)][size_t(k)] != ed.Cantidad[size_t(k)]) std::abort();
            suma += r;
        }
        if (suma != p.PorColocar) std::abort();
    }
    if (p.TurnoActual != 0 && p.TurnoActual != 1) std::abort();
    // Text held back between calls may never outgrow one army message.
    if (despacho.Pendiente().size() > size_t(ed.LargoEjercito())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    Lector l{datos, n};
    // Bit 0 picks the edition, bit 1 the own index, bit 2 the turn: 5 gives the full edition,
    // index 0, turn 1.
    const uint8_t cabecera = l.Byte();
    const Edicion& ed = cabecera & 1 ? EdicionCompleta() : EdicionMini();
    Partida p(ed, (cabecera >> 1) & 1);
    p.Nombre = {"Rojo           ", "Azul           "};
    p.TurnoActual = (cabecera >> 2) & 1;
    Despacho despacho(p);
    // Ranges from 0 to 255/256, never 1; with the input spent it keeps giving 0.
    const auto azar = [&] { return double(l.Byte()) / 256.0; };
    int pasos = 0;
    while (l.Quedan() && ++pasos < 400) {
        switch (l.Byte() % 8) {
            case 0: {
                const int c = l.Byte() % 12, r = l.Byte() % 12;
                const RespuestaClic res = p.Pulsar(c, r);
                // The choice runs from -1 to 12, so values below the first rank are tried too.
                if (res.accion == Accion::Menu) p.Colocar(c, r, l.Byte() % 14 - 1);
                if (res.accion == Accion::Mover || res.accion == Accion::Atacar) p.AplicarJugadaPropia(res.jugada);
                if (res.accion == Accion::Capturar) p.AplicarCaptura();
                break;
            }
            case 1:
                p.ColocarAlAzar(azar);
                break;
            case 2:
                if (p.TerminarDespliegue()) p.TrasEnviarEjercito();
                break;
            case 3:
                p.Escape();
                break;
            case 4: {
                std::string texto;
                // Stops at the end of the input, so a large length byte adds no padding zeros.
                for (int k = l.Byte(); k > 0 && l.Quedan(); --k) texto += char(l.Byte());
                despacho.Procesar(texto);
                break;
            }
            case 5: {
                // A well-formed army of the other player, possibly cut short.
                Partida rival(ed, p.Otro());
                rival.ColocarAlAzar(azar);
                std::string m = rival.MensajeEjercito() + "Listo|";
                // Cuts 0 to 7 characters: 6 removes exactly "Listo|", 7 also the last character of
                // the army.
                despacho.Procesar(m.substr(0, m.size() - l.Byte() % 8));
                break;
            }
            case 6:
                if (p.PartidaTerminada) p.NuevaPartida();
                else p.ReiniciarTablero();
                break;
            case 7: {
                // A move message with small fields.
                char buf[32];
                // Four fields from 0 to 11 and one from 0 to 4, two digits each: 19 characters,
                // well within the buffer.
                std::snprintf(buf, sizeof buf, "Jug|%02d,%02d,%02d,%02d,%02d,", l.Byte() % 12, l.Byte() % 12,
                              l.Byte() % 12, l.Byte() % 12, l.Byte() % 5);
                despacho.Procesar(buf);
                break;
            }
        }
        Comprobar(p, despacho);
    }
    return 0;
}
