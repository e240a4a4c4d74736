// The shared game-window frame, driven through tic-tac-toe windows: the wait
// for a send, connection requests, the log's bounds, a link that drops while
// the window only waits, and Enter on the panel buttons.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "games/tres_en_raya/form_ter.h"
#include "marco/controles.h"
#include "platform/rejilla.h"
#include "platform/texto.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// DosVentanas takes this as the factory for its windows, so every pair built from it below plays
// tic-tac-toe.
VentanaJuego* NuevoTER(const Servicios& s) { return new FormTER(s); }

// Cells are numbered row by row from 0, so celda 5 is row 5 / 3 = 1 and column 5 % 3 = 2. The call
// returns right after the click and does not wait for the move to reach the other window; Poner
// does that.
void Pulsar(VentanaJuego* v, int celda) {
    QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {},
                      Controles(v).FG1->RectanguloCelda(celda / 3, celda % 3).center());
}

const QString Titulo = QStringLiteral("Tres en raya");

}  // namespace

// ---- EnviarYEsperar: a client window linked to a bare peer that reads nothing ----

class EsperaDeEnvio : public testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the system pick a free one. It has to be read back into programa before the
        // window is built, because the window learns its port from there.
        ASSERT_TRUE(escucha.listen(QHostAddress::LocalHost, 0));
        programa.Puerto = escucha.serverPort();
        ventana = new FormTER(ServiciosPrueba(programa, dialogos, [this](bool) { ++cierres; }));
        ventana->show();
        // The local call asks for no address, so dialogos needs no script. The peer never accepts
        // the request either: the link is up, but no greeting ever starts.
        QTest::mouseClick(Controles(ventana).CBConLocal, Qt::LeftButton);
        ASSERT_TRUE(EsperarHasta([&] { return escucha.hasPendingConnections(); }));
        peer.reset(escucha.nextPendingConnection());
        // The peer takes almost nothing off the wire, so a large text cannot leave.
        peer->setReadBufferSize(1024);
        // The listener can see the connection before the client's own socket reports it, so the
        // tests may not send until this side says Conectado too.
        ASSERT_TRUE(
            EsperarHasta([&] { return Controles(ventana).Winsock1.EstadoActual() == Conexion::Estado::Conectado; }));
    }
    // A QPointer goes null when its object is destroyed, so this does nothing if the window has
    // already gone by itself.
    void TearDown() override { delete ventana; }

    // Enough to fill every buffer between the two sockets.
    static QString TextoEnorme() { return QString(64 * 1024 * 1024, u'x'); }

    // Milliseconds EnviarYEsperar took.
    qint64 Medir(const QString& texto) {
        // The measured call blocks until the wait ends, so the elapsed time is the whole wait.
        // Callers build large texts beforehand to keep that cost out of the figure.
        QElapsedTimer reloj;
        reloj.start();
        Controles(ventana).EnviarYEsperar(texto);
        return reloj.elapsed();
    }

    QTcpServer escucha;
    // The listener is the Qt parent of the sockets it hands out. Declared after escucha, this
    // pointer is destroyed first and the socket leaves its parent, so it is not deleted twice.
    std::unique_ptr<QTcpSocket> peer;
    Programa programa{false, 0, {}};
    DialogosGuion dialogos{QStringLiteral("cliente")};
    // Watched rather than owned through a smart pointer, since a test may close the window while
    // it is still waiting.
    QPointer<FormTER> ventana;
    int cierres = 0;
};

TEST_F(EsperaDeEnvio, TerminaCuandoElTextoHaSalido) {
    // With a limit of 60 s and a bound of 30 s on the measurement, a wait that merely ran out of
    // time fails the test. The other tests with 60000 rely on the same gap.
    Controles(ventana).EsperaMaximaMs = 60000;
    // Nine characters fit in the socket buffers, so the text can leave although the peer never
    // reads it.
    EXPECT_LT(Medir(QStringLiteral("Seguir|No")), 30000);
    EXPECT_TRUE(Controles(ventana).EnvioCompletado);
}

