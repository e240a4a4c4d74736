// The negotiation of extensions between two copies of the program, and what a
// peer that speaks only the documented protocol sees of it: nothing.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include "comun/extensiones.h"
#include "games/batalla_naval/form_bar.h"
#include "games/estratega/form_estratega.h"
#include "games/tres_en_raya/form_ter.h"
#include "marco/controles.h"
#include "support/descubrimiento_guion.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

const QString Oferta = QStringLiteral("Extensiones|010003");

struct Juego {
    const char* nombre;
    const DescriptorJuego& (*descriptor)();
    // What the game shows once the first turn is known: its box, if any.
    const char* cajaAlEmpezar;
};

const Juego Juegos[] = {
    {"TER", DescriptorTresEnRaya, nullptr},
    {"BAR", DescriptorBatallaNaval, "Coloque sus barcos"},
    {"MES", DescriptorMiniEstratega, nullptr},
    {"EST", DescriptorEstratega, nullptr},
};

// Test names, not bytes, when gtest prints a case.
void PrintTo(const Juego& j, std::ostream* os) { *os << j.nombre; }

void CajaAlEmpezar(const Juego& j, DialogosGuion& d) {
    if (j.cajaAlEmpezar) d.Agregar(Caja(QString::fromUtf8(j.cajaAlEmpezar), QStringLiteral("Quintaval13")));
}

bool JuegoLimpio(VentanaJuego* v) { return v->InterfazJuego().JuegoLimpio(); }

// Everything a bare socket got until its peer closed.
QString TodoHastaElCierre(PeerCrudo& peer) {
    EXPECT_TRUE(EsperarHasta([&] { return peer.Socket().state() == QAbstractSocket::UnconnectedState; }));
    return peer.Recibido() + QString::fromUtf8(peer.Socket().readAll());
}

}  // namespace

// ---- Two copies that both speak them ----

TEST(Extensiones, DosVentanasQueSeEncuentranEnLaRedLocalLasAcuerdan) {
    DescubrimientoGuion red;
    DosVentanas d([](const Servicios& s) { return new FormTER(s); }, {}, &red);
    // "CONEXIÓN LOCAL" calls this machine: the window found announced on its port is the one called.
    ASSERT_TRUE(EsperarHasta([&] { return d.cliente->ServidoresEnRed() && !d.cliente->ServidoresEnRed()->Vacia(); }));
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    EXPECT_EQ(d.servidor->ExtensionesAcordadas(), ExtensionesPropias);
    EXPECT_EQ(d.cliente->ExtensionesAcordadas(), ExtensionesPropias);
    EXPECT_TRUE(JuegoLimpio(d.servidor));
    EXPECT_TRUE(JuegoLimpio(d.cliente));
    // The rest of the handshake is untouched.
    EXPECT_EQ(d.cliente->NombreVisible(0), QStringLiteral("Ana"));
    EXPECT_EQ(d.servidor->NombreVisible(1), QStringLiteral("Luis"));
}

