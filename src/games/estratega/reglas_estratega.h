#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comun/estado_partida.h"
#include "games/estratega/edicion.h"
#include "games/estratega/mensajes_estratega.h"

// Rules of the hidden-rank strategy game, for both editions: ranks, combat,
// the board with the own deployment, and the army codec. Plain C++; they
// return what happens, and PartidaEstratega shows, draws and sends it.
namespace quintaval::estratega {

inline constexpr int Agua = -1;
// A piece of the other player whose rank this window has not been shown (fair play).
inline constexpr int RangoOculto = 14;

inline int Dueno(int valor) { return valor / 100; }
inline int Rango(int valor) { return valor % 100; }
// Ranks that can walk: the flag and the bombs stay.
inline bool Movil(int rango) { return rango >= 3 && rango <= 12; }

struct Ataque {
    int resultado;
    std::string texto;
};
// Fight between an attacker of rank a and a defender of rank d, with its status text.
Ataque ResolverAtaque(int a, int d);

// "Lista de rangos" text of the F2 key, lines joined by CR LF.
std::string ListaRangos();

// "A1" ... "J10".
std::string NombreCasilla(int c, int r);

// The fields of an army message (the text after its keyword) checked against the
// edition and the owner: exactly TotalPiezas values, each a piece of that
// owner (rank 1..12), with the edition's counts. Nothing past them is read.
std::optional<std::vector<int>> DecodificarEjercito(std::string_view campos, const Edicion& ed, int dueno);

// A move of the other player that counts, in this side's orientation, with
// the box that tells it (empty for a code that is none of the three).
struct JugadaRival {
    Jugada jugada;
    std::string caja;
};

// The board of one game as this side sees it (own rows at the bottom), and
// the counts of the own deployment. Values are 100 × owner + rank, 0 for an
// empty cell, Agua for water. It reads who this side is from the game state.
class ReglasEstratega {
public:
    ReglasEstratega(const Edicion& edicion, const EstadoPartida& estado);

    const Edicion& Ed() const { return *ed_; }

    bool EnTablero(int c, int r) const { return c >= 1 && c <= ed_->NumColumnas && r >= 1 && r <= ed_->NumFilas; }
    int Valor(int c, int r) const { return EnTablero(c, r) ? tablero_[size_t(c)][size_t(r)] : Agua; }
    void PonerValor(int c, int r, int v) {
        if (EnTablero(c, r)) tablero_[size_t(c)][size_t(r)] = v;
    }
    bool EsPropia(int valor) const { return Dueno(valor) == estado_.MiIndice; }
    int MiIndice() const { return estado_.MiIndice; }
    // The same cell seen from the other window.
    std::pair<int, int> Girar(int c, int r) const { return {ed_->NumColumnas + 1 - c, ed_->NumFilas + 1 - r}; }

    // Own pieces of each rank 1..12 still to place, and in all.
    int Restantes(int rango) const { return rango >= 0 && rango <= RangoMaximo ? restantes_[size_t(rango)] : 0; }
    int PorColocar() const { return porColocar_; }

    // An empty board with its water and every own piece to place. With
    // `conservarRival` the other army's rows keep his pieces.
    void Vaciar(bool conservarRival);
    // An own piece of `rango` on a free cell of the own zone; false when it cannot go there.
    bool Colocar(int c, int r, int rango);
    // Takes the own piece off (c, r) back to the pieces to place; false when there is none.
    bool Retirar(int c, int r);
    // Fills the own zone; azar gives uniform numbers in [0, 1).
    void ColocarAlAzar(const std::function<double()>& azar);
    // The own zone as the army message carries it: from its top right cell to A1.
    std::vector<int> Ejercito() const;
    // The own cell of field k (from 0) of that message.
    std::pair<int, int> CasillaDelCampo(int k) const {
        return {ed_->NumColumnas - k % ed_->NumColumnas, ed_->FilasZona - k / ed_->NumColumnas};
    }
    // A checked army of the other player into his rows.
    void PonerEjercitoRival(const std::vector<int>& valores);

    // Why the own piece on (c1, r1) cannot go to (c2, r2); nullopt when it can.
    std::optional<std::string> MotivoNoMueve(int c1, int r1, int c2, int r2) const {
        return MotivoNoMueve(c1, r1, c2, r2, Rango(Valor(c1, r1)));
    }
    // The same for a piece of rank `rango` there.
    std::optional<std::string> MotivoNoMueve(int c1, int r1, int c2, int r2, int rango) const;
    struct Busqueda {
        bool encontrado = false;
        int c = 0, r = 0;
    };
    // The first own piece that can move, column by column.
    Busqueda BuscarMovimiento() const;
    // Board change of an attack result, as on the attacker's side.
    void AplicarResultado(const Jugada& j);
    // A move of the other player as it came, in his orientation, checked
    // against this board; `quien` is his name for the box. nullopt when it
    // does not count. A hidden piece of his may move.
    std::optional<JugadaRival> JugadaDelOtro(const Jugada& enviada, std::string_view quien) const;

    // Status text of a cell.
    std::string TextoCasilla(int c, int r) const;
    // The cell for a screen reader, in the status line's words ("A1, bandera azul");
    // a hidden piece only says it is there ("C7, pieza azul").
    std::string DescripcionCasilla(int c, int r) const;
    // The rank name (or "Agua") the status line gives the cell; empty for a hidden piece or an empty cell.
    std::string NombreEnCasilla(int c, int r) const;

private:
    const Edicion* ed_;
    const EstadoPartida& estado_;
    std::array<std::array<int, MaxFilas + 1>, MaxColumnas + 1> tablero_{};
    std::array<int, RangoMaximo + 1> restantes_{};
    int porColocar_ = 0;
};

}  // namespace quintaval::estratega
