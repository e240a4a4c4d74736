#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comun/estado_partida.h"
#include "comun/interfaz.h"
#include "comun/separador.h"
#include "games/estratega/edicion.h"

// Rules, state and message texts of the hidden-rank strategy game, for both
// editions. They speak through Interfaz and draw through VistaEstratega;
// nothing here knows of widgets.
namespace quintaval::estratega {

inline constexpr int Agua = -1;

// The messages of an edition, as the sender writes them: "Jug|" and five
// "00," fields, "Datos|" and four characters a piece, the rest bare. Readiness
// and the captured flag go before the replay answers of the same text, the
// rest after them. An army, and its readiness, may come while this side is
// still settling who starts.
std::vector<TipoMensaje> MensajesEstratega(const Edicion& ed);

// A move or attack, in this window's orientation; resultado is the attack code
// (0 attacker destroyed, 1 attacker wins or plain move, 2 both destroyed, 3 flag).
struct Jugada {
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    int resultado = 1;
};

struct Ataque {
    int resultado;
    std::string texto;
};
// Fight between an attacker of rank a and a defender of rank d, with its status text.
Ataque ResolverAtaque(int a, int d);

inline int Dueno(int valor) { return valor / 100; }
inline int Rango(int valor) { return valor % 100; }

// "Lista de rangos" text of the F2 key, lines joined by CR LF.
std::string ListaRangos();

// "Jug|" followed by five "00," fields.
std::string MensajeJugada(const Jugada& j);

// The fields of an army message (text after "Datos|") checked against the
// edition and the owner: exactly TotalPiezas values, each a piece of that
// owner (rank 1..12), with the edition's counts. Nothing past them is read.
std::optional<std::vector<int>> DecodificarEjercito(std::string_view campos, const Edicion& ed, int dueno);

// What the board window draws for the rules, reading the board from them.
class VistaEstratega {
public:
    virtual ~VistaEstratega() = default;
    // Every cell; the grid's current cell ends on A1, shown on the status line.
    virtual void DibujarTablero() = 0;
    // One cell (c2 == 0), or both cells of a move; the grid's current cell
    // ends on the last one drawn, and the status line is left as it was.
    virtual void DibujarCasillas(int c1, int r1, int c2, int r2) = 0;
};

// One game of either edition as the window plays it: the player's clicks and
// keys, and the other player's messages with their state checks. Each step
// changes the state before it opens a box, since a box lets other events in.
class Partida {
public:
    Partida(const Edicion& edicion, EstadoPartida& estado, Interfaz& interfaz, VistaEstratega& vista);

    const Edicion& Ed() const { return *ed_; }

    bool Colocando = true;
    bool Esperando = false;
    std::array<bool, 2> Listo{false, false};
    std::array<int, RangoMaximo + 1> Restantes{};
    int PorColocar = 0;
    int SelCol = 0, SelFila = 0, SelValor = 0;
    bool EjercitoRecibido = false;  // the other army is stored for this game
    bool ListoRecibido = false;     // the other player's "Listo|" was taken
    bool ListoPendiente = false;    // its "Listo|" came before its army
    // The board cell the status line describes: the grid's current cell,
    // until a drawn move of the other player leaves the grid on his piece.
    int ColActual = 1, FilaActual = 1;

    bool EnTablero(int c, int r) const;
    bool EsPropia(int valor) const { return Dueno(valor) == estado_.MiIndice; }
    int Valor(int c, int r) const { return EnTablero(c, r) ? tablero_[size_t(c)][size_t(r)] : Agua; }
    void PonerValor(int c, int r, int v) {
        if (EnTablero(c, r)) tablero_[size_t(c)][size_t(r)] = v;
    }
    // The same cell seen from the other window.
    std::pair<int, int> Girar(int c, int r) const { return {ed_->NumColumnas + 1 - c, ed_->NumFilas + 1 - r}; }
    // Both armies are in and the game is on.
    bool EnCombate() const { return Listo[0] && Listo[1] && !Colocando && !estado_.PartidaTerminada; }

    // The frame's reset step: after a finished game both armies go (NuevaPartida),
    // otherwise only the own deployment starts again; then the board is drawn.
    void Reiniciar();
    // Board model of a new deployment. A received army survives it: only a new game drops it.
    void ReiniciarTablero();
    // A replay was agreed: readiness, the other army and the winner are dropped, then the reset.
    void NuevaPartida();
    // The winner starts the next game.
    int EmpiezaLaSiguiente() const { return ganador_ >= 0 ? ganador_ : estado_.TurnoActual; }
    // The log line once the first turn is known.
    void EmpezarDespliegue();

    // The grid's current cell moved to (c, r): its text on the status line.
    void MostrarCasilla(int c, int r);
    // A click (or Enter, Space) on cell (c, r); a deployment menu opens at `lugarMenu`.
    void Pulsar(int c, int r, LugarMenu lugarMenu);
    // F3: a random deployment, then the question whether it is final.
    void AlAzar(const std::function<double()>& azar);
    // Esc: ends a full deployment, or gives a hint, or passes when nothing can
    // move. False when the board should not take the keyboard.
    bool Escape();
    // F2.
    void MostrarRangos();

    // Deployment.
    std::vector<OpcionMenu> Menu() const;  // items 0..11 stand for ranks 1..12
    bool Colocar(int c, int r, int item);  // false when the piece cannot go there now
    // Fills the own zone; azar gives uniform numbers in [0, 1).
    bool ColocarAlAzar(const std::function<double()>& azar);
    // Ends the deployment when the zone is full; true when the army is to be sent.
    bool TerminarDespliegue();
    std::string MensajeEjercito() const;
    // Sends "Datos|" and "Listo|" of a finished deployment, then says who waits.
    void EnviarEjercito();

    // Play.
    bool MovimientoValido(int c, int r, std::string& estado) const;
    struct Busqueda {
        bool encontrado = false;
        int c = 0, r = 0;
    };
    Busqueda BuscarMovimiento() const;
    // Board change of an attack result, as on the attacker's side.
    void AplicarResultado(const Jugada& j);

    // Status text of a cell.
    std::string TextoCasilla(int c, int r) const;
    std::string NombreCasilla(int c, int r) const;

    // One message of the other player; each checks the state it may arrive in.
    void Recibir(const Mensaje& mensaje);

private:
    // What the completed readiness of the other player says, worked out when
    // it is taken so that a box left open never words a stale state.
    struct AvisoListo {
        bool ambos = false;
        std::string caja;
    };

    void LimpiarSeleccion() { SelCol = SelFila = SelValor = 0; }
    void RefrescarEstado();
    void PulsarDespliegue(int c, int r, LugarMenu lugarMenu);
    void PulsarCombate(int c, int r);
    void PreguntarTerminado();
    void Confirmar(bool redibujar);
    void AplicarJugadaPropia(const Jugada& j);
    void AplicarCaptura();
    // The box of both armies in, worded for whoever is on turn.
    std::string CajaCombate() const;

    void RecibirEjercito(std::string_view campos);
    void RecibirListo();
    AvisoListo TomarListo();
    void AnunciarListo(const AvisoListo& aviso);
    void RecibirHaganado();
    void RecibirJugada(std::string_view campos);
    void RecibirPasaturno();

    const Edicion* ed_;
    EstadoPartida& estado_;
    Interfaz& interfaz_;
    VistaEstratega& vista_;
    std::array<std::array<int, MaxFilas + 1>, MaxColumnas + 1> tablero_{};
    // Who took the flag of the game in play; -1 while it goes on.
    int ganador_ = -1;
};

}  // namespace quintaval::estratega
