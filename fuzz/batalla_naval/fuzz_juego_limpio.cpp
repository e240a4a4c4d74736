// A naval battle played with fair play against a peer the fuzzer drives: it
// commits to a sea of its choosing and answers the honest side's shots truly
// or with any forgery of the result, the opening, the cell or a sunk ship,
// besides arbitrary texts, shots, victories and openings. Whatever it sends,
// the honest side never draws a shot's result that the committed sea does not
// hold, sends only well-formed fair-play messages and never a fleet in the
// clear, and its score never goes below zero.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "comun/compromiso.h"
#include "comun/separador.h"
#include "exigir.h"
#include "games/batalla_naval/juego_limpio_bar.h"
#include "games/batalla_naval/partida_bar.h"
#include "interfaz_fuzz.h"
#include "lector.h"

using namespace quintaval;
using namespace quintaval::bar;

namespace {

constexpr int PasosPorEntrada = 120;

int Coordenada(LectorBytes& lector) { return lector.Byte() % 12; }

SIN_COBERTURA bool Empieza(std::string_view texto, std::string_view clave, std::size_t largo) {
    return texto.starts_with(clave) && texto.size() == clave.size() + largo;
}

// Every text sent is a fair-play message, well formed; the last shot is kept.
class InterfazLimpia : public InterfazFuzz {
public:
    using InterfazFuzz::InterfazFuzz;
    bool JuegoLimpio() const override { return true; }

