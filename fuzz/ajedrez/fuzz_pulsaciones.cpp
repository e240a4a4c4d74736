// Arbitrary clicks and calls on an arbitrary position, driven the way the chess session drives
// the rules: pick a piece and its list, check a target, play it; and arbitrary moves as values.
// After every step the squares it changed and the rest of the position are checked, the whole
// board at the start and at the end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "invariantes.h"
#include "lector.h"

using namespace quintaval::ajedrez;

namespace {

// Steps an input plays at most, so that its work stays bounded whatever its length: the
// position comes from the first line, and a longer run of steps would only repeat what
// shorter ones reach, at a fraction of the speed.
constexpr int PasosPorEntrada = 60;

class Lector : public quintaval::LectorBytes {
public:
    using LectorBytes::LectorBytes;
    // Mostly board and border squares, sometimes any small or wild number.
    int Coordenada() {
        const uint8_t b = Byte();
        return b < 200 ? b % 10 : static_cast<int8_t>(Byte()) * 300;
    }
    int Entero() { return static_cast<int16_t>(Byte() | (Byte() << 8)); }
};

void Comprobar(const MovimientoHecho& hecho) {
    if (hecho.Jugado()) Exigir(!hecho.Anotada.Notacion.empty() && !hecho.Anotada.Frase.empty());
}

Casilla CasillaDe(int col, int fila) { return {static_cast<int16_t>(col), static_cast<int16_t>(fila)}; }

// A move as given: the dry check foretells the answer, and a refused move changes nothing.
MovimientoHecho JugarComprobando(PosicionAjedrez& p, const Jugada& jugada) {
    const PosicionAjedrez antes = p;
    const ResultadoJugada previsto = p.Comprobar(jugada);
    Exigir(MismaPartida(p, antes));
    const MovimientoHecho hecho = p.Jugar(jugada);
    Exigir(hecho.Hecha.Resultado == previsto);
    if (!hecho.Jugado()) Exigir(MismaPartida(p, antes));
    Comprobar(hecho);
    return hecho;
}

// The selection as the session keeps it beside the position.
struct Seleccion {
    Casilla Origen;
    int16_t Ficha = 0;
    ListaCasillas Destinos;
};

void Pulsar(PosicionAjedrez& p, Seleccion& sel, int col, int fila, bool libre, int promocion) {
    const Casilla c = CasillaDe(col, fila);
    if (sel.Ficha != 0) {
        if (c == sel.Origen) {
            sel = {};
        } else if (sel.Destinos.Contiene(col, fila)) {
            const MovimientoHecho hecho = JugarComprobando(p, {sel.Origen, c, static_cast<int16_t>(promocion)});
            if (hecho.Hecha.Resultado != ResultadoJugada::NoListada) sel = {};
            (void)p.MostrarEntorno();
        }
        return;
    }
    const int color = p.ColorEn(col, fila);
    if (color != -1 && (color == p.ColorMueve || libre)) sel = {c, p.Tablero[col][fila], p.Destinos(c)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    // Up to the first line break: the position; the rest: what is done to it.
    const std::string_view todo(reinterpret_cast<const char*>(datos), tamano);
    const size_t corte = todo.find('\n');
    PosicionAjedrez p;
    if (corte != std::string_view::npos) (void)p.CargarPosicion(todo.substr(0, corte));
    const size_t inicio = corte == std::string_view::npos ? 0 : corte + 1;
    Lector lector(datos + inicio, tamano - inicio);
    bool libre = false;
    Seleccion sel;
    VigiaPosicion vigia(p);

    for (int paso = 0; paso < PasosPorEntrada && lector.Quedan(); ++paso) {
        switch (lector.Byte() % 11) {
        case 0:
        case 1:
        case 2: {
            const int col = lector.Coordenada();
            const int fila = lector.Coordenada();
            Pulsar(p, sel, col, fila, libre, lector.Entero());
            break;
        }
        case 3: libre = !libre; break;
        case 4: {
            // Queries on any square: board squares only, and nothing played.
            const PosicionAjedrez antes = p;
            const int col = lector.Coordenada();
            const int fila = lector.Coordenada();
            (void)p.CasillaAtacada(col, fila, lector.Entero() % 3 - 1);
            (void)p.PuedeAceptarMate();
            (void)p.ReyAtacado(lector.Entero());
            ComprobarLista(p.Destinos(CasillaDe(col, fila)));
            Exigir(MismaPartida(p, antes));
            break;
        }
        case 5: {
            const int col = lector.Coordenada();
            const int fila = lector.Coordenada();
            if (p.PonerFicha(col, fila, lector.Entero() % 20)) sel = {};
            break;
        }
        case 6: {
            // Any move at all, as a peer might send one.
            const Casilla origen = CasillaDe(lector.Coordenada(), lector.Coordenada());
            const Casilla destino = CasillaDe(lector.Coordenada(), lector.Coordenada());
            (void)p.RequierePromocion({origen, destino, 0});
            JugarComprobando(p, {origen, destino, static_cast<int16_t>(lector.Entero())});
            break;
        }
        case 9: {
            // One of the legal moves: every one of them is played.
            const std::vector<Jugada> legales = p.JugadasLegales();
            if (legales.empty()) break;
            const Jugada& jugada = legales[lector.Byte() % legales.size()];
            Exigir(JugarComprobando(p, jugada).Jugado());
            sel = {};
            break;
        }
        case 7:
            (void)p.AnotarJugada(
                lector.Entero(), {static_cast<int16_t>(lector.Entero()), static_cast<int16_t>(lector.Entero())},
                lector.Entero(), {static_cast<int16_t>(lector.Entero()), static_cast<int16_t>(lector.Entero())},
                lector.Byte() & 1, lector.Entero());
            break;
        case 8: ComprobarIdaYVuelta(p); break;
        default:
            if (lector.Byte() == 0) {
                p.PosicionInicial();
                sel = {};
            }
            break;
        }
        vigia.ComprobarPaso(p);
        ComprobarLista(sel.Destinos);
    }
    ComprobarInvariantes(p);
    return 0;
}
