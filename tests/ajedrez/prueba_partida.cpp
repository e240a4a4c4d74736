// Two real chess windows (or one and a bare socket) over loopback TCP, played
// through the grid, the keys and the menus as a user would.
#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "games/ajedrez/controles_aje.h"
#include "games/ajedrez/form_aje.h"
#include "platform/ficheros.h"
#include "platform/rejilla.h"
#include "platform/texto.h"
#include "support/disco_pequeno.h"
#include "support/dos_ventanas.h"
#include "support/tuberia.h"
#include "ventanas_aje.h"

using namespace quintaval;
using namespace quintaval::pruebas;
using ajedrez::Casilla;

namespace {

// These texts are spelled out in full because the scripted dialogs are matched against what the
// window really shows. A change of wording, spacing or punctuation in the program therefore has to
// be repeated here.
const QString PreguntaOtra = QStringLiteral("¿Desea jugar otra partida?");
const QString PreguntaTablas =
    QStringLiteral("El otro jugador le propone terminar la partida en tablas. ¿Acepta su propuesta?");
const QString TituloTablas = QStringLiteral("Quintaval - ajedrez");
const QString Filtro = QStringLiteral("Notación FEN (*.fen);;Todos los archivos (*.*)");
const QString PreguntaBandos = QStringLiteral("¿Quién juega con blancas?: 1=Yo, 2=El otro jugador");

// Handed to DosVentanas as a plain function, so both windows of a pair are built the same way from
// their own services.
VentanaJuego* NuevoAje(const Servicios& s) { return new FormAje(s); }

// A player's score as the score box shows it.
QString Puntos(FormAje* v, int jugador) { return Q(TextoPuntos(v->Partida().MediosPuntos[size_t(jugador)])); }

// The two scores come in already formatted, with a decimal comma as in "0,5". All five values go
// through one arg() call, which replaces the markers in a single pass, so a percent sign inside a
// name cannot be taken for a later marker.
QString Marcador(const QString& s, const QString& ms, const QString& c, const QString& mc, const QString& empieza) {
    return QStringLiteral("Marcador actual: \r\n%1  %2 : %3 %4\r\nComenzará jugando %5").arg(s, ms, c, mc, empieza);
}

}  // namespace

// Ana serves, Luis connects; who has White is agreed, the server settling it with
// the client's answer already in.
class PartidaAje : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so each one gets its own pair of windows and its
    // own two dialog scripts. The game between them starts when Empezar calls Conectar.
    DosVentanas d{NuevoAje};
    // Ana's window is player 0 and Luis's, below, is player 1. Arrays such as Eleccion, Seguir and
    // MediosPuntos are indexed by player and not by window, so index 0 means Ana in both copies.
    FormAje* S() { return Aje(d.servidor); }
    FormAje* C() { return Aje(d.cliente); }

    // Queues the whole start-up dialogue and then connects. The answers are relative to who gives
    // them: "1" is oneself and "2" the other player. For White to the server, Ana says "1" and
    // Luis "2"; for White to the client it is the reverse, so both sides always agree.
    void Empezar(bool blancasServidor) {
        d.dialogosServidor.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
        d.dialogosServidor.Agregar(
            Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana")));
        Paso turno = Pregunta(S()->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"),
                              blancasServidor ? QStringLiteral("1") : QStringLiteral("2"));
        // Keeps the server's question open until Luis's choice has arrived, -1 being the value
        // before any answer. Without this the server could answer first on some runs, and the
        // agreement would follow another path.
        turno.esperarHasta = [this] { return S()->Eleccion()[1] != -1; };
        d.dialogosServidor.Agregar(turno);
        d.GuionCliente(QStringLiteral("Luis"), blancasServidor ? QStringLiteral("2") : QStringLiteral("1"));
        // With White the client is told in a box to make the first move. The box must be in the
        // script in that case alone, because a step left unused would keep the final wait from
        // ending.
        if (!blancasServidor) {
            d.dialogosCliente.Agregar(
                Caja(NombreFijo(QStringLiteral("Luis")) + QStringLiteral(",  realice su primer movimiento."), App));
        }
        // Both scripts are complete before the connection is made, since the boxes begin to open
        // as soon as the two windows talk to each other.
        ASSERT_TRUE(d.Conectar());
        // Start-up is over once both scripts are used up, so a test that follows can queue its own
        // dialogs with nothing left in front of them.
        ASSERT_TRUE(
            EsperarHasta([this] { return !d.dialogosCliente.Pendientes() && !d.dialogosServidor.Pendientes(); }));
    }

    // A move by clicks; waits until the other board shows the piece on its target.
    void Mover(FormAje* quien, FormAje* otro, const char* desde, const char* hasta) {
        // The first click selects the piece and the second plays it. For a promotion, the scripted
        // menu is answered within the second click.
        Pulsar(quien, desde);
        Pulsar(quien, hasta);
        // The piece is read after the move and not before, so a promotion compares what now stands
        // on the square: for a7-a8 with a knight chosen it is "CB", not the pawn's "PB".
        const QString pieza = TextoEn(quien, hasta);
        ASSERT_FALSE(pieza.isEmpty()) << desde << "-" << hasta << ": "
                                      << Controles(quien).TBEstado->text().toStdString();
        // Waits for the source to be empty as well as for the piece on the target, because the
        // move crosses a real socket. For e2-e4 the other board must show "PB" on e4 and nothing
        // on e2.
        ASSERT_TRUE(EsperarHasta([&] { return TextoEn(otro, hasta) == pieza && TextoEn(otro, desde).isEmpty(); }))
            << desde << "-" << hasta;
    }

    // Waits for the end flag on both sides and for both scripts to run out, so the closing boxes
    // have been answered before a test reads records or clicks for another game.
    void Terminadas() {
        ASSERT_TRUE(EsperarHasta([this] {
            return S()->Partida().PartidaTerminada && C()->Partida().PartidaTerminada &&
                   !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes();
        }));
    }

    // Both ask for another game; the server's click first.
    void OtraPartida(const QString& marcador) {
        // Once a game has ended, a click on the board asks about another game instead of selecting
        // a piece, so the square chosen, e4, does not matter.
        d.dialogosServidor.Agregar(Caja(PreguntaOtra, QStringLiteral("Ajedrez"), Botones::SiNo, Respuesta::Si));
        Pulsar(S(), "e4");
        // Luis must not click until Ana's yes has reached his copy. That fixes the order: his yes
        // is the second one, and it completes the agreement.
        ASSERT_TRUE(EsperarHasta([this] { return C()->Partida().Seguir[0]; }));
        d.dialogosCliente.Agregar(Caja(PreguntaOtra, QStringLiteral("Ajedrez"), Botones::SiNo, Respuesta::Si));
        // The new-game box with the score comes up on both sides after the second yes, so both
        // copies are queued before Luis clicks.
        d.dialogosCliente.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
        d.dialogosServidor.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
        Pulsar(C(), "e4");
        // The end flag going back to false on both sides is the sign that the new boards are
        // ready; an empty script alone would not show that.
        ASSERT_TRUE(EsperarHasta([this] {
            return !S()->Partida().PartidaTerminada && !C()->Partida().PartidaTerminada &&
                   !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes();
        }));
    }
};

