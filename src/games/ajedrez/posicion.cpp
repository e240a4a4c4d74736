/*
 * Applies the rules of chess to a 10 by 10 array whose border is kept empty, so the neighbours of
 * an edge square can be read without a range test. A move goes through stages: ListarDestinos
 * gives the squares the piece can reach, Colocar moves it and takes it back if the mover's king is
 * left attacked, Actualizar settles castling, rights, en passant, promotion and counters, and
 * PasarTurno hands over the turn. CasillaAtacada serves castling, king safety and check alike. The
 * king squares are stored beside the board, so code that changes the board must keep them in step.
 */
#include "games/ajedrez/posicion.h"

#include <algorithm>
#include <cstdlib>

namespace quintaval::ajedrez {

namespace {

constexpr std::string_view Nombres[6] = {"Peón", "Torre", "Caballo", "Alfil", "Dama", "Rey"};
constexpr std::string_view Letras[6] = {"", "T", "C", "A", "D", "R"};

constexpr int Rectas[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int Diagonales[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int Saltos[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

constexpr int16_t FilaInicial[8] = {2, 3, 4, 5, 6, 4, 3, 2};

int Tipo(int codigo) { return codigo % 10; }

// Takes the wide type so that the value is held in range before it is narrowed, not after it has
// wrapped.
int16_t Acotar(long long valor, int minimo, int maximo) {
    return static_cast<int16_t>(std::clamp<long long>(valor, minimo, maximo));
}

// Stops at INT16_MAX instead of wrapping to a negative count.
int16_t Sumar(int16_t contador) { return contador < INT16_MAX ? static_cast<int16_t>(contador + 1) : contador; }

}  // namespace

bool EsCodigoFicha(int codigo) { return (codigo >= 1 && codigo <= 6) || (codigo >= 11 && codigo <= 16); }

std::string_view NombreFicha(int codigo) { return EsCodigoFicha(codigo) ? Nombres[Tipo(codigo) - 1] : ""; }

std::string_view LetraFicha(int codigo) { return EsCodigoFicha(codigo) ? Letras[Tipo(codigo) - 1] : ""; }

std::string_view SufijoGenero(int codigo) {
    const int tipo = Tipo(codigo);
    return tipo == 2 || tipo == 5 ? "a" : "o";
}

bool EnTablero(int col, int fila) { return col >= 1 && col <= 8 && fila >= 1 && fila <= 8; }

void ListaCasillas::Agregar(int col, int fila) {
    // A full list drops further squares silently; the longest one, a queen's 27, stays below the
    // capacity.
    if (cantidad_ < Capacidad) {
        casillas_[static_cast<std::size_t>(cantidad_++)] = {static_cast<int16_t>(col), static_cast<int16_t>(fila)};
    }
}

bool ListaCasillas::Contiene(int col, int fila) const {
    for (const Casilla c : *this) {
        if (c.Col == col && c.Fila == fila) return true;
    }
    return false;
}

void PosicionAjedrez::PosicionInicial() {
    // Clears the border as well as the squares, which VaciarTablero does not.
    for (auto& columna : Tablero) {
        for (auto& casilla : columna) casilla = Vacia;
    }
    for (int col = 1; col <= 8; ++col) {
        Tablero[col][1] = FilaInicial[col - 1];
        Tablero[col][2] = PeonBlanco;
        Tablero[col][7] = PeonNegro;
        // Adding 10 to the kind gives the black code: the queen's 5 becomes 15.
        Tablero[col][8] = static_cast<int16_t>(FilaInicial[col - 1] + 10);
    }
    ColReyBlanco = 5;
    FilaReyBlanco = 1;
    ColReyNegro = 5;
    FilaReyNegro = 8;
    EnroqueCortoBlancas = EnroqueLargoBlancas = EnroqueCortoNegras = EnroqueLargoNegras = true;
    // Stale en-passant squares from the last game must not survive a new one.
    AlPasoBlancas = AlPasoNegras = CasillaAlPaso = {};
    ColorMueve = 0;
    MediosMovimientos = 1;
    NumeroJugada = 1;
    PromocionElegida = 0;
}

int PosicionAjedrez::ColorEn(int col, int fila) const {
    // The border indexes 0 and 9 are accepted and read as empty; only indexes outside the array
    // are stopped here.
    if (col < 0 || col > 9 || fila < 0 || fila > 9) return -1;
    const int codigo = Tablero[col][fila];
    if (codigo == 0) return -1;
    return codigo >= 10 ? 1 : 0;
}

void PosicionAjedrez::ListarPeon(int col, int fila, int color, ListaCasillas& lista) const {
    const int avance = color == 0 ? 1 : -1;
    const int salida = color == 0 ? 2 : 7;
    // The double step is listed before the single one, as players are used to seeing it.
    if (fila == salida && Tablero[col][fila + avance] == Vacia && Tablero[col][fila + 2 * avance] == Vacia) {
        // Both squares ahead had to be empty, so the pawn does not jump. The start row keeps the
        // reads on the board: 2 + 2 = 4 for White, 7 - 2 = 5 for Black.
        lista.Agregar(col, fila + 2 * avance);
    }
    // A pawn on its far row (only after editing) would step onto the border: not a square.
    if (EnTablero(col, fila + avance) && Tablero[col][fila + avance] == Vacia) {
        lista.Agregar(col, fila + avance);
    }
    const Casilla origen{static_cast<int16_t>(col), static_cast<int16_t>(fila)};
    for (const int c : {col - 1, col + 1}) {
        const int f = fila + avance;
        if (!EnTablero(c, f)) continue;
        const Casilla destino{static_cast<int16_t>(c), static_cast<int16_t>(f)};
        // A diagonal step is listed only as a capture, either of a rival piece on the target or of
        // the pawn beside.
        if (ColorEn(c, f) == 1 - color || TomaAlPaso(origen, destino)) lista.Agregar(c, f);
    }
}

// Follows each direction until the edge or the first piece: a rival's square is still listed, an
// own piece's is not.
void PosicionAjedrez::ListarDeslizando(int col, int fila, int color, const int (*direcciones)[2], int cuantas,
                                       ListaCasillas& lista) const {
    for (int d = 0; d < cuantas; ++d) {
        int c = col + direcciones[d][0];
        int f = fila + direcciones[d][1];
        while (EnTablero(c, f)) {
            const int otro = ColorEn(c, f);
            if (otro == color) break;
            lista.Agregar(c, f);
            if (otro != -1) break;
            c += direcciones[d][0];
            f += direcciones[d][1];
        }
    }
}

// The right is looked up by the colour of the taking pawn, so any other piece gets an empty square
// and the answer is no.
bool PosicionAjedrez::TomaAlPaso(Casilla origen, Casilla destino) const {
    const int16_t ficha = Tablero[origen.Col][origen.Fila];
    const Casilla alPaso = ficha == PeonBlanco ? AlPasoBlancas : ficha == PeonNegro ? AlPasoNegras : Casilla{};
    // The right names only a target square, so a change of column is also required: a straight
    // step onto it takes nothing.
    if (alPaso.Ninguna() || destino != alPaso || destino.Col == origen.Col) return false;
    // A free-mode edit, or a move of the taker's side out of turn, may have put something else
    // on either square since the double step: the right alone would take whatever stands beside.
    const int16_t rival = ficha == PeonBlanco ? PeonNegro : PeonBlanco;
    // The pawn taken stands on the target's column and the origin's row: for e5 to d6, d6 must be
    // empty and a black pawn must be on d5.
    return Tablero[destino.Col][destino.Fila] == Vacia && Tablero[destino.Col][origen.Fila] == rival;
}

ListaCasillas PosicionAjedrez::Destinos(Casilla casilla) const {
    ListaCasillas lista;
    ListarDestinos(casilla, lista);
    return lista;
}

void PosicionAjedrez::ListarDestinos(Casilla casilla, ListaCasillas& lista) const {
    // Comes before the early returns because RecorrerListadas reuses one list, and the squares of
    // the previous piece would otherwise remain in it.
    lista.Vaciar();
    const int col = casilla.Col;
    const int fila = casilla.Fila;
    if (!EnTablero(col, fila)) return;
    const int ficha = Tablero[col][fila];
    if (!EsCodigoFicha(ficha)) return;
    const int color = ficha / 10;
    switch (Tipo(ficha)) {
    case 1: ListarPeon(col, fila, color, lista); break;
    case 2: ListarDeslizando(col, fila, color, Rectas, 4, lista); break;
    case 3:
        for (const auto& salto : Saltos) {
            const int c = col + salto[0];
            const int f = fila + salto[1];
            if (EnTablero(c, f) && ColorEn(c, f) != color) lista.Agregar(c, f);
        }
        break;
    case 4: ListarDeslizando(col, fila, color, Diagonales, 4, lista); break;
    case 5:
        ListarDeslizando(col, fila, color, Rectas, 4, lista);
        ListarDeslizando(col, fila, color, Diagonales, 4, lista);
        break;
    case 6:
        // The loop passes over the king's own square too; it holds the mover's colour, so it is
        // not listed.
        for (int c = col - 1; c <= col + 1; ++c) {
            for (int f = fila - 1; f <= fila + 1; ++f) {
                if (EnTablero(c, f) && ColorEn(c, f) != color) lista.Agregar(c, f);
            }
        }
        AgregarEnroques(col, fila, ficha, lista);
        break;
    default: break;
    }
}

// Lists only the king's target square; the rook is moved later by Actualizar.
void PosicionAjedrez::AgregarEnroques(int col, int fila, int ficha, ListaCasillas& lista) const {
    const int color = ficha / 10;
    const int filaBase = color == 0 ? 1 : 8;
    const int16_t torre = color == 0 ? TorreBlanca : TorreNegra;
    const bool corto = color == 0 ? EnroqueCortoBlancas : EnroqueCortoNegras;
    const bool largo = color == 0 ? EnroqueLargoBlancas : EnroqueLargoNegras;
    // A right from a loaded or edited position means nothing without king and rook at home.
    if (col != 5 || fila != filaBase) return;
    const auto libres = [&](int desde, int hasta) {
        for (int c = desde; c <= hasta; ++c) {
            if (Tablero[c][fila] != Vacia) return false;
        }
        return true;
    };
    // Both calls include column 5, where the king stands, so a king in check gets no castling.
    const auto seguras = [&](int desde, int hasta) {
        for (int c = desde; c <= hasta; ++c) {
            if (CasillaAtacada(c, fila, color)) return false;
        }
        return true;
    };
    if (corto && Tablero[8][fila] == torre && libres(6, 7) && seguras(5, 7)) lista.Agregar(7, fila);
    // The ranges differ on purpose: the rook crosses column 2, which must be empty, but the king
    // only touches columns 5 to 3, so an attack on column 2 does not matter.
    if (largo && Tablero[1][fila] == torre && libres(2, 4) && seguras(3, 5)) lista.Agregar(3, fila);
}

// Looks outwards from the square for rival pieces instead of listing the rival's moves, so
// AgregarEnroques can call it without the two calling each other in a circle.
bool PosicionAjedrez::CasillaAtacada(int col, int fila, int color) const {
    // A missing king is stored as 0, 0 and ends here, so a side without a king is not in check and
    // its moves are not refused for it.
    if (!EnTablero(col, fila)) return false;
    // With -1 on an empty square the colour stays -1 and the next test answers false.
    if (color == -1) color = ColorEn(col, fila);
    if (color != 0 && color != 1) return false;
    const int rival = 1 - color;
    // A piece does not attack a square held by its own side.
    if (ColorEn(col, fila) == rival) return false;
    const int base = rival * 10;

    // Pawns attack both diagonals in front of them, whether the square is empty or not.
    const int filaPeon = rival == 0 ? fila - 1 : fila + 1;
    if (Tablero[col - 1][filaPeon] == base + 1 || Tablero[col + 1][filaPeon] == base + 1) return true;

    for (const auto& salto : Saltos) {
        const int c = col + salto[0];
        const int f = fila + salto[1];
        if (EnTablero(c, f) && Tablero[c][f] == base + 3) return true;
    }
    for (int c = col - 1; c <= col + 1; ++c) {
        for (int f = fila - 1; f <= fila + 1; ++f) {
            if (Tablero[c][f] == base + 6 && (c != col || f != fila)) return true;
        }
    }
    // The first piece on each line decides, as it blocks whatever is behind it. The queen is
    // accepted on both sets of lines, while `pieza` is the rook or bishop that belongs to one of
    // them.
    const auto rayo = [&](const int(*direcciones)[2], int pieza) {
        for (int d = 0; d < 4; ++d) {
            int c = col + direcciones[d][0];
            int f = fila + direcciones[d][1];
            while (EnTablero(c, f)) {
                const int codigo = Tablero[c][f];
                if (codigo != Vacia) {
                    if (codigo == base + pieza || codigo == base + 5) return true;
                    break;
                }
                c += direcciones[d][0];
                f += direcciones[d][1];
            }
        }
        return false;
    };
    return rayo(Rectas, 2) || rayo(Diagonales, 4);
}

// Expects a target that ListarDestinos gave; it does not check the move's shape. It changes only
// board squares, leaving rights, counters and stored king squares alone, which is what lets
// Deshacer restore everything.
JugadaHecha PosicionAjedrez::Colocar(Casilla origen, Casilla destino) {
    JugadaHecha hecha;
    const int16_t ficha = Tablero[origen.Col][origen.Fila];
    const int col = destino.Col;
    const int fila = destino.Fila;
    hecha.Ficha = ficha;
    hecha.Origen = origen;
    hecha.Destino = destino;
    hecha.Capturada = Tablero[col][fila];
    // Asked before the board changes, since the test needs the pawn still on its origin and the
    // target still empty.
    const bool alPaso = TomaAlPaso(origen, destino);
    Tablero[col][fila] = ficha;
    Tablero[origen.Col][origen.Fila] = Vacia;

    if (alPaso) {
        hecha.AlPaso = true;
        // The pawn taken is one row behind the target from the mover's side: White going to d6
        // clears d5, Black going to d3 clears d4.
        hecha.CasillaPeonAlPaso = {static_cast<int16_t>(col),
                                   static_cast<int16_t>(ficha == PeonBlanco ? fila - 1 : fila + 1)};
        hecha.PeonAlPaso = Tablero[col][hecha.CasillaPeonAlPaso.Fila];
        Tablero[col][hecha.CasillaPeonAlPaso.Fila] = Vacia;
    }

    const int color = ficha / 10;
    // The stored king square is not updated until Actualizar, so when the king itself moves its
    // target is tested instead.
    int colRey = col;
    int filaRey = fila;
    if (Tipo(ficha) != 6) {
        colRey = color == 0 ? ColReyBlanco : ColReyNegro;
        filaRey = color == 0 ? FilaReyBlanco : FilaReyNegro;
    }
    // Run with the captured piece, or the pawn taken en passant, already gone: this catches a king
    // exposed by either square becoming empty.
    if (CasillaAtacada(colRey, filaRey, color)) {
        Deshacer(hecha);
        hecha.Resultado = ResultadoJugada::ReyEnJaque;
        return hecha;
    }
    hecha.Resultado = ResultadoJugada::Aceptada;
    return hecha;
}

// Restores only the squares Colocar wrote. A castled rook, a promoted pawn's other effects, rights
// and counters come from Actualizar and would not be taken back.
void PosicionAjedrez::Deshacer(const JugadaHecha& hecha) {
    Tablero[hecha.Origen.Col][hecha.Origen.Fila] = hecha.Ficha;
    Tablero[hecha.Destino.Col][hecha.Destino.Fila] = hecha.Capturada;
    if (hecha.AlPaso) Tablero[hecha.CasillaPeonAlPaso.Col][hecha.CasillaPeonAlPaso.Fila] = hecha.PeonAlPaso;
}

bool PosicionAjedrez::RequierePromocion(const Jugada& jugada) const {
    if (!EnTablero(jugada.Origen.Col, jugada.Origen.Fila)) return false;
    return Promociona(Tablero[jugada.Origen.Col][jugada.Origen.Fila], jugada.Destino);
}

ResultadoJugada PosicionAjedrez::Comprobar(const Jugada& jugada) const {
    if (!Destinos(jugada.Origen).Contiene(jugada.Destino.Col, jugada.Destino.Fila)) return ResultadoJugada::NoListada;
    // Colocar writes to the board and keeps an accepted move, so the trial needs a copy.
    PosicionAjedrez tanteo = *this;
    return tanteo.Colocar(jugada.Origen, jugada.Destino).Resultado;
}

MovimientoHecho PosicionAjedrez::Jugar(const Jugada& jugada, bool anotar) {
    MovimientoHecho hecho;
    // The list is the whole check: empty for an empty or outside square, on the board otherwise.
    if (!Destinos(jugada.Origen).Contiene(jugada.Destino.Col, jugada.Destino.Fila)) return hecho;
    hecho.Hecha = Colocar(jugada.Origen, jugada.Destino);
    if (!hecho.Jugado()) return hecho;
    const JugadaHecha& j = hecho.Hecha;
    // `j.Ficha` keeps the pawn's code even after Actualizar has put the new piece on the square.
    hecho.PosibilidadAlPaso = Actualizar(j, Promociona(j.Ficha, j.Destino) ? jugada.Promocion : 0);
    hecho.Promocion = PromocionElegida;
    if (anotar) hecho.Anotada = AnotarJugada(j.Ficha, j.Origen, j.Capturada, j.Destino, j.AlPaso, PromocionElegida);
    // Comes last because it changes ColorMueve and NumeroJugada, which must still hold their
    // values from before the move when AnotarJugada is called.
    PasarTurno();
    return hecho;
}

std::vector<Jugada> PosicionAjedrez::JugadasLegales() const {
    std::vector<Jugada> jugadas;
    RecorrerJugadasLegales([&](const Jugada& j) { jugadas.push_back(j); });
    return jugadas;
}

bool PosicionAjedrez::Actualizar(const JugadaHecha& jugada, int promocion) {
    const int ficha = jugada.Ficha;
    // Taken from the piece and not from ColorMueve, so a move out of turn changes the rights and
    // king square of the side that really moved.
    const int color = ficha / 10;
    const Casilla origen = jugada.Origen;
    const Casilla destino = jugada.Destino;
    const int filaBase = color == 0 ? 1 : 8;

    if (Tipo(ficha) == 6) {
        (color == 0 ? EnroqueCortoBlancas : EnroqueCortoNegras) = false;
        (color == 0 ? EnroqueLargoBlancas : EnroqueLargoNegras) = false;
        (color == 0 ? ColReyBlanco : ColReyNegro) = destino.Col;
        (color == 0 ? FilaReyBlanco : FilaReyNegro) = destino.Fila;
        // A listed king move of two squares is a castling: the only one the list holds.
        const bool enroque = origen.Col == 5 && origen.Fila == filaBase && destino.Fila == filaBase &&
                             std::abs(destino.Col - origen.Col) == 2;
        if (enroque) {
            // A king on column 7 brings the rook from 8 to 6; on column 3, from 1 to 4.
            const int desde = destino.Col == 7 ? 8 : 1;
            const int hasta = destino.Col == 7 ? 6 : 4;
            Tablero[hasta][filaBase] = Tablero[desde][filaBase];
            Tablero[desde][filaBase] = Vacia;
        }
    } else if (Tipo(ficha) == 2 && origen.Fila == filaBase) {
        // A rook leaving its corner loses the right on that side only; the other one stays.
        if (origen.Col == 1) (color == 0 ? EnroqueLargoBlancas : EnroqueLargoNegras) = false;
        if (origen.Col == 8) (color == 0 ? EnroqueCortoBlancas : EnroqueCortoNegras) = false;
    }
    // Only an edited or loaded board lets a king be taken; its square must not point at the taker.
    if (Tipo(jugada.Capturada) == 6) LocalizarReyes();
    // Whatever lands on a corner has taken or replaced the rook that the right belongs to.
    if (destino.Col == 1 && destino.Fila == 1) EnroqueLargoBlancas = false;
    if (destino.Col == 8 && destino.Fila == 1) EnroqueCortoBlancas = false;
    if (destino.Col == 1 && destino.Fila == 8) EnroqueLargoNegras = false;
    if (destino.Col == 8 && destino.Fila == 8) EnroqueCortoNegras = false;

    bool posibilidadAlPaso = false;
    const bool dobleBlanco = ficha == PeonBlanco && origen.Fila == 2 && destino.Fila == 4;
    const bool dobleNegro = ficha == PeonNegro && origen.Fila == 7 && destino.Fila == 5;
    // A move rewrites only the other side's right. The mover's own unused right stays until the
    // rival's next move clears it, which does no harm since only the mover's pawns consult it.
    if (color == 0) {
        AlPasoNegras = {};
        if (dobleBlanco && (Tablero[destino.Col - 1][4] == PeonNegro || Tablero[destino.Col + 1][4] == PeonNegro)) {
            // After e2-e4 with a black pawn on d4 or f4 this is e3. Without such a pawn no right
            // is given, though CasillaAlPaso below still records the square.
            AlPasoNegras = {destino.Col, 3};
            posibilidadAlPaso = true;
        }
    } else {
        AlPasoBlancas = {};
        if (dobleNegro && (Tablero[destino.Col - 1][5] == PeonBlanco || Tablero[destino.Col + 1][5] == PeonBlanco)) {
            AlPasoBlancas = {destino.Col, 6};
            posibilidadAlPaso = true;
        }
    }

    PromocionElegida = 0;
    if (Promociona(ficha, destino)) {
        // Any other value becomes a queen, so a pawn does not remain on its far row after a move.
        PromocionElegida = static_cast<int16_t>(promocion >= 2 && promocion <= 5 ? promocion : 5);
        Tablero[destino.Col][destino.Fila] = static_cast<int16_t>(color * 10 + PromocionElegida);
    }

    // An en-passant capture leaves `Capturada` at 0, but it is a pawn move and resets the count
    // all the same.
    MediosMovimientos = Tipo(ficha) == 1 || jugada.Capturada != Vacia ? int16_t{0} : Sumar(MediosMovimientos);

    if (dobleBlanco) {
        CasillaAlPaso = {origen.Col, 3};
    } else if (dobleNegro) {
        CasillaAlPaso = {origen.Col, 6};
    } else {
        CasillaAlPaso = {};
    }
    return posibilidadAlPaso;
}

void PosicionAjedrez::PasarTurno() {
    // The number belongs to a pair of moves, so it grows only when Black's turn ends.
    if (ColorMueve == 1) NumeroJugada = Sumar(NumeroJugada);
    ColorMueve = static_cast<int16_t>(1 - ColorMueve);
}

bool PosicionAjedrez::ReyAtacado(int color) const {
    // With -1 the colour is read from the king's own square, so the stored square has to match the
    // board.
    if (color == 0) return CasillaAtacada(ColReyBlanco, FilaReyBlanco, -1);
    if (color == 1) return CasillaAtacada(ColReyNegro, FilaReyNegro, -1);
    return false;
}

bool PosicionAjedrez::PonerFicha(int col, int fila, int codigo) {
    if (!EnTablero(col, fila) || (codigo != Vacia && !EsCodigoFicha(codigo))) return false;
    Tablero[col][fila] = static_cast<int16_t>(codigo);
    // The new code may have covered a king or added one, so both are searched for again. Castling
    // rights are left alone; AgregarEnroques checks the home squares itself.
    LocalizarReyes();
    return true;
}

// Leaves turn, counters and rights as they were; with no king found, the stored king squares
// become 0.
void PosicionAjedrez::VaciarTablero() {
    for (int col = 1; col <= 8; ++col) {
        for (int fila = 1; fila <= 8; ++fila) Tablero[col][fila] = Vacia;
    }
    LocalizarReyes();
}

void PosicionAjedrez::PonerNumeroJugada(long long numero) { NumeroJugada = Acotar(numero, 1, INT16_MAX); }

void PosicionAjedrez::PonerColorMueve(long long color) { ColorMueve = Acotar(color, 0, 1); }

void PosicionAjedrez::PonerMediosMovimientos(long long medios) { MediosMovimientos = Acotar(medios, 0, INT16_MAX); }

void PosicionAjedrez::LocalizarReyes() {
    ColReyBlanco = FilaReyBlanco = ColReyNegro = FilaReyNegro = 0;
    for (int16_t col = 1; col <= 8; ++col) {
        for (int16_t fila = 1; fila <= 8; ++fila) {
            // A column of 0 means not found yet, so the first king by column and then row is kept:
            // with white kings on c5 and e1, c5 is stored. A colour without a king stays at 0, 0.
            if (Tablero[col][fila] == ReyBlanco && ColReyBlanco == 0) {
                ColReyBlanco = col;
                FilaReyBlanco = fila;
            } else if (Tablero[col][fila] == ReyNegro && ColReyNegro == 0) {
                ColReyNegro = col;
                FilaReyNegro = fila;
            }
        }
    }
}

}  // namespace quintaval::ajedrez
