/*
 * Builds the table of texts and switches by which the shared window differs from one game to
 * another. Base fills the common fields, Estrategia and LineasComenzara add what several games
 * share, and each public function completes its own table once, on the first call, and returns the
 * same object from then on. The window puts a player's name in place of {N} when it shows a line.
 * In LineaPrimerTurno the first index is the place where the turn was settled, and the second is 0
 * for an agreement and 1 for a draw.
 */
#include "connection/textos_juego.h"

namespace quintaval {

namespace {

const QString PreguntaTurnoComun = QStringLiteral(
    "Indique qué jugador empezará la partida: 1 = yo empiezo; 2 = Él empieza; 3 = Sortear.");

// Naval and strategy windows word the first turn the same wherever it is settled.
void LineasComenzara(TextosJuego& t) {
    for (auto& lugar : t.LineaPrimerTurno) {
        lugar[0] = QStringLiteral("Por decisión mutua comenzará jugando {N}. ");
        lugar[1] = QStringLiteral("Tras realizar el sorteo, comenzará jugando {N}. ");
    }
}

// LineaPrimerTurno is not filled here, so each caller has to do it or the announcement of the
// first turn has no words. The question set here can be replaced afterwards, as TextosAjedrez
// does.
TextosJuego Base(const QString& etiqueta, const QString& tituloInicial, const QString& sufijo,
                 const QString& nombre, const QString& fraseMarcador) {
    TextosJuego t;
    t.Etiqueta = etiqueta;
    t.TituloInicial = tituloInicial;
    t.SufijoTitulo = sufijo;
    t.PreguntaPrimerTurno = PreguntaTurnoComun;
    t.NombreJuego = nombre;
    t.FraseMarcador = fraseMarcador;
    return t;
}

TextosJuego Estrategia(const QString& etiqueta, const QString& tituloInicial, const QString& sufijo,
                       const QString& nombre) {
    TextosJuego t =
        Base(etiqueta, tituloInicial, sufijo, nombre, QStringLiteral("Comenzará jugando {N}. Coloque su ejército."));
    // The window then closes at once, without asking for confirmation.
    t.PreguntarAlSalir = false;
    LineasComenzara(t);
    return t;
}

}  // namespace

const TextosJuego& TextosTresEnRaya() {
    static const TextosJuego textos = [] {
        // The tag travels in the server's acceptance, and the client goes on only if it finds its
        // own there, so both sides need the same tag for the same game.
        TextosJuego t = Base(QStringLiteral("TER"), QStringLiteral("QUINTAVAL - TRES EN RAYA"),
                             QStringLiteral(" - Tres en raya"), QStringLiteral("Tres en raya"),
                             QStringLiteral("Comienza jugando {N}."));
        const QString sorteo = QStringLiteral("Tras realizar el sorteo, comienza jugando {N}. {N} es su turno. ");
        t.LineaPrimerTurno[0][0] = QStringLiteral("Por decisión mutua comienza jugando {N}. {N} es su turno. ");
        t.LineaPrimerTurno[1][0] = QStringLiteral("Por decisión mutua comienza jugando {N}. {N}, es su turno. ");
        t.LineaPrimerTurno[2][0] = t.LineaPrimerTurno[0][0];
        // The draw is worded alike in the three places; the agreement differs only in the second,
        // by a comma after the repeated name.
        for (auto& lugar : t.LineaPrimerTurno) lugar[1] = sorteo;
        return t;
    }();
    return textos;
}

const TextosJuego& TextosBatallaNaval() {
    static const TextosJuego textos = [] {
        TextosJuego t = Base(QStringLiteral("BAR"), QStringLiteral("QUINTAVAL - Batalla naval"),
                             QStringLiteral(" - Batalla naval"), QStringLiteral("Batalla naval"),
                             QStringLiteral("Comenzará jugando {N}. Coloque sus barcos."));
        // A single space typed as the address then means this same computer, and other addresses
        // lose the spaces around them.
        t.LimpiarDireccion = true;
        LineasComenzara(t);
        return t;
    }();
    return textos;
}

const TextosJuego& TextosMiniEstratega() {
    static const TextosJuego t = Estrategia(QStringLiteral("MES"), QStringLiteral("QUINTAVAL - Mini - Estratega"),
                                            QStringLiteral(" - Mini-Estratega"), QStringLiteral("Mini Estratega"));
    return t;
}

const TextosJuego& TextosEstratega() {
    static const TextosJuego t = Estrategia(QStringLiteral("EST"), QStringLiteral("QUINTAVAL - Estratega"),
                                            QStringLiteral(" - Estratega"), QStringLiteral("Estratega"));
    return t;
}

const TextosJuego& TextosAjedrez() {
    static const TextosJuego textos = [] {
        TextosJuego t = Base(QStringLiteral("AJE"), QStringLiteral("Quintaval - Ajedrez"), QStringLiteral(" - Ajedrez"),
                             QStringLiteral("Ajedrez"), QStringLiteral("Comenzará jugando {N}"));
        // Only the wording changes: the answers 1, 2 and 3 go through the same code as in the
        // other games, so whoever gets white is the one who starts.
        t.PreguntaPrimerTurno =
            QStringLiteral("Indique qué jugador Jugará con blancas: 1 = yo; 2 = Él; 3 = Sortear.");
        t.LineaPrimerTurno[0][0] = QStringLiteral("Por decisión mutua jugará  con blancas {N}. ");
        t.LineaPrimerTurno[0][1] = QStringLiteral("Tras realizar el sorteo, jugará  con blancas {N}. ");
        t.LineaPrimerTurno[1][0] = QStringLiteral("Por decisión mutua jugará con blancas {N}. ");
        t.LineaPrimerTurno[1][1] = QStringLiteral("Tras realizar el sorteo, jugará con blancas {N}. ");
        t.LineaPrimerTurno[2][0] = QStringLiteral("Por decisión mutua jugará con blancas  {N}. ");
        t.LineaPrimerTurno[2][1] = QStringLiteral("Tras realizar el sorteo, jugará con blancas  {N}. ");
        t.PreguntarAlSalir = false;
        // The window hands this to its closing callback.
        t.CerrarTerminaPrograma = true;
        t.Pitido = false;
        return t;
    }();
    return textos;
}

}  // namespace quintaval
