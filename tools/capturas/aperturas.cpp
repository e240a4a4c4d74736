#include "aperturas.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "games/estratega/form_estratega.h"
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

// Both deploy at random, the client first; then the server moves a front piece.
void Estrategia(DosVentanas& d) {
    auto* s = static_cast<FormEstratega*>(d.servidor.data());
    auto* c = static_cast<FormEstratega*>(d.cliente.data());
    const auto& ed = s->Ed();
    const QString titulo = QString::fromUtf8(ed.TituloDespliegue.data(), qsizetype(ed.TituloDespliegue.size()));
    const QString pregunta = QStringLiteral("¿Ha terminado de colocar sus fichas?");
    const QString app = QStringLiteral("Quintaval13");
    const auto tecla = [](VentanaJuego* v, Qt::Key k) {
        QWidget* w = v->focusWidget();
        QTest::keyClick(w ? w : v, k);
    };
    d.dialogosCliente.Agregar(pruebas::Caja(pregunta, titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(
        pruebas::Caja(QStringLiteral("Espere a que el otro jugador termine de colocar su ejército"), app));
    tecla(c, Qt::Key_F1);
    tecla(c, Qt::Key_F3);
    ASSERT_TRUE(EsperarHasta([&] { return s->Juego().ListoRecibido; }));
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
    ASSERT_TRUE(EsperarHasta([&] { return c->Juego().ListoRecibido && !d.dialogosCliente.Pendientes(); }));
    // The first front-row piece that can step forward.
    const int fz = ed.FilasZona;
    int col = 1;
    while (col <= ed.NumColumnas && (ed.EsAgua(col, fz + 1) || s->Juego().Valor(col, fz) % 100 < 3 ||
                                     s->Juego().Valor(col, fz) % 100 > 12))
        ++col;
    ASSERT_LE(col, ed.NumColumnas);
    const int cc = ed.NumColumnas + 1 - col;
    const QString letra(QChar(64 + cc));
    d.dialogosCliente.Agregar(pruebas::Caja(QStringLiteral("Ana             mueve una ficha de %1%2 a %1%3. Es su turno.")
                                                .arg(letra)
                                                .arg(ed.NumFilas + 1 - fz)
                                                .arg(ed.NumFilas - fz),
                                            app));
    Pulsar(s, s->FilaRejilla(fz), col);
    Pulsar(s, s->FilaRejilla(fz + 1), col);
    ASSERT_TRUE(EsperarHasta([&] { return c->TurnoActual == 1 && !d.dialogosCliente.Pendientes(); }));
}

}  // namespace

const std::vector<Apertura>& Aperturas() {
    static const std::vector<Apertura> aperturas = {
        {QStringLiteral("TRES EN RAYA"), nullptr, TresEnRaya},
        {QStringLiteral("Mini-Estratega"), nullptr, Estrategia},
        {QStringLiteral("Estratega"), nullptr, Estrategia},
    };
    return aperturas;
}

}  // namespace quintaval::capturas