TEST_F(EsperaDeEnvio, TerminaCuandoElOtroCierra) {
    Controles(ventana).EsperaMaximaMs = 60000;
    const QString texto = TextoEnorme();
    // Nothing runs this timer until events are processed again, which happens inside the wait
    // being measured. abort() drops the link at once, with most of the text still unsent.
    QTimer::singleShot(200, peer.get(), [this] { peer->abort(); });
    EXPECT_LT(Medir(texto), 30000);
    // EnvioCompletado is what tells a text that left from a wait that ended for another reason.
    EXPECT_FALSE(Controles(ventana).EnvioCompletado);
}

TEST_F(EsperaDeEnvio, TerminaAlVencerElPlazo) {
    Controles(ventana).EsperaMaximaMs = 300;
    const QString texto = TextoEnorme();
    const qint64 ms = Medir(texto);
    // The lower bound shows that the wait did not give up early. It is 250 and not 300 to leave
    // room for a timer that fires slightly ahead of time.
    EXPECT_GE(ms, 250);
    EXPECT_LT(ms, 30000);
    EXPECT_FALSE(Controles(ventana).EnvioCompletado);
    // Running out of time ends only the wait; the window itself must survive it.
    EXPECT_TRUE(ventana);
}

TEST_F(EsperaDeEnvio, TerminaCuandoSuVentanaSeCierra) {
    Controles(ventana).EsperaMaximaMs = 60000;
    const QString texto = TextoEnorme();
    // The window is closed while its own EnviarYEsperar is still on the stack, so that call has to
    // return cleanly from a window that is going away. Afterwards the test looks only at its own
    // counter, not at the window.
    QTimer::singleShot(200, ventana, [this] { ventana->CerrarJuego(); });
    EXPECT_LT(Medir(texto), 30000);
    EXPECT_EQ(cierres, 1);
}

// ---- Connection requests ----

class MarcoEntreDos : public testing::Test {
protected:
    // Built afresh for each test but not yet connected: the dialog scripts must be in place before
    // Conectar is called.
    DosVentanas d{NuevoTER};
};

TEST_F(MarcoEntreDos, DosPulsacionesDeConexionLocalConectanConLaSegunda) {
    // The second press abandons the request the server is asking about; the
    // answer comes once the server has seen it go and the new one arrive.
    Paso solicitud = Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar);
    // Both closures below hold this by reference, so the box has to open and be answered before
    // the test returns.
    std::optional<int> primera;
    // The identifier of the first request must be noted before the second press, which replaces
    // it.
    solicitud.alAbrir = [this, &primera] {
        primera = Controles(d.servidor).Winsock1.SolicitudViva();
        QTest::mouseClick(Controles(d.cliente).CBConLocal, Qt::LeftButton);
    };
    // The checks on the optionals come first so that neither is read while empty. If the first
    // request was 1, the box stays open until the live one is, say, 2 and 1 is no longer waiting.
    solicitud.esperarHasta = [this, &primera] {
        const std::optional<int> viva = Controles(d.servidor).Winsock1.SolicitudViva();
        return primera && viva && *viva != *primera && !Controles(d.servidor).Winsock1.SolicitudEnEspera(*primera);
    };
    d.dialogosServidor.Agregar(solicitud);
    // Only one request box is scripted, so the second request must be answered through the box
    // that the first one opened.
    d.dialogosServidor.Agregar(
        Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana")));
    d.dialogosServidor.Agregar(
        Pregunta(d.servidor->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("1")));
    d.GuionCliente(QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    // An answer of "1" means oneself and "2" the other player. The server said 1 and the client 2,
    // so both name the server, which is player 0 in both windows.
    EXPECT_EQ(d.servidor->Partida().TurnoActual, 0);
    EXPECT_EQ(d.cliente->Partida().TurnoActual, 0);
}

TEST(SolicitudPendiente, UnPeerQueInundaAntesDeSerAceptadoSeCorta) {
    DialogosGuion dialogos(QStringLiteral("servidor"));
    Programa programa{true, PuertoLibre(), {}};
    QPointer<FormTER> s = new FormTER(ServiciosPrueba(programa, dialogos, [](bool) {}));
    s->show();
    QTcpSocket peer;
    Paso solicitud = Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar);
    // Eight pieces of 1 MiB are queued while the box is open, so all 8 MiB belong to a peer nobody
    // has accepted.
    solicitud.alAbrir = [&peer] {
        const QByteArray trozo(1024 * 1024, 'x');
        for (int i = 0; i < 8; ++i) peer.write(trozo);
    };
    // The peer never hangs up by itself, so its socket becomes unconnected only when the server
    // cuts it. The user's acceptance then comes too late and leads to the next box.
    solicitud.esperarHasta = [&peer] { return peer.state() == QAbstractSocket::UnconnectedState; };
    dialogos.Agregar(solicitud);
    dialogos.Agregar(Caja(QStringLiteral("El otro jugador ha abandonado la solicitud de conexión. Se sigue esperando."),
                          TituloSolicitud));
    peer.connectToHost(QHostAddress::LocalHost, quint16(programa.Puerto));
    EXPECT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }, 10000));
    // Gives the window time to come back from the last box before its state is read: it must be
    // listening again, not closed.
    QTest::qWait(50);
    EXPECT_EQ(Controles(s).Winsock1.EstadoActual(), Conexion::Estado::Escuchando);
    delete s;
}