// Grid cells are given as row and column, with row 0 and column 0 holding the headings. On an
// unturned board rank 8 is row 1, so a1 is cell (8, 1) and h8 is cell (1, 8). White's pieces read
// in capitals, as "TB", and Black's in small letters, as "tn".
TEST_F(PartidaAje, ElTableroSeVeConSusColoresYCabeceras) {
    Empezar(true);
    FormAje* s = S();
    // Bottom-left a1 and top-right h8, both light.
    EXPECT_EQ(Controles(s).FG1->TextoCelda(8, 1), QStringLiteral("TB"));
    EXPECT_EQ(Controles(s).FG1->ColorFondoCelda(8, 1), FormAje::ColorClaro);
    EXPECT_EQ(Controles(s).FG1->TextoCelda(1, 8), QStringLiteral("tn"));
    EXPECT_EQ(Controles(s).FG1->ColorFondoCelda(1, 8), FormAje::ColorClaro);
    EXPECT_EQ(Controles(s).FG1->ColorFondoCelda(8, 2), FormAje::ColorOscuro);
    EXPECT_EQ(TextoEn(s, "e1"), QStringLiteral("RB"));
    EXPECT_EQ(TextoEn(s, "d8"), QStringLiteral("dn"));
    // Cell (1, 4) is d8, the black queen, and cell (8, 5) is e1, the white king, so these two
    // lines cover one text colour each.
    EXPECT_EQ(Controles(s).FG1->ColorTextoCelda(1, 4), 0);
    EXPECT_EQ(Controles(s).FG1->ColorTextoCelda(8, 5), FormAje::ColorBlanco);
    EXPECT_EQ(Controles(s).FG1->TextoCelda(0, 1), QStringLiteral("A"));
    EXPECT_EQ(Controles(s).FG1->TextoCelda(8, 0), QStringLiteral("1"));
    // White's time is on the left and Black's on the right.
    EXPECT_EQ(ControlesAje(s).TBReloj->text(), QStringLiteral("00:00 / 00:00"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Ana - Ajedrez"));
    // The text is compared whole, with its uneven spaces and line breaks, so any change in how the
    // panel is put together shows here.
    EXPECT_EQ(ControlesAje(s).TBEntorno->toPlainText(),
              QStringLiteral("Jug. Nº 1. Mueven Blancas. \n Enroques disponibles:\nBlancas. Corto: Sí. Largo: Sí.\n"
                             "Negras. Corto: Sí. Largo: Sí.\n Opción de comer al paso\nBlancas : No.Negras: No."));
    // The player with Black sees a turned board: h8 at the bottom left.
    FormAje* c = C();
    EXPECT_TRUE(ControlesAje(c).TableroGirado);
    // Turning the board reverses both axes: column 1 becomes the h file and row 8 becomes rank 8.
    // A half turn leaves the pattern of light and dark as it was, which is why the corner cell is
    // still light.
    EXPECT_EQ(Controles(c).FG1->TextoCelda(8, 1), QStringLiteral("tn"));
    EXPECT_EQ(Controles(c).FG1->TextoCelda(0, 1), QStringLiteral("H"));
    EXPECT_EQ(Controles(c).FG1->TextoCelda(8, 0), QStringLiteral("8"));
    EXPECT_EQ(Controles(c).FG1->ColorFondoCelda(8, 1), FormAje::ColorClaro);
    // F2 turns it back; the status line follows the cursor.
    Controles(c).FG1->DarFoco();
    // The key goes straight to the grid widget. F2 is a toggle, so the second press below has to
    // bring the turned view back.
    QTest::keyClick(Controles(c).FG1, Qt::Key_F2);
    EXPECT_FALSE(ControlesAje(c).TableroGirado);
    EXPECT_EQ(Controles(c).FG1->TextoCelda(8, 1), QStringLiteral("TB"));
    QTest::keyClick(Controles(c).FG1, Qt::Key_F2);
    EXPECT_TRUE(ControlesAje(c).TableroGirado);
    // The square is translated to a cell for this particular window, as the answer depends on
    // whether its board is turned. Here g1 is row 8, column 7.
    const ajedrez::Celda g1 = CeldaDe(s, "g1");
    Controles(s).FG1->EstablecerCeldaActual(g1.Fila, g1.Columna);
    EXPECT_EQ(Controles(s).TBEstado->text(), QStringLiteral("Caballo blanco G1"));
}

TEST_F(PartidaAje, UnaPartidaCortaTerminaAlAceptarElMate) {
    Empezar(true);
    // Playing out of turn is refused.
    d.dialogosCliente.Agregar(Caja(QStringLiteral("No es su turno de mover"), App));
    // This click comes before White has moved, so it opens the refusal box at once; that is why
    // the box was queued first. Nothing stays selected that could disturb Luis's real e7-e5 below.
    Pulsar(C(), "e7");
    Mover(S(), C(), "e2", "e4");
    EXPECT_TRUE(LineasLog(*C()).contains(QStringLiteral("Peón de e2 a e4")));
    Mover(C(), S(), "e7", "e5");
    Mover(S(), C(), "f1", "c4");
    Mover(C(), S(), "b8", "c6");
    Mover(S(), C(), "d1", "h5");
    Mover(C(), S(), "g8", "f6");
    Mover(S(), C(), "h5", "f7");
    // A piece move starts with the Spanish initial (A for alfil, C for caballo, D for dama) and a
    // pawn move with the square. "x" marks a capture and "+" a check. The mating move also gets a
    // plain "+", because the game stays open until the mated player declares it from the menu.
    EXPECT_EQ(Jugadas(S()), QStringLiteral("1. e2-e4, e7-e5\n2. Af1-c4, Cb8-c6\n3. Dd1-h5, Cg8-f6\n4. Dh5xf7+"));
    EXPECT_EQ(Jugadas(C()), Jugadas(S()));
    EXPECT_TRUE(LineasLog(*C()).contains(QStringLiteral("Dama de h5 por Peón de f7 Jaque")));
    // The clocks started with White's first move.
    EXPECT_TRUE(S()->Reglas().Relojes().Encendido());
    EXPECT_TRUE(C()->Reglas().Relojes().Encendido());

    // Accepting mate needs the own king attacked: refused for White, taken from Black.
    d.dialogosCliente.Agregar(Caja(Perdido, App));
    d.dialogosServidor.Agregar(
        Caja(NombreFijo(QStringLiteral("Luis")) + QStringLiteral(" se ha declarado en jaque mate."), App));
    d.dialogosServidor.Agregar(Caja(Ganado, App));
    ControlesAje(C()).MnuOpcJaq->trigger();
    Terminadas();
    // The mated player was on turn, so starts the next game, with White: the boards turn with the colours.
    OtraPartida(Marcador(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("0"),
                         QStringLiteral("Luis")));
    // A new game clears the record and the clocks but keeps the score, which the box has just
    // shown.
    EXPECT_EQ(Jugadas(S()), QString());
    EXPECT_EQ(ControlesAje(S()).TBReloj->text(), QStringLiteral("00:00 / 00:00"));
    // TurnoActual names a player and not a colour: 1 is Luis, who now has White. The colours
    // changed hands, the player numbers did not.
    EXPECT_EQ(S()->Partida().TurnoActual, 1);
    EXPECT_FALSE(ControlesAje(C()).TableroGirado);
    EXPECT_TRUE(ControlesAje(S()).TableroGirado);
    EXPECT_EQ(Controles(C()).FG1->TextoCelda(8, 1), QStringLiteral("TB"));
    d.dialogosServidor.Agregar(
        Caja(QStringLiteral("Su rey no está en jaque, por lo que no puede ser jaque mate. "), App));
    // Luis moves first so that it is Ana's turn. Her claim of mate is then turned down because her
    // king is not attacked, and not because she is off turn.
    Mover(C(), S(), "e2", "e4");
    ControlesAje(S()).MnuOpcJaq->trigger();
    EXPECT_FALSE(d.dialogosServidor.Pendientes());
    // The refused claim must leave the game running, otherwise the resignation below would test
    // nothing.
    EXPECT_FALSE(S()->Partida().PartidaTerminada);
    // Resigning now is Black's: the winner's record says so.
    d.dialogosServidor.Agregar(Caja(Perdido, App));
    d.dialogosCliente.Agregar(Caja(NombreFijo(QStringLiteral("Ana")) + QStringLiteral(" abandona la partida."), App));
    d.dialogosCliente.Agregar(Caja(Ganado, App));
    ControlesAje(S()).MnuOpcAba->trigger();
    Terminadas();
    // Luis has White now, so Ana's resignation is written as Black's. The sentence follows the
    // last move on the same line, since Black had not answered, and it ends in two spaces.
    EXPECT_EQ(Jugadas(C()), QStringLiteral("1. e2-e4 y las negras abandonan.  "));
}

// Luis has White and moves first, so in this test the draw offers come from him.
TEST_F(PartidaAje, LasTablasRechazadasYAceptadasDanMedioPunto) {
    Empezar(false);
    // Luis has White: his board is not turned. The server settled it within its own
    // questions, which leaves its board as it was.
    EXPECT_FALSE(ControlesAje(C()).TableroGirado);
    EXPECT_FALSE(ControlesAje(S()).TableroGirado);
    d.dialogosServidor.Agregar(Caja(QStringLiteral("No es su turno de mover"), App));
    // Offering a draw is tied to the turn: with Luis on move, Ana's menu item opens a box on her
    // own side and no question reaches him.
    ControlesAje(S()).MnuOpcSol->trigger();
    d.dialogosServidor.Agregar(Caja(PreguntaTablas, TituloTablas, Botones::SiNo, Respuesta::No));
    d.dialogosCliente.Agregar(
        Caja(QStringLiteral("El otro jugador no ha aceptado su propuesta. Realice su siguiente movimiento."), App));
    ControlesAje(C()).MnuOpcSol->trigger();
    // Checked right after the trigger, before waiting for any reply, because this line is written
    // when the offer leaves.
    EXPECT_TRUE(LineasLog(*C()).contains(QStringLiteral(
        "Ha solicitado al otro jugador que la partida termine en tablas. Por favor, espere a que él responda antes de "
        "realizar cualquier otra acción.")));
    // Ana's refusal has to come back over the socket; the game may only be checked as still
    // running once Luis has closed the box that reports it.
    ASSERT_TRUE(EsperarHasta([this] { return !d.dialogosCliente.Pendientes(); }));
    EXPECT_TRUE(LineasLog(*S()).contains(QStringLiteral("Le toca mover al otro jugador.")));
    EXPECT_FALSE(C()->Partida().PartidaTerminada);

    Mover(C(), S(), "e2", "e4");
    Mover(S(), C(), "e7", "e5");
    d.dialogosServidor.Agregar(Caja(PreguntaTablas, TituloTablas, Botones::SiNo, Respuesta::Si));
    d.dialogosServidor.Agregar(
        Caja(QStringLiteral("La partida termina en tablas, pulse en el tablero para continuar."), App));
    d.dialogosCliente.Agregar(Caja(QStringLiteral("El otro jugador ha aceptado su propuesta. La partida termina en "
                                                  "tablas, pulse en el tablero para continuar."),
                                   App));
    ControlesAje(C()).MnuOpcSol->trigger();
    Terminadas();
    // The agreement is written under the last move in both records. That is unlike a resignation,
    // which goes into the winner's record alone.
    EXPECT_EQ(Jugadas(S()), QStringLiteral("1. e2-e4, e7-e5\n y los jugadores acuerdan tablas."));
    EXPECT_EQ(Jugadas(C()), Jugadas(S()));
    // A draw adds one half point to each player, shown as "0,5". Luis was on turn after 1. e2-e4,
    // e7-e5, and he is the one named to start.
    OtraPartida(Marcador(QStringLiteral("Ana"), QStringLiteral("0,5"), QStringLiteral("Luis"), QStringLiteral("0,5"),
                         QStringLiteral("Luis")));

    // Second game: Luis resigns; only Ana's record says so.
    d.dialogosCliente.Agregar(Caja(Perdido, App));
    d.dialogosServidor.Agregar(Caja(NombreFijo(QStringLiteral("Luis")) + QStringLiteral(" abandona la partida."), App));
    d.dialogosServidor.Agregar(Caja(Ganado, App));
    ControlesAje(C()).MnuOpcAba->trigger();
    Terminadas();
    // No move was played in this game, so the record holds nothing but the closing sentence, with
    // its leading space. Luis's own record stays empty.
    EXPECT_EQ(Jugadas(S()), QStringLiteral(" y las blancas abandonan.  "));
    EXPECT_EQ(Jugadas(C()), QString());
    // No dialog is queued here, so a second resignation has to pass without opening a box, and the
    // scores below must not grow.
    ControlesAje(C()).MnuOpcAba->trigger();  // twice: nothing more
    // Scores are kept in half points: one for the draw and two for the win make three, shown as
    // "1,5". Both windows hold the same numbers under the same player index.
    EXPECT_EQ(Puntos(S(), 0), QStringLiteral("1,5"));
    EXPECT_EQ(Puntos(C(), 0), QStringLiteral("1,5"));
    EXPECT_EQ(Puntos(C(), 1), QStringLiteral("0,5"));
}

TEST_F(PartidaAje, LaPromocionElEnroqueYElAlPasoCruzanLaRed) {
    Empezar(true);
    // Both boards take a saved position through the resume exchange.
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("final.fen"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file uses Spanish initials, capitals for White: t and r are Black's rook and king, R and
    // T White's. "B" is White to move, "Rd" leaves White the short castling and Black the long
    // one, and the last number makes this move 20. The pieces stand ready for en passant, both
    // castlings and two promotions.
    f.write("t3r3/P7/8/8/3p4/8/1p2P3/4R2T/B Rd - 0 20\r\n");
    // Closed before the menu is used, so the whole line is on disk when the window reads it.
    f.close();
    d.dialogosServidor.Agregar(DialogoFichero(
        TipoPaso::Abrir, {QStringLiteral("Abrir partida "), Filtro, FormAje::CarpetaPorDefecto(), QString()}, ruta));
    d.dialogosServidor.Agregar(Caja(QStringLiteral("Se ha enviado a ") + NombreFijo(QStringLiteral("Luis")) +
                                        QStringLiteral(" un mensaje preguntándole si desea continuar jugando contra "
                                                       "usted la partida final.fen. Si responde que sí, se cargará "
                                                       "automáticamente la partida."),
                                    App));
    d.dialogosCliente.Agregar(Caja(NombreFijo(QStringLiteral("Ana")) +
                                       QStringLiteral(" desea reanudar la partida final.fen . ¿Quiere usted también "
                                                      "continuar jugando esa partida?"),
                                   QStringLiteral("Reanudar partida"), Botones::SiNo, Respuesta::Si));
    d.dialogosServidor.Agregar(
        Pregunta(PreguntaBandos, QStringLiteral("Asignación de bandos"), QString(), QStringLiteral("1")));
    // This starts a chain across both windows: Ana picks the file, Luis is asked, his yes comes
    // back, Ana chooses the sides, and then position and turns are sent. The steps after her first
    // box need the event loop, hence the wait below.
    ControlesAje(S()).MnuArcAbr->trigger();
    ASSERT_TRUE(EsperarHasta([this] {
        return LineasLog(*C()).contains(QStringLiteral("Posición cargada. Usted juega con  negras. Mueven  blancas."));
    }));
    EXPECT_EQ(TextoEn(C(), "a7"), QStringLiteral("PB"));
    EXPECT_EQ(TextoEn(C(), "a1"), QString());

    // A double step that lands beside Black's pawn on d4. It opens the en passant chance on e3,
    // the square the pawn passed over, and the client's panel must name it.
    Mover(S(), C(), "e2", "e4");
    EXPECT_TRUE(ControlesAje(C()).TBEntorno->toPlainText().endsWith(QStringLiteral("Negras: E3")));
    Mover(C(), S(), "d4", "e3");
    // The captured pawn stood on e4, a square neither click of d4-e3 touched, so the receiving
    // board has to work out for itself that it goes.
    EXPECT_EQ(TextoEn(S(), "e4"), QString());
    Mover(S(), C(), "e1", "g1");
    // Castling is played by moving the king two squares. The message names the king's move, so the
    // other board must bring the rook from h1 to f1 itself.
    EXPECT_EQ(TextoEn(C(), "f1"), QStringLiteral("TB"));
    EXPECT_EQ(TextoEn(C(), "h1"), QString());
    Mover(C(), S(), "e8", "c8");
    // Black's long castling takes the rook from a8 to d8. It also empties a8, which the white pawn
    // on a7 needs for its promotion.
    EXPECT_EQ(TextoEn(S(), "d8"), QStringLiteral("tn"));
    // The menu is compared entry by entry, in this order and with the accelerator marks.
    const std::vector<ElementoMenu> promocion = {{QStringLiteral("&Torre")},
                                                 {QStringLiteral("&Caballo")},
                                                 {QStringLiteral("&Alfil")},
                                                 {QStringLiteral("&Dama")}};
    d.dialogosServidor.Agregar(MenuEmergente(promocion, QString()));  // closed without a choice: shown again
    // The menu cannot be left without choosing: the first step closes it with no answer, and this
    // second one is the same menu opened again. The move is not sent as a pawn in between.
    d.dialogosServidor.Agregar(MenuEmergente(promocion, QStringLiteral("&Caballo")));
    Mover(S(), C(), "a7", "a8");
    EXPECT_EQ(TextoEn(C(), "a8"), QStringLiteral("CB"));
    d.dialogosCliente.Agregar(MenuEmergente(promocion, QStringLiteral("&Dama")));
    Mover(C(), S(), "b2", "b1");
    EXPECT_EQ(TextoEn(S(), "b1"), QStringLiteral("dn"));
    // Numbering starts at the 20 read from the file. The promotion to a queen has no "+", because
    // White's rook on f1 stands between b1 and the king on g1.
    const QString registro = QStringLiteral("20. e2-e4, d4xe3a.p.\n21. 0-0, 0-0-0\n22. a7-a8=C, b2-b1=D\n");
    EXPECT_EQ(Jugadas(S()), registro);
    EXPECT_EQ(Jugadas(C()), registro);
    EXPECT_TRUE(LineasLog(*S()).contains(QStringLiteral("Peón de d4 por e3 al paso ")));
    EXPECT_TRUE(LineasLog(*C()).contains(QStringLiteral("Peón de a7 a a8 Promociona a Caballo")));
    // The saved form also holds castling rights, the en passant square, the side to move and the
    // counters, so this catches differences that the squares alone would not show.
    EXPECT_EQ(S()->Reglas().Posicion().GuardarPosicion(), C()->Reglas().Posicion().GuardarPosicion());

    // Free mode on the server to edit the board; the client is told.
    d.dialogosServidor.Agregar(Caja(
        QStringLiteral(
            "¿Seguro que desea activar el modo libre? Este modo permite reajustar las fichas que hay sobre el tablero, "
            "establecer valores sobre enroques y otros aspectos, así como parar y modificar los relojes,pero si está "
            "en "
            "medio de una partida contra otra persona es posible que aparezcan errores por discordancias entre los dos "
            "tableros, ya que los cambios que haga no se transmitirán. Si activa el modo libre se informará de ello a "
            "su "
            "rival."),
        QStringLiteral("Activar modo libre"), Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(
        Caja(NombreFijo(QStringLiteral("Ana")) + QStringLiteral(" ha activado el modo libre."), App));
    // Emptying the board is closed to the user until free mode is on; the check before the trigger
    // shows that it is this mode which opens it.
    EXPECT_FALSE(ControlesAje(S()).MnuOpcVac->isEnabled());
    ControlesAje(S()).MnuOpcLib->trigger();
    EXPECT_TRUE(ControlesAje(S()).MnuOpcVac->isEnabled());
    EXPECT_TRUE(ControlesAje(S()).MnuOpcLib->isChecked());
    ASSERT_TRUE(EsperarHasta([this] { return !d.dialogosCliente.Pendientes(); }));
    // The notice informs the rival but does not switch his copy to free mode, so his board keeps
    // the normal rules.
    EXPECT_FALSE(C()->Reglas().ModoLibre());

    // "." empties a square, "]" inserts from the menu.
    const ajedrez::Celda a8 = CeldaDe(S(), "a8");
    // The editing keys act on the current cell, so the cursor is placed on a8 before any of them
    // is sent.
    Controles(S()).FG1->EstablecerCeldaActual(a8.Fila, a8.Columna);
    Controles(S()).FG1->DarFoco();
    QTest::keyClicks(Controles(S()).FG1, QStringLiteral("."));
    EXPECT_EQ(TextoEn(S(), "a8"), QString());
    std::vector<ElementoMenu> insertar;
    // The expected menu is built from the program's own table of pieces, keeping the texts and
    // their order; the codes are not needed to match the menu.
    for (const auto& [codigo, texto] : ajedrez::OpcionesInsertar()) insertar.push_back({QString::fromStdString(texto)});
    d.dialogosServidor.Agregar(MenuEmergente(insertar, QStringLiteral("&Peón blanco")));
    QTest::keyClicks(Controles(S()).FG1, QStringLiteral("]"));
    EXPECT_EQ(TextoEn(S(), "a8"), QStringLiteral("PB"));
    // Tablero is indexed by file first and rank second, both from 1, so [1][8] is a8. This checks
    // the position itself, beyond what the grid draws.
    EXPECT_EQ(S()->Reglas().Posicion().Tablero[1][8], ajedrez::PeonBlanco);
    // Edits stay local.
    EXPECT_EQ(TextoEn(C(), "a8"), QStringLiteral("CB"));

    // Clocks stopped and set by hand, game data asked, learning mode off, the board emptied.
    ControlesAje(S()).MnuOpcPar->trigger();
    EXPECT_EQ(Controles(S()).TBEstado->text(), QStringLiteral("Relojes  parados."));
    const QString tiempos = QStringLiteral("Establecer tiempos");
    // Gives the time the dialog should propose, with 0 for White and 1 for Black. It is worked out
    // while the script is being written, which is sound because the clocks have just been stopped;
    // running clocks could move on before the question opens.
    const auto propuesto = [this](int color) {
        return QString::fromStdString(ajedrez::TiempoPropuesto(S()->Reglas().Relojes().Segundos(color)));
    };
    d.dialogosServidor.Agregar(Pregunta(QStringLiteral("Establezca el tiempo de las blancas(minutos:segundos)"),
                                        tiempos, propuesto(0), QStringLiteral("61:0")));
    d.dialogosServidor.Agregar(Pregunta(QStringLiteral("Establezca el tiempo de las negras(minutos:segundos)"), tiempos,
                                        propuesto(1), QStringLiteral("100:0")));
    ControlesAje(S()).MnuOpcEti->trigger();
    // Minutes are not turned into hours and may take three digits, while seconds are padded to
    // two: "61:0" becomes "61:00" and "100:0" becomes "100:00".
    EXPECT_EQ(ControlesAje(S()).TBReloj->text(), QStringLiteral("61:00 / 100:00"));
    EXPECT_EQ(LineasLog(*S()).back(), QStringLiteral("Establecido 61:00 / 100:00"));
    d.dialogosServidor.Agregar(Pregunta(QStringLiteral("Número de jugada actual: "), QStringLiteral("Establecer datos"),
                                        QStringLiteral("23"), QStringLiteral("0")));
    ControlesAje(S()).MnuOpcEst->trigger();
    // An answer of 0 is not taken as a move number. The count stays at 23, which is what three
    // full moves starting from 20 had reached.
    EXPECT_EQ(S()->Reglas().Posicion().NumeroJugada, 23);
    ControlesAje(S()).MnuOpcApr->trigger();
    EXPECT_FALSE(ControlesAje(S()).MnuOpcApr->isChecked());
    ControlesAje(S()).MnuOpcVac->trigger();
    EXPECT_EQ(TextoEn(S(), "g1"), QString());
    // White's king went to g1 when castling. Emptying Ana's board is one more edit that is not
    // sent, so Luis still sees it there.
    EXPECT_EQ(TextoEn(C(), "g1"), QStringLiteral("RB"));
    EXPECT_FALSE(d.dialogosServidor.Pendientes());
}

// ---- One window and a bare socket standing in for the other copy ----

class ServidorAje : public testing::Test {
protected:
    // Brings one serving window to the start of a game in which Ana, player 0, has White. The bare
    // socket plays Pepe, player 1, and sends by hand the texts a second window would send.
    void SetUp() override {
        // A port found free at run time lets the test start without depending on a fixed number
        // being available.
        programa_ = Programa{true, PuertoLibre(), {}};
        ventana_ = new FormAje(ServiciosPrueba(programa_, dialogos_, [this](bool fin) { terminar_ = fin; }));
        ventana_->show();
        dialogos_.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
        dialogos_.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana")));
        Paso turno =
            Pregunta(ventana_->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("1"));
        // The other copy's name and answer arrive while the question is open.
        turno.alAbrir = [this] {
            // The name is sent first and seen stored before the turn answer follows, so the two
            // texts cannot run together in one read.
            peer_.Enviar(QStringLiteral("Nombre|Pepe"));
            EsperarHasta([this] { return ventana_->NombreGuardado(1) == NombreFijo(QStringLiteral("Pepe")); });
            peer_.Enviar(QStringLiteral("turno|2"));
        };
        // The window's own answer is held until Pepe's has been taken in, as in the two-window
        // fixture, so the server settles the turn with both choices known.
        turno.esperarHasta = [this] { return ventana_->Eleccion()[1] != -1; };
        dialogos_.Agregar(turno);
        ASSERT_TRUE(peer_.Conectar(programa_.Puerto));
        // Waiting for this text means the window has settled who starts and told the other side.
        // With the script also empty, a test begins from a quiet state.
        ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("Turnodef|00")));
        ASSERT_FALSE(dialogos_.Pendientes());
    }
    // If the window has already destroyed itself, as after the exit menu, the QPointer is null and
    // the delete does nothing.
    void TearDown() override { delete ventana_; }

    // Sends a text and gives the window time to act on it.
    void Enviar(const QString& texto) {
        // Meant for texts that should change nothing, where there is no condition to wait for. The
        // pause keeps the event loop running; tests that expect a visible effect can wait for that
        // effect instead.
        peer_.Enviar(texto);
        QTest::qWait(80);
    }

    Programa programa_;
    DialogosGuion dialogos_{QStringLiteral("servidor")};
    // A QPointer, because the window may go away by itself during a test; it then reads as null
    // instead of pointing to freed memory.
    QPointer<FormAje> ventana_;
    PeerCrudo peer_;
    // Set through the callback passed to the window's services, and it stands in for the program
    // really ending.
    bool terminar_ = false;

    // There is no second board to wait for, so this checks the window's own board. What goes out
    // on the wire is checked by the test through the socket.
    void Mover(FormAje* v, const char* desde, const char* hasta) {
        Pulsar(v, desde);
        Pulsar(v, hasta);
        ASSERT_FALSE(TextoEn(v, hasta).isEmpty());
    }
    QString Jugadas(FormAje* v) { return ControlesAje(v).TBJugadas->toPlainText(); }

    // The question the other copy's resume request asks, answered.
    static Paso PreguntaReanudar(const QString& fichero, Respuesta respuesta) {
        return Caja(NombreFijo(QStringLiteral("Pepe")) + QStringLiteral(" desea reanudar la partida ") + fichero +
                        QStringLiteral(" . ¿Quiere usted también continuar jugando esa partida?"),
                    QStringLiteral("Reanudar partida"), Botones::SiNo, respuesta);
    }
    // A resumed board with Black to move, and what the log says once this side has White on it.
    static inline const QString MuevenNegras = QStringLiteral("datospartida|4r3/4p3/8/8/8/8/4P3/4R3/N - - 0 12");
    static inline const QString CargadaConBlancas =
        QStringLiteral("Posición cargada. Usted juega con  blancas. Mueven  negras.");
};

TEST_F(ServidorAje, LaJugadaSaleByteAByteYLoAjenoSeIgnora) {
    FormAje* v = ventana_;
    // The whole position is kept as text so that one comparison shows whether any of the stray
    // messages touched it.
    const QString inicial = QString::fromStdString(v->Reglas().Posicion().GuardarPosicion());
    // Stray draw answers, an unrequested position and turns, a move on our own turn.
    Enviar(QStringLiteral("SolTablasSi|"));
    Enviar(QStringLiteral("datospartida|8/8/8/8/8/8/8/8/B - - 0 1"));
    Enviar(QStringLiteral("cargpturnos|1 0 1"));
    Enviar(QStringLiteral("JUG|5 7 5 5 False 0"));
    Enviar(QStringLiteral("JMate|"));
    EXPECT_FALSE(v->Partida().PartidaTerminada);
    EXPECT_EQ(QString::fromStdString(v->Reglas().Posicion().GuardarPosicion()), inicial);
    EXPECT_EQ(v->Partida().TurnoActual, 0);

    // Keyboard only: the cursor starts on a1; F1 and "t" tell, arrows move, Enter and Space play.
    Controles(v).FG1->DarFoco();
    dialogos_.Agregar(Caja(QStringLiteral("jugador: 0 Turno actual:0; mueven: 0"), App));
    QTest::keyClick(Controles(v).FG1, Qt::Key_F1);
    dialogos_.Agregar(Caja(QStringLiteral("False"), App));
    QTest::keyClick(Controles(v).FG1, Qt::Key_T);
    EXPECT_FALSE(dialogos_.Pendientes());
    QTest::keyClick(Controles(v).FG1, Qt::Key_Return);
    EXPECT_EQ(Controles(v).TBEstado->text(), QStringLiteral("Torre seleccionada"));
    QTest::keyClick(Controles(v).FG1, Qt::Key_Escape);
    EXPECT_EQ(Controles(v).TBEstado->text(), QStringLiteral("Selección cancelada"));
    EXPECT_EQ(v->Reglas().Seleccionada().Ficha, 0);
    // From a1, four steps right reach e1, and the step up after them reaches e2.
    for (int i = 0; i < 4; ++i) QTest::keyClick(Controles(v).FG1, Qt::Key_Right);
    QTest::keyClick(Controles(v).FG1, Qt::Key_Up);
    EXPECT_EQ(Controles(v).TBEstado->text(), QStringLiteral("Peón blanco E2"));
    QTest::keyClick(Controles(v).FG1, Qt::Key_Return);
    EXPECT_EQ(Controles(v).TBEstado->text(), QStringLiteral("Peón seleccionado"));
    // Moving the cursor with a piece selected shows whether the square can be reached: e4 is two
    // ranks up and reads as available.
    QTest::keyClick(Controles(v).FG1, Qt::Key_Up);
    QTest::keyClick(Controles(v).FG1, Qt::Key_Up);
    EXPECT_EQ(Controles(v).TBEstado->text(), QStringLiteral("Disponible  E4"));
    QTest::keyClick(Controles(v).FG1, Qt::Key_Space);
    // The first four numbers are file and rank of the source, then of the target, counted from 1:
    // e2 to e4 is "5 2 5 4".
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("JUG|5 2 5 4 False 0")));
    // Ending with this text shows that nothing was sent after it, such as a second copy of the
    // move.
    EXPECT_TRUE(peer_.Recibido().endsWith(QStringLiteral("JUG|5 2 5 4 False 0")));
    // Black's clock runs now, shown as its seconds turn.
    EXPECT_TRUE(EsperarHasta([v] { return ControlesAje(v).TBReloj->text() == QStringLiteral("00:00 / 00:01"); }, 2500))
        << ControlesAje(v).TBReloj->text().toStdString();

    // A malformed or illegal reply changes nothing and leaves nothing selected.
    Enviar(QStringLiteral("JUG|5 7 5 9 False 0"));
    // This one asks a pawn to go from d7 to d4, three squares, which the rules do not allow. The
    // text before it names rank 9, which is off the board. The two reach different checks.
    Enviar(QStringLiteral("JUG|4 7 4 4 False 0"));
    EXPECT_EQ(v->Reglas().Seleccionada().Ficha, 0);
    EXPECT_EQ(v->Partida().TurnoActual, 1);
    // The reply split in two texts, as TCP may deliver it.
    Enviar(QStringLiteral("JUG|5 7 "));
    // Half a message must be held back and not played or thrown away, so e5 is still empty until
    // the rest arrives.
    EXPECT_EQ(TextoEn(v, "e5"), QString());
    Enviar(QStringLiteral("5 5 False 0"));
    EXPECT_EQ(TextoEn(v, "e5"), QStringLiteral("pn"));
    EXPECT_EQ(v->Partida().TurnoActual, 0);
    // This is d7, file 4 and rank 7. The black pawn is still there, so the illegal d7-d4 left no
    // trace in the position.
    EXPECT_EQ(v->Reglas().Posicion().Tablero[4][7], ajedrez::PeonNegro);

    // In check, a move that leaves the king attacked is refused and says why.
    Mover(v, "d2", "d4");
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("JUG|4 2 4 4 False 0")));
    // The bishop goes from f8 to b4, a path opened by e7-e5. White's pawn has just left d2, so the
    // line from b4 through c3 and d2 reaches the king on e1. The move a2-a3 attacks the bishop but
    // does not stop the check.
    Enviar(QStringLiteral("JUG|6 8 2 4 False 0"));
    EXPECT_EQ(TextoEn(v, "b4"), QStringLiteral("an"));
    Pulsar(v, "a2");
    Pulsar(v, "a3");
    EXPECT_EQ(Controles(v).TBEstado->text(), QStringLiteral("Movimiento incorrecto. El rey quedaría en jaque."));
    EXPECT_EQ(TextoEn(v, "a2"), QStringLiteral("PB"));
    EXPECT_EQ(TextoEn(v, "a3"), QString());
    EXPECT_EQ(v->Reglas().Seleccionada().Ficha, 0);
}

