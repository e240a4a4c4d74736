// The frame's own messages on the wire: the handshake and the replay answers.
// They come first in every window's table, before the game's.
#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

#include "comun/separador.h"

namespace quintaval {

inline constexpr TipoMensaje MensajesMarco[] = {
    {"Solicitud aceptada|", FormaMensaje::Fija, 3, 0},
    // A name may hold anything; only the first-turn answer that the other side
    // sends right behind it (the client's "turno|", the server's "Turnodef|") ends it.
    {.Clave = "Nombre|", .Forma = FormaMensaje::HastaElFinal, .Orden = 10, .LeSiguen = {"turno|", "Turnodef|"}},
    {.Clave = "turno|", .Forma = FormaMensaje::HastaElFinal, .Orden = 20, .AlPrincipio = true},
    {"Turnodef|", FormaMensaje::Fija, 2, 30},
    {"Seguir|", FormaMensaje::Fija, 2, OrdenSeguir},
};

// A window's whole table: the frame's messages, then the game's.
inline std::vector<TipoMensaje> TablaConMarco(const std::vector<TipoMensaje>& delJuego) {
    std::vector<TipoMensaje> tabla(std::begin(MensajesMarco), std::end(MensajesMarco));
    tabla.insert(tabla.end(), delJuego.begin(), delJuego.end());
    return tabla;
}

inline bool EsDelMarco(const Mensaje& m) {
    return std::any_of(std::begin(MensajesMarco), std::end(MensajesMarco),
                       [&](const TipoMensaje& t) { return m.Es(t.Clave); });
}

}  // namespace quintaval
