// Chess rules of "Ajedrez": board, move lists, attack test, special moves,
// notation, position summary and position text. No Qt, no window state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quintaval::ajedrez {

// Piece codes: colour index × 10 + kind. 0 is an empty square.
enum CodigoFicha : int16_t {
    Vacia = 0,
    PeonBlanco = 1, TorreBlanca = 2, CaballoBlanco = 3, AlfilBlanco = 4, DamaBlanca = 5, ReyBlanco = 6,
    PeonNegro = 11, TorreNegra = 12, CaballoNegro = 13, AlfilNegro = 14, DamaNegra = 15, ReyNegro = 16,
};

// True for the twelve codes a board square may hold besides 0.
bool EsCodigoFicha(int codigo);
// "Peón", "Torre", ... for either colour; "" for anything that is not a piece.
std::string_view NombreFicha(int codigo);
// Upper-case letter of the piece's name ("" for pawns and non-pieces).
std::string_view LetraFicha(int codigo);
// "a" for the feminine names (Torre, Dama), else "o".
std::string_view SufijoGenero(int codigo);
bool EnTablero(int col, int fila);

struct Casilla {
    int16_t Col = 0;
    int16_t Fila = 0;
    bool Ninguna() const { return Col == 0 && Fila == 0; }
    friend bool operator==(Casilla, Casilla) = default;
};

// Destinations of one piece. A queen has at most 27, a king 8 plus two castlings.
class ListaCasillas {
public:
    static constexpr int Capacidad = 32;
    void Vaciar() { cantidad_ = 0; }
    void Agregar(int col, int fila);
    bool Contiene(int col, int fila) const;
    int Cantidad() const { return cantidad_; }
    Casilla operator[](int i) const { return casillas_[static_cast<std::size_t>(i)]; }
    const Casilla* begin() const { return casillas_.data(); }
    const Casilla* end() const { return casillas_.data() + cantidad_; }

private:
    std::array<Casilla, Capacidad> casillas_{};
    int16_t cantidad_ = 0;
};

enum class ResultadoJugada : int16_t {
    Aceptada,
    NoListada,   // "Movimiento incorrecto. "
    ReyEnJaque,  // "Movimiento incorrecto. El rey quedaría en jaque."
};

// A move made on the board by HacerJugada, before the updates that follow it.
struct Jugada {
    ResultadoJugada Resultado = ResultadoJugada::NoListada;
    int16_t Ficha = 0;      // code of the moved piece
    Casilla Origen;
    Casilla Destino;
    int16_t Capturada = 0;  // code that stood on the target, 0 when none
    bool AlPaso = false;    // the pawn beside was taken en passant
    Casilla CasillaPeonAlPaso;
    int16_t PeonAlPaso = 0;
};

struct Anotacion {
    std::string Jugada;    // the move alone: "e2-e4", "Ab5xCc6", "0-0"
    std::string Notacion;  // with its prefix: "1. e2-e4" or ", e7-e5"
    std::string Registro;  // what the move record receives (a black move closes the line)
    std::string Frase;     // "Peón de e2 a e4"
};

// One whole move as the game plays it, from the check of the list to the turn passed.
struct MovimientoHecho {
    Jugada Hecha;                   // Resultado says whether it was played
    bool PosibilidadAlPaso = false; // the move gave the other side an en-passant capture
    int16_t Promocion = 0;          // piece kind a pawn became (2..5), 0 when none
    Anotacion Anotada;              // empty when the record was not asked for
    bool Jugado() const { return Hecha.Resultado == ResultadoJugada::Aceptada; }
};

struct ResultadoCarga {
    bool Cargada = false;
    std::string Motivo;    // why the text was refused, for the user
    std::string Registro;  // the move record's new start: "" or "12. (...)"
};

class PosicionAjedrez {
public:
    PosicionAjedrez() { PosicionInicial(); }

    // Column first (1..8 = a..h), then row (1..8); index 0 and 9 form an empty border.
    int16_t Tablero[10][10]{};

    ListaCasillas ListaDestinos;
    int16_t SelCol = 1;
    int16_t SelFila = 1;
    int16_t SelFicha = 0;

    int16_t ColReyBlanco = 5, FilaReyBlanco = 1;
    int16_t ColReyNegro = 5, FilaReyNegro = 8;

