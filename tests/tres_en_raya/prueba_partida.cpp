// Two real tic-tac-toe windows (or one and a bare socket) over loopback TCP,
// played through the grid as a user would.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include "games/tres_en_raya/form_ter.h"
#include "marco/controles.h"
#include "platform/rejilla.h"
#include "platform/texto.h"
#include "support/cliente_contra_peer.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

const QString PreguntaOtra = QStringLiteral("¿Desea jugar otra partida?");
const QString Titulo = QStringLiteral("Tres en raya");
const QString TextoGanado = QStringLiteral(
    "¡Ha ganado! Consiguió hacer tres en raya antes que su rival.\r\nPulse sobre el tablero para continuar.");

// The name goes through NombreFijo here, the form NombreGuardado also holds, whereas the score
// text and the farewell use the cut name without it. Callers pass the whole name, even one longer
// than fifteen characters.
QString TextoPerdido(const QString& nombreGanador) {
    return NombreFijo(nombreGanador) +
           QStringLiteral(" ha conseguido tres en raya antes que usted.\r\nPulse sobre el tablero para continuar.");
}

// The numbers are turned into text first so that the five-string form of arg can fill every place
// in one pass. Chained calls would search the text again after each step, and a player name
// containing something like %2 would then swallow a later value.
QString Marcador(const QString& s, int ms, const QString& c, int mc, const QString& empieza) {
    return QStringLiteral("Marcador actual: \r\n%1  %2 : %3 %4\r\nComienza jugando %5.")
        .arg(s, QString::number(ms), c, QString::number(mc), empieza);
}

VentanaJuego* NuevoTER(const Servicios& s) { return new FormTER(s); }

// The cast is unchecked, so it holds only for windows built by NuevoTER. Once the window is
// destroyed the QPointer is null and so is the result.
FormTER* TER(const QPointer<VentanaJuego>& v) { return static_cast<FormTER*>(v.data()); }

// Cells are numbered 0 to 8 by rows, and an empty one reads "*", so comparisons with "*"
// throughout the tests mean that no mark is there.
QString Celda(VentanaJuego* v, int i) { return Controles(v).FG1->TextoMatriz(i); }

// Turns the cell number into a row and a column, three to a row: cell 5 gives row 1, column 2. The
// click goes through the widget's own mouse handling, so a refused move is seen only in the status
// text and the unchanged cell.
void Pulsar(VentanaJuego* v, int celda) {
    QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {},
                      Controles(v).FG1->RectanguloCelda(celda / 3, celda % 3).center());
}

}  // namespace

// Both windows are built anew for each test, not yet connected. S() and C() read the QPointers on
// each call, so they must not be used once a test has let its windows close.
class PartidaTER : public testing::Test {
protected:
    DosVentanas d{NuevoTER};
    FormTER* S() { return TER(d.servidor); }
    FormTER* C() { return TER(d.cliente); }

    // A mark put down: waits until the other window shows it.
    void Poner(VentanaJuego* quien, VentanaJuego* otro, int celda) {
        // The mark is read back from the clicked window, so the helper works for X and O alike. An
        // unchanged "*" means the move was refused, and the status text is printed as the reason.
        // A failed ASSERT leaves only this helper, and the calling test goes on with its next
        // line.
        Pulsar(quien, celda);
        const QString marca = Controles(quien).FG1->TextoMatriz(celda);
        ASSERT_NE(marca, QStringLiteral("*")) << Controles(quien).TBEstado->text().toStdString();
        ASSERT_TRUE(EsperarHasta([&] { return Celda(otro, celda) == marca; })) << "celda " << celda;
    }
    // Lifting is checked in the mover's own window only. The wait for the other window comes with
    // the second click, when the whole move has been made.
    void Mover(VentanaJuego* quien, VentanaJuego* otro, int desde, int hasta) {
        Pulsar(quien, desde);
        ASSERT_EQ(Celda(quien, desde), QStringLiteral("*"));
        Poner(quien, otro, hasta);
    }
};

// ---- First turn ----

struct CasoTurno {
    // What each user types into the first-turn question, kept as raw text so that answers which
    // are not valid numbers can be tried too.
    const char* servidor;
    const char* cliente;
    bool sorteo;
    // Index of the starting player, 0 for the server and 1 for the client. Drawn cases carry -1,
    // which is not compared.
    int empieza;  // for agreed outcomes
};

class PrimerTurnoTER : public testing::TestWithParam<CasoTurno> {};