TEST_F(ServidorAje, LaPartidaSeGuardaYSeReanudaConSiYConNo) {
    FormAje* v = ventana_;
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QDate hoy = QDate::currentDate();
    // The name proposed is made of both players and today's date, with day and month not padded
    // with zeros.
    const QString propuesto = QStringLiteral("Ana-Pepe _ %1-%2-%3.fen").arg(hoy.day()).arg(hoy.month()).arg(hoy.year());
    const QString ruta = carpeta.filePath(QStringLiteral("partida.fen"));
    // Typed without its extension.
    dialogos_.Agregar(DialogoFichero(
        TipoPaso::Guardar, {QStringLiteral("Guardar partida como..."), Filtro, FormAje::CarpetaPorDefecto(), propuesto},
        carpeta.filePath(QStringLiteral("partida"))));
    // No file has been chosen in this game yet, so the plain save has to ask for a name. The test
    // then opens "partida.fen", which shows that the missing extension was added.
    ControlesAje(v).MnuArcGua->trigger();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The starting position as the program writes it: Spanish initials, ranks from 8 down to 1,
    // the side to move after a last slash, and a line ending of CR and LF.
    EXPECT_EQ(f.readAll(), QByteArray("tcadract/pppppppp/8/8/8/8/PPPPPPPP/TCADRACT/B RDrd - 1 1\r\n"));
    f.close();

    // A save that cannot be written says so; the file saved before stays whole.
    Mover(v, "e2", "e4");
    // The folder "no" is not created, so the write must fail before any file exists at that path.
    const QString imposible = carpeta.filePath(QStringLiteral("no/existe.fen"));
    dialogos_.Agregar(DialogoFichero(
        TipoPaso::Guardar,
        {QStringLiteral("Guardar partida como..."), Filtro, carpeta.path(), QStringLiteral("partida.fen")}, imposible));
    dialogos_.Agregar(Caja(QStringLiteral("No se ha podido guardar la partida en ") + imposible +
                               QStringLiteral(": la carpeta ") + carpeta.filePath(QStringLiteral("no")) +
                               QStringLiteral(" no existe. Si el archivo ya existía, sigue como estaba. La partida "
                                              "continúa."),
                           App));
    // The other save item asks for a name even though one is known, and it now proposes the folder
    // and name of the last good save.
    ControlesAje(v).MnuArcGuc->trigger();
    EXPECT_FALSE(dialogos_.Pendientes());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A move was played since the first save, so finding the starting position here shows that the
    // failed save did not touch the earlier file.
    EXPECT_EQ(f.readAll(), QByteArray("tcadract/pppppppp/8/8/8/8/PPPPPPPP/TCADRACT/B RDrd - 1 1\r\n"));
    f.close();

    // Offering the file: refused first, then accepted. Its side letter, a lower-case "b" beside
    // English letters, is one a peer that reads the letter as the protocol says takes for White.
    QFile otra(ruta);
    // Opening for writing empties the file, so the position offered below is this one and not the
    // one saved above.
    ASSERT_TRUE(otra.open(QIODevice::WriteOnly));
    otra.write("4k3/8/8/8/8/8/4P3/4K3 b - - 0 12\r\n");
    otra.close();
    // The dialog opens where the last chosen file was.
    const OpcionesFichero abrir{QStringLiteral("Abrir partida "), Filtro, carpeta.filePath(QStringLiteral("no")),
                                QString()};
    const QString enviado = QStringLiteral("Se ha enviado a ") + NombreFijo(QStringLiteral("Pepe")) +
                            QStringLiteral(
                                " un mensaje preguntándole si desea continuar jugando contra usted la "
                                "partida partida.fen. Si responde que sí, se cargará automáticamente la "
                                "partida.");
    dialogos_.Agregar(DialogoFichero(TipoPaso::Abrir, abrir, ruta));
    dialogos_.Agregar(Caja(enviado, App));
    ControlesAje(v).MnuArcAbr->trigger();
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("cargpartida|partida.fen")));
    dialogos_.Agregar(
        Caja(NombreFijo(QStringLiteral("Pepe")) +
                 QStringLiteral(" rechazó la solicitud de jugar la partida guardada en el disco. Continúa "
                                "la partida actual."),
             App));
    Enviar(QStringLiteral("cargpno|"));
    EXPECT_FALSE(dialogos_.Pendientes());
    // Picking a file does not load it. The board changes only when the other player agrees, so
    // after a refusal the pawn is still on e4.
    EXPECT_EQ(TextoEn(v, "e4"), QStringLiteral("PB"));

    // The last file chosen was the one just offered, so the dialog now opens in its folder and no
    // longer in the missing one.
    const OpcionesFichero abrirOtraVez{QStringLiteral("Abrir partida "), Filtro, carpeta.path(), QString()};
    dialogos_.Agregar(DialogoFichero(TipoPaso::Abrir, abrirOtraVez, ruta));
    dialogos_.Agregar(Caja(enviado, App));
    ControlesAje(v).MnuArcAbr->trigger();
    // Ana now gives White to the other player: Black is to move and it is her turn.
    dialogos_.Agregar(Pregunta(PreguntaBandos, QStringLiteral("Asignación de bandos"), QString(), QStringLiteral("2")));
    peer_.Enviar(QStringLiteral("cargpsi|"));
    // The three numbers are Ana's colour, the colour to move and the player on turn, with 0 for
    // White and 1 for Black. Here Ana has Black, Black is to move and player 0, Ana, is on turn.
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("cargpturnos|1 1 0")));
    // The board goes as this side writes it, its "N" Black to any reader.
    EXPECT_TRUE(
        peer_.Recibido().endsWith(QStringLiteral("datospartida|4r3/8/8/8/8/8/4P3/4R3/N - - 0 12cargpturnos|1 1 0")));
    EXPECT_TRUE(LineasLog(*v).contains(QStringLiteral("Se aceptó la solicitud, cargando la partida.")));
    EXPECT_EQ(TextoEn(v, "e1"), QStringLiteral("RB"));
    EXPECT_EQ(TextoEn(v, "e4"), QString());
    // With Black to move first, White's half of move 12 is unknown and is shown as dots.
    EXPECT_EQ(Jugadas(v), QStringLiteral("12. (...)"));
    EXPECT_EQ(v->Partida().TurnoActual, 0);
    // Her own pieces, now the black ones, are shown at the bottom.
    EXPECT_TRUE(ControlesAje(v).TableroGirado);
    // On the turned board column 4 is the e file and row 8 is rank 8, so this cell is e8 with the
    // black king.
    EXPECT_EQ(Controles(v).FG1->TextoCelda(8, 4), QStringLiteral("rn"));
    // The cursor and the square keys act on are the same after the load.
    const ajedrez::Celda celda = ajedrez::CeldaDeCasilla(
        {int16_t(ControlesAje(v).ColActual), int16_t(ControlesAje(v).FilaActual)}, ControlesAje(v).TableroGirado);
    EXPECT_EQ(Controles(v).FG1->Fila(), celda.Fila);
    EXPECT_EQ(Controles(v).FG1->Columna(), celda.Columna);
}

