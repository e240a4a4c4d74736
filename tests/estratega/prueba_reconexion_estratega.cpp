// Mini-Estratega between two windows that agreed to reconnect, over the network
// inside the process: both armies deployed at random with F3, the link cut once
// anywhere in the exchange of the armies; both windows reach the combat with
// the same board, as they do uncut.
#include <gtest/gtest.h>

#include <QTest>

#include "games/estratega/form_estratega.h"
#include "marco/controles.h"
#include "support/dos_ventanas.h"
#include "support/reconexion.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

const QString Aplicacion = QStringLiteral("Quintaval13");
const QString PreguntaTerminado = QStringLiteral("¿Ha terminado de colocar sus fichas?");
const QString Espere = QStringLiteral("Espere a que el otro jugador termine de colocar su ejército");
const QString CombateSuTurno = QStringLiteral("Ambos jugadores están listos para empezar el combate,  es su turno.");
const QString CombateOtro =
    QStringLiteral("Ambos jugadores están listos para empezar el combate,  le toca mover al otro jugador.");
const QString JugarOtro =
    QStringLiteral("Ambos jugadores están listos para empezar a jugar,  le toca al otro jugador.");

class ReconexionMES {
public:
    ReconexionMES()
        : d(VentanasReanudables([](const Servicios& s) { return DescriptorMiniEstratega().Crear(s); }, red)) {}

    FormEstratega* S() { return static_cast<FormEstratega*>(d->servidor.data()); }
    FormEstratega* C() { return static_cast<FormEstratega*>(d->cliente.data()); }
    bool Juntos() { return quintaval::pruebas::Juntos(*d); }

    void Empezar() {
        d->GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
        ASSERT_TRUE(d->Conectar());
        ASSERT_TRUE(Reanudables(*d));
    }

    // The army placed at random, as F3 on the board does, once the window is not waiting.
    void AlAzar(FormEstratega* v) {
        ASSERT_TRUE(EsperarHasta([&] { return Juntos(); })) << "sin reconexión";
        for (const Qt::Key k : {Qt::Key_F1, Qt::Key_F3}) {
            QWidget* w = v->focusWidget();
            QTest::keyClick(w ? w : v, k);
        }
    }

    void Desplegar() {
        const QString titulo =
            QString::fromUtf8(S()->Ed().TituloDespliegue.data(), qsizetype(S()->Ed().TituloDespliegue.size()));
        d->dialogosCliente.Agregar(Caja(PreguntaTerminado, titulo, Botones::SiNo, Respuesta::Si));
        d->dialogosCliente.Agregar(Caja(Espere, Aplicacion));
        AlAzar(C());
        ASSERT_TRUE(EsperarHasta([&] { return S()->Reglas().ListoRecibido() && !d->dialogosCliente.Pendientes(); }));
        d->dialogosServidor.Agregar(Caja(PreguntaTerminado, titulo, Botones::SiNo, Respuesta::Si));
        d->dialogosServidor.Agregar(Caja(CombateSuTurno, Aplicacion));
        d->dialogosCliente.Agregar(Caja(CombateOtro, Aplicacion));
        d->dialogosCliente.Agregar(Caja(JugarOtro, Aplicacion));
        AlAzar(S());
        ASSERT_TRUE(EsperarHasta([&] {
            return S()->Reglas().EnCombate() && C()->Reglas().EnCombate() && C()->Reglas().ListoRecibido() &&
                   !d->dialogosServidor.Pendientes() && !d->dialogosCliente.Pendientes();
        }));
    }

    // Both windows hold the same board, turned by half a turn; under fair play
    // each sees the other's pieces only as pieces, their ranks hidden.
    void MismoTablero() {
        const auto& reglas = S()->Reglas().Reglas();
        for (int c = 1; c <= S()->Ed().NumColumnas; ++c)
            for (int r = 1; r <= S()->Ed().NumFilas; ++r) {
                const auto [c2, r2] = reglas.Girar(c, r);
                const int aqui = reglas.Valor(c, r);
                const int alli = C()->Reglas().Reglas().Valor(c2, r2);
                if (estratega::Rango(aqui) == estratega::RangoOculto ||
                    estratega::Rango(alli) == estratega::RangoOculto)
                    ASSERT_TRUE(aqui != 0 && alli != 0 && estratega::Dueno(aqui) == estratega::Dueno(alli))
                        << c << "," << r << ": " << aqui << " / " << alli;
                else
                    ASSERT_EQ(aqui, alli) << c << "," << r;
            }
        EXPECT_EQ(S()->Partida().TurnoActual, 0);
        EXPECT_EQ(C()->Partida().TurnoActual, 0);
        EXPECT_EQ(d->cierresServidor + d->cierresCliente, 0);
    }

    RedEnProceso red;
    std::unique_ptr<DosVentanas> d;
};

qint64 BytesSinCortes() {
    static const qint64 bytes = [] {
        ReconexionMES r;
        r.Empezar();
        const qint64 antes = r.red.Entregados();
        r.Desplegar();
        return r.red.Entregados() - antes;
    }();
    return bytes;
}

}  // namespace

class CorteMES : public testing::TestWithParam<int> {};

TEST_P(CorteMES, LosEjercitosCortadosLleganEnterosYUnaVez) {
    // A little short of the end: the armies drawn at random need not be as long each time.
    const qint64 bytes = BytesSinCortes() * 9 / 10;
    ReconexionMES r;
    r.Empezar();
    r.red.CortarTras(GetParam() * bytes / 20);
    r.Desplegar();
    if (HasFatalFailure()) return;
    r.MismoTablero();
    EXPECT_EQ(r.S()->VecesReanudada(), 1);
    EXPECT_EQ(r.C()->VecesReanudada(), 1);
}

INSTANTIATE_TEST_SUITE_P(CadaPunto, CorteMES, testing::Range(0, 21));