// A client opened from an invitation that says its server speaks them offers
// them first; what the server answers decides.
TEST(Extensiones, ElClienteDeUnaInvitacionLasOfreceYSigueLaRespuesta) {
    const struct {
        const char* caso;
        QString respuesta;
        bool limpio;
    } casos[] = {
        {"acepta el juego limpio", QStringLiteral("Extensiones|010001"), true},
        {"nada en común", QStringLiteral("Extensiones|010000"), false},
        {"más de lo ofrecido", QStringLiteral("Extensiones|010007"), false},
        {"otra versión mayor", QStringLiteral("Extensiones|020001"), false},
        {"mal formada", QStringLiteral("Extensiones|01zz01"), false},
        {"sin respuesta", QString(), false},
    };
    for (const auto& caso : casos) {
        QTcpServer escucha;
        ASSERT_TRUE(escucha.listen(QHostAddress::LocalHost, 0));
        DialogosGuion dialogos(QStringLiteral("cliente"));
        Programa programa{false, escucha.serverPort(), {}};
        programa.DireccionInvitacion = QStringLiteral("127.0.0.1");
        programa.ExtensionesInvitacion = 1;
        QPointer<FormTER> c = new FormTER(ServiciosPrueba(programa, dialogos));
        c->show();
        dialogos.Agregar(Pregunta(QStringLiteral("¿Con qué ordenador desea conectar? Introduzca su IP: "),
                                  QStringLiteral("Conectar"), QStringLiteral("127.0.0.1"),
                                  QStringLiteral("127.0.0.1")));
        dialogos.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Cliente"), QStringLiteral("Luis")));
        dialogos.Agregar(
            Pregunta(c->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("2")));
        QTest::mouseClick(Controles(c).CbConectar, Qt::LeftButton);
        ASSERT_TRUE(EsperarHasta([&] { return escucha.hasPendingConnections(); })) << caso.caso;
        PeerCrudo peer;
        peer.AdoptarSocket(escucha.nextPendingConnection());
        peer.Enviar(QStringLiteral("Solicitud aceptada|TER"));
        ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("turno|2"))) << caso.caso;
        // The offer is the very first thing the client says.
        EXPECT_EQ(peer.Recibido(), Oferta + QStringLiteral("Nombre|Luisturno|2")) << caso.caso;
        // Answer, name and decision in one text: the answer is read first.
        peer.Enviar(caso.respuesta + QStringLiteral("Nombre|RivalTurnodef|00"));
        ASSERT_TRUE(EsperarHasta([&] { return c->Partida().PrimerTurnoResuelto; })) << caso.caso;
        EXPECT_EQ(JuegoLimpio(c), caso.limpio) << caso.caso;
        EXPECT_EQ(c->NombreVisible(0), QStringLiteral("Rival")) << caso.caso;
        delete c;
        EXPECT_FALSE(dialogos.Pendientes()) << caso.caso;
    }
}

// An offer that comes late, or a second answer, changes nothing.
TEST(Extensiones, ElServidorSoloLeeLaOfertaComoLoPrimeroDelCliente) {
    for (const bool alPrincipio : {true, false}) {
        DialogosGuion dialogos(QStringLiteral("servidor"));
        Programa programa{true, PuertoLibre(), {}};
        QPointer<FormTER> s = new FormTER(ServiciosPrueba(programa, dialogos));
        dialogos.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
        dialogos.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana")));
        dialogos.Agregar(
            Pregunta(s->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("1")));
        PeerCrudo peer;
        ASSERT_TRUE(peer.Conectar(programa.Puerto));
        ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Solicitud aceptada|TER")));
        peer.Enviar(alPrincipio ? Oferta + QStringLiteral("Nombre|Luisturno|2")
                                : QStringLiteral("Nombre|Luis") + Oferta + QStringLiteral("turno|2"));
        ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Turnodef|00")));
        EXPECT_EQ(JuegoLimpio(s), alPrincipio);
        // The answer goes before the decision, and only to an offer.
        const QString recibido = peer.Recibido();
        EXPECT_EQ(recibido.contains(Oferta), alPrincipio) << recibido.toStdString();
        if (alPrincipio) {
            EXPECT_LT(recibido.indexOf(Oferta), recibido.indexOf(QStringLiteral("Turnodef|")));
        }
        // A late offer from a client is not its name either.
        EXPECT_EQ(s->NombreVisible(1),
                  alPrincipio ? QStringLiteral("Luis") : (QStringLiteral("Luis") + Oferta).left(15));
        delete s;
        EXPECT_FALSE(dialogos.Pendientes());
    }
}

// ---- A peer that speaks only the documented protocol ----

class ProtocoloDeSiempre : public testing::TestWithParam<Juego> {};

