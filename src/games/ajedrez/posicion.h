// Chess rules of "Ajedrez": board, move lists, attack test, special moves,
// notation, position summary and position text. No Qt, no window state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quintaval::ajedrez {

// Piece codes: colour index × 10 + kind. 0 is an empty square.
enum CodigoFicha : int16_t {
    Vacia = 0,
    PeonBlanco = 1,
    TorreBlanca = 2,
    CaballoBlanco = 3,
    AlfilBlanco = 4,
    DamaBlanca = 5,
    ReyBlanco = 6,
    PeonNegro = 11,
    TorreNegra = 12,
    CaballoNegro = 13,
    AlfilNegro = 14,
    DamaNegra = 15,
    ReyNegro = 16,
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

// A move as a value: the piece on Origen goes to Destino. Promocion is the piece kind a
// pawn reaching its far row becomes (2..5; any other value gives a queen) and 0 otherwise.
struct Jugada {
    Casilla Origen;
    Casilla Destino;
    int16_t Promocion = 0;
    friend bool operator==(const Jugada&, const Jugada&) = default;
};

// What a move did on the board, before the updates that follow it.
struct JugadaHecha {
    ResultadoJugada Resultado = ResultadoJugada::NoListada;
    int16_t Ficha = 0;  // code of the moved piece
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
    JugadaHecha Hecha;               // Resultado says whether it was played
    bool PosibilidadAlPaso = false;  // the move gave the other side an en-passant capture
    int16_t Promocion = 0;           // piece kind a pawn became (2..5), 0 when none
    Anotacion Anotada;               // empty when the record was not asked for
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

    int16_t ColReyBlanco = 5, FilaReyBlanco = 1;
    int16_t ColReyNegro = 5, FilaReyNegro = 8;

    bool EnroqueCortoBlancas = true;
    bool EnroqueLargoBlancas = true;
    bool EnroqueCortoNegras = true;
    bool EnroqueLargoNegras = true;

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

    // The squares the piece standing on the square may go to, whichever its colour,
    // castling included; empty for an empty square. The king test comes when moving.
    ListaCasillas Destinos(Casilla casilla) const;

    // Whether a piece of colour 1 - color attacks the square; color -1 takes the colour
    // standing there.
    bool CasillaAtacada(int col, int fila, int color) const;

    // What Jugar would answer, without playing: not listed, own king left attacked, or accepted.
    ResultadoJugada Comprobar(const Jugada& jugada) const;
    // Whether the move takes a pawn to its far row, so that it needs a piece to become.
    bool RequierePromocion(const Jugada& jugada) const;

    // The one move entry: plays a listed move of the piece on the origin, whatever its colour,
    // when the own king is safe afterwards; then castling rook, rights, en passant, promotion,
    // counters, the record (unless `anotar` is false) and the turn passed. A refused move
    // leaves the position as it was.
    MovimientoHecho Jugar(const Jugada& jugada, bool anotar = true);

    // Every move of the side to move that passes the king test, handed to `visitar` pieces
    // by column then row, each in its list's order; a promotion once per piece (queen, rook,
    // knight, bishop).
    template <typename Visitante>
    void RecorrerJugadasLegales(Visitante&& visitar) const {
        std::array<uint64_t, 64> legales{};
        if (MascarasLegales(legales)) {
            RecorrerListadas(
                [&](Casilla origen, Casilla destino) {
                    return ((legales[NumeroCasilla(origen)] >> NumeroCasilla(destino)) & 1) != 0;
                },
                visitar);
            return;
        }
        // A board the generator does not take (edited freely, or loaded so): each move is
        // played on a copy. Out of check, a piece that stands on no line through its own
        // king cannot expose it by leaving, so only the king, en passant and the pieces on
        // those lines are tried.
        PosicionAjedrez tanteo = *this;
        const Casilla rey = ColorMueve == 0 ? Casilla{ColReyBlanco, FilaReyBlanco} : Casilla{ColReyNegro, FilaReyNegro};
        const bool sinJaque = !CasillaAtacada(rey.Col, rey.Fila, ColorMueve);
        const Casilla alPaso = ColorMueve == 0 ? AlPasoBlancas : AlPasoNegras;
        RecorrerListadas(
            [&](Casilla origen, Casilla destino) {
                const int codigo = Tablero[origen.Col][origen.Fila];
                const bool segura = sinJaque && codigo % 10 != 6 && !EnLinea(origen, rey);
                if (segura && !(codigo % 10 == 1 && destino == alPaso)) return true;
                const JugadaHecha hecha = tanteo.Colocar(origen, destino);
                if (hecha.Resultado != ResultadoJugada::Aceptada) return false;
                tanteo.Deshacer(hecha);
                return true;
            },
            visitar);
    }
    // The same moves as a list.
    std::vector<Jugada> JugadasLegales() const;

