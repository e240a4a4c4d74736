// What the tests of real chess windows share: the texts they expect and the
// clicks they make on the board, by square name in either orientation.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTest>

#include "games/ajedrez/controles_aje.h"
#include "games/ajedrez/form_aje.h"
#include "marco/controles.h"
#include "platform/rejilla.h"

namespace quintaval::pruebas {

inline const QString App = TituloAplicacion;
inline const QString Ganado = QStringLiteral("Ha ganado la partida, pulse en el tablero para continuar.");
inline const QString Perdido = QStringLiteral("Ha perdido la partida. Pulse sobre el tablero para continuar.");

inline FormAje* Aje(const QPointer<VentanaJuego>& v) { return static_cast<FormAje*>(v.data()); }

inline ajedrez::Casilla Sq(const char* nombre) { return {int16_t(nombre[0] - 'a' + 1), int16_t(nombre[1] - '0')}; }

inline ajedrez::Celda CeldaDe(FormAje* v, const char* casilla) {
    return ajedrez::CeldaDeCasilla(Sq(casilla), ControlesAje(v).TableroGirado);
}

inline QString TextoEn(FormAje* v, const char* casilla) {
    const ajedrez::Celda c = CeldaDe(v, casilla);
    return Controles(v).FG1->TextoCelda(c.Fila, c.Columna);
}

inline void Pulsar(FormAje* v, const char* casilla) {
    const ajedrez::Celda c = CeldaDe(v, casilla);
    QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {},
                      Controles(v).FG1->RectanguloCelda(c.Fila, c.Columna).center());
}

inline QString Jugadas(FormAje* v) { return ControlesAje(v).TBJugadas->toPlainText(); }

}  // namespace quintaval::pruebas
