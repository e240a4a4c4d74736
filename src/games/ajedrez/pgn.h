// The game as a PGN file (export format): the tag roster, the moves in standard
// algebraic notation with each mover's clock, and the result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "games/ajedrez/posicion.h"

namespace quintaval::ajedrez {

// A legal move of the side to move in standard algebraic notation, English letters:
// "e4", "Nbd2", "R1e2", "exd6", "e8=N+", "O-O-O", "Qxf7#".
std::string JugadaSan(const PosicionAjedrez& antes, const Jugada& jugada);

// Seconds as the clock comment gives them: "0:00:00", "1:02:05".
std::string RelojPgn(int32_t segundos);

// A tag value between its quotes: backslash and quote escaped, control characters as blanks.
std::string ValorEtiqueta(std::string_view texto);

inline constexpr std::string_view SinResultado = "*";

struct JugadaPgn {
    std::string San;
    int16_t Color = 0;   // who moved
    int16_t Numero = 1;  // move number of its pair
    int32_t Segundos = 0;
};

// What a PGN needs of the game being played: the position it started from, the moves
// with the mover's clock, and how it ended. A move that is not a standard move of the
// recorded position (a free-mode move of the colour not to move, a board edited since)
// starts the record again from the position it left, which the file then sets up.
class RegistroPgn {
public:
    RegistroPgn() { Empezar(PosicionAjedrez(), false); }

    // `preparada`: a position that was loaded or edited, which the file gives as FEN.
    void Empezar(const PosicionAjedrez& inicio, bool preparada);
    // The move just played and the mover's clock after it; `despues` is the game's position now.
    void Anotar(const Jugada& jugada, int32_t segundos, const PosicionAjedrez& despues);
    void Terminar(std::string_view resultado) { resultado_ = std::string(resultado); }

    const PosicionAjedrez& Inicio() const { return inicio_; }
    bool Preparada() const { return preparada_; }
    const std::vector<JugadaPgn>& Jugadas() const { return jugadas_; }
    const std::string& Resultado() const { return resultado_; }

private:
    PosicionAjedrez inicio_;
    PosicionAjedrez actual_;
    bool preparada_ = false;
    std::vector<JugadaPgn> jugadas_;
    std::string resultado_{SinResultado};
};

struct CabecerasPgn {
    std::string Blancas;
    std::string Negras;
    std::string Fecha;  // "2027.01.03"
};

std::string EscribirPgn(const RegistroPgn& registro, const CabecerasPgn& cabeceras);

}  // namespace quintaval::ajedrez
