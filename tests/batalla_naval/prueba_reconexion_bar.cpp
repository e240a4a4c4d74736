// A fair-play naval game between two windows that agreed to reconnect, over the
// network inside the process, the link cut once anywhere from the placing of
// the fleets to their opening at the end: the game ends as it does uncut, with
// the same commitments kept across the drop.
#include <gtest/gtest.h>

#include "ayudas.h"
#include "games/batalla_naval/controles_bar.h"
#include "games/batalla_naval/form_bar.h"
#include "platform/texto.h"
#include "support/dos_ventanas.h"
#include "support/reconexion.h"
#include "ventanas_bar.h"

using namespace quintaval;
using namespace quintaval::pruebas;
using namespace quintaval::bar::pruebas;

namespace {

const QString Ganado = QStringLiteral("¡Enhorabuena, ha conseguido destruir todos los barcos enemigos!");
const QString Perdido = NombreFijo(QStringLiteral("Ana")) +
                        QStringLiteral(" ha destruído todos sus barcos.\r\nPulse sobre el tablero para continuar.");

// Plays one scripted game between a server window and a client window. Empezar must run first,
// since Jugar needs both windows connected and ready to place ships; MismaPartida then checks the
// state Jugar leaves.
class ReconexionBAR {
public:
    ReconexionBAR() : d(VentanasReanudables([](const Servicios& s) { return new FormBAR(s); }, red)) {}

    FormBAR* S() { return BAR(d->servidor); }
    FormBAR* C() { return BAR(d->cliente); }
    // The qualified name is needed: inside the class the plain one finds this member, which takes
    // no argument.
    bool Juntos() { return quintaval::pruebas::Juntos(*d); }

    void Empezar() {
        d->GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
        // Queued before connecting, because the connection brings these boxes up; once both queues
        // are empty, placing can begin.
        d->dialogosServidor.Agregar(Caja(QStringLiteral("Coloque sus barcos"), TituloPrograma));
        d->dialogosCliente.Agregar(Caja(QStringLiteral("Coloque sus barcos"), TituloPrograma));
        ASSERT_TRUE(d->Conectar());
        ASSERT_TRUE(
            EsperarHasta([&] { return !d->dialogosServidor.Pendientes() && !d->dialogosCliente.Pendientes(); }));
        ASSERT_TRUE(S()->InterfazJuego().JuegoLimpio() && C()->InterfazJuego().JuegoLimpio());
        ASSERT_TRUE(Reanudables(*d));
    }

    // A click the window takes: never while it waits for the other player.
    void Clic(VentanaJuego* v, int c, int r) {
        ASSERT_TRUE(EsperarHasta([&] { return Juntos(); })) << "sin reconexión";
        Pulsar(v, c, r);
    }

