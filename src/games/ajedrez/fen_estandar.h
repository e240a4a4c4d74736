// Standard FEN (English letters, six fields), as other chess programs write it,
// next to the program's own position text of fen.cpp. A standard text is read
// strictly and then loaded through the program's own reader, so that both give
// the same position and what goes to the other player is always the own text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "games/ajedrez/posicion.h"

namespace quintaval::ajedrez {

// Blank, tab, CR or LF: what separates the fields of either position text.
bool EsEspacio(char c);
std::vector<std::string_view> CamposDelTexto(std::string_view texto);

// The position as standard FEN: "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 1 1"
// for the start (the half-move counter is the program's, which starts at 1).
std::string EscribirFenEstandar(const PosicionAjedrez& posicion);

// Whether the text has the shape of standard FEN rather than of the program's own text:
// a board whose last row is not followed by "/" and a side letter.
bool PareceFenEstandar(std::string_view texto);

// The program's own text for a standard FEN, or the reason it is refused: wrong field
// count, a row that is not eight squares, not one king of each colour, bad side, castling
// or en-passant field, counters that are not numbers or do not fit.
struct TraduccionFen {
    bool Valida = false;
    std::string Propia;  // the same position in the program's own text
    std::string Motivo;  // why it was refused, for the user
};
TraduccionFen TraducirFenEstandar(std::string_view texto);

// A text pasted by the player: standard FEN by its shape, else the program's own text.
// Loaded as CargarPosicion loads; the position is untouched when the text is refused.
ResultadoCarga CargarTextoPegado(PosicionAjedrez& posicion, std::string_view texto);

}  // namespace quintaval::ajedrez
