/*
 * Plays the opening moves of five games through a pair of connected windows, server and client,
 * using mouse clicks and key presses. Aperturas() ties each game's title to an optional script run
 * before the connection and to the function that plays afterwards. Two rules hold throughout: a
 * dialog is queued before the action that makes it appear, and after a move the script waits until
 * the other window has received it, since the next step depends on that. A failed ASSERT leaves
 * only the function it stands in, so the caller has to check for fatal failures.
 */
#include "aperturas.h"
#include "games/ajedrez/controles_aje.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "games/ajedrez/form_aje.h"
#include "games/estratega/form_estratega.h"
#include "platform/rejilla.h"
#include "platform/texto.h"

namespace quintaval::capturas {

namespace {

using pruebas::DosVentanas;
using pruebas::EsperarHasta;

// A click on a cell of the main board, as a user would make it.
void Pulsar(VentanaJuego* v, int fila, int columna) {
    // Takes the row first, whereas the fleet, the shots and the chess squares below are written
    // column first.
    QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {}, Controles(v).FG1->RectanguloCelda(fila, columna).center());
}

// Server first: it places the centre, the client a corner, the server another.
void TresEnRaya(DosVentanas& d) {
    const struct {
        bool servidor;
        int celda;
    } jugadas[] = {{true, 4}, {false, 0}, {true, 2}};
    for (const auto& j : jugadas) {
        VentanaJuego* quien = j.servidor ? d.servidor.data() : d.cliente.data();
        VentanaJuego* otro = j.servidor ? d.cliente.data() : d.servidor.data();
        // Cells run row by row from 0, so cell 2 is row 0, column 2.
        Pulsar(quien, j.celda / 3, j.celda % 3);
        // Read from the clicking window itself: an empty cell means the click was refused, and the
        // status line printed with the failure tells why.
        const QString marca = Controles(quien).FG1->TextoMatriz(j.celda);
        ASSERT_FALSE(marca.isEmpty()) << Controles(quien).TBEstado->text().toStdString();
        ASSERT_TRUE(EsperarHasta([&] { return Controles(otro).FG1->TextoMatriz(j.celda) == marca; }))
            << "celda " << j.celda;
    }
}

// Both deploy at random, the client first; then the server moves a front piece.
void Estrategia(DosVentanas& d) {
    // The casts are unchecked, so this function may only be listed for games whose window is a
    // FormEstratega. Sizes, title and the extra box come from `ed`, which lets two games share it.
    auto* s = static_cast<FormEstratega*>(d.servidor.data());
    auto* c = static_cast<FormEstratega*>(d.cliente.data());
    const auto& ed = s->Ed();
    const QString titulo = Q(ed.TituloDespliegue);
    const QString pregunta = QStringLiteral("¿Ha terminado de colocar sus fichas?");
    const QString app = QStringLiteral("Quintaval13");
    const auto tecla = [](VentanaJuego* v, Qt::Key k) {
        // Keys go to the widget with the focus, as typing would, or to the window itself when none
        // has it.
        QWidget* w = v->focusWidget();
        QTest::keyClick(w ? w : v, k);
    };
    d.dialogosCliente.Agregar(pruebas::Caja(pregunta, titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(
        pruebas::Caja(QStringLiteral("Espere a que el otro jugador termine de colocar su ejército"), app));
    tecla(c, Qt::Key_F1);
    tecla(c, Qt::Key_F3);
    // The client must be known to be ready before the server finishes. That order decides the
    // boxes: the client is told to wait, and the server goes straight to the one saying both are
    // ready.
    ASSERT_TRUE(EsperarHasta([&] { return s->Reglas().ListoRecibido(); }));
    d.dialogosServidor.Agregar(pruebas::Caja(pregunta, titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosServidor.Agregar(
        pruebas::Caja(QStringLiteral("Ambos jugadores están listos para empezar el combate,  es su turno."), app));
    d.dialogosCliente.Agregar(pruebas::Caja(
        QStringLiteral("Ambos jugadores están listos para empezar el combate,  le toca mover al otro jugador."), app));
    if (ed.CajaListo)
        d.dialogosCliente.Agregar(pruebas::Caja(
            QStringLiteral("Ambos jugadores están listos para empezar a jugar,  le toca al otro jugador."), app));
    tecla(s, Qt::Key_F1);
    tecla(s, Qt::Key_F3);
    // Waiting for the client's queue to empty as well keeps these boxes from mixing with the one
    // added for the move.
    ASSERT_TRUE(EsperarHasta([&] { return c->Reglas().ListoRecibido() && !d.dialogosCliente.Pendientes(); }));
    // The first front-row piece that can step forward.
    const int fz = ed.FilasZona;
    int col = 1;
    // Skips a column with water ahead, or whose piece value leaves a remainder by 100 outside 3 to
    // 12: 102 would be passed over, 103 taken.
    while (col <= ed.NumColumnas &&
           (ed.EsAgua(col, fz + 1) || s->Reglas().Valor(col, fz) % 100 < 3 || s->Reglas().Valor(col, fz) % 100 > 12))
        ++col;
    // With no suitable piece the search ends one past the last column; stopping here avoids
    // clicking outside the board.
    ASSERT_LE(col, ed.NumColumnas);
    // The client's box names the squares from its own side, with both axes reversed. On a board of
    // 10 by 10, a server piece in column 3 stepping from row 4 to 5 is column 8 going from 7 to 6.
    const int cc = ed.NumColumnas + 1 - col;
    const QString letra = Q(LetraColumna(cc));
    d.dialogosCliente.Agregar(
        pruebas::Caja(QStringLiteral("Ana             mueve una ficha de %1%2 a %1%3. Es su turno.")
                          .arg(letra)
                          .arg(ed.NumFilas + 1 - fz)
                          .arg(ed.NumFilas - fz),
                      app));
    Pulsar(s, s->FilaRejilla(fz), col);
    Pulsar(s, s->FilaRejilla(fz + 1), col);
    ASSERT_TRUE(EsperarHasta([&] { return c->Partida().TurnoActual == 1 && !d.dialogosCliente.Pendientes(); }));
}

// Naval battle: the same fleet on both sides (carrier A1-E1, battleship G1-J1,
// submarines A3-C3, E3-G3, I3-I5, destroyers C7-D7, A9-B9), both sent, then a
// water shot each and the server sinking a destroyer.
constexpr int FlotaNaval[7][4] = {{1, 1, 5, 1}, {7, 1, 10, 1}, {1, 3, 3, 3}, {5, 3, 7, 3},
                                  {9, 3, 9, 5}, {3, 7, 4, 7},  {1, 9, 2, 9}};

const QString TituloPrograma = QStringLiteral("Quintaval13");

QString AmbosListos(bool mio) {
    return QStringLiteral("Ambos jugadores están listos para empezar a disparar, ") +
           (mio ? QStringLiteral(" es su turno.") : QStringLiteral(" le toca al otro jugador."));
}

void GuionNaval(DosVentanas& d) {
    // These boxes open right after the handshake, before BatallaNaval gets to run, so they have to
    // be queued here.
    d.dialogosServidor.Agregar(pruebas::Caja(QStringLiteral("Coloque sus barcos"), TituloPrograma));
    d.dialogosCliente.Agregar(pruebas::Caja(QStringLiteral("Coloque sus barcos"), TituloPrograma));
}

void BatallaNaval(DosVentanas& d) {
    const QString terminado = QStringLiteral("¿Ha terminado de colocar los barcos?");
    const QString titulo = QStringLiteral("Batalla naval");
    d.dialogosServidor.Agregar(pruebas::Caja(terminado, titulo, Botones::SiNo, Respuesta::Si));
    // Only the server is told to wait, because the loop below completes its fleet first. Changing
    // the order of the windows there means swapping these boxes too.
    d.dialogosServidor.Agregar(
        pruebas::Caja(QStringLiteral("Espere a que el otro jugador termine de colocar sus barcos "), TituloPrograma));
    d.dialogosServidor.Agregar(pruebas::Caja(AmbosListos(true), TituloPrograma));
    d.dialogosCliente.Agregar(pruebas::Caja(terminado, titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(pruebas::Caja(AmbosListos(false), TituloPrograma));
    for (VentanaJuego* v : {d.servidor.data(), d.cliente.data()})
        for (const auto& barco : FlotaNaval) {
            // Each ship is two clicks, one per end, stored as column, row, column, row. {7, 1, 10,
            // 1} clicks row 1, column 7 and then row 1, column 10.
            Pulsar(v, barco[1], barco[0]);
            Pulsar(v, barco[3], barco[2]);
        }
    ASSERT_TRUE(EsperarHasta([&] { return !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes(); }));
    // (column, row) of each shot and who fires it; each waits for the other's log line.
    const struct {
        // The order follows the turns: 10,10 and 5,6 are water and pass the turn, then the server
        // goes on firing after hitting 1,1, 3,7 and 4,7, and 6,6 is water again.
        bool servidor;
        int col, fila;
    } disparos[] = {{true, 10, 10}, {false, 5, 6}, {true, 1, 1}, {true, 3, 7}, {true, 4, 7}, {true, 6, 6}};
    for (const auto& t : disparos) {
        VentanaJuego* quien = t.servidor ? d.servidor.data() : d.cliente.data();
        VentanaJuego* otro = t.servidor ? d.cliente.data() : d.servidor.data();
        // Taken before the click; read afterwards, it might already hold the new line and the wait
        // would never end.
        const QString antes = Controles(otro).TBMensajes->toPlainText();
        Pulsar(quien, t.fila, t.col);
        ASSERT_TRUE(EsperarHasta([&] { return Controles(otro).TBMensajes->toPlainText() != antes; }))
            << "disparo " << t.col << "," << t.fila;
    }
}

// The server answers slowly, so that it settles who has White with the client's
// answer already in: no box, and the client, with Black, sees its board turned.
void AjedrezGuion(DosVentanas& d) { d.dialogosServidor.LatenciaMs = 150; }

// 1. e2-e4 e7-e5 2. Cg1-f3 Cb8-c6, clicked square by square.
void Ajedrez(DosVentanas& d) {
    d.dialogosServidor.LatenciaMs = 25;
    const struct {
        bool servidor;
        // Column, then row, both from 1: {5, 2} is e2 and {7, 1} is g1.
        ajedrez::Casilla desde, hasta;
    } jugadas[] = {{true, {5, 2}, {5, 4}}, {false, {5, 7}, {5, 5}}, {true, {7, 1}, {6, 3}}, {false, {2, 8}, {3, 6}}};
    for (const auto& j : jugadas) {
        auto* quien = static_cast<FormAje*>(j.servidor ? d.servidor.data() : d.cliente.data());
        auto* otro = static_cast<FormAje*>(j.servidor ? d.cliente.data() : d.servidor.data());
        for (const ajedrez::Casilla c : {j.desde, j.hasta}) {
            // Each window may have its board turned, so the same square can lie in different cells
            // and is converted with the orientation of the window in question.
            const ajedrez::Celda celda = ajedrez::CeldaDeCasilla(c, ControlesAje(quien).TableroGirado);
            Pulsar(quien, celda.Fila, celda.Columna);
        }
        const ajedrez::Celda destino = ajedrez::CeldaDeCasilla(j.hasta, ControlesAje(otro).TableroGirado);
        ASSERT_TRUE(EsperarHasta([&] {
            // A filled target proves the move arrived only because these four squares are empty
            // beforehand. A capture added to the list would pass at once and need another check.
            return !Controles(otro).FG1->TextoCelda(destino.Fila, destino.Columna).isEmpty();
        })) << Controles(quien).TBEstado->text().toStdString();
    }
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold pointers to its
// entries. Titles are compared exactly, capitals included, and a misspelt one leaves its game
// without an opening.
const std::vector<Apertura>& Aperturas() {
    static const std::vector<Apertura> aperturas = {
        {QStringLiteral("TRES EN RAYA"), nullptr, TresEnRaya},
        {QStringLiteral("BATALLA NAVAL"), GuionNaval, BatallaNaval},
        {QStringLiteral("Mini-Estratega"), nullptr, Estrategia},
        {QStringLiteral("Estratega"), nullptr, Estrategia},
        {QStringLiteral("Ajedrez"), AjedrezGuion, Ajedrez},
    };
    return aperturas;
}

}  // namespace quintaval::capturas