// A draw has no predictable result, so the server's starter is taken as the reference and the
// client has to name the same one. Only agreed cases are also checked against a fixed player.
TEST_P(PrimerTurnoTER, AmbosLadosNombranAlMismoJugador) {
    const CasoTurno& c = GetParam();
    DosVentanas d(NuevoTER);
    d.GuionSaludo(QStringLiteral("Servidor"), c.servidor, QStringLiteral("Cliente"), c.cliente);
    ASSERT_TRUE(d.Conectar());
    const int empieza = d.servidor->Partida().TurnoActual;
    EXPECT_EQ(d.cliente->Partida().TurnoActual, empieza);
    EXPECT_EQ(d.servidor->Partida().PrimerTurno, empieza);
    EXPECT_EQ(d.cliente->Partida().PrimerTurno, empieza);
    if (!c.sorteo) {
        EXPECT_EQ(empieza, c.empieza);
    }
    const QString n = empieza == 0 ? QStringLiteral("Servidor") : QStringLiteral("Cliente");
    // Both %1 places are filled by the single arg call, since arg replaces each occurrence of the
    // lowest-numbered marker.
    const QString lineaCliente =
        c.sorteo ? QStringLiteral("Tras realizar el sorteo, comienza jugando %1. %1 es su turno. ").arg(n)
                 : QStringLiteral("Por decisión mutua comienza jugando %1. %1 es su turno. ").arg(n);
    EXPECT_TRUE(LineasLog(*d.cliente).contains(lineaCliente)) << LineasLog(*d.cliente).join('|').toStdString();
    // The server settles it with its own answer, the client's having come first.
    EXPECT_TRUE(LineasLog(*d.servidor).contains(lineaCliente)) << LineasLog(*d.servidor).join('|').toStdString();
    EXPECT_TRUE(LineasLog(*d.servidor).contains(QStringLiteral("Va a jugar contra Cliente")));
    EXPECT_TRUE(LineasLog(*d.cliente).contains(QStringLiteral("Va a jugar contra Servidor")));
    EXPECT_EQ(d.servidor->windowTitle(), QStringLiteral("Servidor - Tres en raya"));
    EXPECT_EQ(d.cliente->windowTitle(), QStringLiteral("Cliente - Tres en raya"));
}

// Each side answers from its own point of view: 1 from the server and 2 from the client both name
// the server, so they agree on player 0. Equal answers such as 1 and 1 contradict each other and
// lead to a draw, as do "7" and "abc". Spaces around a valid answer are ignored, so " 2 " counts
// as 2.
INSTANTIATE_TEST_SUITE_P(Saludo, PrimerTurnoTER,
                         testing::Values(CasoTurno{"3", "3", true, -1}, CasoTurno{"1", "2", false, 0},
                                         CasoTurno{"2", "1", false, 1}, CasoTurno{"1", "1", true, -1},
                                         CasoTurno{"2", "2", true, -1}, CasoTurno{"7", "abc", true, -1},
                                         CasoTurno{"1", " 2 ", false, 0}),
                         [](const testing::TestParamInfo<CasoTurno>& i) { return "caso" + std::to_string(i.index); });

TEST_F(PartidaTER, LasRespuestasDelClienteLleganConLasPreguntasDelServidorAbiertas) {
    d.GuionCliente(QStringLiteral("Luis"), QStringLiteral("2"));
    // Hold the server's boxes open until the client's name and answer are in.
    d.dialogosServidor.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    Paso nombre = Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana"));
    // The log line shows that the client's name was taken in while the server's user had not yet
    // given a name.
    nombre.esperarHasta = [this] { return LineasLog(*S()).contains(QStringLiteral("Va a jugar contra Luis")); };
    d.dialogosServidor.Agregar(nombre);
    Paso turno = Pregunta(S()->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("1"));
    // The client typed 2, yet its slot holds 1, the value the server's slot gets when the server
    // types 1. Equal slots therefore mean that both name the same player.
    turno.esperarHasta = [this] { return S()->Eleccion()[1] == 1; };
    d.dialogosServidor.Agregar(turno);
    ASSERT_TRUE(d.Conectar());
    EXPECT_EQ(S()->Partida().TurnoActual, 0);
    EXPECT_EQ(S()->NombreGuardado(1), NombreFijo(QStringLiteral("Luis")));
    EXPECT_TRUE(LineasLog(*S()).contains(QStringLiteral("Por decisión mutua comienza jugando Ana. Ana es su turno. ")));
}

