/*
 * Keeps the nine cells and decides what a click or a received move does to them. A local move in
 * the moving phase takes two clicks, with PosQuitada holding the lifted cell in between; a
 * received one is applied in a single step. HayTresEnRaya then scans the board and leaves the
 * winner in Ganador.
 */
#include "games/tres_en_raya/reglas_ter.h"

#include "comun/texto_vb.h"

namespace quintaval::ter {

std::optional<JugadaRecibida> DecodificarJugada(std::string_view campos) {
    const size_t barra = campos.find('|');
    if (barra == std::string_view::npos) return std::nullopt;
    const auto desde = EnteroInicial(campos, -1, NumCasillas - 1);
    // In "0|4" the bar is at 1, so this reads from "4".
    const auto hasta = EnteroInicial(campos.substr(barra + 1), 0, NumCasillas - 1);
    if (!desde || !hasta) return std::nullopt;
    return JugadaRecibida{*desde, *hasta};
}

void ReglasTER::Reiniciar() {
    casillas_.fill(CasillaVacia);
    FasePoner = true;
    PosQuitada = -1;
    FichasPuestas = {0, 0};
    Ganador = -1;
}

Clic ReglasTER::Pulsar(int c, int jugador) {
    const char t = CasillaEn(c);
    const char propia = Marca[std::size_t(jugador)];
    if (FasePoner && t != CasillaVacia) return {ResultadoClic::OcupadaAlPoner};
    if (!FasePoner && PosQuitada == -1 && t != propia) return {ResultadoClic::NoPropia};
    // Lifting turns FasePoner on, so that the next click places the mark on an empty cell.
    if (!FasePoner) {
        PosQuitada = c;
        casillas_[std::size_t(c)] = CasillaVacia;
        FasePoner = true;
        return {ResultadoClic::Levantada};
    }
    // For a new mark PosQuitada is -1, which matches no cell, so only a lifted mark gets here.
    if (c == PosQuitada) {
        casillas_[std::size_t(c)] = propia;
        PosQuitada = -1;
        FasePoner = false;
        return {ResultadoClic::Devuelta};
    }
    // Moves are counted as well as new marks; EmpezarTurno only needs to know whether the count is
    // above 2.
    ++FichasPuestas[std::size_t(jugador)];
    casillas_[std::size_t(c)] = propia;
    const int desde = PosQuitada;
    PosQuitada = -1;
    return {ResultadoClic::Puesta, desde};
}

int ReglasTER::MarcasEnTablero(int jugador) const {
    int n = 0;
    for (char t : casillas_) n += t == Marca[std::size_t(jugador)];
    return n;
}

bool ReglasTER::AplicarJugadaRival(int desde, int hasta, int jugador) {
    if (jugador < 0 || jugador > 1 || hasta < 0 || hasta >= NumCasillas || desde < -1 || desde >= NumCasillas ||
        desde == hasta)
        return false;
    const char marca = Marca[std::size_t(jugador)];
    // A new mark needs fewer than three of the player's on the board, and a move needs one of his
    // on the origin. With marks on 0, 1 and 5, desde -1 is refused and desde 5 passes.
    if (desde == -1 ? MarcasEnTablero(jugador) >= 3 : casillas_[std::size_t(desde)] != marca) return false;
    if (casillas_[std::size_t(hasta)] != CasillaVacia) return false;
    if (desde >= 0) casillas_[std::size_t(desde)] = CasillaVacia;
    casillas_[std::size_t(hasta)] = marca;
    return true;
}

bool ReglasTER::ComprobarLinea(int a, int b, int c) {
    const char t = CasillaEn(a);
    if (t == CasillaVacia || CasillaEn(b) != t || CasillaEn(c) != t) return false;
    Ganador = t == Marca[0] ? 0 : 1;
    return true;
}

bool ReglasTER::HayTresEnRaya() {
    static constexpr int Lineas[8][3] = {{2, 1, 0}, {6, 3, 0}, {8, 4, 0}, {7, 4, 1},
                                         {8, 5, 2}, {6, 4, 2}, {5, 4, 3}, {8, 7, 6}};
    bool hay = false;
    // The call stands before the ||, so every line is checked even after one is found.
    for (const auto& l : Lineas) hay = ComprobarLinea(l[0], l[1], l[2]) || hay;
    return hay;
}

}  // namespace quintaval::ter