// ---- A connected pair ----

class PartidaMarco : public testing::Test {
protected:
    void SetUp() override {
        // The boxes open during Conectar, so they are scripted first. Answers 1 and 2 agree on the
        // server, which is why it moves first in the tests below.
        d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
        ASSERT_TRUE(d.Conectar());
    }
    // Requires quien to be on turn and celda to be free. The mark is read from the mover's own
    // board straight after the click, then awaited on the other board, so the next player does not
    // move before having seen this one.
    void Poner(VentanaJuego* quien, VentanaJuego* otro, int celda) {
        Pulsar(quien, celda);
        const QString marca = Controles(quien).FG1->TextoMatriz(celda);
        ASSERT_TRUE(EsperarHasta([&] { return Controles(otro).FG1->TextoMatriz(celda) == marca; }))
            << "celda " << celda;
    }
    // The server wins with the top row.
    void GanaElServidor() {
        // The server takes 0 and 1 and the client 3 and 4, so cell 2 completes 0-1-2 before the
        // client can finish 3-4-5.
        Poner(d.servidor, d.cliente, 0);
        Poner(d.cliente, d.servidor, 3);
        Poner(d.servidor, d.cliente, 1);
        Poner(d.cliente, d.servidor, 4);
        d.dialogosServidor.Agregar(
            Caja(QStringLiteral("¡Ha ganado! Consiguió hacer tres en raya antes que su rival.\r\n"
                                "Pulse sobre el tablero para continuar."),
                 QStringLiteral("Enhorabuena")));
        d.dialogosCliente.Agregar(
            Caja(NombreFijo(QStringLiteral("Ana")) + QStringLiteral(" ha conseguido tres en raya antes que usted.\r\n"
                                                                    "Pulse sobre el tablero para continuar."),
                 QStringLiteral("Ha perdido")));
        // A plain click, because the winning move also opens a box in each window. Both scripts
        // must be ready by now, and the end is awaited on both sides.
        Pulsar(d.servidor, 2);
        ASSERT_TRUE(EsperarHasta(
            [&] { return d.cliente->Partida().PartidaTerminada && d.servidor->Partida().PartidaTerminada; }));
    }
    DosVentanas d{NuevoTER};
};

