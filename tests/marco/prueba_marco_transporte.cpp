// The frame's whole path, from the handshake through moves to the farewell, over
// loopback TCP and over a network inside the process that hands over every text
// one byte at a time.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "games/tres_en_raya/form_ter.h"
#include "marco/controles.h"
#include "platform/rejilla.h"
#include "support/dos_ventanas.h"
#include "support/red_en_proceso.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

struct CasoRed {
    const char* nombre;
    bool enProceso;
    qsizetype trozo;  // bytes an arrival hands over at most; 0 all
};

QString Celda(VentanaJuego* v, int i) { return Controles(v).FG1->TextoMatriz(i); }

void Pulsar(VentanaJuego* v, int celda) {
    QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {},
                      Controles(v).FG1->RectanguloCelda(celda / 3, celda % 3).center());
}

class MarcoSobreRed : public testing::TestWithParam<CasoRed> {
protected:
    MarcoSobreRed() {
        if (GetParam().enProceso) {
            red = std::make_unique<RedEnProceso>();
            red->EstablecerTrozo(GetParam().trozo);
        }
        d = std::make_unique<DosVentanas>([](const Servicios& s) { return new FormTER(s); }, DosVentanas::Fabrica{},
                                          red.get());
    }
    std::unique_ptr<RedEnProceso> red;
    std::unique_ptr<DosVentanas> d;
};

TEST_P(MarcoSobreRed, SaludoJugadasYDespedida) {
    d->GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d->Conectar());
    // A name runs to the end of its text: cut there, only its first part is known.
    if (GetParam().trozo == 0) {
        EXPECT_EQ(d->servidor->NombreVisible(1), QStringLiteral("Luis"));
        EXPECT_EQ(d->cliente->NombreVisible(0), QStringLiteral("Ana"));
    } else {
        EXPECT_TRUE(QStringLiteral("Luis").startsWith(d->servidor->NombreVisible(1)));
    }
    EXPECT_EQ(d->cliente->Partida().TurnoActual, 0);

    Pulsar(d->servidor, 4);
    ASSERT_TRUE(EsperarHasta([&] { return Celda(d->cliente, 4) == QStringLiteral("X"); }));
    Pulsar(d->cliente, 0);
    ASSERT_TRUE(EsperarHasta([&] { return Celda(d->servidor, 0) == QStringLiteral("O"); }));
    EXPECT_EQ(d->servidor->Partida().TurnoActual, 0);

    d->dialogosCliente.Agregar(Caja(PreguntaSalir, QStringLiteral("Tres en raya"), Botones::SiNo, Respuesta::Si));
    d->dialogosServidor.Agregar(Caja(MensajeGuardiaJuego, QStringLiteral("Quintaval13")));
    d->cliente->close();
    ASSERT_TRUE(EsperarHasta([&] { return d->servidor.isNull(); }));
    EXPECT_EQ(d->cierresServidor, 1);
    EXPECT_EQ(d->cierresCliente, 1);
}

INSTANTIATE_TEST_SUITE_P(Transportes, MarcoSobreRed,
                         testing::Values(CasoRed{"Tcp", false, 0}, CasoRed{"EnProceso", true, 0},
                                         CasoRed{"EnProcesoByteAByte", true, 1}),
                         [](const testing::TestParamInfo<CasoRed>& i) { return std::string(i.param.nombre); });

}  // namespace
