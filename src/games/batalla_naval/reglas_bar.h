#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comun/estado_partida.h"

// Naval battle rules: fleets, the three boards, placing and firing. Plain C++;
// they read the game state and return what happened, and PartidaBAR writes the
// state, shows, draws and sends.
namespace quintaval::bar {

inline constexpr int Lado = 10;
inline constexpr int NumBarcos = 7;
inline constexpr int PrimerEnemigo = 11;  // enemy slot of own slot i is 10 + i
inline constexpr int CodigoAgua = 20;
inline constexpr int CodigoImpacto = 21;

// Blue-green-red colour values of the marks.
inline constexpr int ColorNegro = 0;
inline constexpr int ColorAzul = 16711680;
inline constexpr int ColorRojo = 255;

// Sounds: 1 water, 2 impact, 3 sunk.
enum class Sonido { Agua = 1, Impacto = 2, Hundido = 3 };

struct Barco {
    int Numero = 0;
    std::string Nombre;         // 13 characters, padded with blanks
    std::array<int, 5> Coor{};  // [1..4]: start column, start row, end column, end row
    int Largo = 0;
    std::array<bool, 6> Intactas{};  // [1..5]
    int SinTocar = 0;
    std::string Estado;
    bool Colocado = false;

    std::string NombreCorto() const;  // trimmed
};

struct Hueco {
    int Largo = 0;
    int Ocupado = 0;
};

// One cell of a grid to rewrite (column, row 1..10); Color is applied when set.
struct Celda {
    int Col = 0;
    int Fila = 0;
    std::string Texto;
    std::optional<int> Color;
};

// Where a text goes: status line, OK message box, or log line.
enum class Destino { Ninguno, Estado, Caja, Registro };

enum class ResultadoColocar {
    PreguntarQuitar,  // a ship cell: ask "¿Desea quitar ese barco?" about Barco
    NoLibre,          // guard water
    InicioFijado,
    InicioEliminado,
    Diagonal,
    DemasiadoLargo,
    CaminoOcupado,
    SinHueco,  // every slot of that length is taken
    Colocado,
    Quitado,   // QuitarBarco took the ship off
    Ignorado,  // not placing, or a cell off the board
};

struct Colocacion {
    ResultadoColocar Resultado = ResultadoColocar::Ignorado;
    Destino Donde = Destino::Ninguno;
    std::string Texto;
    int Barco = 0;
    std::vector<Celda> Cambios;  // on FG1
    bool FlotaCompleta = false;  // ask whether the placing is finished
};

// A shot and what it found: the data of a shot report.
struct InformeDisparo {
    int Col = 0;
    int Fila = 0;
    bool Impacto = false;
};

// Victoria: the last enemy ship sunk, the game is won by the one who fired.
enum class ResultadoDisparo { Ignorado, Espere, Agua, Tocado, Repetido, Hundido, Victoria };

struct Disparo {
    ResultadoDisparo Resultado = ResultadoDisparo::Ignorado;
    bool PasaTurno = false;
    std::string Estado;          // status line
    InformeDisparo Informe;      // to send, unless Ignorado or Espere
    std::vector<Celda> Cambios;  // on FG1
    std::vector<Sonido> Sonidos;
    bool EstadoBarcos = false;  // rebuild the fleet status table
};

struct Recepcion {
    bool PasaTurno = false;
    std::string Registro;        // log line
    std::vector<Celda> Cambios;  // on FG2
    std::vector<Sonido> Sonidos;
    bool EstadoBarcos = false;
};

// A checked fleet: per own slot 1..7 of the sender, its four coordinates.
struct FlotaRival {
    std::array<std::array<int, 5>, NumBarcos + 1> Coor{};
};

enum class Fase { Colocando, Esperando, Disparando };

// One board's cells by [column][row]; index 0 is the header, never used.
using Cuadricula = std::array<std::array<int, Lado + 1>, Lado + 1>;

class ReglasBAR {
public:
    ReglasBAR() { Reiniciar(); }

    // The model part of the reset; Recibiendo and Esperando are left alone.
    void Reiniciar();

    Fase FaseActual() const;
    bool AmbosListos() const { return listo_[0] && listo_[1]; }

    static bool EnTablero(int c, int r) { return c >= 1 && c <= Lado && r >= 1 && r <= Lado; }
    bool CasillasLibres(int c0, int r0, int c1, int r1) const;
    bool BarcoVecino(int c, int r) const;

