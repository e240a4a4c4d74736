#include "aperturas.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "platform/rejilla.h"

namespace quintaval::capturas {

namespace {

using pruebas::DosVentanas;
using pruebas::EsperarHasta;

// A click on a cell of the main board, as a user would make it.
void Pulsar(VentanaJuego* v, int fila, int columna) {
    QTest::mouseClick(v->FG1, Qt::LeftButton, {}, v->FG1->RectanguloCelda(fila, columna).center());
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
        Pulsar(quien, j.celda / 3, j.celda % 3);
        const QString marca = quien->FG1->TextoMatriz(j.celda);
        ASSERT_FALSE(marca.isEmpty()) << quien->TBEstado->text().toStdString();
        ASSERT_TRUE(EsperarHasta([&] { return otro->FG1->TextoMatriz(j.celda) == marca; })) << "celda " << j.celda;
    }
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
    d.dialogosServidor.Agregar(pruebas::Caja(QStringLiteral("Coloque sus barcos"), TituloPrograma));
    d.dialogosCliente.Agregar(pruebas::Caja(QStringLiteral("Coloque sus barcos"), TituloPrograma));
}

void BatallaNaval(DosVentanas& d) {
    const QString terminado = QStringLiteral("¿Ha terminado de colocar los barcos?");
    const QString titulo = QStringLiteral("Batalla naval");
    d.dialogosServidor.Agregar(pruebas::Caja(terminado, titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosServidor.Agregar(pruebas::Caja(
        QStringLiteral("Espere a que el otro jugador termine de colocar sus barcos "), TituloPrograma));
    d.dialogosServidor.Agregar(pruebas::Caja(AmbosListos(true), TituloPrograma));
    d.dialogosCliente.Agregar(pruebas::Caja(terminado, titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(pruebas::Caja(AmbosListos(false), TituloPrograma));
    for (VentanaJuego* v : {d.servidor.data(), d.cliente.data()})
        for (const auto& barco : FlotaNaval) {
            Pulsar(v, barco[1], barco[0]);
            Pulsar(v, barco[3], barco[2]);
        }
    ASSERT_TRUE(EsperarHasta([&] { return !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes(); }));
    // (column, row) of each shot and who fires it; each waits for the other's log line.
    const struct {
        bool servidor;
        int col, fila;
    } disparos[] = {{true, 10, 10}, {false, 5, 6}, {true, 1, 1}, {true, 3, 7}, {true, 4, 7}, {true, 6, 6}};
    for (const auto& t : disparos) {
        VentanaJuego* quien = t.servidor ? d.servidor.data() : d.cliente.data();
        VentanaJuego* otro = t.servidor ? d.cliente.data() : d.servidor.data();
        const QString antes = otro->TBMensajes->toPlainText();
        Pulsar(quien, t.fila, t.col);
        ASSERT_TRUE(EsperarHasta([&] { return otro->TBMensajes->toPlainText() != antes; }))
            << "disparo " << t.col << "," << t.fila;
    }
}

}  // namespace

const std::vector<Apertura>& Aperturas() {
    static const std::vector<Apertura> aperturas = {
        {QStringLiteral("TRES EN RAYA"), nullptr, TresEnRaya},
        {QStringLiteral("BATALLA NAVAL"), GuionNaval, BatallaNaval},
    };
    return aperturas;
}

}  // namespace quintaval::capturas
