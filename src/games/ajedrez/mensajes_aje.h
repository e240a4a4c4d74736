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

// Where a chess message goes among the others of one text, by group; within a
// group, by its place in the table.
// The end of a game (mate, resignation, an accepted draw) goes with the replay
// answers, in the order they came: an answer only counts for a game that is over.
inline constexpr int OrdenConLasRespuestas = OrdenSeguir;
// A resumed board, then its turns, right before a move, which can only have
// been sent after them.
inline constexpr int OrdenTableroReanudado = OrdenTrasSeguir - 2;
inline constexpr int OrdenTurnosReanudados = OrdenTableroReanudado + 1;
// The rest after the replay answers, in the order of the table: the move first.
constexpr int OrdenTrasLasRespuestas(EtiquetaAjedrez e) { return OrdenTrasSeguir + int(e); }
static_assert(OrdenSeguir < OrdenTableroReanudado &&
              OrdenTurnosReanudados < OrdenTrasLasRespuestas(EtiquetaAjedrez::Jugada));

// The twelve messages in the order of EtiquetaAjedrez, with their shapes as the
// sender writes them.
inline constexpr TipoMensaje MensajesAjedrez[] = {
    {.Clave = "JUG|",
     .Forma = FormaMensaje::Campos,
     .Largo = 6,
     .Orden = OrdenTrasLasRespuestas(EtiquetaAjedrez::Jugada),
     .SeparadorCampos = ' '},
    {.Clave = "JMate|", .Forma = FormaMensaje::Fija, .Orden = OrdenConLasRespuestas},
    {.Clave = "Abandona|", .Forma = FormaMensaje::Fija, .Orden = OrdenConLasRespuestas},
    // The two that ask the player wait while another question of his is open.
    {.Clave = "SolTablas|",
     .Forma = FormaMensaje::Fija,
     .Orden = OrdenTrasLasRespuestas(EtiquetaAjedrez::SolTablas),
     .Pregunta = true},
    {.Clave = "SolTablasSi|", .Forma = FormaMensaje::Fija, .Orden = OrdenConLasRespuestas},
    {.Clave = "SolTablasNo|",
     .Forma = FormaMensaje::Fija,
     .Orden = OrdenTrasLasRespuestas(EtiquetaAjedrez::SolTablasNo)},
    // A file name and a position run to the next message; an unreadable file is sent empty.
    {.Clave = "cargpartida|",
     .Forma = FormaMensaje::HastaElFinal,
     .Orden = OrdenTrasLasRespuestas(EtiquetaAjedrez::CargPartida),
     .Pregunta = true,
     .PuedeIrVacio = true},
    {.Clave = "cargpsi|", .Forma = FormaMensaje::Fija, .Orden = OrdenTrasLasRespuestas(EtiquetaAjedrez::CargPSi)},
    {.Clave = "cargpno|", .Forma = FormaMensaje::Fija, .Orden = OrdenTrasLasRespuestas(EtiquetaAjedrez::CargPNo)},
    {.Clave = "datospartida|",
     .Forma = FormaMensaje::HastaElFinal,
     .Orden = OrdenTableroReanudado,
     .PuedeIrVacio = true},
    {.Clave = "cargpturnos|",
     .Forma = FormaMensaje::Campos,
     .Largo = 3,
     .Orden = OrdenTurnosReanudados,
     .SeparadorCampos = ' '},
    {.Clave = "modolibre|", .Forma = FormaMensaje::Fija, .Orden = OrdenTrasLasRespuestas(EtiquetaAjedrez::ModoLibre)},
};

static_assert(std::size(MensajesAjedrez) == std::size_t(EtiquetaAjedrez::ModoLibre) + 1);

constexpr std::string_view TextoEtiqueta(EtiquetaAjedrez e) { return MensajesAjedrez[std::size_t(e)].Clave; }
// A message as it is sent: its keyword, then its data.
std::string Codificar(EtiquetaAjedrez etiqueta, std::string_view datos = {});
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