    // The placing step on cell (c, r).
    Colocacion Colocar(int c, int r);
    // Takes own slot n off the board.
    Colocacion QuitarBarco(int n);
    // Esc: drops the start cell.
    std::string BorrarInicio();

    std::string ListaPorColocar() const;
    std::string MostrarEstadoBarcos() const;
    // The cell status line for (c, r).
    std::string MostrarCasilla(int c, int r) const;

    // The local player fires at enemy cell (c, r); the turn and the end of the
    // game are the caller's to write.
    Disparo Disparar(int c, int r, const EstadoPartida& partida);
    // Applies a checked shot report of the other player; nullopt when it does
    // not count now (phase, turn, game over, no own ship under a hit).
    std::optional<Recepcion> RecibirDisparo(const InformeDisparo& informe, const EstadoPartida& partida);

    // Stores a checked enemy fleet (once per game) and sets BarcosEnemigos.
    bool GuardarFlota(const FlotaRival& flota);
    // Fair play: the enemy fleet is committed, not known; it counts as received.
    void MarcarFlotaComprometida();
    // Fair play: whether a shot at (c, r) may be fired now; nullopt when it may,
    // otherwise what Disparar would have said (Ignorado or Espere).
    std::optional<Disparo> RechazoDisparo(int c, int r, const EstadoPartida& partida) const;
    // Fair play: the other player's checked answer to the local shot at (c, r),
    // applied as Disparar applies what it finds: `resultado`, and for a sunk
    // ship its own slot and ends.
    Disparo AplicarRespuesta(int c, int r, char resultado, int barco, const std::array<int, 5>& coor);
    bool FlotaRecibida() const { return flotaRecibida_; }

    // The own fleet is sent: firing follows.
    void TerminarColocacion() { colocando_ = false; }
    // Player 0 or 1 has sent a whole fleet.
    void MarcarListo(int jugador) { listo_[std::size_t(jugador & 1)] = true; }
    void EstablecerListoPendiente(bool pendiente) { listoPendiente_ = pendiente; }
    void EstablecerEsperando(bool esperando) { esperando_ = esperando; }
    void EstablecerRecibiendo(bool recibiendo) { recibiendo_ = recibiendo; }

    // The own placed ships as initials, for FG2.
    std::vector<Celda> InicialesPropias() const;

    // Own ship cells not yet hit.
    int CasillasPropiasIntactas() const;

    // Own slots 1..7, enemy slots 11..17.
    const std::array<Barco, 18>& Barcos() const { return barcos_; }
    const std::array<Hueco, 18>& Huecos() const { return huecos_; }
    // Indexed [column][row], 1..10: own ships and guard water; enemy ships; own shots.
    const Cuadricula& Tablero() const { return tablero_; }
    const Cuadricula& TableroEnemigo() const { return tableroEnemigo_; }
    const Cuadricula& Disparos() const { return disparos_; }
    // The start cell of the ship being placed, {0, 0} when none.
    const std::array<int, 2>& PosInicio() const { return posInicio_; }
    int PorColocar() const { return porColocar_; }
    bool Colocando() const { return colocando_; }
    int BarcosEnemigos() const { return barcosEnemigos_; }
    const std::array<bool, 2>& Listo() const { return listo_; }
    // The other player's readiness came before his fleet: it counts once the fleet is stored.
    bool ListoPendiente() const { return listoPendiente_; }
    // Own fleet sent, the other's readiness still to come.
    bool Esperando() const { return esperando_; }
    // An error box about a received fleet is open.
    bool Recibiendo() const { return recibiendo_; }

private:
    // Position of (c, r) inside the ship of slot k, 0 when outside it.
    int Posicion(int k, int c, int r) const;
    // A shot into water at (c, r).
    Disparo DisparoAgua(int c, int r);
    // Enemy slot k is sunk by the shot `res` describes: water around it, the count, the victory.
    void Hundir(int k, Disparo& res);

    std::array<Barco, 18> barcos_{};
    std::array<Hueco, 18> huecos_{};
    Cuadricula tablero_{};
    Cuadricula tableroEnemigo_{};
    Cuadricula disparos_{};
    std::array<int, 2> posInicio_{0, 0};
    int porColocar_ = NumBarcos;
    bool colocando_ = true;
    int barcosEnemigos_ = NumBarcos;
    std::array<bool, 2> listo_{false, false};
    bool listoPendiente_ = false;
    bool esperando_ = false;
    bool recibiendo_ = false;
    bool flotaRecibida_ = false;
};

// Names and lengths of slots 1..7.
std::string_view NombreBarco(int slot);
int LargoBarco(int slot);

}  // namespace quintaval::bar
