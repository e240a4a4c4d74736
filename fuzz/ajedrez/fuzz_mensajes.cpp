// The chess session fed arbitrary received texts, clicks and menu actions on an arbitrary
// position, with arbitrary answers to its questions: the board stays sound and nothing
// the peer sends changes the game outside the state it may arrive in. After every step the
// squares it changed and the rest of the position are checked, the whole board at the start
// and at the end.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "comun/separador.h"
#include "games/ajedrez/partida_aje.h"
#include "interfaz_fuzz.h"
#include "invariantes.h"
#include "lector.h"

using namespace quintaval;
using namespace quintaval::ajedrez;

namespace {

class Lector : public LectorBytes {
public:
    using LectorBytes::LectorBytes;
    // A text of up to 63 bytes, or a tag followed by one.
    std::string Texto() {
        std::string texto;
        const uint8_t cabeza = Byte();
        if (cabeza & 1) texto += MensajesAjedrez[(cabeza >> 1) % std::size(MensajesAjedrez)].Clave;
        texto += Trozo(Byte() % 64);
        return texto;
    }
};

// The window: answers from the fuzzer's bytes, and nothing drawn.
class InterfazAzar : public InterfazFuzz, public VistaAjedrez {
public:
    explicit InterfazAzar(Lector& lector) : InterfazFuzz(lector), l_(lector) {}
    std::string UltimoEnviado;
    std::optional<std::string> PedirTexto(std::string_view, std::string_view, std::string_view) override {
        // Always ends: the sides question asks until 1 or 2.
        if (!l_.Quedan()) return "1";
        return l_.Texto();
    }
    std::optional<int> Menu(const std::vector<OpcionMenu>&, LugarMenu) override {
        if (!l_.Quedan()) return 3;
        // Items out of the menu's range too, and no choice at all.
        const int elegida = l_.Byte() % 8;
        if (elegida == 7) return std::nullopt;
        return elegida - 2;
    }
    void DibujarTablero() override {}
    void PonerCursor(Casilla) override {}
    void MostrarEntorno() override {}
    void Jugadas(std::string_view, bool) override {}

