/*
 * Translates chess positions to and from standard FEN and sends pasted text to the reader that
 * fits its shape. Writing walks the board straight into text. Reading checks the six fields in
 * order and stops at the first refusal with a reason in Spanish. A text that passes is rewritten
 * in the program's own notation and handed to CargarPosicion, so a refused translation leaves the
 * position as it was. No state is kept between calls.
 */
#include "games/ajedrez/fen_estandar.h"

#include <initializer_list>
#include <vector>

namespace quintaval::ajedrez {

namespace {

constexpr std::string_view Inglesas = "PRNBQK";  // by piece kind 1..6
// Same piece order as Inglesas, so one index serves both strings: 'N' is at 2 there and 'C' at 2
// here. Reordering only one of them would swap pieces in translation.
constexpr std::string_view Propias = "PTCADR";

char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The piece code of an English letter, 0 for anything else.
int16_t CodigoIngles(char c) {
    for (std::size_t i = 0; i < Inglesas.size(); ++i) {
        // White codes are index + 1 and Black codes index + 11, so 'N' gives 3 and 'n' gives 13.
        // Taking the code modulo 10 gives the kind for either colour.
        if (c == Inglesas[i]) return static_cast<int16_t>(i + 1);
        if (c == Minuscula(Inglesas[i])) return static_cast<int16_t>(i + 11);
    }
    return 0;
}

// A counter made of digits only, within the 16-bit range the game keeps.
bool Contador(std::string_view campo, int minimo, int& valor) {
    // Five digits at most keep valor under 100000, so the sum cannot overflow an int. A text such
    // as 40000 gets past this line and is refused by the range test at the end.
    if (campo.empty() || campo.size() > 5) return false;
    valor = 0;
    for (const char c : campo) {
        if (c < '0' || c > '9') return false;
        valor = valor * 10 + (c - '0');
    }
    return valor >= minimo && valor <= INT16_MAX;
}

// Pieces of text joined by appending (GCC 12 warns wrongly about literal + string).
std::string Unir(std::initializer_list<std::string_view> partes) {
    std::string texto;
    for (const std::string_view parte : partes) texto += parte;
    return texto;
}

TraduccionFen Rechazo(std::string_view detalle) {
    // Valida stays false by default, so filling in the reason is enough to mark a refusal.
    TraduccionFen t;
    t.Motivo = Unir({"La posición FEN no es válida: ", detalle});
    return t;
}

TraduccionFen RechazoFila(int fila, std::string_view detalle) {
    // The string from to_string is a temporary that lives until the whole expression ends. Unir
    // has copied it by then, so the view in the list never dangles.
    return Rechazo(Unir({"la fila ", std::to_string(fila), detalle}));
}

}  // namespace

std::string EscribirFenEstandar(const PosicionAjedrez& p) {
    std::string texto;
    // FEN lists the rows from 8 down to 1 and each row from column a to h, while Tablero is
    // indexed [col][fila] from 1.
    for (int fila = 8; fila >= 1; --fila) {
        int vacias = 0;
        for (int col = 1; col <= 8; ++col) {
            const int codigo = p.Tablero[col][fila];
            if (!EsCodigoFicha(codigo)) {
                ++vacias;
                continue;
            }
            // The run of empty squares is written just before the piece that ends it. A row with a
            // single white pawn on column e comes out as "4P3", its last 3 added after the loop.
            if (vacias > 0) texto += static_cast<char>('0' + vacias);
            vacias = 0;
            const char letra = Inglesas[static_cast<std::size_t>(codigo % 10 - 1)];
            texto += codigo >= 10 ? Minuscula(letra) : letra;
        }
        if (vacias > 0) texto += static_cast<char>('0' + vacias);
        if (fila > 1) texto += '/';
    }
    texto += p.ColorMueve == 1 ? " b " : " w ";
    // The length before the castling letters tells afterwards whether any was added; if none was,
    // the field needs its "-".
    const std::size_t enroques = texto.size();
    if (p.EnroqueCortoBlancas) texto += 'K';
    if (p.EnroqueLargoBlancas) texto += 'Q';
    if (p.EnroqueCortoNegras) texto += 'k';
    if (p.EnroqueLargoNegras) texto += 'q';
    if (texto.size() == enroques) texto += '-';
    texto += ' ';
    if (EnTablero(p.CasillaAlPaso.Col, p.CasillaAlPaso.Fila)) {
        // Column 5 and row 3 become "e3".
        texto += static_cast<char>('a' + p.CasillaAlPaso.Col - 1);
        texto += static_cast<char>('0' + p.CasillaAlPaso.Fila);
    } else {
        texto += '-';
    }
    texto += ' ' + std::to_string(p.MediosMovimientos) + ' ' + std::to_string(p.NumeroJugada);
    return texto;
}

bool PareceFenEstandar(std::string_view texto) {
    const std::vector<std::string_view> campos = CamposDelTexto(texto);
    if (campos.empty()) return false;
    const std::string_view tablero = campos[0];
    const std::size_t barra = tablero.rfind('/');
    if (barra == std::string_view::npos) return false;
    // The program's own text ends its board with "/" and glues the side letter to it.
    const std::string_view tras = tablero.substr(barra + 1);
    // A lone digit after the last slash, as in "/8", is a complete empty row and counts as
    // standard. Nothing, or one character that is not a digit, marks the own text.
    const bool propia = tras.empty() || (tras.size() == 1 && !(tras[0] >= '0' && tras[0] <= '9'));
    return !propia;
}

TraduccionFen TraducirFenEstandar(std::string_view texto) {
    const std::vector<std::string_view> campos = CamposDelTexto(texto);
    if (campos.size() != 6) {
        return Rechazo(Unir({"tiene ", std::to_string(campos.size()), " campos y deben ser seis."}));
    }

    // Indexed [col][fila] from 1 like the game's board; row 0 and column 0 are not filled.
    int16_t tablero[10][10]{};
    int fila = 8;
    int col = 1;
    bool cifraAntes = false;
    for (const char c : campos[0]) {
        if (c == '/') {
            // col is the next square to fill, so 9 means exactly eight squares have been
            // described.
            if (col != 9) return RechazoFila(fila, " no tiene ocho casillas.");
            if (--fila < 1) return Rechazo("el tablero tiene más de ocho filas.");
            col = 1;
            cifraAntes = false;
            continue;
        }
        if (c >= '1' && c <= '8') {
            // Two digits in a row are refused even when they add up, so "44" is not taken for "8".
            if (cifraAntes) return RechazoFila(fila, " tiene dos cifras seguidas.");
            col += c - '0';
            cifraAntes = true;
        } else if (const int16_t codigo = CodigoIngles(c); codigo != 0) {
            // Tested before the write, because a ninth piece would land in column 9. The test at
            // the foot of the loop catches digits that overshoot: after five squares col is 6, and
            // a '4' makes it 10.
            if (col > 8) return RechazoFila(fila, " no tiene ocho casillas.");
            tablero[col++][fila] = codigo;
            cifraAntes = false;
        } else {
            return RechazoFila(fila, " tiene un carácter que no es una pieza ni una cifra del 1 al 8.");
        }
        if (col > 9) return RechazoFila(fila, " no tiene ocho casillas.");
    }
    // fila falls by one at each slash, so 9 - fila is the number of rows read: with three rows it
    // stops at 6.
    if (fila != 1) return Rechazo(Unir({"el tablero tiene ", std::to_string(9 - fila), " filas y deben ser ocho."}));
    if (col != 9) return Rechazo("la fila 1 no tiene ocho casillas.");

    int reyes[2] = {0, 0};
    for (int c = 1; c <= 8; ++c) {
        for (int f = 1; f <= 8; ++f) {
            if (tablero[c][f] == ReyBlanco) ++reyes[0];
            if (tablero[c][f] == ReyNegro) ++reyes[1];
        }
    }
    if (reyes[0] != 1 || reyes[1] != 1) return Rechazo("debe haber un rey blanco y uno negro.");

    const std::string_view bando = campos[1];
    if (bando != "w" && bando != "b") return Rechazo("el bando que mueve debe ser w o b.");
    const bool negras = bando == "b";

    const std::string_view enroques = campos[2];
    if (enroques != "-") {
        // Each of K, Q, k, q at most once and in that order.
        std::size_t siguiente = 0;
        constexpr std::string_view Orden = "KQkq";
        for (const char c : enroques) {
            // Searching from just past the last match enforces order and uniqueness together. In
            // "Kk" the matches are at 0 and 2; in "QK" the search for K starts at 2 and fails, as
            // it does for a repeated letter.
            const std::size_t donde = Orden.find(c, siguiente);
            if (donde == std::string_view::npos) {
                return Rechazo("los enroques deben ser - o letras de KQkq, en ese orden y sin repetir.");
            }
            siguiente = donde + 1;
        }
    }

    const std::string_view alPaso = campos[3];
    if (alPaso != "-") {
        // Only the square a pawn of the other side has just passed over in a double step.
        const int filaAlPaso = negras ? 3 : 6;
        const bool forma = alPaso.size() == 2 && alPaso[0] >= 'a' && alPaso[0] <= 'h' && alPaso[1] == '0' + filaAlPaso;
        // Column 0 is only a filler: when forma is false the condition below stops before reading
        // the board with it.
        const int c = forma ? alPaso[0] - 'a' + 1 : 0;
        const int salida = negras ? 2 : 7;
        const int llegada = negras ? 4 : 5;
        const int16_t peon = negras ? PeonBlanco : PeonNegro;
        if (!forma || tablero[c][filaAlPaso] != Vacia || tablero[c][salida] != Vacia || tablero[c][llegada] != peon) {
            return Rechazo(Unir(
                {"la casilla al paso ", forma ? alPaso : "", forma ? " " : "", "no es posible en esta posición."}));
        }
    }

    int medios = 0;
    int jugada = 0;
    if (!Contador(campos[4], 0, medios) || !Contador(campos[5], 1, jugada)) {
        return Rechazo("los medios movimientos deben ser un número de 0 a 32767 y la jugada uno de 1 a 32767.");
    }

    TraduccionFen t;
    t.Valida = true;
    // The own text, written as GuardarPosicion writes it, with these fields.
    std::string tableroPropio;
    // Digits and slashes have no piece code and are copied as they are, so only the letters
    // change.
    for (const char c : campos[0]) {
        const int16_t codigo = CodigoIngles(c);
        if (codigo == 0) {
            tableroPropio += c;
            continue;
        }
        const char letra = Propias[static_cast<std::size_t>(codigo % 10 - 1)];
        tableroPropio += codigo >= 10 ? Minuscula(letra) : letra;
    }
    std::string enroquesPropios;
    for (const char c : enroques) {
        if (c == 'K') enroquesPropios += 'R';
        if (c == 'Q') enroquesPropios += 'D';
        if (c == 'k') enroquesPropios += 'r';
        if (c == 'q') enroquesPropios += 'd';
    }
    // A "-" in the standard field matches none of the four letters and leaves this empty, so the
    // dash is put back here.
    if (enroquesPropios.empty()) enroquesPropios.push_back('-');
    // The side letter follows the last slash with no blank between, which is the shape
    // PareceFenEstandar recognises as the own text. White to move with all castling rights gives
    // "/B RDrd" after the board.
    t.Propia = Unir({tableroPropio, "/", negras ? "N " : "B ", enroquesPropios, " ", alPaso, " ",
                     std::to_string(medios), " ", std::to_string(jugada)});
    return t;
}

ResultadoCarga CargarTextoPegado(PosicionAjedrez& posicion, std::string_view texto) {
    if (!PareceFenEstandar(texto)) return posicion.CargarPosicion(texto);
    const TraduccionFen t = TraducirFenEstandar(texto);
    // Returning here means the loader is not called, so the reason reaches the player and the
    // position stays as it was.
    if (!t.Valida) {
        ResultadoCarga rechazo;
        rechazo.Motivo = t.Motivo;
        return rechazo;
    }
    return posicion.CargarPosicion(t.Propia);
}

}  // namespace quintaval::ajedrez
