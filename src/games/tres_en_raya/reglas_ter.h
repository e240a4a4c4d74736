#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quintaval::ter {

inline constexpr char CasillaVacia = '*';
inline constexpr std::array<char, 2> Marca{'X', 'O'};
inline constexpr int NumCasillas = 9;

enum class ResultadoClic {
    OcupadaAlPoner,  // placing on a taken cell
    NoPropia,        // must lift one of his own marks first
    Levantada,       // a mark was lifted; the turn goes on
    Devuelta,        // put back on the cell it came from; lift again
    Puesta,          // put down: the turn ends
};

struct Clic {
    ResultadoClic resultado;
    int desde = -1;  // for Puesta: the cell the mark came from, -1 for a new mark
};

// A move as the other player sends it: "Jug|" then the cell the mark came from
// (-1 for a new mark), "|" and the cell it went to.
struct JugadaRecibida {
    int desde = -1;
    int hasta = 0;
};

// Reads what follows "Jug|"; nullopt when it is not a move on this board.
std::optional<JugadaRecibida> DecodificarJugada(std::string_view campos);

// Board and turn state of three in a row with a moving phase. Cells are
// numbered 0..8 row by row from the top left.
class ReglasTER {
public:
    ReglasTER() { Reiniciar(); }

    void Reiniciar();

    // The player to move clicked cell c (0..8).
    Clic Pulsar(int c, int jugador);

    // The other player's move as it came over the wire; false (and nothing
    // changed) when it cannot be a move of that player on this board.
    bool AplicarJugadaRival(int desde, int hasta, int jugador);

    // The placing phase lasts for each player's first three marks.
    void EmpezarTurno(int jugador) { FasePoner = FichasPuestas[jugador] <= 2; }

    bool HayTresEnRaya();
    bool ComprobarLinea(int a, int b, int c);

    char CasillaEn(int i) const { return i >= 0 && i < NumCasillas ? casillas_[i] : CasillaVacia; }
    void PonerCasilla(int i, char valor) {
        if (i >= 0 && i < NumCasillas) casillas_[i] = valor;
    }
    int MarcasEnTablero(int jugador) const;

    bool FasePoner = true;
    int PosQuitada = -1;
    std::array<int, 2> FichasPuestas{0, 0};
    int Ganador = -1;

private:
    std::array<char, NumCasillas> casillas_{};
};

}  // namespace quintaval::ter
