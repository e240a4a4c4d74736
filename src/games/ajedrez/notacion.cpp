/*
 * Writes a move as short notation and as a Spanish sentence, and sums up turn, castling rights and
 * en-passant squares as text. Its methods only read the position. The move texts are built side by
 * side from the data of the move, while the check sign comes from the board as it stands.
 */
#include "games/ajedrez/posicion.h"

namespace quintaval::ajedrez {

namespace {

std::string NombreCasilla(Casilla c) {
    std::string texto;
    if (c.Col >= 1 && c.Col <= 26) texto += static_cast<char>(96 + c.Col);
    texto += std::to_string(c.Fila);
    return texto;
}

std::string AlPasoEnResumen(Casilla c) {
    if (c.Ninguna()) return "No.";
    std::string texto;
    if (c.Col >= 1 && c.Col <= 26) texto += static_cast<char>(64 + c.Col);
    return texto + std::to_string(c.Fila);
}

std::string_view SiNo(bool valor) { return valor ? "Sí." : "No. "; }

}  // namespace

// Call it once the board and king squares show the move but before the turn passes: ColorMueve
// must still be the mover and NumeroJugada the number of this move. A knight (3) from b1 to c3 on
// move 1 gives "Cb1-c3", "1. Cb1-c3" and "Caballo de b1 a c3".
Anotacion PosicionAjedrez::AnotarJugada(int ficha, Casilla origen, int capturada, Casilla destino, bool alPaso,
                                        int promocion) const {
    const bool blancas = ColorMueve == 0;
    const std::string prefijo = blancas ? std::to_string(NumeroJugada) + ". " : ", ";
    std::string n;
    std::string f;

    if (ficha % 10 != 1) n += LetraFicha(ficha);
    n += NombreCasilla(origen);
    f += NombreFicha(ficha);
    f += " de ";
    f += NombreCasilla(origen);

    // An en-passant capture finds its target square empty, so the flag is needed to choose "x"
    // over "-".
    if (capturada == Vacia && !alPaso) {
        n += "-";
        f += " a ";
    } else {
        n += "x";
        f += " por ";
        if (capturada != Vacia) {
            if (capturada % 10 != 1) n += LetraFicha(capturada);
            f += NombreFicha(capturada);
            f += " de ";
        }
    }
    n += NombreCasilla(destino);
    f += NombreCasilla(destino);

    if (alPaso) {
        n += "a.p.";
        f += " al paso ";
    }
    if (promocion >= 2 && promocion <= 5) {
        n += "=";
        n += LetraFicha(promocion);
        f += " Promociona a ";
        f += NombreFicha(promocion);
    }
    // With -1 the attacked side is read from the piece on the square, here the opponent's king.
    if (blancas && CasillaAtacada(ColReyNegro, FilaReyNegro, -1)) {
        n += "+";
        f += " Jaque";
    } else if (!blancas && CasillaAtacada(ColReyBlanco, FilaReyBlanco, -1)) {
        n += "+";
        f += ", Jaque";
    }
    // Castling replaces the texts built so far, but the prefix is added later and so remains.
    if (ficha % 10 == 6 && destino.Col - origen.Col == 2) {
        n = "0-0";
        f = "Enroque corto";
    } else if (ficha % 10 == 6 && destino.Col - origen.Col == -2) {
        n = "0-0-0";
        f = "Enroque largo";
    }

    Anotacion anotacion;
    anotacion.Jugada = n;
    anotacion.Notacion = prefijo + n;
    // Black's half ends the line, so a full move fills one: "1. e2-e4, e7-e5".
    anotacion.Registro = blancas ? anotacion.Notacion : anotacion.Notacion + "\r\n";
    anotacion.Frase = f;
    return anotacion;
}

std::string PosicionAjedrez::MostrarEntorno() const {
    std::string texto =
        "Jug. Nº " + std::to_string(NumeroJugada) + ". " + "Mueven " + (ColorMueve == 1 ? "Negras. " : "Blancas. ");
    texto += "\r\n Enroques disponibles:\r\n";
    texto += "Blancas. Corto: ";
    texto += SiNo(EnroqueCortoBlancas);
    texto += " Largo: ";
    texto += SiNo(EnroqueLargoBlancas);
    texto += "\r\nNegras. Corto: ";
    texto += SiNo(EnroqueCortoNegras);
    texto += " Largo: ";
    texto += SiNo(EnroqueLargoNegras);
    texto += "\r\n Opción de comer al paso\r\n";
    texto += "Blancas : " + AlPasoEnResumen(AlPasoBlancas) + "Negras: " + AlPasoEnResumen(AlPasoNegras);
    return texto;
}

}  // namespace quintaval::ajedrez
