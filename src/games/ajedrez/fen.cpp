/*
 * Turns a chess position into one line of text and back: board rows from 8 down to 1, side to
 * move, castling letters, en passant square and two counters. Saving uses the Spanish letters,
 * while loading accepts Spanish or English ones. Loading first fills a local board, where a bad
 * layout is refused, and only then overwrites the position and derives the rest from it.
 */
#include "games/ajedrez/posicion.h"

#include "games/ajedrez/fen_estandar.h"

#include <algorithm>
#include <vector>

namespace quintaval::ajedrez {

namespace {

// The order matters: a letter's index plus one is the piece code, so both sets must list the
// pieces alike. "C" and "N" both sit at index 2 and give code 3.
constexpr std::string_view LetrasEspanolas = "PTCADR";
constexpr std::string_view LetrasInglesas = "PRNBQK";

// Code of a piece letter in the chosen set, 0 for any other character.
int16_t CodigoDeLetra(char letra, std::string_view letras) {
    for (std::size_t i = 0; i < letras.size(); ++i) {
        if (letra == letras[i]) return static_cast<int16_t>(i + 1);
        // Lower case is black, ten above the white code: "c" gives 13.
        if (letra == letras[i] - 'A' + 'a') return static_cast<int16_t>(i + 11);
    }
    return 0;
}

// Leading digits of the field, held within the 16-bit counters; otherwise the default.
int16_t Numero(std::string_view campo, int16_t siFalta) {
    if (campo.empty() || campo[0] < '0' || campo[0] > '9') return siFalta;
    int valor = 0;
    for (const char c : campo) {
        if (c < '0' || c > '9') break;
        valor = valor * 10 + (c - '0');
        // Checked after each digit, so the int cannot overflow however long the field is; "40000"
        // gives 32767.
        if (valor > INT16_MAX) return INT16_MAX;
    }
    return static_cast<int16_t>(valor);
}

ResultadoCarga Rechazo(const std::string& detalle) {
    ResultadoCarga resultado;
    resultado.Motivo = "La posición no describe un tablero completo: " + detalle;
    return resultado;
}

}  // namespace

bool EsEspacio(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The views point into the given text, which must outlive them. Runs of blanks produce no empty
// fields.
std::vector<std::string_view> CamposDelTexto(std::string_view texto) {
    std::vector<std::string_view> campos;
    std::size_t i = 0;
    while (i < texto.size()) {
        while (i < texto.size() && EsEspacio(texto[i])) ++i;
        const std::size_t inicio = i;
        while (i < texto.size() && !EsEspacio(texto[i])) ++i;
        if (i > inicio) campos.push_back(texto.substr(inicio, i - inicio));
    }
    return campos;
}

std::string PosicionAjedrez::GuardarPosicion() const {
    std::string texto;
    for (int fila = 8; fila >= 1; --fila) {
        int vacias = 0;
        for (int col = 1; col <= 8; ++col) {
            const int codigo = Tablero[col][fila];
            if (!EsCodigoFicha(codigo)) {
                ++vacias;
                continue;
            }
            // The run of empty squares must be written before the piece that ends it.
            if (vacias > 0) texto += std::to_string(vacias);
            vacias = 0;
            // The units digit picks the letter and the ten picks the case: 13 gives index 2, "C",
            // written as "c".
            const char letra = LetrasEspanolas[static_cast<std::size_t>(codigo % 10 - 1)];
            texto += codigo >= 10 ? static_cast<char>(letra - 'A' + 'a') : letra;
        }
        if (vacias > 0) texto += std::to_string(vacias);
        // Row 1 gets its slash too, unlike standard FEN; CargarPosicion accepts both endings.
        texto += "/";
    }
    texto += ColorMueve == 1 ? "N " : "B ";
    if (EnroqueCortoBlancas) texto += "R";
    if (EnroqueLargoBlancas) texto += "D";
    if (EnroqueCortoNegras) texto += "r";
    if (EnroqueLargoNegras) texto += "d";
    if (!EnroqueCortoBlancas && !EnroqueLargoBlancas && !EnroqueCortoNegras && !EnroqueLargoNegras) texto += "-";
    texto += " ";
    if (EnTablero(CasillaAlPaso.Col, CasillaAlPaso.Fila)) {
        texto += static_cast<char>(96 + CasillaAlPaso.Col);
        texto += std::to_string(CasillaAlPaso.Fila);
    } else {
        texto += "-";
    }
    texto += ' ';
    texto += std::to_string(MediosMovimientos);
    texto += ' ';
    texto += std::to_string(NumeroJugada);
    return texto;
}

ResultadoCarga PosicionAjedrez::CargarPosicion(std::string_view texto) {
    // The Spanish set has no K, so a single one anywhere marks the text as English. This has to be
    // settled first because "R" is a king in one set and a rook in the other.
    const bool ingles = texto.find_first_of("Kk") != std::string_view::npos;
    const std::string_view letras = ingles ? LetrasInglesas : LetrasEspanolas;

    // The board is read into a copy so that a refused text changes nothing.
    int16_t tablero[10][10]{};
    // col is the next square to fill, so 9 means the row is full.
    int col = 1;
    int fila = 8;
    bool completo = false;
    bool empezado = false;
    std::size_t i = 0;
    for (; i < texto.size() && !completo; ++i) {
        const char c = texto[i];
        if (EsEspacio(c)) {
            if (!empezado) continue;
            // A blank ends the board: the counters that follow are never squares.
            if (col == 9 && fila == 1) {
                completo = true;  // standard FEN: no "/" after the last row
                break;
            }
            if (col == 1 && fila < 8) {
                return Rechazo("falta la fila " + std::to_string(fila) + ".");
            }
            return Rechazo("la fila " + std::to_string(fila) + " tiene menos de ocho casillas.");
        }
        empezado = true;
        if (const int16_t codigo = CodigoDeLetra(c, letras); codigo != 0) {
            if (col > 8) return Rechazo("la fila " + std::to_string(fila) + " tiene más de ocho casillas.");
            tablero[col++][fila] = codigo;
        } else if (c >= '0' && c <= '9') {
            // From column 1, "8" reaches 9 and fills the row, while "9" reaches 10 and is refused.
            col += c - '0';
            if (col > 9) return Rechazo("la fila " + std::to_string(fila) + " tiene más de ocho casillas.");
        } else if (c == '/') {
            if (col != 9) return Rechazo("la fila " + std::to_string(fila) + " tiene menos de ocho casillas.");
            if (fila == 1) {
                completo = true;
            } else {
                --fila;
                col = 1;
            }
        }
    }
    // Text that stops right after a full row 1 is still a whole board; an empty text is refused at
    // row 8.
    if (!completo && !(col == 9 && fila == 1)) {
        return Rechazo("el texto termina en la fila " + std::to_string(fila) + ".");
    }

    // After a closing slash this starts just past it; after a blank it starts at the blank, which
    // skips the ninth-row check.
    std::string_view resto = texto.substr(i);
    if (!resto.empty() && !EsEspacio(resto.front())) {
        // Right after the last "/" only the side letter may follow, not a ninth row.
        const std::size_t fin = std::min(resto.find_first_of(" \t\r\n"), resto.size());
        const std::string_view bando = resto.substr(0, fin);
        const bool novena = bando.size() > 1 || bando.find_first_of("/0123456789") != std::string_view::npos ||
                            (CodigoDeLetra(bando[0], letras) != 0 &&
                             std::string_view("BbNnWw").find(bando[0]) == std::string_view::npos);
        if (novena) return Rechazo("el tablero tiene más de ocho filas.");
    }
    while (!resto.empty() && EsEspacio(resto.front())) resto.remove_prefix(1);
    int16_t colorMueve = 0;
    if (!resto.empty()) {
        const char bando = resto.front();
        // "B" is white in Spanish text but black in English; "N" is black in both. Anything else,
        // or nothing, leaves white to move.
        if (bando == 'N' || bando == 'n' || (ingles && (bando == 'B' || bando == 'b'))) colorMueve = 1;
        resto.remove_prefix(1);
    }
    const std::vector<std::string_view> campos = CamposDelTexto(resto);
    // A missing field reads as empty, so a text holding only the board still loads with defaults.
    const auto campo = [&](std::size_t n) { return n < campos.size() ? campos[n] : std::string_view{}; };

    // No refusal is possible from here on, so the members can be overwritten.
    for (int c = 1; c <= 8; ++c) {
        for (int f = 1; f <= 8; ++f) Tablero[c][f] = tablero[c][f];
    }
    ColorMueve = colorMueve;

    const std::string_view enroques = campo(0);
    const auto tiene = [&](char letra) { return enroques.find(letra) != std::string_view::npos; };
    EnroqueCortoBlancas = tiene(ingles ? 'K' : 'R');
    EnroqueLargoBlancas = tiene(ingles ? 'Q' : 'D');
    EnroqueCortoNegras = tiene(ingles ? 'k' : 'r');
    EnroqueLargoNegras = tiene(ingles ? 'q' : 'd');

    // Cleared first so that no square from the previous position survives when the field is "-" or
    // invalid.
    CasillaAlPaso = AlPasoBlancas = AlPasoNegras = {};
    if (const std::string_view alPaso = campo(1); alPaso.size() >= 2) {
        // Setting bit 0x20 folds upper case to lower, so "E3" and "e3" both give column 5.
        const int c = (alPaso[0] | 0x20) - 'a' + 1;
        const int f = alPaso[1] - '0';
        if (c >= 1 && c <= 8 && (f == 3 || f == 6)) {
            const Casilla casilla{static_cast<int16_t>(c), static_cast<int16_t>(f)};
            CasillaAlPaso = casilla;
            // Only a pawn that really made the double step can be taken, and only from beside it.
            const int filaPeon = f == 3 ? 4 : 5;
            // For "e3", a white pawn must stand on e4 with e3 empty and a black pawn on d4 or f4;
            // then AlPasoNegras is set. CasillaAlPaso keeps the square either way.
            const int16_t saltado = f == 3 ? PeonBlanco : PeonNegro;
            const int16_t captor = f == 3 ? PeonNegro : PeonBlanco;
            // For columns 1 and 8 this also reads border columns 0 and 9, which must not hold a
            // pawn code.
            const bool posible = Tablero[c][f] == Vacia && Tablero[c][filaPeon] == saltado &&
                                 (Tablero[c - 1][filaPeon] == captor || Tablero[c + 1][filaPeon] == captor);
            if (posible) (f == 3 ? AlPasoNegras : AlPasoBlancas) = casilla;
        }
    }
    MediosMovimientos = Numero(campo(2), 0);
    NumeroJugada = Numero(campo(3), 1);
    if (NumeroJugada < 1) NumeroJugada = 1;

    LocalizarReyes();

    ResultadoCarga resultado;
    resultado.Cargada = true;
    // Needs ColorMueve and NumeroJugada already loaded.
    resultado.Registro = RegistroDeCarga();
    return resultado;
}

// With black to move at number 12 this gives "12. (...)", the dots standing for white's move; with
// white to move it is empty.
std::string PosicionAjedrez::RegistroDeCarga() const {
    return ColorMueve == 1 ? std::to_string(NumeroJugada) + ". (...)" : std::string{};
}

}  // namespace quintaval::ajedrez