// The opposite order to the test above: the server's user has answered everything before the other
// side sends its name or its choice, so the arriving text has to settle the first turn.
TEST(SaludoTER, ElServidorDecideAlLlegarLaRespuestaDelCliente) {
    DialogosGuion dialogos(QStringLiteral("servidor"));
    Programa programa{true, PuertoLibre(), {}};
    int cierres = 0;
    QPointer<FormTER> s = new FormTER(ServiciosPrueba(programa, dialogos, [&](bool) { ++cierres; }));
    dialogos.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    dialogos.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("")));
    dialogos.Agregar(Pregunta(s->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("1")));
    PeerCrudo peer;
    ASSERT_TRUE(peer.Conectar(programa.Puerto));
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Nombre|Servidor")));
    EXPECT_TRUE(peer.Recibido().startsWith(QStringLiteral("Solicitud aceptada|TER")));
    // Waiting for the server's own choice to be stored makes sure that the peer's answer is the
    // one that completes the pair.
    ASSERT_TRUE(EsperarHasta([&] { return s->Eleccion()[0] == 1; }));
    peer.Enviar(QStringLiteral("Nombre|Pepe"));
    ASSERT_TRUE(EsperarHasta([&] { return s->NombreGuardado(1) == NombreFijo(QStringLiteral("Pepe")); }));
    // Only an answer at the very start of a text counts.
    peer.Enviar(QStringLiteral("Pasaturno|1"));
    // There is no event to wait for when nothing should happen, so the event loop runs for a short
    // while before checking that the peer's slot is still -1, meaning no answer yet.
    QTest::qWait(50);
    EXPECT_EQ(s->Eleccion()[1], -1);
    peer.Enviar(QStringLiteral("turno|2"));
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Turnodef|00")));
    EXPECT_EQ(s->Partida().TurnoActual, 0);
    // The wording differs by one comma from the line PrimerTurnoTER expects. That one is logged
    // when the server's own answer completes the pair, this one when the client's answer arrives
    // last.
    EXPECT_TRUE(LineasLog(*s).contains(
        QStringLiteral("Por decisión mutua comienza jugando Servidor. Servidor, es su turno. ")));
    // QPointer does not own the window. It is deleted by hand while programa, dialogos and
    // cierres, from which its services were built, still exist.
    delete s;
    EXPECT_FALSE(dialogos.Pendientes());
}

// ---- A whole match ----

