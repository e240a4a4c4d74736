#pragma once

#include "comun/estado_partida.h"
#include "comun/interfaz.h"
#include "comun/separador.h"
#include "games/tres_en_raya/mensajes_ter.h"
#include "games/tres_en_raya/reglas_ter.h"

namespace quintaval::ter {

// What the game draws: one cell, made the grid's current cell.
class VistaTER {
public:
    virtual ~VistaTER() = default;
    virtual void PintarCasilla(int casilla) = 0;
};

// A game of three in a row as the window plays it, without the window: the
// player's clicks and the other player's messages with their state checks.
class PartidaTER {
public:
    PartidaTER(EstadoPartida& estado, Interfaz& interfaz, VistaTER& vista)
        : estado_(estado), interfaz_(interfaz), vista_(vista) {}

    const ReglasTER& Reglas() const { return reglas_; }

    void Reiniciar();
    // A click, Enter or Space on cell c (0..8).
    void Pulsar(int c);
    void Recibir(const Mensaje& mensaje);

private:
    void RecibirVictoria();
    void AplicarJugada(const std::string& campos);

    EstadoPartida& estado_;
    Interfaz& interfaz_;
    VistaTER& vista_;
    ReglasTER reglas_;
};

}  // namespace quintaval::ter
