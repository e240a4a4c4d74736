#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "support/dos_ventanas.h"

namespace quintaval::capturas {

// The first moves of one game. `Guion` (optional) adds the dialogs each window
// shows after the handshake, before the two connect; `Jugar` plays through both
// windows once connected, and the picture is taken when it returns. A game of
// the launcher's table without an entry is pictured as the handshake leaves it,
// and fails if it shows a dialog there.
struct Apertura {
    QString Titulo;  // the game's caption in the list of games (NombreLista)
    std::function<void(pruebas::DosVentanas&)> Guion;
    std::function<void(pruebas::DosVentanas&)> Jugar;
};

const std::vector<Apertura>& Aperturas();

}  // namespace quintaval::capturas