// A save that fails halfway, as on a full disk, or at the rename that puts it in
// place: the box says so, the file saved before stays byte for byte, the game goes on.
struct CasoGuardadoFallido {
    // Becomes the last part of the test's name, so gtest requires it to be unique among the cases
    // and made of letters, digits or underscores.
    const char* nombre;
    FalloEscritura fallo;  // Ninguno: a real small disk, filled up
    const char* motivo;    // nullptr: any reason
};

class GuardadoFallido : public ServidorAje, public testing::WithParamInterface<CasoGuardadoFallido> {
protected:
    // The simulated failure is not held by the fixture, so it would last into the next test. It is
    // cleared here because a failed ASSERT leaves the test body before its own reset is reached.
    void TearDown() override {
        SimularFalloEscritura(FalloEscritura::Ninguno);
        ServidorAje::TearDown();
    }
};

TEST_P(GuardadoFallido, DiceQueNoSeHaGuardadoYDejaElArchivoYLaPartida) {
    FormAje* v = ventana_;
    // The value for "no simulated failure" selects the real disk, so one field is enough to tell
    // the two kinds of case apart.
    const bool enDisco = GetParam().fallo == FalloEscritura::Ninguno;
    DiscoPequeno disco;
    QTemporaryDir carpeta;
    // Where a small disk cannot be mounted, this case is reported as skipped with the reason. The
    // simulated cases do not need the disk and run anyway.
    if (enDisco && !disco.Montado()) GTEST_SKIP() << "sin disco pequeño: " << disco.Motivo().toStdString();
    const QString ruta =
        enDisco ? disco.Ruta(QStringLiteral("partida.fen")) : carpeta.filePath(QStringLiteral("partida.fen"));
    const QDate hoy = QDate::currentDate();
    dialogos_.Agregar(
        DialogoFichero(TipoPaso::Guardar,
                       {QStringLiteral("Guardar partida como..."), Filtro, FormAje::CarpetaPorDefecto(),
                        QStringLiteral("Ana-Pepe _ %1-%2-%3.fen").arg(hoy.day()).arg(hoy.month()).arg(hoy.year())},
                       ruta));
    // The first save is made while writing still works. It leaves a good file to protect, and it
    // gives the game a file name, so the later saves through the plain item open no dialog.
    ControlesAje(v).MnuArcGuc->trigger();
    const QByteArray guardado = "tcadract/pppppppp/8/8/8/8/PPPPPPPP/TCADRACT/B RDrd - 1 1\r\n";
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_EQ(f.readAll(), guardado);
    f.close();

    // The failure is set up only after the good file has been read back, otherwise there would be
    // nothing to compare with.
    if (enDisco) {
        ASSERT_TRUE(disco.Llenar());
    } else {
        SimularFalloEscritura(GetParam().fallo);
    }
    // Playing a move makes the position differ from the one on disk. Without it, a file wrongly
    // overwritten would look the same as one left alone.
    Mover(v, "e2", "e4");
    Paso aviso = Caja(QStringLiteral("No se ha podido guardar la partida en ") + ruta + QStringLiteral(": ") +
                          QString::fromUtf8(GetParam().motivo ? GetParam().motivo : "") +
                          (GetParam().motivo ? QStringLiteral(". Si el archivo ya existía, sigue como estaba. La "
                                                              "partida continúa.")
                                             : QString()),
                      App);
    // Where the reason is not fixed, the expected text stops after the path and the colon, and the
    // step compares just that beginning. With a known reason the whole box is compared.
    aviso.soloPrincipio = !GetParam().motivo;
    dialogos_.Agregar(aviso);
    ControlesAje(v).MnuArcGua->trigger();
    EXPECT_FALSE(dialogos_.Pendientes());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), guardado);
    f.close();
    // The pattern would also match a temporary file named after the saved one, so this shows that
    // the failed attempt left nothing behind in the folder.
    EXPECT_EQ(QDir(QFileInfo(ruta).path()).entryList(QStringList{QStringLiteral("partida.fen*")}, QDir::AllEntries),
              QStringList{QStringLiteral("partida.fen")});

    // The game goes on, and once there is room again the same menu saves it.
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("JUG|5 2 5 4 False 0")));
    // Black's answer brings the turn back to Ana and shows that the connection and the game
    // survived the failed save.
    peer_.Enviar(QStringLiteral("JUG|5 7 5 5 False 0"));
    ASSERT_TRUE(
        EsperarHasta([v] { return TextoEn(v, "e5") == QStringLiteral("pn") && v->Partida().TurnoActual == 0; }));
    SimularFalloEscritura(FalloEscritura::Ninguno);
    // Filling the disk was done with this file, so removing it gives the room back.
    if (enDisco) {
        ASSERT_TRUE(QFile::remove(disco.Ruta(QStringLiteral("relleno"))));
    }
    ControlesAje(v).MnuArcGua->trigger();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file now holds the position after both moves, written under the same name and without a
    // dialog, so the earlier failure did not make the window forget where to save.
    EXPECT_EQ(f.readAll(), QByteArray::fromStdString(v->Reglas().Posicion().GuardarPosicion()) + "\r\n");
    EXPECT_FALSE(dialogos_.Pendientes());
}

