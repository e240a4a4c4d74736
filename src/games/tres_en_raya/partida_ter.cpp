/*
 * Runs a game from two sides: local clicks enter through Pulsar and the other player's messages
 * through Recibir. Both ask reglas_ whether the action is valid, repaint the changed cells through
 * vista_ and then end the game or pass the turn in estado_. That state is shared with the window,
 * so its turn and end flags are checked before a move is applied.
 */
#include "games/tres_en_raya/partida_ter.h"

#include <string>

#include "comun/texto_vb.h"

namespace quintaval::ter {

void PartidaTER::Reiniciar() {
    reglas_.Reiniciar();
    interfaz_.LimpiarRegistro();
    interfaz_.Estado({});
}

void PartidaTER::Pulsar(int c) {
    // Checked before the turn, so that either player can ask for another game once this one is
    // over.
    if (estado_.PartidaTerminada) {
        interfaz_.OtraPartida();
        return;
    }
    if (!estado_.EsMiTurno()) {
        interfaz_.Estado("No es su turno de jugar.");
        return;
    }
    if (c < 0 || c >= NumCasillas) return;
    const Clic clic = reglas_.Pulsar(c, estado_.TurnoActual);
    switch (clic.resultado) {
    case ResultadoClic::OcupadaAlPoner: interfaz_.Estado("Elija una casilla vacía para colocar su ficha"); return;
    case ResultadoClic::NoPropia: interfaz_.Estado("Pulse sobre una de sus propias fichas para moverla *"); return;
    // Lifting a mark sends nothing; the other side learns its origin with the finished move.
    case ResultadoClic::Levantada:
        vista_.PintarCasilla(c);
        interfaz_.Estado("Coloque la ficha quitada en un sitio diferente");
        return;
    case ResultadoClic::Devuelta:
        vista_.PintarCasilla(c);
        interfaz_.Estado("El movimiento realizado no es válido, vuelva a quitar una ficha");
        return;
    case ResultadoClic::Puesta: break;
    }
    vista_.PintarCasilla(c);
    // A mark moved from cell 4 to 7 goes out as "Jug|4|7"; a new one on 7 as "Jug|-1|7".
    interfaz_.Enviar(CodificarJugada(clic.desde, c));
    // This search also sets Ganador, so it has to run before Terminar reads it.
    if (reglas_.HayTresEnRaya()) {
        // Over before anything is sent or shown, so that nothing arriving meanwhile plays on.
        estado_.Terminar(reglas_.Ganador());
        interfaz_.Enviar(CodificarVictoria(estado_.TurnoActual));
        (void)interfaz_.Avisar(
            "¡Ha ganado! Consiguió hacer tres en raya antes que su rival.\r\n"
            "Pulse sobre el tablero para continuar.",
            "Enhorabuena");
        return;
    }
    estado_.PasarTurno();
    interfaz_.Registrar("Turno de jugar para " + estado_.Nombre[std::size_t(estado_.TurnoActual)]);
}

void PartidaTER::Recibir(const Mensaje& mensaje) {
    const auto etiqueta = EtiquetaDe(mensaje);
    if (!etiqueta) return;
    switch (*etiqueta) {
    case EtiquetaTER::HaGanado: RecibirVictoria(); break;
    case EtiquetaTER::Jugada: AplicarJugada(mensaje.Datos); break;
    }
}

void PartidaTER::RecibirVictoria() {
    // Once per game.
    if (estado_.PartidaTerminada) return;
    interfaz_.Estado({});
    interfaz_.LimpiarRegistro();
    // The win is credited to the other player; the number in the message is not read.
    estado_.Terminar(estado_.Otro());
    if (!interfaz_.Avisar(estado_.NombreOtro() + " ha conseguido tres en raya antes que usted.\r\n"
                                                 "Pulse sobre el tablero para continuar.",
                          "Ha perdido"))
        return;
    interfaz_.LimpiarRegistro();
}

void PartidaTER::AplicarJugada(const std::string& campos) {
    // A move is only the other player's, on his turn.
    if (estado_.TurnoActual == estado_.MiIndice) return;
    const auto jugada = DecodificarJugada(campos);
    // A refused move leaves the board untouched, so there is nothing to repaint and the turn
    // stays.
    if (!jugada || !reglas_.AplicarJugadaRival(jugada->desde, jugada->hasta, estado_.TurnoActual)) return;
    // The emptied cell is painted first, so the destination ends up as the grid's current cell.
    if (jugada->desde > -1) vista_.PintarCasilla(jugada->desde);
    vista_.PintarCasilla(jugada->hasta);
    // When the victory message was handled first, the winning move is still drawn but no turn
    // follows.
    if (estado_.PartidaTerminada) return;
    estado_.PasarTurno();
    interfaz_.Registrar(" Turno de " + std::string(QuitarEspacios(estado_.MiNombre())) + " para jugar.");
    // Needs the turn already passed: it sets the phase of the local player, which the status text
    // below then reads.
    reglas_.EmpezarTurno(estado_.TurnoActual);
    interfaz_.Estado(reglas_.FasePoner() ? "Coloque una ficha en el tablero" : "Mueva una ficha del tablero");
}

}  // namespace quintaval::ter
