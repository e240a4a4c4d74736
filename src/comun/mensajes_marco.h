// The frame's own messages on the wire: the handshake and the replay answers.
// They come first in every window's table, before the game's.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "comun/extensiones.h"
#include "comun/separador.h"

namespace quintaval {

enum class EtiquetaMarco {
    SolicitudAceptada,  // the server's acceptance, with its game's tag
    Nombre,
    Turno,            // the client's first-turn answer
    TurnoDefinitivo,  // the server's decision: who starts, and whether by lot
    Seguir,           // a replay answer, "Si" or "No"
    Extensiones,      // the server's answer to a client's offer of extensions
};

inline constexpr TipoMensaje MensajesMarco[] = {
    {"Solicitud aceptada|", FormaMensaje::Fija, 3, 0},
    // A name may hold anything; only the first-turn answer that the other side
    // sends right behind it (the client's "turno|", the server's "Turnodef|") ends it.
    {.Clave = "Nombre|",
     .Forma = FormaMensaje::HastaElFinal,
     .Orden = 10,
     .LeSiguen = {"turno|", "Turnodef|", ClaveExtensiones}},
    {.Clave = "turno|", .Forma = FormaMensaje::HastaElFinal, .Orden = 20, .AlPrincipio = true},
    {"Turnodef|", FormaMensaje::Fija, 2, 30},
    {"Seguir|", FormaMensaje::Fija, 2, OrdenSeguir},
    // Before the first-turn decision it must precede, and only where a message begins.
    {.Clave = ClaveExtensiones,
     .Forma = FormaMensaje::Fija,
     .Largo = LargoDatosExtensiones,
     .Orden = 5,
     .AlPrincipio = true,
     .Negociado = true},
};

static_assert(std::size(MensajesMarco) == std::size_t(EtiquetaMarco::Extensiones) + 1);

constexpr std::string_view TextoEtiqueta(EtiquetaMarco e) { return MensajesMarco[std::size_t(e)].Clave; }

// The two replay answers as sent.
inline constexpr std::string_view SeguirSi = "Si";
inline constexpr std::string_view SeguirNo = "No";

// A window's whole table: the frame's messages, then the game's.
inline std::vector<TipoMensaje> TablaConMarco(const std::vector<TipoMensaje>& delJuego) {
    std::vector<TipoMensaje> tabla(std::begin(MensajesMarco), std::end(MensajesMarco));
    tabla.insert(tabla.end(), delJuego.begin(), delJuego.end());
    return tabla;
}

// The frame's tag of a message; nullopt for a game's.
inline std::optional<EtiquetaMarco> EtiquetaDe(const Mensaje& m) {
    for (std::size_t i = 0; i < std::size(MensajesMarco); ++i)
        if (m.Es(MensajesMarco[i].Clave)) return EtiquetaMarco(i);
    return std::nullopt;
}

}  // namespace quintaval
