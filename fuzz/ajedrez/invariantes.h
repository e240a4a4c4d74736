// State every operation must leave behind, whatever it was given.
#pragma once

#include <cstring>
#include <string>

#include "exigir.h"
#include "games/ajedrez/posicion.h"

namespace quintaval::ajedrez {

using quintaval::Exigir;

SIN_COBERTURA inline void ComprobarReyEn(const PosicionAjedrez& p, int col, int fila, int16_t rey) {
    Exigir((col == 0 && fila == 0) || (EnTablero(col, fila) && p.Tablero[col][fila] == rey));
}

SIN_COBERTURA inline void ComprobarLista(const ListaCasillas& lista) {
    Exigir(lista.Cantidad() >= 0 && lista.Cantidad() <= ListaCasillas::Capacidad);
    for (const Casilla c : lista) Exigir(c.Col >= 1 && c.Col <= 8 && c.Fila >= 1 && c.Fila <= 8);
}

// A square of the board array: a piece or empty on the board, empty on the border.
SIN_COBERTURA inline void ComprobarCasilla(const PosicionAjedrez& p, int col, int fila) {
    const int codigo = p.Tablero[col][fila];
    Exigir(EnTablero(col, fila) ? codigo == 0 || EsCodigoFicha(codigo) : codigo == 0);
}

// Everything but the squares: the kings where they stand, the turn, the counters, en passant.
SIN_COBERTURA inline void ComprobarCampos(const PosicionAjedrez& p) {
    ComprobarReyEn(p, p.ColReyBlanco, p.FilaReyBlanco, ReyBlanco);
    ComprobarReyEn(p, p.ColReyNegro, p.FilaReyNegro, ReyNegro);
    Exigir(p.ColorMueve == 0 || p.ColorMueve == 1);
    Exigir(p.MediosMovimientos >= 0 && p.NumeroJugada >= 1);
    Exigir(p.PromocionElegida == 0 || (p.PromocionElegida >= 2 && p.PromocionElegida <= 5));
    for (const Casilla c : {p.AlPasoBlancas, p.AlPasoNegras, p.CasillaAlPaso}) {
        Exigir(c.Ninguna() || (EnTablero(c.Col, c.Fila) && (c.Fila == 3 || c.Fila == 6)));
    }
}

SIN_COBERTURA inline void ComprobarInvariantes(const PosicionAjedrez& p) {
    for (int col = 0; col <= 9; ++col) {
        for (int fila = 0; fila <= 9; ++fila) ComprobarCasilla(p, col, fila);
    }
    ComprobarCampos(p);
}

// The same game as far as its text goes (what GuardarPosicion writes): the board,
// the side to move, castling, the en-passant square and both counters. Cheaper
// than writing both texts, and as strict on a sound position.
SIN_COBERTURA inline bool MismaPartida(const PosicionAjedrez& a, const PosicionAjedrez& b) {
    const auto alPaso = [](Casilla c) { return EnTablero(c.Col, c.Fila) ? c : Casilla{}; };
    return std::memcmp(a.Tablero, b.Tablero, sizeof a.Tablero) == 0 && (a.ColorMueve == 1) == (b.ColorMueve == 1) &&
           a.EnroqueCortoBlancas == b.EnroqueCortoBlancas && a.EnroqueLargoBlancas == b.EnroqueLargoBlancas &&
           a.EnroqueCortoNegras == b.EnroqueCortoNegras && a.EnroqueLargoNegras == b.EnroqueLargoNegras &&
           alPaso(a.CasillaAlPaso) == alPaso(b.CasillaAlPaso) && a.MediosMovimientos == b.MediosMovimientos &&
           a.NumeroJugada == b.NumeroJugada;
}

// Follows one position through an input: after a step only the squares it
// changed are looked at again, with everything but the squares.
class VigiaPosicion {
public:
    // The whole position: the starting point.
    SIN_COBERTURA explicit VigiaPosicion(const PosicionAjedrez& p) {
        ComprobarInvariantes(p);
        std::memcpy(tablero_, p.Tablero, sizeof tablero_);
    }

    SIN_COBERTURA void ComprobarPaso(const PosicionAjedrez& p) {
        if (std::memcmp(tablero_, p.Tablero, sizeof tablero_) != 0) {
            for (int col = 0; col <= 9; ++col)
                for (int fila = 0; fila <= 9; ++fila)
                    if (tablero_[col][fila] != p.Tablero[col][fila]) ComprobarCasilla(p, col, fila);
            std::memcpy(tablero_, p.Tablero, sizeof tablero_);
        }
        ComprobarCampos(p);
    }

private:
    int16_t tablero_[10][10];
};

// What was written must read back as the same position.
inline void ComprobarIdaYVuelta(const PosicionAjedrez& p) {
    const std::string texto = p.GuardarPosicion();
    PosicionAjedrez leida;
    Exigir(leida.CargarPosicion(texto).Cargada);
    Exigir(leida.GuardarPosicion() == texto);
    ComprobarInvariantes(leida);
}

// A text that did not load says why and leaves the position as it was; one that
// did holds the invariants and writes back what it reads. True when it loaded.
inline bool ComprobarCarga(const PosicionAjedrez& p, const std::string& antes, const ResultadoCarga& carga) {
    if (!carga.Cargada) {
        Exigir(!carga.Motivo.empty());
        Exigir(p.GuardarPosicion() == antes);
        return false;
    }
    ComprobarInvariantes(p);
    ComprobarIdaYVuelta(p);
    return true;
}

}  // namespace quintaval::ajedrez
