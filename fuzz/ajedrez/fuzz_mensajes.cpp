// The chess session fed arbitrary received texts, clicks and menu actions on an arbitrary
// position, with arbitrary answers to its questions: the board stays sound and nothing
// the peer sends changes the game outside the state it may arrive in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "games/ajedrez/sesion.h"
#include "invariantes.h"
#include "lector.h"

using namespace quintaval::ajedrez;

namespace {

class Lector : public LectorBytes {
public:
    using LectorBytes::LectorBytes;
    // A text of up to 63 bytes, or a tag followed by one.
    std::string Texto() {
        std::string texto;
        const uint8_t cabeza = Byte();
        if (cabeza & 1) texto += kEtiquetasAjedrez[(cabeza >> 1) % kEtiquetasAjedrez.size()];
        const size_t largo = Byte() % 64;
        for (size_t i = 0; i < largo && Quedan(); ++i) texto += static_cast<char>(Byte());
        return texto;
    }
};

class PantallaAzar : public Pantalla {
public:
    explicit PantallaAzar(Lector& lector) : l_(lector) {}
    std::string UltimoEnviado;
    bool Cerrada() const override { return false; }
    void Avisar(const std::string&) override {}
    bool PreguntarSiNo(const std::string&, const std::string&) override { return l_.Byte() & 1; }
    std::string PedirTexto(const std::string&, const std::string&, const std::string&) override {
        // Always ends: the sides question asks until 1 or 2.
        if (!l_.Quedan()) return "1";
        return l_.Texto();
    }
    int ElegirPromocion() override { return l_.Quedan() ? l_.Byte() % 7 : 5; }
    void Enviar(const std::string& texto, bool) override { UltimoEnviado = texto; }
    void AgregarMensaje(const std::string&) override {}
    void Estado(const std::string&) override {}
    void Pitido() override {}
    void Jugadas(const std::string&, bool) override {}
    void DibujarTablero() override {}
    void PonerCursor(Casilla) override {}
    void MostrarEntorno() override {}
    void MostrarMarcador() override {}
    void OtraPartida() override {}
    std::optional<std::string> LeerFichero(const std::string&) override {
        if (l_.Byte() & 1) return std::nullopt;
        return l_.Texto();
    }

private:
    Lector& l_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    // Up to the first line break: the position; the rest drives the session.
    const std::string_view todo(reinterpret_cast<const char*>(datos), tamano);
    const size_t corte = todo.find('\n');
    const size_t inicio = corte == std::string_view::npos ? 0 : corte + 1;
    Lector lector(datos + inicio, tamano - inicio);
    PantallaAzar pantalla(lector);
    int64_t ahora = 0;
    SesionAjedrez s(pantalla, [&ahora] { return ahora; });
    RecomposicionAjedrez recomposicion;
    if (corte != std::string_view::npos) (void)s.Posicion.CargarPosicion(todo.substr(0, corte));
    s.MiIndice = lector.Byte() & 1;
    s.TurnoActual = lector.Byte() & 1;

    while (lector.Quedan()) {
        const int medios = s.MediosPuntos[0] + s.MediosPuntos[1];
        const bool terminada = s.PartidaTerminada;
        const bool esperaba = s.EsperandoDatos() || s.EsperandoTurnos() || s.SolicitudPropiaPendiente();
        const bool oferta = s.OfertaTablasPendiente();
        const std::string antes = s.Posicion.GuardarPosicion();
        const int turno = s.TurnoActual;
        switch (lector.Byte() % 8) {
        case 0:
        case 1:
        case 2: {
            // Through the putting back together, as the window receives it: nothing lost or reordered.
            const std::string trozo = lector.Texto() + lector.Texto();
            const std::string antesRetenido = recomposicion.Retenido();
            const std::string texto = recomposicion.Recomponer(trozo);
            Exigir(texto + recomposicion.Retenido() == antesRetenido + trozo);
            s.Recibir(texto);
            // A draw answer without an offer changes nothing.
            const bool soloRespuesta = texto.find("SolTablasSi|") != std::string::npos &&
                                       texto.find("SolTablas|") == std::string::npos &&
                                       texto.find("JMate|") == std::string::npos &&
                                       texto.find("Abandona|") == std::string::npos;
            if (soloRespuesta && !oferta) Exigir(s.PartidaTerminada == terminada);
            // No position may arrive without agreement, nor a move on our own turn.
            if (!esperaba && texto.find("cargpartida|") == std::string::npos) {
                const bool jugada = texto.find("JUG|") != std::string::npos;
                if (!jugada || turno == s.MiIndice || terminada) Exigir(s.Posicion.GuardarPosicion() == antes);
            }
            break;
        }
        case 3: {
            const Casilla c{static_cast<int16_t>(lector.Byte() % 10), static_cast<int16_t>(lector.Byte() % 10)};
            s.Pulsar(c);
            if (turno != s.MiIndice && !terminada) Exigir(s.Posicion.GuardarPosicion() == antes);
            break;
        }
        case 4:
            switch (lector.Byte() % 6) {
            case 0: s.AceptarMate(); break;
            case 1: s.Abandonar(); break;
            case 2: s.SolicitarTablas(); break;
            case 3: s.OfrecerPartida("p.fen", "p.fen"); break;
            case 4: s.AlternarModoLibre(); break;
            default: s.NuevaPartida(); break;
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
            if (lector.Byte() & 1) {
                s.Quitar(c);
            } else {
                s.Insertar(c, lector.Byte() % 20);
            }
            (void)s.DescribirCasilla(c);
            break;
        }
        default:
            ahora += lector.Byte() * 997;
            (void)s.Relojes.Texto();
            break;
        }
        ComprobarInvariantes(s.Posicion);
        const SesionAjedrez::Seleccion& sel = s.Seleccionada();
        ComprobarLista(sel.Destinos);
        Exigir(sel.Ficha == 0 ? sel.Destinos.Cantidad() == 0 : EnTablero(sel.Origen.Col, sel.Origen.Fila));
        Exigir(s.TurnoActual == 0 || s.TurnoActual == 1);
        Exigir(s.JugadorBlancas == 0 || s.JugadorBlancas == 1);
        // The score only grows, by a whole game at a time.
        const int ahoraMedios = s.MediosPuntos[0] + s.MediosPuntos[1];
        Exigir(ahoraMedios == medios || ahoraMedios == medios + 2);
        if (terminada && ahoraMedios != medios) Exigir(false);
        Exigir(s.Relojes.Segundos(0) >= 0 && s.Relojes.Segundos(1) >= 0);
        (void)pantalla.UltimoEnviado;
    }
    return 0;
}
