#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comun/estado_partida.h"
#include "comun/interfaz.h"
#include "comun/separador.h"
#include "games/batalla_naval/juego_limpio_bar.h"
#include "games/batalla_naval/mensajes_bar.h"
#include "games/batalla_naval/reglas_bar.h"

namespace quintaval::bar {

// FG1 holds the own sea while placing and the enemy sea while firing; FG2 the
// own fleet.
enum class Mar { Principal, Flota };

// What the naval battle draws and plays.
class VistaBAR {
public:
    virtual ~VistaBAR() = default;
    // Rewrites cells of a board; its current cell stays where it was.
    virtual void PintarCeldas(Mar mar, const std::vector<Celda>& celdas) = 0;
    // Empties the hundred cells of a board; the headers stay.
    virtual void VaciarMar(Mar mar) = 0;
    // The ship list beside the log.
    virtual void MostrarBarcos(std::string_view texto) = 0;
    // The log holds this line alone while the fleet is on its way.
    virtual void MostrarEnvio(std::string_view texto) = 0;
    virtual void Sonar(Sonido sonido) = 0;
};

// A naval battle as the window plays it, without the window: placing, firing,
// the other player's messages with their state checks. The one writer of the
// shared state: the rules say what a shot did, this passes the turn or ends
// the game.
class PartidaBAR {
public:
    PartidaBAR(EstadoPartida& estado, Interfaz& interfaz, VistaBAR& vista)
        : estado_(estado), interfaz_(interfaz), vista_(vista) {}

    const ReglasBAR& Reglas() const { return reglas_; }

    // A new game: the rules and the ship list; the window clears its boards.
    void Reiniciar();
    // Once the first turn of the connection is known.
    void Empezar();
    // A click, Enter or Space on FG1 at column c, row r (the headers are 0).
    void Pulsar(int c, int r);
    // Esc and T on FG1; true when the key meant something here.
    bool PulsarEscape();
    bool PulsarT();
    // The current cell of FG1 moved to (c, r): what it holds goes to the status line.
    void MostrarCasilla(int c, int r);
    // One message of the other player; `llegada` holds every message of the
    // text it came in, in the order they are handed over.
    void Recibir(const Mensaje& mensaje, const std::vector<Mensaje>& llegada);

    // What the log says before the game: fair play, or the game as always.
    static constexpr std::string_view TextoJuegoLimpio =
        "Juego limpio: ninguna flota se envía al otro jugador. Cada uno se compromete a la suya, responde a cada "
        "disparo mostrando solo esa casilla y al final la muestra entera para que el otro la compruebe.";
    static constexpr std::string_view TextoSinJuegoLimpio =
        "Partida sin juego limpio comprobado: las flotas se envían al empezar, como siempre.";
    static constexpr std::string_view TextoFlotaComprobada =
        "Juego limpio comprobado: la flota del otro jugador coincide con lo que comprometió y con todas sus "
        "respuestas.";

private:
    // Fair play was agreed on this connection.
    bool Limpio() const { return interfaz_.JuegoLimpio(); }
    bool PuedeTeclear() const;
    void Colocar(int c, int r);
    void TerminarColocacion(bool conTecla);
    void EnviarBarcos();
    void AnunciarAmbosListos();
    void Disparar(int c, int r);
    // What a shot did, now known, shown and sent; the victory's steps.
    void AplicarDisparo(const Disparo& d);
    void MostrarRecepcion(const Recepcion& recibido);
    void RecibirListo();
    void TomarListo();
    void RecibirVictoria(const std::vector<Mensaje>& llegada);
    void RecibirDisparo(std::string_view datos);
    void RecibirFlota(std::string_view datos);
    void MostrarFlotaPropia();
    // Fair play.
    void RecibirCompromisos(std::string_view datos);
    void RecibirTiro(std::string_view datos);
    void RecibirRespuesta(std::string_view datos);
    void RecibirApertura(std::string_view datos);
    // A fair game ended on the board: this side opens its fleet and waits for the other's.
    void FinLimpio();
    void EnviarApertura();
    // The local end box has closed: the verdict on the other's fleet may show.
    void FinMostrado();
    void MostrarVeredicto();
    void TrampaProbada(const std::string& motivo);

    EstadoPartida& estado_;
    Interfaz& interfaz_;
    VistaBAR& vista_;
    ReglasBAR reglas_;
    // While the fleet is on its way the board is the one that was sent.
    bool enviandoFlota_ = false;

    // Fair play: the own sea as committed; the other's as learnt; the own shot
    // whose answer is awaited; and how the game's end stands.
    enum class Cierre { EnJuego, EsperandoApertura, Resuelto };
    FlotaSecreta secreto_;
    ComprobadorFlota comprobador_;
    std::optional<std::array<int, 2>> tiroPendiente_;
    Cierre cierre_ = Cierre::EnJuego;
    int resultadoFinal_ = EstadoPartida::Ninguno;
    bool aperturaEnviada_ = false;
    bool finMostrado_ = false;
    // The audit of the other's opening, once it came: empty when it held.
    std::optional<std::string> veredicto_;
};

}  // namespace quintaval::bar
