#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>

#include "games/tres_en_raya/form_ter.h"
#include "marco/controles.h"
#include "support/cliente_contra_peer.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

const QString PreguntaDireccion = QStringLiteral("¿Con qué ordenador desea conectar? Introduzca su IP: ");
// TEST-NET-2, behind one end of a veth pair whose other end takes nothing: a SYN there gets no answer.
const QString DireccionMuda = QStringLiteral("198.51.100.2");

// The test thread, which makes every socket of the window, moves to a network of
// its own with its loopback and a route into nothing; it goes with the process.
QString RedSinRespuesta() {
    if (geteuid() != 0) return QStringLiteral("hace falta ser root para crear una red propia");
    const QString ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
    if (ip.isEmpty()) return QStringLiteral("falta ip (paquete iproute2)");
    if (unshare(CLONE_NEWNET) != 0)
        return QStringLiteral("no se puede crear un espacio de red propio: %1")
            .arg(QString::fromLocal8Bit(strerror(errno)));
    const QList<QStringList> pasos{
        {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")},
        {QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("qmudo"), QStringLiteral("type"),
         QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), QStringLiteral("qsumidero")},
        {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("qmudo"), QStringLiteral("up")},
        {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("qsumidero"), QStringLiteral("up")},
        {QStringLiteral("addr"), QStringLiteral("add"), QStringLiteral("198.51.100.1/24"), QStringLiteral("dev"),
         QStringLiteral("qmudo")},
        // No ARP to fail: frames for a machine nobody is go out and are dropped.
        {QStringLiteral("neigh"), QStringLiteral("add"), DireccionMuda, QStringLiteral("lladdr"),
         QStringLiteral("02:00:00:00:00:02"), QStringLiteral("dev"), QStringLiteral("qmudo"), QStringLiteral("nud"),
         QStringLiteral("permanent")}};
    for (const QStringList& paso : pasos) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(ip, paso);
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("ip %1 falló: %2").arg(paso.join(u' '), QString::fromLocal8Bit(p.readAll()));
    }
    return {};
}

struct CasoIntento {
    const char* nombre;
    QString direccion;
    // What the status line and the log say; %1 is the address.
    QString aviso;
    bool redMuda = false;
    // The server's end takes the call and hangs up before accepting it.
    bool cuelga = false;
};

// A client window whose first attempt fails, then one to a listening server works.
class IntentoDelCliente : public testing::TestWithParam<CasoIntento> {
protected:
    void SetUp() override {
        if (GetParam().redMuda) {
            if (const QString motivo = RedSinRespuesta(); !motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
        }
        // After the move, so that the server listens on the test's own loopback.
        contra = std::make_unique<ClienteContraPeer<FormTER>>();
    }

    QString Estado() const { return Controles(contra->cliente).TBEstado->text(); }

    // Presses "CONECTAR" and types `direccion`.
    void Llamar(const QString& direccion) {
        contra->dialogos.Agregar(Pregunta(PreguntaDireccion, QStringLiteral("Conectar"), QString(), direccion));
        QTest::mouseClick(Controles(contra->cliente).CbConectar, Qt::LeftButton);
        ASSERT_TRUE(EsperarHasta([&] { return !contra->dialogos.Pendientes(); }));
    }

    std::unique_ptr<ClienteContraPeer<FormTER>> contra;
};

TEST_P(IntentoDelCliente, ElFalloSeDiceEnLaLineaDeEstadoSinCajaYOtroIntentoFunciona) {
    const CasoIntento& caso = GetParam();
    // Long enough that only a real answer ends the attempt, but for the silent one.
    Controles(contra->cliente).Winsock1.EstablecerEsperaConexion(caso.redMuda ? 300 : 60000);
    Llamar(caso.direccion);
    EXPECT_EQ(Estado(), QStringLiteral("Conectando con %1…").arg(caso.direccion));
    if (caso.cuelga) {
        ASSERT_TRUE(EsperarHasta([&] { return contra->escucha.hasPendingConnections(); }));
        contra->escucha.nextPendingConnection()->close();
    }
    const QString aviso = caso.aviso.contains(u'%') ? caso.aviso.arg(caso.direccion) : caso.aviso;
    ASSERT_TRUE(EsperarHasta([&] { return Estado() == aviso; }, 45000)) << Estado().toStdString();
    EXPECT_EQ(LineasLog(*contra->cliente).filter(aviso).size(), 1);
    const qsizetype vistos = contra->dialogos.Vistos().size();
    // Nothing more comes of it: no box, no second notice.
    QTest::qWait(50);
    EXPECT_EQ(contra->dialogos.Vistos().size(), vistos);
    EXPECT_FALSE(contra->escucha.hasPendingConnections());
    EXPECT_EQ(contra->cierres, 0);

    ASSERT_TRUE(contra->Saludar(QStringLiteral("TER")));
}

INSTANTIATE_TEST_SUITE_P(
    Fallos, IntentoDelCliente,
    testing::Values(
        // The server listens on 127.0.0.1 only: the rest of loopback refuses.
        CasoIntento{"Rechazado", QStringLiteral("127.0.0.2"),
                    QStringLiteral("El otro ordenador ha rechazado la conexión.")},
        CasoIntento{"DireccionDesconocida", QStringLiteral("nadie.invalid"),
                    QStringLiteral("No se encuentra la dirección %1.")},
        CasoIntento{"SinRespuesta", DireccionMuda, QStringLiteral("No hay respuesta de %1."), true},
        CasoIntento{"Colgado", QStringLiteral("127.0.0.1"),
                    QStringLiteral("El otro ordenador ha cerrado la conexión sin aceptarla."), false, true}),
    [](const testing::TestParamInfo<CasoIntento>& c) { return std::string(c.param.nombre); });

// Pressing again abandons the attempt under way: its bound passes unheard.
TEST(IntentoAbandonado, ElIntentoAnteriorNoSeDiceCuandoSeVuelveAPulsar) {
    if (const QString motivo = RedSinRespuesta(); !motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
    ClienteContraPeer<FormTER> contra;
    Controles controles(contra.cliente);
    controles.Winsock1.EstablecerEsperaConexion(300);
    contra.dialogos.Agregar(Pregunta(PreguntaDireccion, QStringLiteral("Conectar"), QString(), DireccionMuda));
    QTest::mouseClick(controles.CbConectar, Qt::LeftButton);
    ASSERT_TRUE(EsperarHasta([&] { return !contra.dialogos.Pendientes(); }));
    QTest::mouseClick(controles.CBConLocal, Qt::LeftButton);
    ASSERT_TRUE(EsperarHasta([&] { return contra.escucha.hasPendingConnections(); }));
    // The server has not accepted yet: the window still says it is connecting.
    QTest::qWait(600);
    EXPECT_EQ(controles.TBEstado->text(), QStringLiteral("Conectando con 127.0.0.1…"));
    EXPECT_TRUE(LineasLog(*contra.cliente).filter(QStringLiteral("No hay respuesta")).isEmpty());
    EXPECT_EQ(controles.Winsock1.EstadoActual(), Conexion::Estado::Conectado);
}

}  // namespace