TEST_F(PartidaTER, TresPartidasConMarcadorYDespedida) {
    // A name of more than fifteen characters shows where it is cut: the connection log carries it
    // whole, while the score and the farewell show only "Bartolomé de la".
    const QString largo = QStringLiteral("Bartolomé de las Casas Segundo");
    const QString corto = largo.left(15);
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), largo, QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    EXPECT_TRUE(LineasLog(*S()).contains(QStringLiteral("Va a jugar contra ") + largo));
    ASSERT_EQ(S()->Partida().TurnoActual, 0);

    // Game 1: the server wins by moving a mark.
    Poner(S(), C(), 0);
    EXPECT_EQ(Controles(C()).TBEstado->text(), QStringLiteral("Coloque una ficha en el tablero"));
    EXPECT_TRUE(LineasLog(*S()).contains(QStringLiteral("Turno de jugar para ") + NombreFijo(largo)));
    Pulsar(S(), 4);  // out of turn
    EXPECT_EQ(Controles(S()).TBEstado->text(), QStringLiteral("No es su turno de jugar."));
    EXPECT_EQ(Celda(S(), 4), QStringLiteral("*"));
    Poner(C(), S(), 3);
    Poner(S(), C(), 1);
    Poner(C(), S(), 4);
    // Cell 5 keeps the server's third mark off the top row and blocks the client's 3-4-5. With
    // three marks each the placing phase is over, and moving 5 to 2 later completes 0-1-2.
    Poner(S(), C(), 5);
    Poner(C(), S(), 8);
    EXPECT_EQ(Controles(S()).TBEstado->text(), QStringLiteral("Mueva una ficha del tablero"));
    // Both boxes are queued before the winning click, because handling that move is what opens
    // them.
    d.dialogosServidor.Agregar(Caja(TextoGanado, QStringLiteral("Enhorabuena")));
    d.dialogosCliente.Agregar(Caja(TextoPerdido(QStringLiteral("Ana")), QStringLiteral("Ha perdido")));
    Mover(S(), C(), 5, 2);
    // The client learns of the result over the socket, so it needs a wait. The server ended the
    // game while handling its own click and can be checked directly.
    ASSERT_TRUE(EsperarHasta([&] { return C()->Partida().PartidaTerminada; }));
    EXPECT_TRUE(S()->Partida().PartidaTerminada);

    // Both want another game; the client starts it.
    d.dialogosServidor.Agregar(Caja(PreguntaOtra, Titulo, Botones::SiNo, Respuesta::Si));
    // Once a game has ended, a click anywhere on the board asks about another one instead of
    // playing that cell, so the cell number does not matter here.
    Pulsar(S(), 4);
    ASSERT_TRUE(EsperarHasta([&] { return C()->Partida().Seguir[0]; }));
    // The whole log is compared, not searched: the lines of the finished game must be gone and
    // only this one left.
    EXPECT_EQ(LineasLog(*C()), QStringList{QStringLiteral("Nueva partida.Ana desea jugar otra partida.")});
    const QString marcador1 = Marcador(QStringLiteral("Ana"), 1, corto, 0, corto);
    // The client's yes is the second one, so its question is followed straight away by the new
    // score. The server has already answered and gets only the score box.
    d.dialogosCliente.Agregar(Caja(PreguntaOtra, Titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(Caja(marcador1, QStringLiteral("Nueva partida")));
    d.dialogosServidor.Agregar(Caja(marcador1, QStringLiteral("Nueva partida")));
    Pulsar(C(), 4);
    // The wait includes the clearing of the server's record of the client's yes. If it stayed set,
    // the wait for Seguir[1] after game 2 would pass before the client had answered.
    ASSERT_TRUE(EsperarHasta([&] {
        return !S()->Partida().PartidaTerminada && !C()->Partida().PartidaTerminada && !S()->Partida().Seguir[1];
    }));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Celda(S(), i), QStringLiteral("*"));
    // The start passes to the other player: the server opened game 1, the client opens game 2 and
    // the server game 3.
    EXPECT_EQ(S()->Partida().TurnoActual, 1);
    EXPECT_EQ(C()->Partida().TurnoActual, 1);

    // Game 2: the client wins while placing; Space on the board plays like a click.
    Poner(C(), S(), 0);
    Poner(S(), C(), 3);
    Poner(C(), S(), 1);
    Poner(S(), C(), 4);
    d.dialogosCliente.Agregar(Caja(TextoGanado, QStringLiteral("Enhorabuena")));
    d.dialogosServidor.Agregar(Caja(TextoPerdido(largo), QStringLiteral("Ha perdido")));
    // Row 0, column 2 is cell 2, which completes the client's 0-1-2. Poner cannot be used because
    // it clicks with the mouse.
    Controles(C()).FG1->EstablecerCeldaActual(0, 2);
    Controles(C()).FG1->DarFoco();
    QTest::keyClick(Controles(C()).FG1, Qt::Key_Space);
    // Both conditions are needed, since the loser's window can announce the defeat before it draws
    // the last mark.
    ASSERT_TRUE(EsperarHasta([&] { return S()->Partida().PartidaTerminada && Celda(S(), 2) == QStringLiteral("O"); }));

    const QString marcador2 = Marcador(QStringLiteral("Ana"), 1, corto, 1, QStringLiteral("Ana"));
    d.dialogosCliente.Agregar(Caja(PreguntaOtra, Titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosServidor.Agregar(Caja(PreguntaOtra, Titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosServidor.Agregar(Caja(marcador2, QStringLiteral("Nueva partida")));
    d.dialogosCliente.Agregar(Caja(marcador2, QStringLiteral("Nueva partida")));
    Pulsar(C(), 0);
    // The client's yes must have reached the server before the server answers, so that this time
    // the server's answer is the one that completes the pair.
    ASSERT_TRUE(EsperarHasta([&] { return S()->Partida().Seguir[1]; }));
    Pulsar(S(), 0);
    ASSERT_TRUE(EsperarHasta([&] { return !C()->Partida().PartidaTerminada && !S()->Partida().PartidaTerminada; }));

    // Game 3: the server wins again.
    Poner(S(), C(), 0);
    Poner(C(), S(), 3);
    Poner(S(), C(), 1);
    Poner(C(), S(), 4);
    d.dialogosServidor.Agregar(Caja(TextoGanado, QStringLiteral("Enhorabuena")));
    d.dialogosCliente.Agregar(Caja(TextoPerdido(QStringLiteral("Ana")), QStringLiteral("Ha perdido")));
    Poner(S(), C(), 2);
    ASSERT_TRUE(EsperarHasta([&] { return C()->Partida().PartidaTerminada; }));
    // Scores are kept in half points, two for a win: two wins give 4 and one gives 2. The score
    // box shows them as whole points, 2 and 1.
    EXPECT_EQ(S()->Partida().MediosPuntos, (std::array<int, 2>{4, 2}));
    EXPECT_EQ(C()->Partida().MediosPuntos, (std::array<int, 2>{4, 2}));

    // The server wants more, the client does not: both windows close once.
    d.dialogosServidor.Agregar(Caja(PreguntaOtra, Titulo, Botones::SiNo, Respuesta::Si));
    Pulsar(S(), 8);
    ASSERT_TRUE(EsperarHasta([&] { return C()->Partida().Seguir[0]; }));
    d.dialogosCliente.Agregar(Caja(PreguntaOtra, Titulo, Botones::SiNo, Respuesta::No));
    d.dialogosServidor.Agregar(Caja(
        corto + QStringLiteral(" no desea jugar otra partida. Va a finalizarse la conexión y a cerrarse la ventana."),
        QStringLiteral("Quintaval13")));
    Pulsar(C(), 8);
    ASSERT_TRUE(EsperarHasta([&] { return d.cierresServidor == 1 && d.cierresCliente == 1; }));
    // The close callbacks run before the window objects are gone, so their destruction is waited
    // for separately.
    EXPECT_TRUE(EsperarHasta([&] { return d.servidor.isNull() && d.cliente.isNull(); }));
}

TEST_F(PartidaTER, LevantarYDevolverLaFichaObligaALevantarOtra) {
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    // Leaves X on 0, 1, 8 and O on 3, 4, 6, three marks each and no line, so the next turn has to
    // move a mark.
    for (auto [s, c] : {std::pair{0, 3}, {1, 4}, {8, 6}}) {
        Poner(S(), C(), s);
        Poner(C(), S(), c);
    }
    Pulsar(S(), 0);
    EXPECT_EQ(Controles(S()).TBEstado->text(), QStringLiteral("Coloque la ficha quitada en un sitio diferente"));
    // Putting the mark back where it was is no move. The mark returns, the turn stays with the
    // server, and the player has to lift a mark again.
    Pulsar(S(), 0);
    EXPECT_EQ(Controles(S()).TBEstado->text(),
              QStringLiteral("El movimiento realizado no es válido, vuelva a quitar una ficha"));
    EXPECT_EQ(Celda(S(), 0), QStringLiteral("X"));
    EXPECT_EQ(Controles(S()).FG1->ColorTextoCelda(0, 0), 255);
    // Cell 2 is empty, so there is nothing to lift and the window asks for one of the player's own
    // marks.
    Pulsar(S(), 2);
    EXPECT_EQ(Controles(S()).TBEstado->text(), QStringLiteral("Pulse sobre una de sus propias fichas para moverla *"));
    // X ends on 0, 1 and 5. The client has to clear cell 8 as well as fill cell 5, so both ends of
    // the move must reach it.
    Mover(S(), C(), 8, 5);  // no line: the turn passes
    EXPECT_EQ(Controles(C()).TBEstado->text(), QStringLiteral("Mueva una ficha del tablero"));
    EXPECT_EQ(Celda(C(), 8), QStringLiteral("*"));
    EXPECT_EQ(C()->Partida().TurnoActual, 1);
}

// ---- Closing ----

TEST_F(PartidaTER, NoAlSalirDejaLaPartidaComoEstaba) {
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    d.dialogosServidor.Agregar(Caja(PreguntaSalir, Titulo, Botones::SiNo, Respuesta::No));
    // close() returns after the scripted No has been given, so the window can be checked at once.
    // The move that follows shows that the connection and the turn survived the refusal.
    S()->close();
    EXPECT_TRUE(S()->isVisible());
    EXPECT_EQ(d.cierresServidor, 0);
    Poner(S(), C(), 4);
}

TEST_F(PartidaTER, ElRivalCerroYLaVentanaLoDiceSinEsperarAOtraJugada) {
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    d.dialogosCliente.Agregar(Caja(PreguntaSalir, Titulo, Botones::SiNo, Respuesta::Si));
    // The server only waits for its own move here: the loss is noticed as it happens.
    d.dialogosServidor.Agregar(Caja(MensajeGuardiaJuego, QStringLiteral("Quintaval13")));
    C()->close();
    ASSERT_EQ(d.cierresCliente, 1);
    EXPECT_TRUE(EsperarHasta([&] { return d.servidor.isNull(); }));
    EXPECT_EQ(d.cierresServidor, 1);
}

// ---- The client against a bare server ----

class ClienteTER : public testing::Test, protected ClienteContraPeer<FormTER> {
protected:
    // Up to the first turn, the server to start.
    void Empezar() { ASSERT_TRUE(Saludar(QStringLiteral("TER"))); }
    void JugadaRival(const QString& texto, int celda) {
        peer.Enviar(texto);
        ASSERT_TRUE(EsperarHasta([&] { return Celda(cliente, celda) == QStringLiteral("X"); })) << celda;
    }
    // A mark being placed has no origin, so the first field is -1 and the second is the cell.
    void JugadaPropia(int celda) {
        Pulsar(cliente, celda);
        ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Jug|-1|%1").arg(celda)));
    }
};

// TCP may cut any text anywhere: the move and the first turn are put back together.
class CorteTER : public testing::TestWithParam<int>, protected ClienteContraPeer<FormTER> {};

TEST_P(CorteTER, UnaJugadaPartidaSeAplicaEntera) {
    ASSERT_TRUE(Saludar(QStringLiteral("TER")));
    // Cut after seven bytes, the first piece is "Jug|-1|", which must be kept until the cell
    // number arrives and not thrown away as a broken move.
    EnviarPartido(QStringLiteral("Jug|-1|4"), GetParam());
    ASSERT_TRUE(EsperarHasta([&] { return Celda(cliente, 4) == QStringLiteral("X"); }));
    EXPECT_EQ(cliente->Partida().TurnoActual, 1);
    EXPECT_EQ(Controles(cliente).TBEstado->text(), QStringLiteral("Coloque una ficha en el tablero"));
}

TEST_P(CorteTER, ElPrimerTurnoPartidoSeLeeEntero) {
    ASSERT_TRUE(Saludar(QStringLiteral("TER"), {}, GetParam()));
    EXPECT_EQ(cliente->Partida().TurnoActual, 0);
    // "Turnodef|00": agreed, not drawn.
    EXPECT_TRUE(
        LineasLog(*cliente).contains(QStringLiteral("Por decisión mutua comienza jugando Rival. Rival es su turno. ")));
}

// Range leaves out its end, so the cuts go from 1 to 10. "Turnodef|00" has eleven bytes, which
// covers each place where it can be split in two. The eight bytes of the move are split inside by
// 1 to 7.
INSTANTIATE_TEST_SUITE_P(CadaByte, CorteTER, testing::Range(1, 11));

TEST_F(ClienteTER, JugadaYVictoriaEnUnSoloTextoCuentanLaVictoriaPrimero) {
    Empezar();
    JugadaRival(QStringLiteral("Jug|-1|0"), 0);
    JugadaPropia(3);
    JugadaRival(QStringLiteral("Jug|-1|1"), 1);
    JugadaPropia(4);
    Paso perdido = Caja(TextoPerdido(QStringLiteral("Rival")), QStringLiteral("Ha perdido"));
    // Runs as the box opens: the defeat must be announced while the winning cell is still empty,
    // although the move comes first in the text.
    perdido.alAbrir = [this] { EXPECT_EQ(Celda(cliente, 2), QStringLiteral("*")); };
    dialogos.Agregar(perdido);
    peer.Enviar(QStringLiteral("Jug|-1|2Haganado|0"));
    ASSERT_TRUE(EsperarHasta([&] { return Celda(cliente, 2) == QStringLiteral("X"); }));
    EXPECT_TRUE(cliente->Partida().PartidaTerminada);
    EXPECT_EQ(cliente->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));
    // The game is already over when the move is applied, so the turn does not pass to the client.
    EXPECT_EQ(cliente->Partida().TurnoActual, 0);
}

TEST_F(ClienteTER, JugadasMalFormadasNoTocanElTablero) {
    Empezar();
    // Covers a missing field, cells outside 0 to 8, text that is not a number, a missing cell, a
    // number too large for an int, and "Jug|0|4", which is well formed but moves from a cell that
    // holds no mark.
    for (const char* t :
         {"Jug|4", "Jug|-1|9", "Jug|-1|-1", "Jug|x|y", "Jug|-1|", "Jug|0|4", "Jug|-1|99999999999999999999", "Jug|"}) {
        peer.Enviar(QString::fromLatin1(t));
        // The pause lets each text be read on its own. Sent back to back, TCP could deliver
        // several of them joined.
        QTest::qWait(20);
    }
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Celda(cliente, i), QStringLiteral("*")) << i;
    EXPECT_EQ(cliente->Partida().TurnoActual, 0);
    // A correct move must still get through, which shows that no remains of the broken texts are
    // left in front of it.
    JugadaRival(QStringLiteral("Jug|-1|4"), 4);
    // Not its turn any more: a second move is ignored.
    peer.Enviar(QStringLiteral("Jug|-1|5"));
    QTest::qWait(50);
    EXPECT_EQ(Celda(cliente, 5), QStringLiteral("*"));
}

TEST_F(ClienteTER, LaAceptacionConOtroMensajeSoloAtiendeLaAceptacion) {
    dialogos.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Cliente"), QStringLiteral("")));
    dialogos.Agregar(
        Pregunta(cliente->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("")));
    // The name follows the game tag with nothing between them, in the same text. Only the
    // acceptance is acted on and the name behind it is dropped, so the client goes on to its own
    // questions without knowing its rival.
    ASSERT_TRUE(Conectar(QStringLiteral("Solicitud aceptada|TERNombre|Rival")));
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("turno|3")));
    EXPECT_TRUE(peer.Recibido().startsWith(QStringLiteral("Nombre|Cliente")));
    EXPECT_FALSE(LineasLog(*cliente).contains(QStringLiteral("Va a jugar contra Rival")));
    EXPECT_EQ(cliente->NombreGuardado(0), QString());
}

