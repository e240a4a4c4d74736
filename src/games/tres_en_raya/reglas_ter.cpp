/*
 * Holds the nine cells and decides what a click or a received move does to them. A click either
 * puts a mark down or lifts one, depending on fasePoner_, while posQuitada_ remembers where a
 * lifted mark came from. After a mark is put down, EmpezarTurno must set the phase before that
 * player's next turn.
 */
#include "games/tres_en_raya/reglas_ter.h"

#include "comun/texto_vb.h"

namespace quintaval::ter {

void ReglasTER::Reiniciar() {
    casillas_.fill(CasillaVacia);
    fasePoner_ = true;
    posQuitada_ = -1;
    fichasPuestas_ = {0, 0};
    ganador_ = -1;
}

Clic ReglasTER::Pulsar(int c, int jugador) {
    const char t = CasillaEn(c);
    const char propia = Marca[std::size_t(jugador)];
    if (fasePoner_ && t != CasillaVacia) return {ResultadoClic::OcupadaAlPoner};
    if (!fasePoner_ && posQuitada_ == -1 && t != propia) return {ResultadoClic::NoPropia};
    if (!fasePoner_) {
        posQuitada_ = c;
        casillas_[std::size_t(c)] = CasillaVacia;
        // With a mark in hand the next click is a placement, so taken cells are refused by the
        // first check.
        fasePoner_ = true;
        return {ResultadoClic::Levantada};
    }
    // Outside a move posQuitada_ is -1 and cannot match a cell. Putting the mark back restores the
    // moving phase and is not counted.
    if (c == posQuitada_) {
        casillas_[std::size_t(c)] = propia;
        posQuitada_ = -1;
        fasePoner_ = false;
        return {ResultadoClic::Devuelta};
    }
    // Counts placements, not marks on the board: moved marks add to it too, so after three it
    // stays above the limit of the placing phase.
    ++fichasPuestas_[std::size_t(jugador)];
    casillas_[std::size_t(c)] = propia;
    const int desde = posQuitada_;
    posQuitada_ = -1;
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
    // A new mark needs fewer than three of his on the board; a moved one must start from a cell
    // holding his mark. The checks all precede the first write.
    if (desde == -1 ? MarcasEnTablero(jugador) >= 3 : casillas_[std::size_t(desde)] != marca) return false;
    if (casillas_[std::size_t(hasta)] != CasillaVacia) return false;
    if (desde >= 0) casillas_[std::size_t(desde)] = CasillaVacia;
    casillas_[std::size_t(hasta)] = marca;
    return true;
}

bool ReglasTER::ComprobarLinea(int a, int b, int c) {
    const char t = CasillaEn(a);
    if (t == CasillaVacia || CasillaEn(b) != t || CasillaEn(c) != t) return false;
    ganador_ = t == Marca[0] ? 0 : 1;
    return true;
}

bool ReglasTER::HayTresEnRaya() {
    static constexpr int Lineas[8][3] = {{2, 1, 0}, {6, 3, 0}, {8, 4, 0}, {7, 4, 1},
                                         {8, 5, 2}, {6, 4, 2}, {5, 4, 3}, {8, 7, 6}};
    bool hay = false;
    // The call stands left of || so that the remaining lines are still examined after a hit; the
    // last line found sets ganador_.
    for (const auto& l : Lineas) hay = ComprobarLinea(l[0], l[1], l[2]) || hay;
    return hay;
}

std::string ReglasTER::DescripcionCasilla(int i) const {
    if (i < 0 || i >= NumCasillas) return {};
    const char t = CasillaEn(i);
    // Cell 5 gives column 5 % 3 + 1 = 3 and row 5 / 3 + 1 = 2, so "C2".
    const std::string nombre = LetraColumna(i % 3 + 1) + std::to_string(i / 3 + 1);
    return CasillaHablada(nombre, t == CasillaVacia ? std::string() : std::string("ficha ") + t);
}

}  // namespace quintaval::ter