    std::optional<std::string> LeerFichero() {
        if (l_.Byte() & 1) return std::nullopt;
        return l_.Texto();
    }

protected:
    void Enviado(std::string_view texto) override { UltimoEnviado = texto; }

private:
    Lector& l_;
};

bool Tiene(const std::vector<Mensaje>& mensajes, std::string_view clave) {
    for (const Mensaje& m : mensajes)
        if (m.Es(clave)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    // Up to the first line break: the position; the rest drives the session.
    const std::string_view todo(reinterpret_cast<const char*>(datos), tamano);
    const size_t corte = todo.find('\n');
    const size_t inicio = corte == std::string_view::npos ? 0 : corte + 1;
    Lector lector(datos + inicio, tamano - inicio);
    InterfazAzar interfaz(lector);
    int64_t ahora = 0;
    EstadoPartida e;
    PartidaAje s(
        e, interfaz, interfaz, [&interfaz](const std::string&) { return interfaz.LeerFichero(); },
        [&ahora] { return ahora; });
    // Cut as the frame cuts what arrives, and handed over message by message.
    Separador separador({std::begin(MensajesAjedrez), std::end(MensajesAjedrez)});
    if (corte != std::string_view::npos) {
        PosicionAjedrez inicial;
        (void)inicial.CargarPosicion(todo.substr(0, corte));
        s.SeguirDesde(inicial);
    }
    e.MiIndice = lector.Byte() & 1;
    e.TurnoActual = lector.Byte() & 1;
    e.PrimerTurnoResuelto = true;
    VigiaPosicion vigia(s.Posicion());

    while (lector.Quedan()) {
        const int medios = e.MediosPuntos[0] + e.MediosPuntos[1];
        const bool terminada = e.PartidaTerminada;
        const bool esperaba = s.EsperandoDatos() || s.EsperandoTurnos() || s.SolicitudPropiaPendiente();
        const bool oferta = s.OfertaTablasPendiente();
        const PosicionAjedrez antes = s.Posicion();
        const int turno = e.TurnoActual;
        // A finished game resumed by this step's text may be won again in it.
        bool reanudada = false;
        switch (lector.Byte() % 8) {
        case 0:
        case 1:
        case 2: {
            const std::vector<Mensaje> mensajes = separador.Cortar(lector.Texto() + lector.Texto()).Mensajes;
            for (const Mensaje& m : mensajes) (void)s.Recibir(m);
            reanudada = Tiene(mensajes, "cargpsi|") || Tiene(mensajes, "cargpturnos|");
            // A draw answer without an offer changes nothing; a game resumed in the same text
            // ("cargpsi|" to our offer, or the turns of one the other side loaded) is in play again.
            const bool soloRespuesta = Tiene(mensajes, "SolTablasSi|") && !Tiene(mensajes, "SolTablas|") &&
                                       !Tiene(mensajes, "JMate|") && !Tiene(mensajes, "Abandona|") &&
                                       !Tiene(mensajes, "cargpsi|") && !Tiene(mensajes, "cargpturnos|");
            if (soloRespuesta && !oferta) Exigir(e.PartidaTerminada == terminada);
            // No position may arrive without agreement, nor a move on our own turn.
            if (!esperaba && !Tiene(mensajes, "cargpartida|")) {
                if (!Tiene(mensajes, "JUG|") || turno == e.MiIndice || terminada)
                    Exigir(MismaPartida(s.Posicion(), antes));
            }
            break;
        }
        case 3: {
            const Casilla c{static_cast<int16_t>(lector.Byte() % 10), static_cast<int16_t>(lector.Byte() % 10)};
            s.Pulsar(c);
            if (turno != e.MiIndice && !terminada) Exigir(MismaPartida(s.Posicion(), antes));
            break;
        }
        case 4:
            switch (lector.Byte() % 6) {
            case 0: s.AceptarMate(); break;
            case 1: s.Abandonar(); break;
            case 2: s.SolicitarTablas(); break;
            case 3: s.OfrecerPartida("p.fen", "p.fen"); break;
            case 4: s.AlternarModoLibre(); break;
            default:
                // As the frame starts a new game: its own part first.
                e.PartidaTerminada = false;
                e.Seguir = {false, false};
                s.NuevaPartida();
                break;
            }
            break;
        case 5:
            switch (lector.Byte() % 5) {
            case 0: s.EstablecerTiempos(); break;
            case 1: s.EstablecerDatos(); break;
            case 2: s.PararEncenderRelojes(); break;
            case 3: s.VaciarTablero(); break;
            default: s.AlternarAprendizaje(); break;
            }
            break;
        case 6: {
            const Casilla c{static_cast<int16_t>(lector.Byte() % 10), static_cast<int16_t>(lector.Byte() % 10)};
            switch (lector.Byte() % 3) {
            case 0: s.Quitar(c); break;
            case 1: s.Insertar(c, lector.Byte() % 20); break;
            default: s.InsertarDelMenu(c); break;
            }
            (void)s.DescribirCasilla(c);
            break;
        }
        default:
            ahora += lector.Byte() * 997;
            (void)s.Relojes().Texto();
            break;
        }
        vigia.ComprobarPaso(s.Posicion());
        const PartidaAje::Seleccion& sel = s.Seleccionada();
        ComprobarLista(sel.Destinos);
        Exigir(sel.Ficha == 0 ? sel.Destinos.Cantidad() == 0 : EnTablero(sel.Origen.Col, sel.Origen.Fila));
        Exigir(e.TurnoActual == 0 || e.TurnoActual == 1);
        Exigir(s.JugadorBlancas() == 0 || s.JugadorBlancas() == 1);
        // The score only grows, by a whole game at a time.
        const int ahoraMedios = e.MediosPuntos[0] + e.MediosPuntos[1];
        Exigir(ahoraMedios == medios || ahoraMedios == medios + 2);
        if (terminada && ahoraMedios != medios && !reanudada) Exigir(false);
        Exigir(s.Relojes().Segundos(0) >= 0 && s.Relojes().Segundos(1) >= 0);
        (void)interfaz.UltimoEnviado;
    }
    ComprobarInvariantes(s.Posicion());
    return 0;
}
