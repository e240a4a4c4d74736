/*
 * Turns a played game into PGN text. Each move enters through RegistroPgn::Anotar, which replays
 * it on the record's own position, has JugadaSan write its notation before that position changes,
 * and stores it with the clock. EscribirPgn later reads the record without altering it and
 * produces the tags, the wrapped move text and the result. Notation depends on the position before
 * the move, so moves must be recorded one at a time and in the order played.
 */
#include "games/ajedrez/pgn.h"

#include <algorithm>

#include "games/ajedrez/fen_estandar.h"

namespace quintaval::ajedrez {

namespace {

constexpr std::string_view Letras = "PRNBQK";  // by piece kind 1..6
constexpr std::size_t AnchoLinea = 79;         // the export format keeps lines below 80

std::string NombreCasilla(Casilla c) {
    std::string texto(1, static_cast<char>('a' + c.Col - 1));
    texto += static_cast<char>('0' + c.Fila);
    return texto;
}

}  // namespace

std::string JugadaSan(const PosicionAjedrez& antes, const Jugada& jugada) {
    const Casilla o = jugada.Origen;
    const Casilla d = jugada.Destino;
    const int ficha = antes.Tablero[o.Col][o.Fila];
    const int tipo = ficha % 10;
    std::string san;
    if (tipo == 6 && (d.Col - o.Col == 2 || d.Col - o.Col == -2)) {
        san = d.Col > o.Col ? "O-O" : "O-O-O";
    } else {
        // A pawn that changes column onto an empty square is taking en passant, so the target
        // square alone does not decide.
        const bool captura = antes.Tablero[d.Col][d.Fila] != Vacia || (tipo == 1 && d.Col != o.Col);
        if (tipo == 1) {
            if (captura) san += static_cast<char>('a' + o.Col - 1);
        } else {
            san += Letras[static_cast<std::size_t>(tipo - 1)];
            // Another piece of the same kind that may go there too: the file first, then the rank.
            bool otra = false, mismaColumna = false, mismaFila = false;
            // Walking legal moves rather than listed ones leaves out a pinned twin, which cannot
            // go there and so needs no telling apart.
            antes.RecorrerJugadasLegales([&](const Jugada& j) {
                if (j.Destino != d || j.Origen == o || antes.Tablero[j.Origen.Col][j.Origen.Fila] != ficha) return;
                otra = true;
                mismaColumna = mismaColumna || j.Origen.Col == o.Col;
                mismaFila = mismaFila || j.Origen.Fila == o.Fila;
            });
            // Rooks on e1 and e3 going to e2 share the column only, so the rank is written:
            // "R1e2". With queens on a1, a3 and c1 all reaching c3, the one on a1 shares both
            // column and row and needs both: "Qa1c3".
            if (otra && (!mismaColumna || mismaFila)) san += static_cast<char>('a' + o.Col - 1);
            if (otra && mismaColumna) san += static_cast<char>('0' + o.Fila);
        }
        if (captura) san += 'x';
        san += NombreCasilla(d);
        if (antes.RequierePromocion(jugada)) {
            // Falls back to the queen exactly as Actualizar does, so the text names the piece that
            // lands on the board.
            const int pieza = jugada.Promocion >= 2 && jugada.Promocion <= 5 ? jugada.Promocion : 5;
            san += '=';
            san += Letras[static_cast<std::size_t>(pieza - 1)];
        }
    }
    PosicionAjedrez despues = antes;
    if (!despues.Jugar(jugada, false).Jugado()) return san;
    // Jugar has already passed the turn, so ColorMueve is now the side that must answer the check.
    if (despues.ReyAtacado(despues.ColorMueve)) {
        bool alguna = false;
        despues.RecorrerJugadasLegales([&](const Jugada&) { alguna = true; });
        san += alguna ? '+' : '#';
    }
    return san;
}

std::string RelojPgn(int32_t segundos) {
    if (segundos < 0) segundos = 0;
    std::string texto = std::to_string(segundos / 3600);
    // For 3725 seconds: 3725 / 3600 = 1, then 62 % 60 = 2 and 3725 % 60 = 5, which gives
    // "1:02:05".
    for (const int32_t n : {segundos / 60 % 60, segundos % 60}) {
        texto += n < 10 ? ":0" : ":";
        texto += std::to_string(n);
    }
    return texto;
}

std::string ValorEtiqueta(std::string_view texto) {
    std::string valor;
    for (const char c : texto) {
        // Compared unsigned, because UTF-8 bytes above 0x7F are negative where char is signed and
        // would be blanked as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') valor += '\\';
        valor += u < 0x20 || u == 0x7f ? ' ' : c;
    }
    return valor;
}

void RegistroPgn::Empezar(const PosicionAjedrez& inicio, bool preparada) {
    inicio_ = actual_ = inicio;
    preparada_ = preparada;
    jugadas_.clear();
    resultado_ = std::string(SinResultado);
}

void RegistroPgn::Anotar(const Jugada& jugada, int32_t segundos, const PosicionAjedrez& despues) {
    Jugada normal = jugada;
    // The walk hands out non-promotions with 0 and the comparison covers the three fields, so a
    // leftover piece choice would make a legal move look unknown.
    if (!actual_.RequierePromocion(normal)) normal.Promocion = 0;
    bool legal = false;
    actual_.RecorrerJugadasLegales([&](const Jugada& j) { legal = legal || j == normal; });
    if (legal) {
        // Built before Jugar below, which changes the colour and number in actual_.
        JugadaPgn anotada{JugadaSan(actual_, normal), actual_.ColorMueve, actual_.NumeroJugada, segundos};
        // Both must have come to the same position, or the record no longer describes the game.
        if (actual_.Jugar(normal, false).Jugado() && actual_.GuardarPosicion() == despues.GuardarPosicion()) {
            jugadas_.push_back(std::move(anotada));
            return;
        }
    }
    Empezar(despues, true);
}

std::string EscribirPgn(const RegistroPgn& registro, const CabecerasPgn& cabeceras) {
    std::string texto;
    const auto etiqueta = [&](std::string_view nombre, std::string_view valor) {
        texto += '[';
        texto += nombre;
        texto += " \"";
        texto += ValorEtiqueta(valor);
        texto += "\"]\n";
    };
    etiqueta("Event", "Partida Quintaval");
    etiqueta("Site", "?");
    etiqueta("Date", cabeceras.Fecha);
    etiqueta("Round", "-");
    etiqueta("White", cabeceras.Blancas);
    etiqueta("Black", cabeceras.Negras);
    etiqueta("Result", registro.Resultado());
    etiqueta("TimeControl", "-");
    if (registro.Preparada()) {
        etiqueta("SetUp", "1");
        etiqueta("FEN", EscribirFenEstandar(registro.Inicio()));
    }
    texto += "\n";

    std::string linea;
    const auto agregar = [&](const std::string& elemento) {
        // The 1 is the joining blank: 74 characters plus an element of 4 make 79 and fit, while
        // one of 5 starts a new line.
        if (!linea.empty() && linea.size() + 1 + elemento.size() > AnchoLinea) {
            texto += linea + "\n";
            linea.clear();
        }
        if (!linea.empty()) linea += ' ';
        linea += elemento;
    };
    for (const JugadaPgn& j : registro.Jugadas()) {
        // Every move carries a comment, so a black move always repeats its number.
        agregar(std::to_string(j.Numero) + (j.Color == 0 ? "." : "..."));
        agregar(j.San);
        std::string reloj = "{[%clk ";
        reloj += RelojPgn(j.Segundos);
        // Added as one element, so a line break cannot fall on the blank inside the comment.
        agregar(reloj + "]}");
    }
    agregar(registro.Resultado());
    texto += linea + "\n\n";
    return texto;
}

}  // namespace quintaval::ajedrez