    bool EnroqueCortoBlancas = true;
    bool EnroqueLargoBlancas = true;
    bool EnroqueCortoNegras = true;
    bool EnroqueLargoNegras = true;
    Casilla DestinoEnroqueCorto;
    Casilla DestinoEnroqueLargo;

    Casilla AlPasoBlancas;  // where a white pawn may take en passant now
    Casilla AlPasoNegras;   // the same for a black pawn
    Casilla CasillaAlPaso;  // square passed over by the last double step

    int16_t ColorMueve = 0;         // 0 white, 1 black
    int16_t MediosMovimientos = 1;  // starts at 1, as the game always has
    int16_t NumeroJugada = 1;
    int16_t PromocionElegida = 0;

    void PosicionInicial();

    // -1 empty (or outside the array), 0 white, 1 black.
    int ColorEn(int col, int fila) const;

    // Selects the piece on the square (0 when empty) and lists its destinations with castling.
    bool Seleccionar(int col, int fila);
    void CancelarSeleccion();
    void GenerarDestinos(bool completo);
    bool EnLista(int col, int fila) const;

    // Whether a piece of colour 1 - color attacks the square; color -1 takes the colour
    // standing there. Never touches the selection or ListaDestinos.
    bool CasillaAtacada(int col, int fila, int color) const;

    // Moves the selected piece to a listed square and keeps it only when the mover's king
    // is not attacked afterwards; a refused move is undone and the selection cleared.
    Jugada HacerJugada(int col, int fila);
    // Takes an accepted move back, before ActualizarTrasJugada has run.
    void DeshacerJugada(const Jugada& jugada);
    bool RequierePromocion(const Jugada& jugada) const;
    // Castling rook, rights, king squares, en-passant squares, promotion (any piece outside
    // 2..5 becomes a queen), half-move counter and CasillaAlPaso. True when an en-passant
    // capture has just become possible ("posibilidad al paso").
    bool ActualizarTrasJugada(const Jugada& jugada, int promocion);
    // Move number after a black move, colour to move, selection cleared.
    void PasarTurno();

    // The one move entry: moves the selected piece to (col, fila) when listed, keeps it only
    // when the own king is safe, asks `elegirPromocion` for the piece (2..5; anything else
    // gives a queen) only when a pawn promotes, updates, records (unless `anotar` is false)
    // and passes the turn. A refused move leaves the board as it was and nothing selected
    // when the king test refused it; an unlisted target keeps the selection.
    template <typename Eleccion>
    MovimientoHecho MoverSeleccionada(int col, int fila, Eleccion&& elegirPromocion, bool anotar = true) {
        MovimientoHecho hecho;
        hecho.Hecha = HacerJugada(col, fila);
        if (!hecho.Jugado()) return hecho;
        const int promocion = RequierePromocion(hecho.Hecha) ? static_cast<int>(elegirPromocion()) : 0;
        CompletarMovimiento(hecho, promocion, anotar);
        return hecho;
    }
    MovimientoHecho MoverSeleccionada(int col, int fila, int promocion, bool anotar = true) {
        return MoverSeleccionada(col, fila, [promocion] { return promocion; }, anotar);
    }
    // Selects the piece on the origin and moves it: the same entry from two squares.
    MovimientoHecho Mover(Casilla origen, Casilla destino, int promocion = 0, bool anotar = true);

    // Whose king is attacked: the test behind accepting mate.
    bool ReyAtacado(int color) const;
    bool PuedeAceptarMate() const { return ReyAtacado(ColorMueve); }

    // Free-mode edits: the king squares follow the board.
    bool PonerFicha(int col, int fila, int codigo);
    void LocalizarReyes();

    // Call after ActualizarTrasJugada and before PasarTurno.
    Anotacion AnotarJugada(int ficha, Casilla origen, int capturada, Casilla destino, bool alPaso,
                           int promocion) const;
    std::string MostrarEntorno() const;

    std::string GuardarPosicion() const;
    // Leaves the position untouched when the text is refused.
    ResultadoCarga CargarPosicion(std::string_view texto);

private:
    void CompletarMovimiento(MovimientoHecho& hecho, int promocion, bool anotar);
    void AgregarEnroques();
    void ListarPeon(int col, int fila, int color);
    void ListarDeslizando(int col, int fila, int color, const int (*direcciones)[2], int cuantas);
};

}  // namespace quintaval::ajedrez