TEST_F(PartidaMarco, ElRegistroAcotaLoQueAnadeElOtro) {
    const QString relleno(64 * 1024, u'n');
    // Forty names of 65536 characters come to about 2.6 million, all of which the server would log
    // if nothing limited it.
    for (int i = 0; i < 40; ++i) Controles(d.cliente).EnviarMensaje(QStringLiteral("Nombre|") + relleno);
    // Texts carry no terminator and can arrive joined. The pause lets the server take in the
    // filler, so that the last name is read by itself.
    QTest::qWait(50);
    Controles(d.cliente).EnviarMensaje(QStringLiteral("Nombre|Fin"));
    // Data arrives in order, so once this name is stored the filler before it has been read.
    ASSERT_TRUE(
        EsperarHasta([&] { return d.servidor->NombreGuardado(1) == NombreFijo(QStringLiteral("Fin")); }, 20000));
    const QStringList lineas = LineasLog(*d.servidor);
    EXPECT_LE(lineas.size(), VentanaJuego::MaximoLineasLog);
    // A stored line may be one character longer than MaximoLineaLog.
    for (const QString& l : lineas) EXPECT_LE(l.size(), VentanaJuego::MaximoLineaLog + 1);
    EXPECT_EQ(lineas.back(), QStringLiteral("Va a jugar contra Fin"));
    // Without a lower bound, a log that had simply been emptied would pass the checks above.
    EXPECT_GT(lineas.size(), 40);
    // Still playing as before.
    Poner(d.servidor, d.cliente, 4);
}

TEST_F(PartidaMarco, ElOtroSeVaMientrasSeEsperaLaRespuestaDeOtraPartida) {
    GanaElServidor();
    // The server wants another game and waits; the client's window goes away.
    d.dialogosServidor.Agregar(
        Caja(QStringLiteral("¿Desea jugar otra partida?"), Titulo, Botones::SiNo, Respuesta::Si));
    // The game is over, so this click makes no move although cell 4 is taken: it dismisses the
    // finished board and brings up the question.
    Pulsar(d.servidor, 4);
    // Seguir[0] is the server's answer as the client sees it. Closing the client only after it
    // arrives ensures that the server is already waiting for a reply.
    ASSERT_TRUE(EsperarHasta([&] { return d.cliente->Partida().Seguir[0]; }));
    d.dialogosServidor.Agregar(Caja(MensajeGuardiaJuego, QStringLiteral("Quintaval13")));
    d.cliente->CerrarJuego();
    EXPECT_TRUE(EsperarHasta([&] { return d.servidor.isNull(); }));
    EXPECT_EQ(d.cierresServidor, 1);
}

TEST_F(PartidaMarco, UnNoJustoAntesDeCortarseMuestraSuAvisoYCierraUnaVez) {
    GanaElServidor();
    d.dialogosCliente.Agregar(Caja(QStringLiteral("¿Desea jugar otra partida?"), Titulo, Botones::SiNo, Respuesta::No));
    // The refusal and the cut arrive almost together. This is the only box scripted for the
    // server, so the warning about a lost link must not appear as well.
    d.dialogosServidor.Agregar(
        Caja(QStringLiteral("Luis no desea jugar otra partida. Va a finalizarse la conexión y a cerrarse la ventana."),
             QStringLiteral("Quintaval13")));
    Pulsar(d.cliente, 4);
    EXPECT_TRUE(EsperarHasta([&] { return d.servidor.isNull() && d.cliente.isNull(); }));
    // Leaves time for a second closing notice to arrive, which would raise a count above 1.
    QTest::qWait(100);
    EXPECT_EQ(d.cierresServidor, 1);
    EXPECT_EQ(d.cierresCliente, 1);
}

