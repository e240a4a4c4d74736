// The tic-tac-toe messages on the wire: their table for the frame's splitter,
// their encoders and the decoder of a move. Plain C++; texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "comun/separador.h"

namespace quintaval::ter {

enum class EtiquetaTER : int16_t {
    Jugada,    // "Jug|from|to"
    HaGanado,  // "Haganado|winner"
};

// The messages in the order of EtiquetaTER. A victory sent with the winning
// move counts before the move is drawn.
inline constexpr TipoMensaje MensajesTER[] = {
    {"Jug|", FormaMensaje::Campos, 2, OrdenTrasSeguir},
    {"Haganado|", FormaMensaje::Fija, 1, OrdenAntesDeSeguir},
};

static_assert(std::size(MensajesTER) == std::size_t(EtiquetaTER::HaGanado) + 1);

constexpr std::string_view TextoEtiqueta(EtiquetaTER e) { return MensajesTER[std::size_t(e)].Clave; }
// The tag of a message of the table; nullopt for any other.
std::optional<EtiquetaTER> EtiquetaDe(const Mensaje& mensaje);

// A move as the other player sends it: the cell the mark came from (-1 for a
// new mark) and the cell it went to.
struct JugadaRecibida {
    int desde = -1;
    int hasta = 0;
};

// The data of a move; nullopt when it is not a move on this board.
std::optional<JugadaRecibida> DecodificarJugada(std::string_view campos);
// "Jug|-1|4" for a new mark on the centre.
std::string CodificarJugada(int desde, int hasta);
// "Haganado|0" when the server won.
std::string CodificarVictoria(int ganador);

}  // namespace quintaval::ter