// The full disk names its reason, so its text is checked to the end. The two simulated failures,
// one while writing and one when the file is put in place, pass no reason and accept any.
INSTANTIATE_TEST_SUITE_P(
    Guardar, GuardadoFallido,
    testing::Values(CasoGuardadoFallido{"DiscoLleno", FalloEscritura::Ninguno, "no queda espacio libre en el disco"},
                    CasoGuardadoFallido{"EscrituraCortada", FalloEscritura::Escribir, nullptr},
                    CasoGuardadoFallido{"RenombradoFallido", FalloEscritura::Confirmar, nullptr}),
    [](const testing::TestParamInfo<CasoGuardadoFallido>& i) { return std::string(i.param.nombre); });

// The file offered has become a named pipe by the time the other player agrees:
// it is not waited on, the other side gets the empty position it refuses, and
// the game goes on.
TEST_F(ServidorAje, UnaPartidaQueSeHaVueltoTuberiaNoDetieneLaVentana) {
    FormAje* v = ventana_;
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("partida.fen"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("4r3/8/8/8/8/8/4P3/4R3/N - - 0 12\r\n");
    // The offer is made with a sound file in place. The swap for a pipe comes later, between the
    // offer and the answer.
    f.close();
    dialogos_.Agregar(DialogoFichero(
        TipoPaso::Abrir, {QStringLiteral("Abrir partida "), Filtro, FormAje::CarpetaPorDefecto(), QString()}, ruta));
    dialogos_.Agregar(Caja(QStringLiteral("Se ha enviado a ") + NombreFijo(QStringLiteral("Pepe")) +
                               QStringLiteral(" un mensaje preguntándole si desea continuar jugando contra usted la "
                                              "partida partida.fen. Si responde que sí, se cargará automáticamente la "
                                              "partida."),
                           App));
    ControlesAje(v).MnuArcAbr->trigger();
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("cargpartida|partida.fen")));
    ASSERT_TRUE(QFile::remove(ruta));
    // Opening a pipe for reading normally blocks until someone opens it for writing, and here
    // nobody does. A window that simply opened the path would hang at this point.
    Tuberia tuberia(ruta);
    ASSERT_TRUE(tuberia.Creada());

    Paso aviso = Caja(
        QStringLiteral("No se ha podido leer el archivo ") + ruta + QStringLiteral(". Continúa la partida actual."),
        App);
    // Waiting for the text while the box is open shows that the other side is answered without
    // depending on the user closing the box.
    aviso.alAbrir = [this] { EXPECT_TRUE(peer_.EsperarTexto(QStringLiteral("datospartida|"))); };
    dialogos_.Agregar(aviso);
    peer_.Enviar(QStringLiteral("cargpsi|"));
    ASSERT_TRUE(EsperarHasta([this] { return !dialogos_.Pendientes(); }));
    // Nothing follows the empty position. In particular no turns are sent, as there is no board
    // for them to belong to.
    EXPECT_TRUE(peer_.Recibido().endsWith(QStringLiteral("datospartida|")));
    EXPECT_EQ(TextoEn(v, "a1"), QStringLiteral("TB"));
    Mover(v, "e2", "e4");
    EXPECT_TRUE(peer_.EsperarTexto(QStringLiteral("JUG|5 2 5 4 False 0")));
}