TEST(SaludoCortado, ElClienteQueEsperaElPrimerTurnoSabeQueElServidorSeFue) {
    DosVentanas d{NuevoTER};
    d.dialogosServidor.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    d.dialogosServidor.Agregar(
        Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana")));
    // The server's user closes the window with the first-turn prompt still open.
    Paso turno =
        Pregunta(d.servidor->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("1"));
    // Held open until the window closes; meanwhile the client answers and only
    // waits. The server window stays alive while its handler runs.
    turno.esperarHasta = [&d] { return !d.servidor->isVisible(); };
    // The 300 ms let the client answer its own prompts and begin to wait. With the window as
    // context, the timer is dropped if the window is destroyed earlier.
    turno.alAbrir = [&d] { QTimer::singleShot(300, d.servidor, [&d] { d.servidor->CerrarJuego(); }); };
    d.dialogosServidor.Agregar(turno);
    d.GuionCliente(QStringLiteral("Luis"), QStringLiteral("2"));
    // The first turn was never settled, so the notice is the session one and not
    // MensajeGuardiaJuego, which a pair that has played gets.
    d.dialogosCliente.Agregar(Caja(MensajeGuardiaSesion, QStringLiteral("Quintaval13")));
    // Pressed directly instead of through Conectar, since this greeting is never completed.
    QTest::mouseClick(Controles(d.cliente).CBConLocal, Qt::LeftButton);
    EXPECT_TRUE(EsperarHasta([&] { return d.cliente.isNull() && d.servidor.isNull(); }, 10000));
    EXPECT_EQ(d.cierresCliente, 1);
    EXPECT_EQ(d.cierresServidor, 1);
}

// ---- A name and the first-turn answer in one text ----

// The client's name and first-turn answer reach the server joined, while its
// name prompt is open or once it has answered both prompts: the name stays
// the name and the answer settles the first turn.
class NombreYTurnoJuntos : public testing::TestWithParam<bool> {};

TEST_P(NombreYTurnoJuntos, ElServidorLeeAmbosYResuelve) {
    const bool conLaPreguntaAbierta = GetParam();
    DialogosGuion dialogos(QStringLiteral("servidor"));
    Programa programa{true, PuertoLibre(), {}};
    QPointer<FormTER> s = new FormTER(ServiciosPrueba(programa, dialogos));
    PeerCrudo peer;
    const QString junto = QStringLiteral("Nombre|Clienteturno|1");
    dialogos.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    Paso nombre = Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana"));
    // Eleccion holds -1 for a player who has not answered; index 0 is the server and 1 the client.
    // Keeping the name prompt open until [1] changes proves that the joined text was read during
    // the prompt.
    if (conLaPreguntaAbierta) {
        nombre.alAbrir = [&] { peer.Enviar(junto); };
        nombre.esperarHasta = [&] { return s->Eleccion()[1] != -1; };
    }
    dialogos.Agregar(nombre);
    dialogos.Agregar(Pregunta(s->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("2")));
    ASSERT_TRUE(peer.Conectar(programa.Puerto));
    // The first-turn prompt is the server's last, so once [0] is set both have been answered and
    // the text finds no prompt open.
    if (!conLaPreguntaAbierta) {
        ASSERT_TRUE(EsperarHasta([&] { return s->Eleccion()[0] != -1; }));
        peer.Enviar(junto);
    }
    // Both say the client starts: no lot is drawn.
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Turnodef|10")));
    // "Clienteturno|1" has to be divided just before "turno|", leaving "Cliente" as the name and 1
    // as the answer.
    EXPECT_EQ(s->NombreVisible(1), QStringLiteral("Cliente"));
    EXPECT_TRUE(LineasLog(*s).contains(QStringLiteral("Va a jugar contra Cliente")));
    delete s;
    EXPECT_FALSE(dialogos.Pendientes());
}

INSTANTIATE_TEST_SUITE_P(Saludo, NombreYTurnoJuntos, testing::Bool(), [](const testing::TestParamInfo<bool>& i) {
    return std::string(i.param ? "ConLaPreguntaDelNombreAbierta" : "TrasResponderAmbas");
});

// The server's name and its first-turn decision, joined, reach the client.
TEST(SaludoJunto, ElClienteLeeElNombreYElPrimerTurnoDeUnTexto) {
    QTcpServer escucha;
    ASSERT_TRUE(escucha.listen(QHostAddress::LocalHost, 0));
    DialogosGuion dialogos(QStringLiteral("cliente"));
    Programa programa{false, escucha.serverPort(), {}};
    QPointer<FormTER> c = new FormTER(ServiciosPrueba(programa, dialogos));
    c->show();
    dialogos.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Cliente"), QStringLiteral("Luis")));
    dialogos.Agregar(Pregunta(c->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("2")));
    QTest::mouseClick(Controles(c).CBConLocal, Qt::LeftButton);
    ASSERT_TRUE(EsperarHasta([&] { return escucha.hasPendingConnections(); }));
    PeerCrudo peer;
    peer.AdoptarSocket(escucha.nextPendingConnection());
    // The peer plays the server: the client sends its name and first-turn answer after this
    // acceptance, which names the game.
    peer.Enviar(QStringLiteral("Solicitud aceptada|TER"));
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("turno|2")));
    // The name ends in the letter that begins the keyword, differing only in case. The split must
    // fall before "Turnodef|", so that "Robert" keeps its last t.
    peer.Enviar(QStringLiteral("Nombre|RobertTurnodef|00"));
    ASSERT_TRUE(EsperarHasta([&] { return c->Partida().PrimerTurnoResuelto; }));
    EXPECT_EQ(c->NombreVisible(0), QStringLiteral("Robert"));
    // Whole lines are compared, so the blank at the end is part of what is expected.
    EXPECT_TRUE(
        LineasLog(*c).contains(QStringLiteral("Por decisión mutua comienza jugando Robert. Robert es su turno. ")));
    delete c;
    EXPECT_FALSE(dialogos.Pendientes());
}

