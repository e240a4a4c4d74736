// Arbitrary clicks and calls on an arbitrary position, driven the way the chess window drives
// the rules: select, pick a target, make and check, update, record, pass the turn.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "invariantes.h"
#include "lector.h"

using namespace quintaval::ajedrez;

namespace {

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

void Pulsar(PosicionAjedrez& p, int col, int fila, bool libre, int promocion) {
    if (p.SelFicha != 0) {
        if (col == p.SelCol && fila == p.SelFila) {
            p.CancelarSeleccion();
        } else if (p.EnLista(col, fila)) {
            Comprobar(p.MoverSeleccionada(col, fila, promocion));
            (void)p.MostrarEntorno();
        }
        return;
    }
    const int color = p.ColorEn(col, fila);
    if (color != -1 && (color == p.ColorMueve || libre)) p.Seleccionar(col, fila);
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
    ComprobarInvariantes(p);

    while (lector.Quedan()) {
        switch (lector.Byte() % 11) {
        case 0:
        case 1:
        case 2: {
            const int col = lector.Coordenada();
            const int fila = lector.Coordenada();
            Pulsar(p, col, fila, libre, lector.Entero());
            break;
        }
        case 3:
            libre = !libre;
            break;
        case 4: {
            // The attack test must leave the selection and its list alone.
            const int16_t sel = p.SelFicha;
            const int cuantas = p.ListaDestinos.Cantidad();
            const int col = lector.Coordenada();
            const int fila = lector.Coordenada();
            (void)p.CasillaAtacada(col, fila, lector.Entero() % 3 - 1);
            (void)p.PuedeAceptarMate();
            (void)p.ReyAtacado(lector.Entero());
            Exigir(p.SelFicha == sel && p.ListaDestinos.Cantidad() == cuantas);
            break;
        }
        case 5: {
            const int col = lector.Coordenada();
            const int fila = lector.Coordenada();
            p.PonerFicha(col, fila, lector.Entero() % 20);
            break;
        }
        case 6: {
            // Calls out of order: a wild selection, then a move straight away.
            p.SelCol = static_cast<int16_t>(lector.Coordenada());
            p.SelFila = static_cast<int16_t>(lector.Coordenada());
            p.SelFicha = static_cast<int16_t>(lector.Entero() % 20);
            p.GenerarDestinos(lector.Byte() & 1);
            const int col = lector.Coordenada();
            const int fila = lector.Coordenada();
            if (lector.Byte() & 1) {
                const Jugada jugada = p.HacerJugada(col, fila);
                if (jugada.Resultado == ResultadoJugada::Aceptada) p.DeshacerJugada(jugada);
                p.CancelarSeleccion();
            } else {
                Comprobar(p.MoverSeleccionada(col, fila, [&] { return lector.Entero(); }));
            }
            break;
        }
        case 9: {
            // The same entry from two squares, as the replay of a received move uses it.
            const Casilla origen{static_cast<int16_t>(lector.Coordenada()), static_cast<int16_t>(lector.Coordenada())};
            const Casilla destino{static_cast<int16_t>(lector.Coordenada()), static_cast<int16_t>(lector.Coordenada())};
            Comprobar(p.Mover(origen, destino, lector.Entero()));
            break;
        }
        case 7:
            (void)p.AnotarJugada(lector.Entero(), {static_cast<int16_t>(lector.Entero()), static_cast<int16_t>(lector.Entero())},
                                 lector.Entero(), {static_cast<int16_t>(lector.Entero()), static_cast<int16_t>(lector.Entero())},
                                 lector.Byte() & 1, lector.Entero());
            break;
        case 8:
            ComprobarIdaYVuelta(p);
            break;
        default:
            if (lector.Byte() == 0) p.PosicionInicial();
            break;
        }
        ComprobarInvariantes(p);
    }
    return 0;
}
