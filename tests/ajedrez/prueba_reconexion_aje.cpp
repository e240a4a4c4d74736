// Two chess windows that agreed to reconnect, over the network inside the
// process: a short game cut anywhere ends as it does uncut, the clocks stop
// while the other player is away, and a draw offer sent into a cut link is
// asked once on the other side.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "games/ajedrez/controles_aje.h"
#include "games/ajedrez/form_aje.h"
#include "platform/rejilla.h"
#include "platform/texto.h"
#include "support/dos_ventanas.h"
#include "support/reconexion.h"
#include "ventanas_aje.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

const QString Registro = QStringLiteral("1. e2-e4, e7-e5\n2. Af1-c4, Cb8-c6\n3. Dd1-h5, Cg8-f6\n4. Dh5xf7+");

struct Jugada {
    bool blancas;
    const char* desde;
    const char* hasta;
};
const Jugada Pastor[] = {{true, "e2", "e4"}, {false, "e7", "e5"}, {true, "f1", "c4"}, {false, "b8", "c6"},
                         {true, "d1", "h5"}, {false, "g8", "f6"}, {true, "h5", "f7"}};

class ReconexionAje {
public:
    explicit ReconexionAje(std::function<Servicios(Servicios)> ajuste = ReconexionRapida)
        : d(VentanasReanudables([](const Servicios& s) { return new FormAje(s); }, red, std::move(ajuste))) {}

    FormAje* S() { return Aje(d->servidor); }
    FormAje* C() { return Aje(d->cliente); }
    bool Juntos() { return quintaval::pruebas::Juntos(*d); }

    // Ana serves and has White.
    void Empezar() {
        d->dialogosServidor.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
        d->dialogosServidor.Agregar(
            Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana")));
        Paso turno = Pregunta(S()->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("1"));
        turno.esperarHasta = [this] { return S()->Eleccion()[1] != -1; };
        d->dialogosServidor.Agregar(turno);
        d->GuionCliente(QStringLiteral("Luis"), QStringLiteral("2"));
        ASSERT_TRUE(d->Conectar());
        ASSERT_TRUE(
            EsperarHasta([this] { return !d->dialogosCliente.Pendientes() && !d->dialogosServidor.Pendientes(); }));
        ASSERT_TRUE(Reanudables(*d));
    }

    // A move by two clicks, again when they came while the window waited.
    void Mover(const Jugada& j) {
        FormAje* quien = j.blancas ? S() : C();
        FormAje* otro = j.blancas ? C() : S();
        for (int intento = 0; intento < 50 && !TextoEn(quien, j.desde).isEmpty(); ++intento) {
            ASSERT_TRUE(EsperarHasta([&] { return Juntos(); })) << "sin reconexión";
            if (quien->Reglas().Seleccionada().Ficha == 0) Pulsar(quien, j.desde);
            Pulsar(quien, j.hasta);
        }
        const QString pieza = TextoEn(quien, j.hasta);
        ASSERT_TRUE(TextoEn(quien, j.desde).isEmpty()) << j.desde << "-" << j.hasta;
        ASSERT_TRUE(EsperarHasta([&] { return TextoEn(otro, j.hasta) == pieza && TextoEn(otro, j.desde).isEmpty(); }))
            << j.desde << "-" << j.hasta;
    }

    // Black, mated, says so.
    void Rendirse() {
        d->dialogosCliente.Agregar(Caja(Perdido, App));
        d->dialogosServidor.Agregar(
            Caja(NombreFijo(QStringLiteral("Luis")) + QStringLiteral(" se ha declarado en jaque mate."), App));
        d->dialogosServidor.Agregar(Caja(Ganado, App));
        ASSERT_TRUE(EsperarHasta([&] { return Juntos(); }));
        ControlesAje(C()).MnuOpcJaq->trigger();
        ASSERT_TRUE(EsperarHasta([this] {
            return S()->Partida().PartidaTerminada && C()->Partida().PartidaTerminada &&
                   !d->dialogosServidor.Pendientes() && !d->dialogosCliente.Pendientes();
        }));
    }

    void MismaPartida() {
        EXPECT_EQ(Jugadas(S()), Registro);
        EXPECT_EQ(Jugadas(C()), Registro);
        for (char col = 'a'; col <= 'h'; ++col)
            for (char fila = '1'; fila <= '8'; ++fila) {
                const char casilla[] = {col, fila, 0};
                EXPECT_EQ(TextoEn(S(), casilla), TextoEn(C(), casilla)) << casilla;
            }
        EXPECT_EQ(S()->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));
        EXPECT_EQ(C()->Partida().MediosPuntos, S()->Partida().MediosPuntos);
        EXPECT_EQ(d->cierresServidor + d->cierresCliente, 0);
    }

