#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "ayudas.h"
#include "marco/controles.h"
#include "platform/rejilla.h"
#include "red/modulo/modulo_tcp_avahi.h"
#include "red/modulo/transporte_tcp.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

QString Ejecutar(const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStandardPaths::findExecutable(programa), argumentos);
    if (!entrada.isEmpty()) p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("%1 %2 falló: %3")
            .arg(programa, argumentos.join(u' '), QString::fromLocal8Bit(p.readAll()).trimmed());
    return {};
}

// The test thread, which makes every socket of both windows, moves to a network
// of its own with only its loopback; it goes with the process.
QString RedPropia() {
    if (geteuid() != 0) return QStringLiteral("hace falta ser root para crear una red propia");
    for (const char* herramienta : {"ip", "nft"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(herramienta)).isEmpty())
            return QStringLiteral("falta %1 (paquetes iproute2 y nftables)").arg(QString::fromLatin1(herramienta));
    if (unshare(CLONE_NEWNET) != 0)
        return QStringLiteral("no se puede crear un espacio de red propio: %1")
            .arg(QString::fromLocal8Bit(strerror(errno)));
    return Ejecutar(QStringLiteral("ip"),
                    {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")});
}

// From now on every packet of the game's port vanishes, both ways, without a word back.
QString Cortar(int puerto) {
    const QByteArray reglas = QStringLiteral(R"(table inet quintaval_corte {
  chain entrada { type filter hook input priority 0; tcp dport %1 drop; tcp sport %1 drop; }
  chain salida { type filter hook output priority 0; tcp dport %1 drop; tcp sport %1 drop; }
}
)")
                                  .arg(puerto)
                                  .toUtf8();
    return Ejecutar(QStringLiteral("nft"), {QStringLiteral("-f"), QStringLiteral("-")}, reglas);
}

void Pulsar(VentanaJuego* v, int celda) {
    QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {},
                      Controles(v).FG1->RectanguloCelda(celda / 3, celda % 3).center());
}

struct CasoCorte {
    const char* nombre;
    // The server moves after the cut: its move stays unacknowledged, while the
    // client only waits.
    bool mueve;
};

class EnlaceCallado : public testing::TestWithParam<CasoCorte> {};