    // Whose king is attacked: the test behind accepting mate.
    bool ReyAtacado(int color) const;
    bool PuedeAceptarMate() const { return ReyAtacado(ColorMueve); }

    // Free-mode edits: the king squares follow the board; the counters are held in range.
    bool PonerFicha(int col, int fila, int codigo);
    void VaciarTablero();
    void LocalizarReyes();
    void PonerNumeroJugada(long long numero);
    void PonerColorMueve(long long color);
    void PonerMediosMovimientos(long long medios);

    // Call after the board and counters are updated and before the turn passes.
    Anotacion AnotarJugada(int ficha, Casilla origen, int capturada, Casilla destino, bool alPaso, int promocion) const;
    std::string MostrarEntorno() const;

    std::string GuardarPosicion() const;
    // The move record's start for a loaded board: "" or, with Black to move, "12. (...)".
    std::string RegistroDeCarga() const;
    // Leaves the position untouched when the text is refused.
    ResultadoCarga CargarPosicion(std::string_view texto);

private:
    // The generator's legal targets by square bit, when it takes this position.
    bool MascarasLegales(std::array<uint64_t, 64>& destinos) const;
    static std::size_t NumeroCasilla(Casilla c) { return static_cast<std::size_t>((c.Fila - 1) * 8 + c.Col - 1); }
    // The listed moves of the side to move that `pasa` keeps, in the order the game lists them.
    template <typename Filtro, typename Visitante>
    void RecorrerListadas(Filtro&& pasa, Visitante& visitar) const {
        ListaCasillas destinos;  // one list for every piece: clearing it is cheaper than a new one
        for (int16_t col = 1; col <= 8; ++col) {
            for (int16_t fila = 1; fila <= 8; ++fila) {
                const int16_t codigo = Tablero[col][fila];
                if (codigo == 0 || codigo / 10 != ColorMueve) continue;
                const Casilla origen{col, fila};
                ListarDestinos(origen, destinos);
                for (const Casilla destino : destinos) {
                    if (!pasa(origen, destino)) continue;
                    if (!Promociona(codigo, destino)) {
                        visitar(Jugada{origen, destino, 0});
                        continue;
                    }
                    for (const int16_t pieza : {int16_t{5}, int16_t{2}, int16_t{3}, int16_t{4}}) {
                        visitar(Jugada{origen, destino, pieza});
                    }
                }
            }
        }
    }
    void ListarDestinos(Casilla casilla, ListaCasillas& lista) const;
    // Whether the pawn on the origin takes en passant by going there: the right, an empty
    // target and the rival pawn beside.
    bool TomaAlPaso(Casilla origen, Casilla destino) const;
    // Moves the piece on the origin to an already listed target and keeps it only when the
    // mover's king is not attacked afterwards; a refused move is undone.
    JugadaHecha Colocar(Casilla origen, Casilla destino);
    // Takes an accepted move back, before Actualizar has run.
    void Deshacer(const JugadaHecha& hecha);
    static bool Promociona(int ficha, Casilla destino) {
        return (ficha == PeonBlanco && destino.Fila == 8) || (ficha == PeonNegro && destino.Fila == 1);
    }
    // Same row, column or diagonal.
    static bool EnLinea(Casilla a, Casilla b) {
        const int dc = a.Col - b.Col;
        const int df = a.Fila - b.Fila;
        return dc == 0 || df == 0 || dc == df || dc == -df;
    }
    // True when an en-passant capture has just become possible ("posibilidad al paso").
    bool Actualizar(const JugadaHecha& hecha, int promocion);
    void PasarTurno();
    void AgregarEnroques(int col, int fila, int ficha, ListaCasillas& lista) const;
    void ListarPeon(int col, int fila, int color, ListaCasillas& lista) const;
    void ListarDeslizando(int col, int fila, int color, const int (*direcciones)[2], int cuantas,
                          ListaCasillas& lista) const;
};

}  // namespace quintaval::ajedrez
