// The chess messages on the wire: their table for the frame's splitter and typed
// decoders for their data. Plain C++; texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "comun/separador.h"
#include "games/ajedrez/posicion.h"

namespace quintaval::ajedrez {

enum class EtiquetaAjedrez : int16_t {
    Jugada,
    JMate,
    Abandona,
    SolTablas,
    SolTablasSi,
    SolTablasNo,
    CargPartida,
    CargPSi,
    CargPNo,
    DatosPartida,
    CargPTurnos,
    ModoLibre,
};

// The twelve messages in the order of EtiquetaAjedrez, with their shapes as the
// sender writes them. Within one text they go after the replay answers, in this
// order; but a message that ends the game and a replay answer go in the order
// they came, as an answer only counts for a game that is over, and a resumed
// board and its turns go before a move, which can only have been sent after them.
inline constexpr TipoMensaje MensajesAjedrez[] = {
    {.Clave = "JUG|", .Forma = FormaMensaje::Campos, .Largo = 6, .Orden = OrdenTrasSeguir, .SeparadorCampos = ' '},
    {.Clave = "JMate|", .Forma = FormaMensaje::Fija, .Orden = OrdenSeguir},
    {.Clave = "Abandona|", .Forma = FormaMensaje::Fija, .Orden = OrdenSeguir},
    // The two that ask the player wait while another question of his is open.
    {.Clave = "SolTablas|", .Forma = FormaMensaje::Fija, .Orden = OrdenTrasSeguir + 3, .Pregunta = true},
    {.Clave = "SolTablasSi|", .Forma = FormaMensaje::Fija, .Orden = OrdenSeguir},
    {.Clave = "SolTablasNo|", .Forma = FormaMensaje::Fija, .Orden = OrdenTrasSeguir + 5},
    // A file name and a position run to the next message; an unreadable file is sent empty.
    {.Clave = "cargpartida|",
     .Forma = FormaMensaje::HastaElFinal,
     .Orden = OrdenTrasSeguir + 6,
     .Pregunta = true,
     .PuedeIrVacio = true},
    {.Clave = "cargpsi|", .Forma = FormaMensaje::Fija, .Orden = OrdenTrasSeguir + 7},
    {.Clave = "cargpno|", .Forma = FormaMensaje::Fija, .Orden = OrdenTrasSeguir + 8},
    {.Clave = "datospartida|", .Forma = FormaMensaje::HastaElFinal, .Orden = OrdenTrasSeguir - 2, .PuedeIrVacio = true},
    {.Clave = "cargpturnos|",
     .Forma = FormaMensaje::Campos,
     .Largo = 3,
     .Orden = OrdenTrasSeguir - 1,
     .SeparadorCampos = ' '},
    {.Clave = "modolibre|", .Forma = FormaMensaje::Fija, .Orden = OrdenTrasSeguir + 11},
};

static_assert(std::size(MensajesAjedrez) == std::size_t(EtiquetaAjedrez::ModoLibre) + 1);

constexpr std::string_view TextoEtiqueta(EtiquetaAjedrez e) { return MensajesAjedrez[std::size_t(e)].Clave; }
// The tag of a message of the table; nullopt for any other.
std::optional<EtiquetaAjedrez> EtiquetaDe(const Mensaje& mensaje);

// "JUG|" data: six fields split at single spaces; the four coordinates 1..8 and the
// promotion 0 or 2..5; field 5 is not read.
struct JugadaRecibida {
    Casilla Origen;
    Casilla Destino;
    int16_t Promocion = 0;
};
std::optional<JugadaRecibida> DecodificarJugada(std::string_view datos);
// "JUG|5 2 5 4 False 0" for e2-e4.
std::string CodificarJugada(Casilla origen, Casilla destino, bool alPaso, int promocion);

// "cargpturnos|" data: who has White, the colour to move and who is on turn, each 0 or 1.
struct TurnosRecibidos {
    int16_t JugadorBlancas = 0;
    int16_t ColorMueve = 0;
    int16_t TurnoActual = 0;
};
std::optional<TurnosRecibidos> DecodificarTurnos(std::string_view datos);
std::string CodificarTurnos(const TurnosRecibidos& turnos);

// "cargpartida|" data: the file's name as sent, cut to a length a message box can show.
std::string DecodificarFichero(std::string_view datos);

}  // namespace quintaval::ajedrez