TEST_F(ClienteTER, SeguirNoRepetidoCierraUnaSolaVez) {
    Empezar();
    JugadaRival(QStringLiteral("Jug|-1|0"), 0);
    JugadaPropia(3);
    JugadaRival(QStringLiteral("Jug|-1|1"), 1);
    JugadaPropia(4);
    dialogos.Agregar(Caja(TextoPerdido(QStringLiteral("Rival")), QStringLiteral("Ha perdido")));
    JugadaRival(QStringLiteral("Jug|-1|2"), 2);
    peer.Enviar(QStringLiteral("Haganado|0"));
    ASSERT_TRUE(EsperarHasta([&] { return cliente->Partida().PartidaTerminada; }));
    Paso despedida = Caja(QStringLiteral("Rival no desea jugar otra partida. Va a finalizarse la conexión y a cerrarse "
                                         "la ventana."),
                          QStringLiteral("Quintaval13"));
    // Another copy arrives while the box is open.
    despedida.alAbrir = [this] { peer.Enviar(QStringLiteral("Seguir|No")); };
    // Keeps the box open for 50 ms with events running, so the extra copy is read before the box
    // closes.
    despedida.esperarHasta = [] {
        QTest::qWait(50);
        return true;
    };
    dialogos.Agregar(despedida);
    // Two copies in one text plus the one sent from the open box make three refusals. Only one
    // farewell box is scripted and only one close is allowed.
    peer.Enviar(QStringLiteral("Seguir|NoSeguir|No"));
    ASSERT_TRUE(EsperarHasta([&] { return cierres > 0; }));
    QTest::qWait(100);
    EXPECT_EQ(cierres, 1);
}

