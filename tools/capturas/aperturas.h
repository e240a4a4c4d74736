#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "support/dos_ventanas.h"

namespace quintaval::capturas {

// The first moves of one game, played through both windows once they are
// connected; the picture is taken when it returns. A game of the launcher's
// table without an entry here is pictured as the handshake leaves it.
struct Apertura {
    QString Titulo;  // the game's caption in TablaJuegos()
    std::function<void(pruebas::DosVentanas&)> Jugar;
};

const std::vector<Apertura>& Aperturas();

}  // namespace quintaval::capturas