TEST_P(EnlaceCallado, AmbosLadosAvisanUnaVezDeQueSeHaPerdidoLaConexion) {
    if (const QString motivo = RedPropia(); !motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
    // Shortened so that the test takes seconds; the windows use the module's code linked in.
    EstablecerLatidoTcp({1, 1, 2, 3000});
    DosVentanas d{NuevoTER, NuevoTER, &ModuloTcpAvahi()};
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    d.dialogosServidor.Agregar(Caja(MensajeConexionPerdida, QStringLiteral("Quintaval13")));
    d.dialogosCliente.Agregar(Caja(MensajeConexionPerdida, QStringLiteral("Quintaval13")));
    ASSERT_EQ(Cortar(d.programaServidor.Puerto), QString());
    if (GetParam().mueve) {
        Pulsar(d.servidor, 4);
        ASSERT_TRUE(EsperarHasta([&] { return !Controles(d.servidor).FG1->TextoMatriz(4).isEmpty(); }));
    }
    EXPECT_TRUE(EsperarHasta([&] { return d.servidor.isNull() && d.cliente.isNull(); }, 60000));
    EXPECT_EQ(d.dialogosServidor.Vistos().filter(MensajeConexionPerdida).size(), 1);
    EXPECT_EQ(d.dialogosCliente.Vistos().filter(MensajeConexionPerdida).size(), 1);
    EXPECT_EQ(d.cierresServidor, 1);
    EXPECT_EQ(d.cierresCliente, 1);
}

// A live link where nobody sends anything, for many rounds of probes: the
// kernel answers them, so a player who only thinks is never cut off.
TEST(EnlaceVivo, UnOtroJugadorQueSoloPiensaNoSeCorta) {
    if (const QString motivo = RedPropia(); !motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
    EstablecerLatidoTcp({1, 1, 2, 3000});
    DosVentanas d{NuevoTER, NuevoTER, &ModuloTcpAvahi()};
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    // Eight times what a dead link needs to be noticed with these settings.
    QTest::qWait(8000);
    ASSERT_FALSE(d.servidor.isNull());
    ASSERT_FALSE(d.cliente.isNull());
    EXPECT_EQ(d.cierresServidor, 0);
    EXPECT_EQ(d.cierresCliente, 0);
    // And the game goes on.
    Pulsar(d.servidor, 4);
    EXPECT_TRUE(EsperarHasta([&] { return Controles(d.cliente).FG1->TextoMatriz(4) == QStringLiteral("X"); }));
}

// Two copies that agreed to reconnect, the game's port silenced for 30 s with a
// move on its way: both notice the dead link, wait, and once the port is open
// again the client is back and the move arrives, once.
TEST(EnlaceCurado, TreintaSegundosSinRedYLaPartidaSigue) {
    if (const QString motivo = RedPropia(); !motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
    EstablecerLatidoTcp({1, 1, 2, 3000});
    const auto fabrica = [](const Servicios& s) -> VentanaJuego* {
        Servicios r = s;
        r.EsperaConexionMs = 2000;
        r.PausaReconexionMs = 500;
        r.PausaReconexionMaximaMs = 2000;
        return new FormTER(r);
    };
    DosVentanas d{fabrica, fabrica, &ModuloTcpAvahi()};
    d.programaCliente.DireccionInvitacion = QStringLiteral("127.0.0.1");
    d.programaCliente.ExtensionesInvitacion = 1;
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    ASSERT_TRUE(d.servidor->SesionReanudable() && d.servidor->SesionReanudable()->Reanudable());
    QElapsedTimer corte;
    corte.start();
    ASSERT_EQ(Cortar(d.programaServidor.Puerto), QString());
    Pulsar(d.servidor, 4);
    ASSERT_EQ(Controles(d.servidor).FG1->TextoMatriz(4), QStringLiteral("X"));
    ASSERT_TRUE(EsperarHasta([&] { return d.servidor->EsperandoAlOtro() && d.cliente->EsperandoAlOtro(); }, 30000));
    // Calls into the silence fail meanwhile; the window stays as it was.
    QTest::qWait(int(std::max<qint64>(0, 30000 - corte.elapsed())));
    EXPECT_TRUE(d.servidor->EsperandoAlOtro() && d.cliente->EsperandoAlOtro());
    EXPECT_EQ(Controles(d.cliente).FG1->TextoMatriz(4), QStringLiteral("*"));
    ASSERT_EQ(Ejecutar(QStringLiteral("nft"), {QStringLiteral("delete"), QStringLiteral("table"),
                                               QStringLiteral("inet"), QStringLiteral("quintaval_corte")}),
              QString());
    ASSERT_TRUE(EsperarHasta([&] { return !d.servidor->EsperandoAlOtro() && !d.cliente->EsperandoAlOtro(); }, 30000));
    ASSERT_TRUE(EsperarHasta([&] { return Controles(d.cliente).FG1->TextoMatriz(4) == QStringLiteral("X"); }));
    EXPECT_EQ(d.cliente->Partida().TurnoActual, 1);
    // And the game goes on the other way.
    Pulsar(d.cliente, 0);
    EXPECT_TRUE(EsperarHasta([&] { return Controles(d.servidor).FG1->TextoMatriz(0) == QStringLiteral("O"); }));
    EXPECT_EQ(d.cierresServidor + d.cierresCliente, 0);
    EXPECT_EQ(d.dialogosServidor.Vistos().filter(MensajeConexionPerdida).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cortes, EnlaceCallado,
                         testing::Values(CasoCorte{"AmbosEsperan", false}, CasoCorte{"ConJugadaSinConfirmar", true}),
                         [](const testing::TestParamInfo<CasoCorte>& c) { return std::string(c.param.nombre); });

}  // namespace
