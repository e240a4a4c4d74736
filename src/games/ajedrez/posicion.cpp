#include "games/ajedrez/posicion.h"

#include <cstdlib>

namespace quintaval::ajedrez {

namespace {

constexpr std::string_view kNombres[6] = {"Peón", "Torre", "Caballo", "Alfil", "Dama", "Rey"};
constexpr std::string_view kLetras[6] = {"", "T", "C", "A", "D", "R"};

constexpr int kRectas[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int kDiagonales[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kSaltos[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

constexpr int16_t kFilaInicial[8] = {2, 3, 4, 5, 6, 4, 3, 2};

int Tipo(int codigo) { return codigo % 10; }

int16_t Sumar(int16_t contador) { return contador < INT16_MAX ? static_cast<int16_t>(contador + 1) : contador; }

}  // namespace

bool EsCodigoFicha(int codigo) { return (codigo >= 1 && codigo <= 6) || (codigo >= 11 && codigo <= 16); }

std::string_view NombreFicha(int codigo) { return EsCodigoFicha(codigo) ? kNombres[Tipo(codigo) - 1] : ""; }

std::string_view LetraFicha(int codigo) { return EsCodigoFicha(codigo) ? kLetras[Tipo(codigo) - 1] : ""; }

std::string_view SufijoGenero(int codigo) {
    const int tipo = Tipo(codigo);
    return tipo == 2 || tipo == 5 ? "a" : "o";
}

bool EnTablero(int col, int fila) { return col >= 1 && col <= 8 && fila >= 1 && fila <= 8; }

void ListaCasillas::Agregar(int col, int fila) {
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
    for (auto& columna : Tablero) {
        for (auto& casilla : columna) casilla = Vacia;
    }
    for (int col = 1; col <= 8; ++col) {
        Tablero[col][1] = kFilaInicial[col - 1];
        Tablero[col][2] = PeonBlanco;
        Tablero[col][7] = PeonNegro;
        Tablero[col][8] = static_cast<int16_t>(kFilaInicial[col - 1] + 10);
    }
    SelCol = 1;
    SelFila = 1;
    SelFicha = 0;
    ListaDestinos.Vaciar();
    ColReyBlanco = 5;
    FilaReyBlanco = 1;
    ColReyNegro = 5;
    FilaReyNegro = 8;
    EnroqueCortoBlancas = EnroqueLargoBlancas = EnroqueCortoNegras = EnroqueLargoNegras = true;
    // Stale en-passant and castling squares from the last game must not survive a new one.
    DestinoEnroqueCorto = DestinoEnroqueLargo = {};
    AlPasoBlancas = AlPasoNegras = CasillaAlPaso = {};
    ColorMueve = 0;
    MediosMovimientos = 1;
    NumeroJugada = 1;
    PromocionElegida = 0;
}

int PosicionAjedrez::ColorEn(int col, int fila) const {
    if (col < 0 || col > 9 || fila < 0 || fila > 9) return -1;
    const int codigo = Tablero[col][fila];
    if (codigo == 0) return -1;
    return codigo >= 10 ? 1 : 0;
}

bool PosicionAjedrez::Seleccionar(int col, int fila) {
    if (!EnTablero(col, fila) || Tablero[col][fila] == Vacia) {
        CancelarSeleccion();
        return false;
    }
    SelCol = static_cast<int16_t>(col);
    SelFila = static_cast<int16_t>(fila);
    SelFicha = Tablero[col][fila];
    GenerarDestinos(true);
    return true;
}

void PosicionAjedrez::CancelarSeleccion() {
    SelFicha = 0;
    ListaDestinos.Vaciar();
}

bool PosicionAjedrez::EnLista(int col, int fila) const { return ListaDestinos.Contiene(col, fila); }

void PosicionAjedrez::ListarPeon(int col, int fila, int color) {
    const int avance = color == 0 ? 1 : -1;
    const int salida = color == 0 ? 2 : 7;
    const Casilla alPaso = color == 0 ? AlPasoBlancas : AlPasoNegras;
    // The double step is listed before the single one, as players are used to seeing it.
    if (fila == salida && Tablero[col][fila + avance] == Vacia && Tablero[col][fila + 2 * avance] == Vacia) {
        ListaDestinos.Agregar(col, fila + 2 * avance);
    }
    // A pawn on its far row (only after editing) would step onto the border: not a square.
    if (EnTablero(col, fila + avance) && Tablero[col][fila + avance] == Vacia) {
        ListaDestinos.Agregar(col, fila + avance);
    }
    for (const int c : {col - 1, col + 1}) {
        const int f = fila + avance;
        if (!EnTablero(c, f)) continue;
        const bool alPasoAqui = !alPaso.Ninguna() && alPaso.Col == c && alPaso.Fila == f;
        if (ColorEn(c, f) == 1 - color || alPasoAqui) ListaDestinos.Agregar(c, f);
    }
}

void PosicionAjedrez::ListarDeslizando(int col, int fila, int color, const int (*direcciones)[2], int cuantas) {
    for (int d = 0; d < cuantas; ++d) {
        int c = col + direcciones[d][0];
        int f = fila + direcciones[d][1];
        while (EnTablero(c, f)) {
            const int otro = ColorEn(c, f);
            if (otro == color) break;
            ListaDestinos.Agregar(c, f);
            if (otro != -1) break;
            c += direcciones[d][0];
            f += direcciones[d][1];
        }
    }
}

void PosicionAjedrez::GenerarDestinos(bool completo) {
    ListaDestinos.Vaciar();
    if (!EnTablero(SelCol, SelFila) || !EsCodigoFicha(SelFicha)) return;
    const int col = SelCol;
    const int fila = SelFila;
    const int color = SelFicha / 10;
    switch (Tipo(SelFicha)) {
    case 1:
        ListarPeon(col, fila, color);
        break;
    case 2:
        ListarDeslizando(col, fila, color, kRectas, 4);
        break;
    case 3:
        for (const auto& salto : kSaltos) {
            const int c = col + salto[0];
            const int f = fila + salto[1];
            if (EnTablero(c, f) && ColorEn(c, f) != color) ListaDestinos.Agregar(c, f);
        }
        break;
    case 4:
        ListarDeslizando(col, fila, color, kDiagonales, 4);
        break;
    case 5:
        ListarDeslizando(col, fila, color, kRectas, 4);
        ListarDeslizando(col, fila, color, kDiagonales, 4);
        break;
    case 6:
        for (int c = col - 1; c <= col + 1; ++c) {
            for (int f = fila - 1; f <= fila + 1; ++f) {
                if (EnTablero(c, f) && ColorEn(c, f) != color) ListaDestinos.Agregar(c, f);
            }
        }
        if (completo) AgregarEnroques();
        break;
    default:
        break;
    }
}

void PosicionAjedrez::AgregarEnroques() {
    DestinoEnroqueCorto = DestinoEnroqueLargo = {};
    const int color = SelFicha / 10;
    const int fila = color == 0 ? 1 : 8;
    const int16_t torre = color == 0 ? TorreBlanca : TorreNegra;
    const bool corto = color == 0 ? EnroqueCortoBlancas : EnroqueCortoNegras;
    const bool largo = color == 0 ? EnroqueLargoBlancas : EnroqueLargoNegras;
    // A right from a loaded or edited position means nothing without king and rook at home.
    if (SelCol != 5 || SelFila != fila) return;
    const auto libres = [&](int desde, int hasta) {
        for (int c = desde; c <= hasta; ++c) {
            if (Tablero[c][fila] != Vacia) return false;
        }
        return true;
    };
    const auto seguras = [&](int desde, int hasta) {
        for (int c = desde; c <= hasta; ++c) {
            if (CasillaAtacada(c, fila, color)) return false;
        }
        return true;
    };
    if (corto && Tablero[8][fila] == torre && libres(6, 7) && seguras(5, 7)) {
        ListaDestinos.Agregar(7, fila);
        DestinoEnroqueCorto = {7, static_cast<int16_t>(fila)};
    }
    if (largo && Tablero[1][fila] == torre && libres(2, 4) && seguras(3, 5)) {
        ListaDestinos.Agregar(3, fila);
        DestinoEnroqueLargo = {3, static_cast<int16_t>(fila)};
    }
}

bool PosicionAjedrez::CasillaAtacada(int col, int fila, int color) const {
    if (!EnTablero(col, fila)) return false;
    if (color == -1) color = ColorEn(col, fila);
    if (color != 0 && color != 1) return false;
    const int rival = 1 - color;
    // A piece does not attack a square held by its own side.
    if (ColorEn(col, fila) == rival) return false;
    const int base = rival * 10;

    // Pawns attack both diagonals in front of them, whether the square is empty or not.
    const int filaPeon = rival == 0 ? fila - 1 : fila + 1;
    if (Tablero[col - 1][filaPeon] == base + 1 || Tablero[col + 1][filaPeon] == base + 1) return true;

    for (const auto& salto : kSaltos) {
        const int c = col + salto[0];
        const int f = fila + salto[1];
        if (EnTablero(c, f) && Tablero[c][f] == base + 3) return true;
    }
    for (int c = col - 1; c <= col + 1; ++c) {
        for (int f = fila - 1; f <= fila + 1; ++f) {
            if (Tablero[c][f] == base + 6 && (c != col || f != fila)) return true;
        }
    }
    const auto rayo = [&](const int (*direcciones)[2], int pieza) {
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
    return rayo(kRectas, 2) || rayo(kDiagonales, 4);
}

Jugada PosicionAjedrez::HacerJugada(int col, int fila) {
    Jugada jugada;
    if (!EnTablero(col, fila) || !EnTablero(SelCol, SelFila) || !EsCodigoFicha(SelFicha) ||
        Tablero[SelCol][SelFila] != SelFicha || !EnLista(col, fila)) {
        return jugada;
    }
    jugada.Ficha = SelFicha;
    jugada.Origen = {SelCol, SelFila};
    jugada.Destino = {static_cast<int16_t>(col), static_cast<int16_t>(fila)};
    jugada.Capturada = Tablero[col][fila];
    Tablero[col][fila] = SelFicha;
    Tablero[SelCol][SelFila] = Vacia;

    const Casilla alPaso = SelFicha == PeonBlanco ? AlPasoBlancas : SelFicha == PeonNegro ? AlPasoNegras : Casilla{};
    if (!alPaso.Ninguna() && jugada.Destino == alPaso && col != SelCol) {
        jugada.AlPaso = true;
        jugada.CasillaPeonAlPaso = {static_cast<int16_t>(col), static_cast<int16_t>(SelFicha == PeonBlanco ? fila - 1 : fila + 1)};
        jugada.PeonAlPaso = Tablero[col][jugada.CasillaPeonAlPaso.Fila];
        Tablero[col][jugada.CasillaPeonAlPaso.Fila] = Vacia;
    }

    const int color = SelFicha / 10;
    int colRey = col;
    int filaRey = fila;
    if (Tipo(SelFicha) != 6) {
        colRey = color == 0 ? ColReyBlanco : ColReyNegro;
        filaRey = color == 0 ? FilaReyBlanco : FilaReyNegro;
    }
    if (CasillaAtacada(colRey, filaRey, color)) {
        DeshacerJugada(jugada);
        CancelarSeleccion();
        jugada.Resultado = ResultadoJugada::ReyEnJaque;
        return jugada;
    }
    jugada.Resultado = ResultadoJugada::Aceptada;
    return jugada;
}

void PosicionAjedrez::DeshacerJugada(const Jugada& jugada) {
    if (!EnTablero(jugada.Origen.Col, jugada.Origen.Fila) || !EnTablero(jugada.Destino.Col, jugada.Destino.Fila)) {
        return;
    }
    Tablero[jugada.Origen.Col][jugada.Origen.Fila] = jugada.Ficha;
    Tablero[jugada.Destino.Col][jugada.Destino.Fila] = jugada.Capturada;
    if (jugada.AlPaso && EnTablero(jugada.CasillaPeonAlPaso.Col, jugada.CasillaPeonAlPaso.Fila)) {
        Tablero[jugada.CasillaPeonAlPaso.Col][jugada.CasillaPeonAlPaso.Fila] = jugada.PeonAlPaso;
    }
}

bool PosicionAjedrez::RequierePromocion(const Jugada& jugada) const {
    return (jugada.Ficha == PeonBlanco && jugada.Destino.Fila == 8) ||
           (jugada.Ficha == PeonNegro && jugada.Destino.Fila == 1);
}

bool PosicionAjedrez::ActualizarTrasJugada(const Jugada& jugada, int promocion) {
    if (jugada.Resultado != ResultadoJugada::Aceptada || !EsCodigoFicha(jugada.Ficha) ||
        !EnTablero(jugada.Origen.Col, jugada.Origen.Fila) || !EnTablero(jugada.Destino.Col, jugada.Destino.Fila)) {
        return false;
    }
    const int ficha = jugada.Ficha;
    const int color = ficha / 10;
    const Casilla origen = jugada.Origen;
    const Casilla destino = jugada.Destino;
    const int filaBase = color == 0 ? 1 : 8;

    if (Tipo(ficha) == 6) {
        (color == 0 ? EnroqueCortoBlancas : EnroqueCortoNegras) = false;
        (color == 0 ? EnroqueLargoBlancas : EnroqueLargoNegras) = false;
        (color == 0 ? ColReyBlanco : ColReyNegro) = destino.Col;
        (color == 0 ? FilaReyBlanco : FilaReyNegro) = destino.Fila;
        const bool enroque = origen.Col == 5 && origen.Fila == filaBase && destino.Fila == filaBase &&
                             std::abs(destino.Col - origen.Col) == 2 &&
                             (destino == DestinoEnroqueCorto || destino == DestinoEnroqueLargo);
        if (enroque) {
            const int desde = destino.Col == 7 ? 8 : 1;
            const int hasta = destino.Col == 7 ? 6 : 4;
            Tablero[hasta][filaBase] = Tablero[desde][filaBase];
            Tablero[desde][filaBase] = Vacia;
        }
    } else if (Tipo(ficha) == 2 && origen.Fila == filaBase) {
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
    if (color == 0) {
        AlPasoNegras = {};
        if (dobleBlanco && (Tablero[destino.Col - 1][4] == PeonNegro || Tablero[destino.Col + 1][4] == PeonNegro)) {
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
    if (RequierePromocion(jugada)) {
        PromocionElegida = static_cast<int16_t>(promocion >= 2 && promocion <= 5 ? promocion : 5);
        Tablero[destino.Col][destino.Fila] = static_cast<int16_t>(color * 10 + PromocionElegida);
    }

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

void PosicionAjedrez::CompletarMovimiento(MovimientoHecho& hecho, int promocion, bool anotar) {
    const Jugada& j = hecho.Hecha;
    hecho.PosibilidadAlPaso = ActualizarTrasJugada(j, promocion);
    hecho.Promocion = PromocionElegida;
    if (anotar) hecho.Anotada = AnotarJugada(j.Ficha, j.Origen, j.Capturada, j.Destino, j.AlPaso, PromocionElegida);
    PasarTurno();
}

MovimientoHecho PosicionAjedrez::Mover(Casilla origen, Casilla destino, int promocion, bool anotar) {
    if (!Seleccionar(origen.Col, origen.Fila)) return {};
    MovimientoHecho hecho = MoverSeleccionada(destino.Col, destino.Fila, promocion, anotar);
    if (!hecho.Jugado()) CancelarSeleccion();
    return hecho;
}

void PosicionAjedrez::PasarTurno() {
    if (ColorMueve == 1) NumeroJugada = Sumar(NumeroJugada);
    ColorMueve = static_cast<int16_t>(1 - ColorMueve);
    CancelarSeleccion();
}

bool PosicionAjedrez::ReyAtacado(int color) const {
    if (color == 0) return CasillaAtacada(ColReyBlanco, FilaReyBlanco, -1);
    if (color == 1) return CasillaAtacada(ColReyNegro, FilaReyNegro, -1);
    return false;
}

bool PosicionAjedrez::PonerFicha(int col, int fila, int codigo) {
    if (!EnTablero(col, fila) || (codigo != Vacia && !EsCodigoFicha(codigo))) return false;
    Tablero[col][fila] = static_cast<int16_t>(codigo);
    CancelarSeleccion();
    LocalizarReyes();
    return true;
}

void PosicionAjedrez::LocalizarReyes() {
    ColReyBlanco = FilaReyBlanco = ColReyNegro = FilaReyNegro = 0;
    for (int16_t col = 1; col <= 8; ++col) {
        for (int16_t fila = 1; fila <= 8; ++fila) {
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
