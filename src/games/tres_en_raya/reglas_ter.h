#pragma once

#include <array>
#include <cstddef>
#include <string>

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
    void EmpezarTurno(int jugador) { fasePoner_ = fichasPuestas_[std::size_t(jugador & 1)] <= 2; }

    // Finds a line and keeps its owner as Ganador.
    bool HayTresEnRaya();
    bool ComprobarLinea(int a, int b, int c);

    char CasillaEn(int i) const { return i >= 0 && i < NumCasillas ? casillas_[std::size_t(i)] : CasillaVacia; }
    int MarcasEnTablero(int jugador) const;
    // Cell i for a screen reader: its column letter and row from the top ("B3"),
    // then the mark it holds ("B3, ficha X").
    std::string DescripcionCasilla(int i) const;

    // The next click puts a mark down (placing, or a lifted mark in hand).
    bool FasePoner() const { return fasePoner_; }
    // The cell of the mark in hand, -1 when none.
    int PosQuitada() const { return posQuitada_; }
    const std::array<int, 2>& FichasPuestas() const { return fichasPuestas_; }
    // The owner of the last line found, -1 before any.
    int Ganador() const { return ganador_; }

private:
    std::array<char, NumCasillas> casillas_{};
    bool fasePoner_ = true;
    int posQuitada_ = -1;
    std::array<int, 2> fichasPuestas_{0, 0};
    int ganador_ = -1;
};

}  // namespace quintaval::ter