TEST_F(ClienteTER, UnSiDeRevanchaEnMitadDeLaPartidaNoCuenta) {
    Empezar();
    JugadaRival(QStringLiteral("Jug|-1|0"), 0);
    // Sent too early: it must not stand in for the answer after the game.
    peer.Enviar(QStringLiteral("Seguir|Si"));
    JugadaPropia(3);
    JugadaRival(QStringLiteral("Jug|-1|1"), 1);
    JugadaPropia(4);
    dialogos.Agregar(Caja(TextoPerdido(QStringLiteral("Rival")), QStringLiteral("Ha perdido")));
    JugadaRival(QStringLiteral("Jug|-1|2"), 2);
    peer.Enviar(QStringLiteral("Haganado|0"));
    ASSERT_TRUE(EsperarHasta([&] { return cliente->Partida().PartidaTerminada && !dialogos.Pendientes(); }));

    dialogos.Agregar(Caja(QStringLiteral("¿Desea jugar otra partida?"), Titulo, Botones::SiNo, Respuesta::Si));
    Pulsar(cliente, 8);
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Seguir|Si")));
    // Gives a game wrongly started by the early yes time to show itself before the check.
    QTest::qWait(50);
    EXPECT_TRUE(cliente->Partida().PartidaTerminada) << "la partida empezó sin la respuesta del otro jugador";

    // The answer after the game does count.
    dialogos.Agregar(Caja(Marcador(QStringLiteral("Rival"), 1, QStringLiteral("Luis"), 0, QStringLiteral("Luis")),
                          QStringLiteral("Nueva partida")));
    peer.Enviar(QStringLiteral("Seguir|Si"));
    ASSERT_TRUE(EsperarHasta([&] { return !cliente->Partida().PartidaTerminada && !dialogos.Pendientes(); }));
}

