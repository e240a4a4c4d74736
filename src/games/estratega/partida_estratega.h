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
#include "games/estratega/limpio_estratega.h"
#include "games/estratega/mensajes_estratega.h"
#include "games/estratega/reglas_estratega.h"

namespace quintaval::estratega {

// What the board window draws for the game, reading the board from it.
class VistaEstratega {
public:
    virtual ~VistaEstratega() = default;
    // Every cell; the grid's current cell ends on A1, shown on the status line.
    virtual void DibujarTablero() = 0;
    // One cell (c2 == 0), or both cells of a move; the grid's current cell
    // ends on the last one drawn, and the status line is left as it was.
    virtual void DibujarCasillas(int c1, int r1, int c2, int r2) = 0;
};

// One game of either edition as the window plays it, without the window: the
// player's clicks and keys, and the other player's messages with their state
// checks. It speaks through Interfaz and draws through VistaEstratega. Each
// step changes the state before it opens a box, since a box lets other events in.
// With fair play agreed the armies travel as commitments, each battle shows
// both pieces, and at the end each side shows its army and audits the other's.
class PartidaEstratega {
public:
    PartidaEstratega(const Edicion& edicion, EstadoPartida& estado, Interfaz& interfaz, VistaEstratega& vista);

    const Edicion& Ed() const { return reglas_.Ed(); }
    const ReglasEstratega& Reglas() const { return reglas_; }

    bool Colocando() const { return colocando_; }
    // The own army is sent and the other's is not in yet.
    bool Esperando() const { return esperando_; }
    const std::array<bool, 2>& Listo() const { return listo_; }
    int Restantes(int rango) const { return reglas_.Restantes(rango); }
    int PorColocar() const { return reglas_.PorColocar(); }
    // The piece chosen to move; 0 when none is.
    int SelCol() const { return selCol_; }
    int SelFila() const { return selFila_; }
    int SelValor() const { return selValor_; }
    // The other army is stored for this game.
    bool EjercitoRecibido() const { return ejercitoRecibido_; }
    // The other player's readiness was taken.
    bool ListoRecibido() const { return listoRecibido_; }
    // His readiness came before his army.
    bool ListoPendiente() const { return listoPendiente_; }
    // Fair play was agreed on this connection.
    bool Limpio() const { return interfaz_.JuegoLimpio(); }
    const ControlLimpio& Control() const { return limpio_; }
    // The own attack has gone and the other's defence is awaited.
    bool AtaquePendiente() const { return ataquePendiente_.has_value(); }
    // The other's army was shown at the end of this game and checked; he was proved to cheat.
    bool AperturaRecibida() const { return aperturaRecibida_; }
    bool TrampaProbada() const { return trampa_; }

    // The board cell the status line describes: the grid's current cell,
    // until a drawn move of the other player leaves the grid on his piece.
    int ColActual() const { return colActual_; }
    int FilaActual() const { return filaActual_; }

    bool EnTablero(int c, int r) const { return reglas_.EnTablero(c, r); }
    bool EsPropia(int valor) const { return reglas_.EsPropia(valor); }
    int Valor(int c, int r) const { return reglas_.Valor(c, r); }
    void PonerValor(int c, int r, int v) { reglas_.PonerValor(c, r, v); }
    std::pair<int, int> Girar(int c, int r) const { return reglas_.Girar(c, r); }
    std::string TextoCasilla(int c, int r) const { return reglas_.TextoCasilla(c, r); }
    std::string DescripcionCasilla(int c, int r) const { return reglas_.DescripcionCasilla(c, r); }
    // Both armies are in and the game is on.
    bool EnCombate() const { return listo_[0] && listo_[1] && !colocando_ && !estado_.PartidaTerminada; }

    // The frame's reset step: after a finished game both armies go (NuevaPartida),
    // otherwise only the own deployment starts again; then the board is drawn.
    void Reiniciar();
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
    std::string MensajeEjercito() const { return CodificarEjercito(reglas_.Ejercito()); }
    // Sends the army and the readiness of a finished deployment, then says who waits.
    void EnviarEjercito();

    // One message of the other player; each checks the state it may arrive in.
    void Recibir(const Mensaje& mensaje);

private:
    // What the completed readiness of the other player says, worked out when
    // it is taken so that a box left open never words a stale state.
    struct AvisoListo {
        bool ambos = false;
        std::string caja;
    };

    // Board model of a new deployment. A received army survives it: only a new game drops it.
    void ReiniciarTablero();
    void LimpiarSeleccion() { selCol_ = selFila_ = selValor_ = 0; }
    void RefrescarEstado();
    void PulsarDespliegue(int c, int r, LugarMenu lugarMenu);
    void PulsarCombate(int c, int r);
    void PreguntarTerminado();
    void Confirmar(bool redibujar);
    // `defensorMostrado`: with fair play, the value the attacked piece showed.
    void AplicarJugadaPropia(const Jugada& j, int defensorMostrado = 0);
    void AplicarCaptura();
    void AplicarJugadaDelOtro(const JugadaRival& rival);
    // The own flag was taken.
    void Perder();
    // The box of both armies in, worded for whoever is on turn.
    std::string CajaCombate() const;

    void RecibirEjercito(std::string_view campos);
    // The other army is in: as values, or as hidden pieces behind commitments.
    void TomarEjercito(const std::vector<int>& valores);
    void RecibirListo();
    AvisoListo TomarListo();
    void AnunciarListo(const AvisoListo& aviso);
    void RecibirHaganado();
    void RecibirJugada(std::string_view campos);
    void RecibirPasaturno();

    // Fair play.
    void Atacar(const Jugada& j);
    void RecibirCompromisos(std::string_view campos);
    void RecibirAtaque(std::string_view campos);
    void RecibirDefensa(std::string_view campos);
    void RecibirApertura(std::string_view campos);
    // The other player cheated: the game is his loss, and the box says why.
    void Trampa(const std::string& motivo);
    // The end of the own game box has been shown: what the audit found may follow.
    void FinMostrado();
    void MostrarVeredicto();
    void AnunciarModo();

    EstadoPartida& estado_;
    Interfaz& interfaz_;
    VistaEstratega& vista_;
    ReglasEstratega reglas_;
    bool colocando_ = true;
    bool esperando_ = false;
    std::array<bool, 2> listo_{false, false};
    int selCol_ = 0, selFila_ = 0, selValor_ = 0;
    bool ejercitoRecibido_ = false;
    bool listoRecibido_ = false;
    bool listoPendiente_ = false;
    int colActual_ = 1, filaActual_ = 1;
    // Who took the flag of the game in play; -1 while it goes on.
    int ganador_ = -1;
    ControlLimpio limpio_;
    std::optional<Jugada> ataquePendiente_;
    bool aperturaRecibida_ = false;
    bool trampa_ = false;
    // What the audit at the end found, shown once the own end box has closed.
    bool finMostrado_ = false;
    std::optional<std::string> veredicto_;
    bool veredictoTrampa_ = false;
    // "Haga click en el tablero para continuar" is in the log of this end.
    bool clicRegistrado_ = false;
};

}  // namespace quintaval::estratega