// Goes through three requests: one refused, one accepted with a broken board, and one accepted
// with a sound board. The rook on a1 tells them apart, because it stands in the starting position
// and not in the position offered.
TEST_F(ServidorAje, LaPartidaPropuestaSeCargaSoloSiSeAcepta) {
    FormAje* v = ventana_;
    const QString pregunta =
        NombreFijo(QStringLiteral("Pepe")) + QStringLiteral(
                                                 " desea reanudar la partida x.fen . ¿Quiere usted también continuar "
                                                 "jugando esa partida?");
    dialogos_.Agregar(Caja(pregunta, QStringLiteral("Reanudar partida"), Botones::SiNo, Respuesta::No));
    Enviar(QStringLiteral("cargpartida|x.fen"));
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("cargpno|")));
    // The position comes after a refusal, so nobody is waiting for it and it must be dropped.
    Enviar(QStringLiteral("datospartida|4r3/8/8/8/8/8/8/4R3/N - - 0 7"));
    EXPECT_EQ(TextoEn(v, "a1"), QStringLiteral("TB"));

    dialogos_.Agregar(Caja(pregunta, QStringLiteral("Reanudar partida"), Botones::SiNo, Respuesta::Si));
    Enviar(QStringLiteral("cargpartida|x.fen"));
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("cargpsi|")));
    // A broken board is refused with its reason; a sound one is taken.
    dialogos_.Agregar(Caja(QStringLiteral("La posición no describe un tablero completo: la fila 1 tiene menos de ocho "
                                          "casillas. Continúa la partida actual."),
                           App));
    // The last rank, "RNBQKBN", fills seven squares out of eight, which is the fault the box names
    // as row 1.
    Enviar(QStringLiteral("datospartida|rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w - - 1 1"));
    EXPECT_EQ(TextoEn(v, "a1"), QStringLiteral("TB"));
    // The broken board used up the earlier agreement, so a new request and a new yes are needed
    // before another position is taken.
    dialogos_.Agregar(Caja(pregunta, QStringLiteral("Reanudar partida"), Botones::SiNo, Respuesta::Si));
    Enviar(QStringLiteral("cargpartida|x.fen"));
    Enviar(QStringLiteral("datospartida|4r3/8/8/8/8/8/8/4R3/N - - 0 7"));
    EXPECT_EQ(TextoEn(v, "a1"), QString());
    EXPECT_EQ(TextoEn(v, "e8"), QStringLiteral("rn"));
    // The turns complete the load: Ana has White, Black is to move and player 1 is on turn. The
    // log line about the loaded position is checked after them because it states both colours.
    Enviar(QStringLiteral("cargpturnos|0 1 1"));
    EXPECT_EQ(v->Partida().TurnoActual, 1);
    EXPECT_TRUE(LineasLog(*v).contains(QStringLiteral("Posición cargada. Usted juega con  blancas. Mueven  negras.")));
    EXPECT_FALSE(dialogos_.Pendientes());
}

