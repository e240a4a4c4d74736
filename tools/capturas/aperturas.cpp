#include "aperturas.h"

#include <gtest/gtest.h>

#include <QLineEdit>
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

}  // namespace

const std::vector<Apertura>& Aperturas() {
    static const std::vector<Apertura> aperturas = {
        {QStringLiteral("TRES EN RAYA"), nullptr, TresEnRaya},
    };
    return aperturas;
}

}  // namespace quintaval::capturas
