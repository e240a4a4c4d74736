#include "aperturas.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "games/ajedrez/form_aje.h"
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

// The server answers slowly, so that it settles who has White with the client's
// answer already in: no box, and the client, with Black, sees its board turned.
void AjedrezGuion(DosVentanas& d) { d.dialogosServidor.LatenciaMs = 150; }

// 1. e2-e4 e7-e5 2. Cg1-f3 Cb8-c6, clicked square by square.
void Ajedrez(DosVentanas& d) {
    d.dialogosServidor.LatenciaMs = 25;
    const struct {
        bool servidor;
        ajedrez::Casilla desde, hasta;
    } jugadas[] = {{true, {5, 2}, {5, 4}}, {false, {5, 7}, {5, 5}}, {true, {7, 1}, {6, 3}}, {false, {2, 8}, {3, 6}}};
    for (const auto& j : jugadas) {
        auto* quien = static_cast<FormAje*>(j.servidor ? d.servidor.data() : d.cliente.data());
        auto* otro = static_cast<FormAje*>(j.servidor ? d.cliente.data() : d.servidor.data());
        for (const ajedrez::Casilla c : {j.desde, j.hasta}) {
            const ajedrez::Celda celda = ajedrez::CeldaDeCasilla(c, quien->TableroGirado);
            Pulsar(quien, celda.Fila, celda.Columna);
        }
        const ajedrez::Celda destino = ajedrez::CeldaDeCasilla(j.hasta, otro->TableroGirado);
        ASSERT_TRUE(EsperarHasta([&] { return !otro->FG1->TextoCelda(destino.Fila, destino.Columna).isEmpty(); }))
            << quien->TBEstado->text().toStdString();
    }
}

}  // namespace

const std::vector<Apertura>& Aperturas() {
    static const std::vector<Apertura> aperturas = {
        {QStringLiteral("TRES EN RAYA"), nullptr, TresEnRaya},
        {QStringLiteral("Ajedrez"), AjedrezGuion, Ajedrez},
    };
    return aperturas;
}

}  // namespace quintaval::capturas