// Turns that contradict themselves ("0 1 0": this side has White, Black is to move,
// and this side is on turn) end the resume on this board with the colours this side
// had, White here: with Black to move the other side is on turn. Later turns are not taken.
TEST_F(ServidorAje, LosTurnosQueSeContradicenDejanJugarEnEsteTablero) {
    FormAje* v = ventana_;
    dialogos_.Agregar(PreguntaReanudar(QStringLiteral("x.fen"), Respuesta::Si));
    peer_.Enviar(QStringLiteral("cargpartida|x.fen"));
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("cargpsi|")));
    peer_.Enviar(MuevenNegras);
    ASSERT_TRUE(EsperarHasta([v] { return TextoEn(v, "e7") == QStringLiteral("pn") && TextoEn(v, "a1").isEmpty(); }));
    peer_.Enviar(QStringLiteral("cargpturnos|0 1 0"));
    const QString enEste = QStringLiteral(
        "La asignación de bandos del otro jugador no concuerda con la partida cargada; se sigue jugando en este "
        "tablero. Usted juega con blancas. Mueven negras.");
    ASSERT_TRUE(EsperarHasta([&] { return LineasLog(*v).contains(enEste); }));
    EXPECT_EQ(v->Partida().TurnoActual, 1);
    dialogos_.Agregar(Caja(QStringLiteral("No es su turno de mover"), App));
    // Luckily for the check, the click is on a black piece: with Black to move it is Pepe's to
    // play, so Ana gets the refusal and nothing is selected.
    Pulsar(v, "e7");
    EXPECT_FALSE(dialogos_.Pendientes());
    EXPECT_EQ(v->Reglas().Seleccionada().Ficha, 0);

    // The late turns and the move travel in one send, in this order. Once the move is drawn the
    // turns before it have been read too, so the missing log line below is not just a matter of
    // waiting longer.
    peer_.Enviar(QStringLiteral("cargpturnos|0 1 1JUG|5 7 5 6 False 0"));
    ASSERT_TRUE(EsperarHasta([v] { return TextoEn(v, "e6") == QStringLiteral("pn"); }));
    EXPECT_FALSE(LineasLog(*v).contains(CargadaConBlancas));
    Mover(v, "e2", "e4");
    EXPECT_TRUE(peer_.EsperarTexto(QStringLiteral("JUG|5 2 5 4 False 0")));
    // The other side's move is drawn here but not sent back to it.
    EXPECT_FALSE(peer_.Recibido().contains(QStringLiteral("JUG|5 7")));
}

// A peer that reads the side letter as the protocol says opens a resume whose board
// has a lower-case "b": it reads White to move, this side Black. Its turns are
// followed, the game goes on from there, and the next request is asked.
TEST_F(ServidorAje, UnaReanudacionLeidaConOtroColorSigueElDelQueLaAbre) {
    FormAje* v = ventana_;
    dialogos_.Agregar(PreguntaReanudar(QStringLiteral("x.fen"), Respuesta::Si));
    peer_.Enviar(QStringLiteral("cargpartida|x.fen"));
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("cargpsi|")));
    peer_.Enviar(QStringLiteral("datospartida|4k3/4p3/8/8/8/8/4P3/4K3 b - - 0 12"));
    ASSERT_TRUE(EsperarHasta([v] { return TextoEn(v, "e7") == QStringLiteral("pn") && TextoEn(v, "a1").isEmpty(); }));
    // The dots show that this side read the "b" as Black to move, which is the disagreement the
    // test needs before the turns arrive.
    EXPECT_EQ(Jugadas(v), QStringLiteral("12. (...)"));
    // This side has White, White is to move, and this side is on turn.
    peer_.Enviar(QStringLiteral("cargpturnos|0 0 0"));
    const QString cargada = QStringLiteral("Posición cargada. Usted juega con  blancas. Mueven  blancas.");
    ASSERT_TRUE(EsperarHasta([&] { return LineasLog(*v).contains(cargada); }));
    // One copy of the log is used for both searches, so the two positions are comparable. The
    // notice about the colours must come directly before the line that says the position is
    // loaded.
    const QStringList log = LineasLog(*v);
    EXPECT_EQ(log.indexOf(QStringLiteral(
                  "Los dos tableros no coincidían en el color que mueve; se sigue el del otro jugador.")),
              log.indexOf(cargada) - 1);
    EXPECT_EQ(v->Partida().TurnoActual, 0);
    // The clock, the record and the panel were all set for Black when the board arrived, so each
    // has to be put right along with the turn.
    EXPECT_EQ(v->Reglas().Relojes().Color(), 0);
    EXPECT_EQ(Jugadas(v), QString());
    EXPECT_TRUE(ControlesAje(v).TBEntorno->toPlainText().contains(QStringLiteral("Mueven Blancas.")))
        << ControlesAje(v).TBEntorno->toPlainText().toStdString();

    Mover(v, "e2", "e4");
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("JUG|5 2 5 4 False 0")));
    peer_.Enviar(QStringLiteral("JUG|5 7 5 5 False 0"));
    ASSERT_TRUE(EsperarHasta([v] { return TextoEn(v, "e5") == QStringLiteral("pn"); }));
    EXPECT_TRUE(Jugadas(v).startsWith(QStringLiteral("12. e2-e4, e7-e5"))) << Jugadas(v).toStdString();
    // A resume left half open would swallow this request. Being asked again shows that the earlier
    // one was really closed.
    dialogos_.Agregar(PreguntaReanudar(QStringLiteral("y.fen"), Respuesta::No));
    peer_.Enviar(QStringLiteral("cargpartida|y.fen"));
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("cargpno|")));
    EXPECT_FALSE(dialogos_.Pendientes());
}