    std::optional<std::array<int, 2>> UltimoTiro;

protected:
    SIN_COBERTURA void Enviado(std::string_view t) override {
        if (t == "Listo|" || t == "Haganado|") return;
        if (t.starts_with("Tiro|")) {
            Exigir(t.size() == 5 + LargoTiro);
            const auto celda = DecodificarTiro(t.substr(5));
            Exigir(celda.has_value());
            UltimoTiro = celda;
            return;
        }
        if (t.starts_with("Resultado|")) {
            Exigir(t.size() == 10 + LargoRespuesta && DecodificarRespuesta(t.substr(10)).has_value());
            return;
        }
        if (t.starts_with("Compromisos|")) {
            Exigir(Empieza(t, "Compromisos|", LargoCompromisos) && DecodificarCompromisos(t.substr(12)).has_value());
            return;
        }
        Exigir(Empieza(t, "Apertura|", LargoApertura) && DecodificarApertura(t.substr(9)).has_value());
    }
};

class VistaVacia : public VistaBAR {
public:
    void PintarCeldas(Mar, const std::vector<Celda>& celdas) override {
        for (const Celda& c : celdas) Exigir(ReglasBAR::EnTablero(c.Col, c.Fila));
    }
    void VaciarMar(Mar) override {}
    void MostrarBarcos(std::string_view) override {}
    void MostrarEnvio(std::string_view) override {}
    void Sonar(Sonido) override {}
};

// The peer's fleet, by slot: start column, start row, end column, end row.
constexpr int Flota[NumBarcos][4] = {{1, 1, 5, 1}, {7, 1, 10, 1}, {1, 3, 3, 3}, {5, 3, 7, 3},
                                     {9, 3, 9, 5}, {3, 7, 4, 7},  {1, 9, 2, 9}};

// The peer's sea: that fleet, some cells flipped by the input.
FlotaSecreta MarDelOtro(LectorBytes& lector) {
    std::array<bool, NumCasillas> mar{};
    for (const auto& t : Flota)
        for (int c = t[0]; c <= t[2]; ++c)
            for (int r = t[1]; r <= t[3]; ++r) mar[size_t(IndiceCasilla(c, r))] = true;
    for (int n = lector.Byte() % 4; n > 0; --n) {
        const std::size_t i = lector.Byte() % NumCasillas;
        mar[i] = !mar[i];
    }
    // Salts need not be secret here, only different: made from one byte of the input.
    const std::uint8_t semilla = lector.Byte();
    FlotaSecreta f;
    for (std::size_t i = 0; i < mar.size(); ++i) {
        Sal s{};
        for (std::size_t k = 0; k < s.size(); ++k) s[k] = std::uint8_t(semilla + 31 * i + 7 * k);
        f.Casillas[i] = {mar[i], s};
    }
    return f;
}

// The answer to a shot at (c, r): true to the fleet (a ship's last cell sinks
// it), then maybe forged. `tocadas` are the fleet's cells hit so far.
RespuestaTiro Responder(LectorBytes& lector, const FlotaSecreta& mar, std::array<bool, NumCasillas>& tocadas, int c,
                        int r) {
    RespuestaTiro t{c, r, ResultadoTiro::Agua, mar.En(c, r)};
    for (int k = 0; k < NumBarcos; ++k) {
        const auto& b = Flota[k];
        if (c < b[0] || c > b[2] || r < b[1] || r > b[3]) continue;
        const bool nueva = !tocadas[size_t(IndiceCasilla(c, r))];
        tocadas[size_t(IndiceCasilla(c, r))] = true;
        bool entero = nueva;
        for (int x = b[0]; x <= b[2]; ++x)
            for (int y = b[1]; y <= b[3]; ++y) entero = entero && tocadas[size_t(IndiceCasilla(x, y))];
        t.Resultado = entero ? ResultadoTiro::Hundido : ResultadoTiro::Tocado;
        if (entero) {
            t.Barco = k + 1;
            t.Coor = {0, b[0], b[1], b[2], b[3]};
        }
    }
    switch (lector.Byte() % 8) {
    case 0: t.Resultado = ResultadoTiro::Agua; break;
    case 1: t.Abierta.Barco = !t.Abierta.Barco; break;
    case 2: t.Abierta.SalCasilla[lector.Byte() % 16] ^= std::uint8_t(1 + lector.Byte() % 255); break;
    case 3:
        t.Col = 1 + lector.Byte() % Lado;
        t.Fila = 1 + lector.Byte() % Lado;
        break;
    case 4:
    case 5: {
        // A ship said sunk, through the cell or anywhere.
        t.Resultado = ResultadoTiro::Hundido;
        t.Barco = 1 + lector.Byte() % NumBarcos;
        const int largo = LargoBarco(t.Barco);
        const bool vertical = lector.Byte() & 1;
        const int c0 = lector.Byte() & 1 ? c : 1 + lector.Byte() % Lado;
        const int r0 = lector.Byte() & 1 ? r : 1 + lector.Byte() % Lado;
        t.Coor = {0, c0, r0, vertical ? c0 : c0 + largo - 1, vertical ? r0 + largo - 1 : r0};
        for (int j = 1; j <= 4; ++j)
            if (t.Coor[size_t(j)] > Lado) t.Coor[size_t(j)] = Lado;
        break;
    }
    default: break;  // the truth
    }
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    LectorBytes lector(datos, tamano);
    EstadoPartida estado;
    estado.MiIndice = lector.Byte() & 1;
    estado.TurnoActual = lector.Byte() & 1;
    estado.PrimerTurnoResuelto = true;
    estado.Nombre = {"Servidor       ", "Cliente        "};
    InterfazLimpia interfaz(lector);
    VistaVacia vista;
    PartidaBAR partida(estado, interfaz, vista);
    Separador separador({std::begin(MensajesBAR), std::end(MensajesBAR)});
    separador.ActivarNegociados();
    const auto llegar = [&](std::string_view texto) {
        const Separador::Corte corte = separador.Cortar(texto);
        for (const Mensaje& m : corte.Mensajes) partida.Recibir(m, corte.Mensajes);
    };
    partida.Reiniciar();
    const FlotaSecreta mar = MarDelOtro(lector);
    // Whether the commitments the honest side holds are those of `mar`.
    bool comprometido = false;
    std::array<bool, NumCasillas> tocadas{};
    for (int paso = 0; paso < PasosPorEntrada && lector.Quedan(); ++paso) {
        const ReglasBAR& r = partida.Reglas();
        switch (lector.Byte() % 10) {
        case 0:
        case 1:
        case 2: partida.Pulsar(Coordenada(lector), Coordenada(lector)); break;
        case 3: partida.PulsarT(); break;
        case 4: llegar(lector.Trozo(lector.Byte() % 96)); break;
        case 5: {
            const bool antes = r.FlotaRecibida();
            llegar(CodificarCompromisos(mar.Compromisos()) + (lector.Byte() & 1 ? "Listo|" : ""));
            if (!antes && r.FlotaRecibida()) comprometido = true;
            break;
        }
        case 6: {
            if (!interfaz.UltimoTiro) break;
            const auto [c, f] = *interfaz.UltimoTiro;
            const int antes = r.Disparos()[size_t(c)][size_t(f)];
            llegar(CodificarRespuesta(Responder(lector, mar, tocadas, c, f)));
            const int despues = r.Disparos()[size_t(c)][size_t(f)];
            // Whatever the forgery, the cell drawn is what the committed sea holds there.
            if (comprometido && despues != antes) {
                const bool barco = mar.En(c, f).Barco;
                Exigir(despues == (barco ? CodigoImpacto : CodigoAgua));
            }
            break;
        }
        case 7: llegar(CodificarTiro(Coordenada(lector), Coordenada(lector))); break;
        case 8: {
            std::array<CasillaAbierta, NumCasillas> apertura = mar.Casillas;
            if (lector.Byte() & 1) apertura[lector.Byte() % NumCasillas].Barco ^= true;
            llegar(lector.Byte() & 1 ? "Haganado|" : CodificarApertura(apertura));
            break;
        }
        default:
            if (lector.Byte() & 1) {
                // A new game, as the frame starts it; the sea the peer commits to stays.
                estado.PartidaTerminada = false;
                estado.Resultado = EstadoPartida::Ninguno;
                estado.Seguir = {false, false};
                partida.Reiniciar();
                comprometido = false;
                tocadas = {};
                interfaz.UltimoTiro.reset();
            } else {
                estado.PasarTurno();
            }
            break;
        }
        Exigir(estado.TurnoActual == 0 || estado.TurnoActual == 1);
        Exigir(estado.MediosPuntos[0] >= 0 && estado.MediosPuntos[1] >= 0);
        Exigir(separador.Retenido().size() <= separador.RetencionMaxima());
    }
    return 0;
}
