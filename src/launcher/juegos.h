#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "connection/ventana_juego.h"

namespace quintaval {

// One row of the game list: its caption and how to open its window.
struct Juego {
    QString Titulo;
    std::function<VentanaJuego*(Programa&, Dialogos&, VentanaJuego::AlCerrar)> Crear;
};

const std::vector<Juego>& TablaJuegos();

}  // namespace quintaval