// A second resume request that comes while the first is being asked asks
// nothing: the board and the turns of the one accepted are taken.
TEST_F(ServidorAje, UnaSegundaPeticionDeReanudarNoEstropeaLaAceptada) {
    FormAje* v = ventana_;
    Paso reanudar = PreguntaReanudar(QStringLiteral("a.fen"), Respuesta::Si);
    // Sent while the question about a.fen is still on screen, so the window handles the second
    // request from inside the first dialog.
    reanudar.alAbrir = [this] { peer_.Enviar(QStringLiteral("cargpartida|b.fen")); };
    dialogos_.Agregar(reanudar);
    peer_.Enviar(QStringLiteral("cargpartida|a.fen"));
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("cargpsi|")));
    peer_.Enviar(MuevenNegras + QStringLiteral("cargpturnos|0 1 1"));
    ASSERT_TRUE(EsperarHasta([&] { return LineasLog(*v).contains(CargadaConBlancas); }));
    EXPECT_EQ(TextoEn(v, "e7"), QStringLiteral("pn"));
    EXPECT_EQ(v->Partida().TurnoActual, 1);
    // The single match is the "cargpsi|" for a.fen. Any answer to b.fen, such as "cargpno|", would
    // share the prefix and raise the count.
    EXPECT_EQ(peer_.Recibido().count(QStringLiteral("cargp")), 1);
    EXPECT_TRUE(LineasLog(*v).contains(QStringLiteral(
        "El otro jugador ha pedido reanudar la partida b.fen mientras se atendía la petición anterior; se ha "
        "descartado.")));
}

// A draw offered for the game that a resume replaces, answered once the resumed
// board is there, gets no answer: it belonged to the game that is gone.
TEST_F(ServidorAje, LasTablasDeLaPartidaQueSeReanudoNoSeContestan) {
    FormAje* v = ventana_;
    Mover(v, "e2", "e4");
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("JUG|5 2 5 4 False 0")));
    Paso reanudar = PreguntaReanudar(QStringLiteral("a.fen"), Respuesta::Si);
    // The draw offer arrives while the resume question is open, so it belongs to the game with
    // e2-e4 on the board.
    reanudar.alAbrir = [this] { peer_.Enviar(QStringLiteral("SolTablas|")); };
    Paso tablas = Caja(PreguntaTablas, TituloTablas, Botones::SiNo, Respuesta::Si);
    // The board and turns are sent while the draw question is up, so the game is replaced beneath
    // an open dialog.
    tablas.alAbrir = [this] {
        ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("cargpsi|")));
        peer_.Enviar(MuevenNegras + QStringLiteral("cargpturnos|0 1 1"));
    };
    // The yes is given only after the new position is in place. At that point it would apply to
    // the wrong game if it were acted on.
    tablas.esperarHasta = [&] { return LineasLog(*v).contains(CargadaConBlancas); };
    dialogos_.Agregar(reanudar);
    dialogos_.Agregar(tablas);
    peer_.Enviar(QStringLiteral("cargpartida|a.fen"));
    ASSERT_TRUE(EsperarHasta([&] { return LineasLog(*v).contains(CargadaConBlancas) && !dialogos_.Pendientes(); }));
    // Its answer would have left before the other side's move is drawn.
    peer_.Enviar(QStringLiteral("JUG|5 7 5 6 False 0"));
    ASSERT_TRUE(EsperarHasta([v] { return TextoEn(v, "e6") == QStringLiteral("pn"); }));
    EXPECT_FALSE(v->Partida().PartidaTerminada);
    // An accepted draw would have given each player one half point, so zeros show that the late
    // yes had no effect on the score.
    EXPECT_EQ(v->Partida().MediosPuntos, (std::array<int, 2>{0, 0}));
    EXPECT_FALSE(peer_.Recibido().contains(QStringLiteral("SolTablas")));
}

// The other copy repeats its free-mode notice while the first box is open: one
// box, the repeats in the log; once it is closed, the next notice shows again.
TEST_F(ServidorAje, ElModoLibreRepetidoNoApilaCajas) {
    const QString aviso = NombreFijo(QStringLiteral("Pepe")) + QStringLiteral(" ha activado el modo libre.");
    Paso primera = Caja(aviso, App);
    primera.alAbrir = [this] {
        for (int i = 0; i < 4; ++i) peer_.Enviar(QStringLiteral("modolibre|"));
    };
    // The box is held open until the four repeats are in the log. The first notice is shown and
    // not logged, so five notices make four lines.
    primera.esperarHasta = [&] { return LineasLog(*ventana_).count(aviso) == 4; };
    dialogos_.Agregar(primera);
    peer_.Enviar(QStringLiteral("modolibre|"));
    ASSERT_TRUE(EsperarHasta([this] { return !dialogos_.Pendientes(); }));
    EXPECT_EQ(LineasLog(*ventana_).count(aviso), 4);

    dialogos_.Agregar(Caja(aviso, App));
    peer_.Enviar(QStringLiteral("modolibre|"));
    ASSERT_TRUE(EsperarHasta([this] { return !dialogos_.Pendientes(); }));
    // The count stays at four because this notice went to a box, as the first one did.
    EXPECT_EQ(LineasLog(*ventana_).count(aviso), 4);
}

// A resume request that comes while a draw offer is being answered opens only
// once the offer is answered, and the answers leave in that order.
TEST_F(ServidorAje, LaPeticionDeReanudarEsperaALaRespuestaDeTablas) {
    Mover(ventana_, "e2", "e4");
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("JUG|5 2 5 4 False 0")));
    QStringList orden;
    Paso tablas = Caja(PreguntaTablas, TituloTablas, Botones::SiNo, Respuesta::No);
    tablas.alAbrir = [&] {
        orden << QStringLiteral("tablas");
        // The notice behind the request shows, once its box is up, that the request has been read.
        peer_.Enviar(QStringLiteral("cargpartida|x.fenmodolibre|"));
    };
    // Keeps the draw question open until the free-mode box has come up. By then the resume request
    // has been read, and it would have had its chance to open too early.
    tablas.esperarHasta = [&] { return orden.contains(QStringLiteral("modo libre")); };
    Paso libre = Caja(NombreFijo(QStringLiteral("Pepe")) + QStringLiteral(" ha activado el modo libre."), App);
    libre.alAbrir = [&] { orden << QStringLiteral("modo libre"); };
    Paso reanudar = PreguntaReanudar(QStringLiteral("x.fen"), Respuesta::No);
    reanudar.alAbrir = [&] { orden << QStringLiteral("reanudar"); };
    // The steps are queued in the order the boxes should open: the free-mode box comes up over the
    // open draw question, and the resume question after it has been answered.
    dialogos_.Agregar(tablas);
    dialogos_.Agregar(libre);
    dialogos_.Agregar(reanudar);
    peer_.Enviar(QStringLiteral("SolTablas|"));
    ASSERT_TRUE(peer_.EsperarTexto(QStringLiteral("cargpno|")));
    EXPECT_EQ(orden, (QStringList{QStringLiteral("tablas"), QStringLiteral("modo libre"), QStringLiteral("reanudar")}));
    const QString recibido = peer_.Recibido();
    // Checked first because indexOf gives -1 for a missing text, and -1 would pass the comparison
    // on the next line.
    EXPECT_GE(recibido.indexOf(QStringLiteral("SolTablasNo|")), 0);
    EXPECT_LT(recibido.indexOf(QStringLiteral("SolTablasNo|")), recibido.indexOf(QStringLiteral("cargpno|")));
    EXPECT_FALSE(ventana_->Partida().PartidaTerminada);
}

TEST_F(ServidorAje, SalirCierraLaVentanaYTerminaElPrograma) {
    ControlesAje(ventana_).MnuArcSal->trigger();
    // The callback runs within the trigger, so the flag can be read at once.
    EXPECT_TRUE(terminar_);
    // The window is destroyed later, from the event loop, so this has to wait for the pointer to
    // become null.
    EXPECT_TRUE(EsperarHasta([this] { return ventana_.isNull(); }));
}
