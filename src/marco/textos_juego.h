#pragma once

#include <QString>

namespace quintaval {

// Where the first turn was settled; the log line differs by place in some games.
enum class LugarPrimerTurno { ServidorEnSesion = 0, ServidorAlRecibirTurno = 1, Cliente = 2 };

// What tells one game window's connection, handshake and replay apart from another's.
struct TextosJuego {
    QString Etiqueta;       // three letters, sent in "Solicitud aceptada|"
    QString TituloInicial;  // window title until the name is known
    QString SufijoTitulo;   // after the player's name
    QString PreguntaPrimerTurno;
    QString NombreJuego;             // title of the replay and quit questions
    QString FraseMarcador;           // last scoreboard line; {N} is who starts
    QString LineaPrimerTurno[3][2];  // [LugarPrimerTurno][0 agreed, 1 lot]; {N} is who starts
    bool PreguntarAlSalir = true;
    bool CerrarTerminaPrograma = false;
    bool Pitido = true;
    bool LimpiarDireccion = false;  // " " means this machine; blanks around are dropped
};

// The texts most games share: the common first-turn question, and the given names.
TextosJuego TextosBase(const QString& etiqueta, const QString& tituloInicial, const QString& sufijo,
                       const QString& nombre, const QString& fraseMarcador);
// "Por decisión mutua comenzará jugando {N}. " and its lot twin, wherever the turn is settled.
void LineasComenzara(TextosJuego& textos);

}  // namespace quintaval
