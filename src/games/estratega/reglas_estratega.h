#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "games/estratega/edicion.h"

// Rules, state and message texts of the hidden-rank strategy game, for both
// editions. The window shows what these return; nothing here knows of widgets.
namespace quintaval::estratega {

inline constexpr int Agua = -1;

// Something the window shows, in the order given. State has already changed
// when an effect is returned, so a box left open never sees a stale board.
struct Efecto {
    enum class Tipo { Caja, Registro, LimpiarRegistro, Estado, DibujarTablero, DibujarCasillas };
    Tipo tipo;
    std::string texto;
    std::string titulo;                  // Caja: empty for the application's title
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;  // DibujarCasillas: c2 == 0 for one cell
};
using Efectos = std::vector<Efecto>;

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

enum class Accion {
    Nada,      // nothing to show
    Estado,    // only the status text changes
    Menu,      // open the rank menu on the cell
    Retirada,  // a deployed piece was taken back
    Mover,     // send the move, then AplicarJugadaPropia
    Atacar,    // status text, send the move, then AplicarJugadaPropia
    Capturar,  // status text, send "Haganado|", then AplicarCaptura
};

struct RespuestaClic {
    Accion accion = Accion::Nada;
    std::string estado;
    Jugada jugada;
    std::string mensaje;  // the wire message to send before applying
};

struct RespuestaEsc {
    enum class Tipo {
        Nada,       // no action; the board takes the focus
        Confirmar,  // deployment ends without a question: EnviarEjercito
        Pista,      // texto goes to the log
        Pasar,      // texto to the log, then send mensaje
        NoEsTurno,  // texto to the status line; the board does not take the focus
    };
    Tipo tipo = Tipo::Nada;
    std::string texto;
    std::string mensaje;
};

struct ElementoMenu {
    bool visible = false;
    std::string texto;
};

class Partida {
public:
    explicit Partida(const Edicion& edicion, int miIndice = 0);

    const Edicion& Ed() const { return *ed_; }
    int Otro() const { return 1 - MiIndice; }

    // Shared with the window frame.
    int MiIndice = 0;
    int TurnoActual = 0;
    bool PartidaTerminada = false;
    std::array<int, 2> Marcador{0, 0};
    std::array<std::string, 2> Nombre;  // stored 15-character forms, UTF-8

    bool Colocando = true;
    bool Esperando = false;
    std::array<bool, 2> Listo{false, false};
    std::array<int, RangoMaximo + 1> Restantes{};
    int PorColocar = 0;
    int SelCol = 0, SelFila = 0, SelValor = 0;
    bool EjercitoRecibido = false;  // the other army is stored for this game
    bool ListoRecibido = false;     // the other player's "Listo|" was taken
    bool ListoPendiente = false;    // its "Listo|" came before its army

    bool EnTablero(int c, int r) const;
    bool EsPropia(int valor) const { return Dueno(valor) == MiIndice; }
    int Valor(int c, int r) const { return EnTablero(c, r) ? tablero_[size_t(c)][size_t(r)] : Agua; }
    void PonerValor(int c, int r, int v) {
        if (EnTablero(c, r)) tablero_[size_t(c)][size_t(r)] = v;
    }
    // The same cell seen from the other window.
    std::pair<int, int> Girar(int c, int r) const { return {ed_->NumColumnas + 1 - c, ed_->NumFilas + 1 - r}; }
    // Both armies are in and the game is on.
    bool EnCombate() const { return Listo[0] && Listo[1] && !Colocando && !PartidaTerminada; }

    // Board model of a new deployment. A received army survives it: only a new game drops it.
    void ReiniciarTablero();
    // A replay was agreed: readiness and the other army are dropped, then the reset.
    void NuevaPartida();

    // A click (or Enter, Space) on cell (c, r); the game-over case is the window's.
    RespuestaClic Pulsar(int c, int r);

    // Deployment.
    std::vector<ElementoMenu> Menu() const;  // items 0..11 stand for ranks 1..12
    bool Colocar(int c, int r, int item);    // false when the piece cannot go there now
    // Fills the own zone; azar gives uniform numbers in [0, 1).
    bool ColocarAlAzar(const std::function<double()>& azar);
    // Ends the deployment when the zone is full; true when the army is to be sent.
    bool TerminarDespliegue();
    std::string MensajeEjercito() const;
    // After "Datos|" and "Listo|" have gone: readiness and the boxes of EnviarEjercito.
    Efectos TrasEnviarEjercito();

    // Play.
    bool MovimientoValido(int c, int r, std::string& estado) const;
    Efectos AplicarJugadaPropia(const Jugada& j);
    Efectos AplicarCaptura();
    struct Busqueda {
        bool encontrado = false;
        int c = 0, r = 0;
    };
    Busqueda BuscarMovimiento() const;
    RespuestaEsc Escape();
    // Board change of an attack result, as on the attacker's side.
    void AplicarResultado(const Jugada& j);

    // Status text of a cell.
    std::string TextoCasilla(int c, int r) const;
    std::string NombreCasilla(int c, int r) const;

    // Received messages; each checks the state it may arrive in.
    Efectos RecibirEjercito(std::string_view campos);
    Efectos RecibirListo();
    Efectos RecibirHaganado();
    Efectos ProcesarJugada(std::string_view campos);
    Efectos RecibirPasaturno();

private:
    void LimpiarSeleccion() { SelCol = SelFila = SelValor = 0; }
    Efectos ReadinessCompleta();

    const Edicion* ed_;
    std::array<std::array<int, MaxFilas + 1>, MaxColumnas + 1> tablero_{};
};

// The strategy branches of the window's dispatcher, without a window: texts
// that TCP split are put back together, then each branch runs in its order.
class Despacho {
public:
    explicit Despacho(Partida& partida) : partida_(&partida) {}

    // Joins a held incomplete message with the new text and holds back any
    // incomplete fixed-length message at the end; returns what the branches see.
    std::string Empezar(std::string_view recibido);
    // "Listo|" and "Haganado|", before the replay branches of the frame.
    Efectos RamasAntes(std::string_view texto);
    // "Jug|", "Datos|" and "Pasaturno|", after them.
    Efectos RamasDespues(std::string_view texto);
    // All three steps (no replay branches in between).
    Efectos Procesar(std::string_view recibido);

    const std::string& Pendiente() const { return pendiente_; }

private:
    Partida* partida_;
    std::string pendiente_;
};

}  // namespace quintaval::estratega