TEST_F(ClienteTER, UnaDireccionVaciaCancelaLaConexion) {
    dialogos.Agregar(Pregunta(QStringLiteral("¿Con qué ordenador desea conectar? Introduzca su IP: "),
                              QStringLiteral("Conectar"), QString(), QString()));
    dialogos.Agregar(Caja(QStringLiteral("Conexión cancelada"), QStringLiteral("Conectar")));
    QTest::mouseClick(Controles(cliente).CbConectar, Qt::LeftButton);
    dialogos.Agregar(Pregunta(QStringLiteral("¿Con qué ordenador desea conectar? Introduzca su IP: "),
                              QStringLiteral("Conectar"), QString(), QStringLiteral("no es/una dirección")));
    dialogos.Agregar(
        Caja(QStringLiteral("La dirección «no es/una dirección» no es válida. Escriba un nombre de equipo o "
                            "una dirección IP."),
             QStringLiteral("Conectar")));
    QTest::mouseClick(Controles(cliente).CbConectar, Qt::LeftButton);
    // Neither attempt may leave a trace: the socket stays closed, the connection controls stay in
    // view for another try, and no connection waits at the listening side.
    EXPECT_EQ(Controles(cliente).Winsock1.EstadoActual(), Conexion::Estado::Cerrado);
    EXPECT_TRUE(Controles(cliente).FrCliente->isVisible());
    EXPECT_FALSE(escucha.hasPendingConnections());
}

// ---- Games that differ, ports in use, one connection per window ----

