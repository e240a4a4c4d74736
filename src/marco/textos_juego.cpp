/*
 * Builds the texts games have in common: a base set, then optional first-turn log lines.
 */
#include "marco/textos_juego.h"

namespace quintaval {

TextosJuego TextosBase(const QString& etiqueta, const QString& tituloInicial, const QString& sufijo,
                       const QString& nombre, const QString& fraseMarcador) {
    // Flags keep their defaults and LineaPrimerTurno stays empty here.
    TextosJuego t;
    t.Etiqueta = etiqueta;
    t.TituloInicial = tituloInicial;
    t.SufijoTitulo = sufijo;
    t.PreguntaPrimerTurno =
        QStringLiteral("Indique qué jugador empezará la partida: 1 = yo empiezo; 2 = Él empieza; 3 = Sortear.");
    t.NombreJuego = nombre;
    t.FraseMarcador = fraseMarcador;
    return t;
}

void LineasComenzara(TextosJuego& t) {
    for (auto& lugar : t.LineaPrimerTurno) {
        // {N} stays in the text; ConNombre puts in the starter's name when the line is logged.
        lugar[0] = QStringLiteral("Por decisión mutua comenzará jugando {N}. ");
        lugar[1] = QStringLiteral("Tras realizar el sorteo, comenzará jugando {N}. ");
    }
}

}  // namespace quintaval
