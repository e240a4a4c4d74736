// What the tests of real naval battle windows share: the texts they expect and
// the clicks they make on the grid.
#pragma once

#include <QPointer>
#include <QString>
#include <QTest>
#include <utility>
#include <vector>

#include "ayudas.h"
#include "games/batalla_naval/form_bar.h"
#include "marco/controles.h"
#include "platform/rejilla.h"

namespace quintaval::bar::pruebas {

inline const QString Titulo = QStringLiteral("Batalla naval");
inline const QString TituloPrograma = QStringLiteral("Quintaval13");
inline const QString PreguntaTerminado = QStringLiteral("¿Ha terminado de colocar los barcos?");
inline const QString EspereColocar = QStringLiteral("Espere a que el otro jugador termine de colocar sus barcos ");
inline const QString OtroEsperando =
    QStringLiteral("El otro jugador ha terminado de colocar sus barcos y está esperando.");

// The first part ends in a space and both endings begin with one, so the expected text has two
// spaces after the comma. The argument is true for the window that shoots first.
inline QString AmbosListos(bool mio) {
    return QStringLiteral("Ambos jugadores están listos para empezar a disparar, ") +
           (mio ? QStringLiteral(" es su turno.") : QStringLiteral(" le toca al otro jugador."));
}

// The cast is unchecked, so the window must really be a FormBAR; an empty pointer gives null.
inline FormBAR* BAR(const QPointer<VentanaJuego>& v) { return static_cast<FormBAR*>(v.data()); }

inline void Pulsar(VentanaJuego* v, int c, int r) {
    // The arguments arrive as column, row, but RectanguloCelda takes the row first.
    QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {}, Controles(v).FG1->RectanguloCelda(r, c).center());
}

inline void Colocar(VentanaJuego* v, const Tramo& t) {
    Pulsar(v, t.c0, t.r0);
    Pulsar(v, t.c1, t.r1);
}

// Ship cells of the normal fleet, in slot order.
inline std::vector<std::pair<int, int>> CeldasFlota() {
    // Both ends of a stretch are included: column 3, rows 2 to 4, gives (3,2), (3,3) and (3,4).
    // Ends in descending order would add no cells.
    std::vector<std::pair<int, int>> celdas;
    for (const Tramo& t : FlotaNormal)
        for (int c = t.c0; c <= t.c1; ++c)
            for (int f = t.r0; f <= t.r1; ++f) celdas.push_back({c, f});
    return celdas;
}

}  // namespace quintaval::bar::pruebas