// A server window: whatever the client sends, the server sends what it always did.
TEST_P(ProtocoloDeSiempre, ElServidorEnviaLosMismosBytes) {
    const Juego& j = GetParam();
    DialogosGuion dialogos(QStringLiteral("servidor"));
    Programa programa{true, PuertoLibre(), {}};
    DescubrimientoGuion red;
    QPointer<VentanaJuego> s = j.descriptor().Crear(ServiciosPrueba(programa, dialogos, {}, &red));
    dialogos.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    dialogos.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana")));
    dialogos.Agregar(Pregunta(s->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("1")));
    CajaAlEmpezar(j, dialogos);
    // It tells the network it speaks them: a plain client cannot know.
    ASSERT_EQ(red.Anunciados().size(), 1u);
    EXPECT_EQ(red.Anunciados().front().Extensiones, VersionExtensiones);
    PeerCrudo peer;
    ASSERT_TRUE(peer.Conectar(programa.Puerto));
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Solicitud aceptada|")));
    // Its first text split where an offer's keyword would begin.
    peer.Enviar(QStringLiteral("N"));
    QTest::qWait(20);
    peer.Enviar(QStringLiteral("ombre|Luisturno|2"));
    ASSERT_TRUE(EsperarHasta([&] { return s->Partida().PrimerTurnoResuelto && !dialogos.Pendientes(); }));
    EXPECT_FALSE(JuegoLimpio(s));
    EXPECT_EQ(s->NombreVisible(1), QStringLiteral("Luis"));
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Turnodef|00")));
    delete s;
    EXPECT_EQ(TodoHastaElCierre(peer), QStringLiteral("Solicitud aceptada|") + QString::fromUtf8(j.nombre) +
                                           QStringLiteral("Nombre|AnaTurnodef|00"));
}

// A client window that calls a server it knows nothing of, or one announced
// without the extensions, says what it always did.
TEST_P(ProtocoloDeSiempre, ElClienteEnviaLosMismosBytes) {
    const Juego& j = GetParam();
    for (const bool anunciadoSinExtensiones : {false, true}) {
        QTcpServer escucha;
        ASSERT_TRUE(escucha.listen(QHostAddress::LocalHost, 0));
        DialogosGuion dialogos(QStringLiteral("cliente"));
        Programa programa{false, escucha.serverPort(), {}};
        DescubrimientoGuion red;
        if (anunciadoSinExtensiones)
            red.Aparecer(ServidorDePrueba(QStringLiteral("antiguo"), QStringLiteral("127.0.0.1"), programa.Puerto,
                                          QString::fromUtf8(j.nombre)));
        QPointer<VentanaJuego> c = j.descriptor().Crear(ServiciosPrueba(programa, dialogos, {}, &red));
        c->show();
        if (anunciadoSinExtensiones) {
            ASSERT_TRUE(EsperarHasta([&] { return !c->ServidoresEnRed()->Vacia(); }));
        }
        dialogos.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Cliente"), QStringLiteral("Luis")));
        dialogos.Agregar(
            Pregunta(c->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("2")));
        CajaAlEmpezar(j, dialogos);
        QTest::mouseClick(Controles(c).CBConLocal, Qt::LeftButton);
        ASSERT_TRUE(EsperarHasta([&] { return escucha.hasPendingConnections(); }));
        PeerCrudo peer;
        peer.AdoptarSocket(escucha.nextPendingConnection());
        peer.Enviar(QStringLiteral("Solicitud aceptada|") + QString::fromUtf8(j.nombre));
        ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("turno|2")));
        // A name that holds the answer's keyword is still a name.
        peer.Enviar(QStringLiteral("Nombre|Rival") + Oferta + QStringLiteral("Turnodef|00"));
        ASSERT_TRUE(EsperarHasta([&] { return c->Partida().PrimerTurnoResuelto && !dialogos.Pendientes(); }));
        EXPECT_FALSE(JuegoLimpio(c));
        EXPECT_EQ(c->NombreVisible(0), (QStringLiteral("Rival") + Oferta).left(15));
        delete c;
        EXPECT_EQ(TodoHastaElCierre(peer), QStringLiteral("Nombre|Luisturno|2")) << anunciadoSinExtensiones;
    }
}

INSTANTIATE_TEST_SUITE_P(Juegos, ProtocoloDeSiempre, testing::ValuesIn(Juegos),
                         [](const testing::TestParamInfo<Juego>& i) { return std::string(i.param.nombre); });