// ---- An invitation ----

// Opened from an invitation, "CONECTAR" offers the link's address.
TEST(Invitacion, LaPreguntaDeLaDireccionProponeLaDeLaInvitacion) {
    QTcpServer escucha;
    ASSERT_TRUE(escucha.listen(QHostAddress::LocalHost, 0));
    DialogosGuion dialogos(QStringLiteral("cliente"));
    Programa programa{false, escucha.serverPort(), {}};
    // Set before the window is built, since the window receives it through its services.
    programa.DireccionInvitacion = QStringLiteral("127.0.0.1");
    QPointer<FormTER> c = new FormTER(ServiciosPrueba(programa, dialogos));
    c->show();
    // The third argument is the text the prompt must already propose and the fourth what the user
    // enters. Without an invitation the proposal would not be this address.
    dialogos.Agregar(Pregunta(QStringLiteral("¿Con qué ordenador desea conectar? Introduzca su IP: "),
                              QStringLiteral("Conectar"), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1")));
    QTest::mouseClick(Controles(c).CbConectar, Qt::LeftButton);
    EXPECT_TRUE(EsperarHasta([&] { return escucha.hasPendingConnections(); }));
    delete c;
    EXPECT_FALSE(dialogos.Pendientes());
}

// ---- Keyboard ----

TEST(TecladoMarco, IntroEnElBotonEnfocadoLoPulsa) {
    DosVentanas d{NuevoTER};
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    // A widget has keyboard focus only while its window is active, so both are requested and then
    // awaited before the key is sent.
    d.cliente->activateWindow();
    Controles(d.cliente).CBConLocal->setFocus();
    ASSERT_TRUE(EsperarHasta([&] { return Controles(d.cliente).CBConLocal->hasFocus(); }));
    QTest::keyClick(Controles(d.cliente).CBConLocal, Qt::Key_Return);
    // Conectar is not used, so the key alone starts the call. Each window settles the first turn
    // for itself, hence the check on both.
    EXPECT_TRUE(EsperarHasta(
        [&] { return d.servidor->Partida().PrimerTurnoResuelto && d.cliente->Partida().PrimerTurnoResuelto; }));
}
