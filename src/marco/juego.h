#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "comun/separador.h"
#include "marco/textos_juego.h"
#include "platform/servicios.h"

namespace quintaval {

class VentanaJuego;

// What the program knows of a game: each game folder exports its own.
struct DescriptorJuego {
    // Place in the game list, lowest first.
    int Orden = 0;
    QString NombreLista;
    TextosJuego Textos;
    // The game's messages; the frame's own are added to them.
    std::vector<TipoMensaje> Mensajes;
    std::function<VentanaJuego*(const Servicios&)> Crear;
};

// Adds a game to the list the launcher offers; a game already there is not added twice.
void RegistrarJuego(const DescriptorJuego& juego);
// The registered games in list order.
std::vector<const DescriptorJuego*> JuegosRegistrados();

}  // namespace quintaval