    // The server places its whole fleet first, then the client. Each expected box is queued before
    // the clicks that bring it up.
    void Jugar() {
        d->dialogosServidor.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::Si));
        d->dialogosServidor.Agregar(Caja(EspereColocar, TituloPrograma));
        for (const Tramo& t : FlotaNormal) {
            Clic(S(), t.c0, t.r0);
            Clic(S(), t.c1, t.r1);
        }
        ASSERT_TRUE(EsperarHasta([&] { return C()->Reglas().FlotaRecibida() && !d->dialogosServidor.Pendientes(); }));
        d->dialogosCliente.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::Si));
        d->dialogosCliente.Agregar(Caja(AmbosListos(false), TituloPrograma));
        d->dialogosServidor.Agregar(Caja(AmbosListos(true), TituloPrograma));
        for (const Tramo& t : FlotaNormal) {
            Clic(C(), t.c0, t.r0);
            Clic(C(), t.c1, t.r1);
        }
        ASSERT_TRUE(EsperarHasta([&] {
            return S()->Reglas().AmbosListos() && C()->Reglas().AmbosListos() && !d->dialogosServidor.Pendientes() &&
                   !d->dialogosCliente.Pendientes();
        }));
        // Both fleets leave 10,10 empty, so these two misses pass the turn to the client (1) and
        // back to the server (0). After that the server only hits and keeps the turn, so the
        // client does not shoot again.
        Clic(S(), 10, 10);
        ASSERT_TRUE(EsperarHasta([&] { return C()->Partida().TurnoActual == 1 && S()->Partida().TurnoActual == 1; }));
        Clic(C(), 10, 10);
        ASSERT_TRUE(EsperarHasta([&] { return S()->Partida().TurnoActual == 0 && C()->Partida().TurnoActual == 0; }));
        const auto celdas = CeldasFlota();
        d->dialogosServidor.Agregar(Caja(Ganado, QStringLiteral("Ha ganado")));
        d->dialogosCliente.Agregar(Caja(Perdido, QStringLiteral("Ha perdido")));
        for (const auto& [c, r] : celdas) {
            Clic(S(), c, r);
            // Each hit must show on the server's board before the next click. The init captures
            // copy c and r because C++17 does not let a lambda capture structured bindings.
            ASSERT_TRUE(EsperarHasta([&, c = c, r = r] {
                return S()->Reglas().Disparos()[size_t(c)][size_t(r)] == bar::CodigoImpacto;
            })) << c
                << "," << r;
        }
        // Waiting for this line in both logs keeps the final opening of the fleets inside the
        // game, and so inside the bytes counted.
        const QString comprobada = Q(bar::PartidaBAR::TextoFlotaComprobada);
        ASSERT_TRUE(EsperarHasta([&] {
            return LineasLog(*S()).contains(comprobada) && LineasLog(*C()).contains(comprobada) &&
                   !d->dialogosServidor.Pendientes() && !d->dialogosCliente.Pendientes();
        }));
    }

    void MismaPartida() {
        EXPECT_EQ(S()->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));
        EXPECT_EQ(C()->Partida().MediosPuntos, S()->Partida().MediosPuntos);
        EXPECT_TRUE(S()->Partida().PartidaTerminada && C()->Partida().PartidaTerminada);
        // Every shot counted once on the side it hit: the client lost all, the server none.
        EXPECT_EQ(C()->Reglas().CasillasPropiasIntactas(), 0);
        // The client's single shot was the miss at 10,10.
        EXPECT_EQ(S()->Reglas().CasillasPropiasIntactas(), int(CeldasFlota().size()));
        EXPECT_EQ(d->cierresServidor + d->cierresCliente, 0);
    }

    // Declared before d, which is built from it: members are initialised in this order and
    // destroyed in reverse, so the windows go before the network.
    RedEnProceso red;
    std::unique_ptr<DosVentanas> d;
};

// Plays one uncut game the first time and keeps the result for later cases in the same process.
// The greeting is subtracted, so only the bytes delivered during Jugar count.
qint64 BytesSinCortes() {
    static const qint64 bytes = [] {
        ReconexionBAR r;
        r.Empezar();
        const qint64 antes = r.red.Entregados();
        r.Jugar();
        return r.red.Entregados() - antes;
    }();
    return bytes;
}

}  // namespace

class CorteBAR : public testing::TestWithParam<int> {};

TEST_P(CorteBAR, LaPartidaLimpiaCortadaAcabaComoSinCortar) {
    constexpr int Cortes = 30;
    const qint64 bytes = BytesSinCortes();
    ReconexionBAR r;
    r.Empezar();
    // Set after Empezar, where the byte count also starts. If the game took 3000 bytes, case 0
    // gives 0, case 7 gives 700 and case 29 gives 2900.
    r.red.CortarTras(GetParam() * bytes / Cortes);
    r.Jugar();
    // A failed ASSERT inside Jugar leaves only Jugar, so the test has to stop here itself.
    if (HasFatalFailure()) return;
    r.MismaPartida();
    // Exactly one on each side proves that the cut really happened and was not repeated.
    EXPECT_EQ(r.S()->VecesReanudada(), 1);
    EXPECT_EQ(r.C()->VecesReanudada(), 1);
}

// The upper end is excluded, giving 0 to 29; keep it equal to Cortes.
INSTANTIATE_TEST_SUITE_P(CadaPunto, CorteBAR, testing::Range(0, 30));