    RedEnProceso red;
    std::unique_ptr<DosVentanas> d;
};

qint64 BytesSinCortes() {
    static const qint64 bytes = [] {
        ReconexionAje r;
        r.Empezar();
        const qint64 antes = r.red.Entregados();
        for (const Jugada& j : Pastor) r.Mover(j);
        r.Rendirse();
        return r.red.Entregados() - antes;
    }();
    return bytes;
}

}  // namespace

class CorteAje : public testing::TestWithParam<int> {};

TEST_P(CorteAje, LaPartidaCortadaAcabaComoSinCortar) {
    constexpr int Cortes = 40;
    const qint64 bytes = BytesSinCortes();
    ReconexionAje r;
    r.Empezar();
    r.red.CortarTras(GetParam() * bytes / Cortes);
    for (const Jugada& j : Pastor) {
        r.Mover(j);
        if (HasFatalFailure()) return;
    }
    r.Rendirse();
    r.MismaPartida();
    EXPECT_EQ(r.S()->VecesReanudada(), 1);
    EXPECT_EQ(r.C()->VecesReanudada(), 1);
}

INSTANTIATE_TEST_SUITE_P(CadaPunto, CorteAje, testing::Range(0, 40));

TEST(ReconexionAje, LosRelojesSeParanMientrasFaltaElOtro) {
    ReconexionAje r;
    r.Empezar();
    r.Mover(Pastor[0]);
    ASSERT_TRUE(r.S()->Reglas().Relojes().Encendido() && r.C()->Reglas().Relojes().Encendido());
    // Seen from inside the wait: the clocks of both windows are stopped there.
    bool paradosAlEsperar = false;
    r.red.Cortar();
    ASSERT_TRUE(EsperarHasta([&] {
        if (r.S()->EsperandoAlOtro() && r.C()->EsperandoAlOtro())
            paradosAlEsperar =
                paradosAlEsperar || (!r.S()->Reglas().Relojes().Encendido() && !r.C()->Reglas().Relojes().Encendido());
        return r.S()->VecesReanudada() == 1 && r.C()->VecesReanudada() == 1;
    }));
    EXPECT_TRUE(paradosAlEsperar);
    // And they run again once both are back.
    EXPECT_TRUE(r.S()->Reglas().Relojes().Encendido());
    EXPECT_TRUE(r.C()->Reglas().Relojes().Encendido());
}

// A path that went dead without a word is noticed only after its silence: that
// silence was no time to think, so the clock that ran through it gets it back,
// down to the start of its turn. Black's turn began after the last sign of life.
TEST(ReconexionAje, ElSilencioAntesDeNotarLaCaidaNoCuentaEnLosRelojes) {
    ReconexionAje r(ConSenalesDeVida(3000));
    r.Empezar();
    r.red.Callar();
    // White's move is lost on the dead path; Black's clock starts in Ana's window.
    Pulsar(r.S(), "e2");
    Pulsar(r.S(), "e4");
    ASSERT_EQ(TextoEn(r.S(), "e4"), QStringLiteral("PB"));
    ASSERT_TRUE(EsperarHasta([&] { return r.S()->VecesReanudada() >= 1 && r.Juntos(); }, 30000));
    ASSERT_TRUE(EsperarHasta([&] { return TextoEn(r.C(), "e4") == QStringLiteral("PB"); }));
    // Counted through the silence it would be 3 s at least; what it has is the time since the return.
    EXPECT_LT(r.S()->Reglas().Relojes().Segundos(1), 2);
}

// A draw offer that goes into a link cut at once: the other player is asked
// once, when the link is back, and his answer reaches the one who asked.
TEST(ReconexionAje, UnaOfertaDeTablasCortadaSePreguntaUnaVez) {
    ReconexionAje r;
    r.Empezar();
    r.Mover(Pastor[0]);
    r.Mover(Pastor[1]);
    r.d->dialogosServidor.Agregar(
        Caja(QStringLiteral("El otro jugador no ha aceptado su propuesta. Realice su siguiente movimiento."), App));
    r.d->dialogosCliente.Agregar(
        Caja(QStringLiteral("El otro jugador le propone terminar la partida en tablas. ¿Acepta su propuesta?"),
             QStringLiteral("Quintaval - ajedrez"), Botones::SiNo, Respuesta::No));
    // White, on move, offers; the offer never leaves on this link.
    ControlesAje(r.S()).MnuOpcSol->trigger();
    r.red.Cortar();
    ASSERT_TRUE(
        EsperarHasta([&] { return !r.d->dialogosCliente.Pendientes() && !r.d->dialogosServidor.Pendientes(); }));
    QTest::qWait(50);
    EXPECT_EQ(r.S()->VecesReanudada(), 1);
    EXPECT_FALSE(r.S()->Partida().PartidaTerminada);
}