namespace {
// A server of another game: only its tag differs.
const DescriptorJuego& OtroJuego() {
    // A static local lives until the program ends, so the reference passed to the base class stays
    // valid for as long as a window exists.
    static const DescriptorJuego juego = [] {
        DescriptorJuego j;
        j.Textos = TextosBase(QStringLiteral("BAR"), QStringLiteral("QUINTAVAL - Batalla naval"),
                              QStringLiteral(" - Batalla naval"), QStringLiteral("Batalla naval"),
                              QStringLiteral("Comenzará jugando {N}. Coloque sus barcos."));
        return j;
    }();
    return juego;
}

class VentanaNaval : public VentanaJuego {
public:
    explicit VentanaNaval(const Servicios& s) : VentanaJuego(OtroJuego(), s) {}

protected:
    // The connection breaks off before a game can begin, so there is no board to reset.
    void ReiniciarTablero() override {}
};
}  // namespace

TEST(ConexionTER, UnClienteDeOtroJuegoCierraAmbasVentanas) {
    DosVentanas d([](const Servicios& s) { return new VentanaNaval(s); }, NuevoTER);
    d.dialogosServidor.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    Paso nombre = Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana"));
    // Keeps the server's name box open until the client has hung up. The loss then happens while
    // the server is busy with a question, and the window has to report it and close once that box
    // is answered.
    nombre.esperarHasta = [&] { return Controles(d.servidor).Winsock1.EstadoActual() != Conexion::Estado::Conectado; };
    d.dialogosServidor.Agregar(nombre);
    d.dialogosServidor.Agregar(Caja(MensajeGuardiaSesion, QStringLiteral("Quintaval13")));
    d.dialogosCliente.Agregar(Caja(QStringLiteral("Ha elegido un juego diferente que el servidor. La conexión se va a "
                                                  "cancelar y la ventana se cerrará"),
                                   QStringLiteral("Error")));
    QTest::mouseClick(Controles(d.cliente).CBConLocal, Qt::LeftButton);
    ASSERT_TRUE(EsperarHasta([&] { return d.cierresServidor == 1 && d.cierresCliente == 1; }));
}

TEST(ConexionTER, UnaSegundaSolicitudSeCierraSinPreguntar) {
    DosVentanas d(NuevoTER);
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    PeerCrudo intruso;
    intruso.Socket().connectToHost(QHostAddress::LocalHost, quint16(d.programaServidor.Puerto));
    // connectToHost leaves the unconnected state at once, so finding the socket there again means
    // the attempt has ended. No box is scripted for this second request, and the first connection
    // has to stay up.
    EXPECT_TRUE(EsperarHasta([&] { return intruso.Socket().state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(Controles(d.servidor).Winsock1.EstadoActual(), Conexion::Estado::Conectado);
}

TEST(ConexionTER, UnPuertoOcupadoSeAvisaYLaVentanaSigueAbierta) {
    QTcpServer ocupante;
    // Port 0 lets the system pick a free port. The socket then holds it for the whole test, so the
    // window cannot listen there.
    ASSERT_TRUE(ocupante.listen(QHostAddress::Any, 0));
    Programa programa{true, ocupante.serverPort(), {}};
    DialogosGuion dialogos(QStringLiteral("servidor"));
    Paso aviso =
        Caja(QStringLiteral("No se puede escuchar en el puerto %1").arg(programa.Puerto), QStringLiteral("Error"));
    aviso.soloPrincipio = true;
    dialogos.Agregar(aviso);
    int cierres = 0;
    QPointer<FormTER> s = new FormTER(ServiciosPrueba(programa, dialogos, [&](bool) { ++cierres; }));
    s->show();
    ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
    EXPECT_TRUE(s->isVisible());
    dialogos.Agregar(Caja(PreguntaSalir, Titulo, Botones::SiNo, Respuesta::Si));
    s->close();
    EXPECT_EQ(cierres, 1);
    // The window destroys itself after closing, so nothing is deleted by hand here.
    EXPECT_TRUE(EsperarHasta([&] { return s.isNull(); }));
}

// ---- Keyboard ----

TEST_F(PartidaTER, UnaTeclaFueraDelTableroDevuelveElTecladoAlTablero) {
    Controles(S()).CbConectar->setFocus();
    QTest::keyClick(S(), Qt::Key_A);  // nothing to go back to while the board is hidden
    // focusWidget gives the child that last took the focus within the window, so the check does
    // not depend on the window being active on the desktop.
    EXPECT_NE(S()->focusWidget(), Controles(S()).FG1);
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    Controles(S()).TBMensajes->setFocus();
    ASSERT_EQ(S()->focusWidget(), Controles(S()).TBMensajes);
    QTest::keyClick(Controles(S()).TBMensajes, Qt::Key_B);
    EXPECT_EQ(S()->focusWidget(), Controles(S()).FG1);
    // Enter on the board plays the current cell.
    Controles(S()).FG1->EstablecerCeldaActual(1, 1);
    QTest::keyClick(Controles(S()).FG1, Qt::Key_Return);
    EXPECT_TRUE(EsperarHasta([&] { return Celda(C(), 4) == QStringLiteral("X"); }));
}
