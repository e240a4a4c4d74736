#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "comun/estado_partida.h"

// Naval battle rules: fleets, the three boards, placing, firing and the wire
// codecs. Plain C++; PartidaBAR shows, draws and sends what they return.
namespace quintaval::bar {

inline constexpr int Lado = 10;
inline constexpr int NumBarcos = 7;
inline constexpr int PrimerEnemigo = 11;  // enemy slot of own slot i is 10 + i
inline constexpr int CodigoAgua = 20;
inline constexpr int CodigoImpacto = 21;
inline constexpr int LargoFlota = 35;   // characters after "Datos|"
inline constexpr int LargoInforme = 3;  // characters after "Jug|"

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

enum class ResultadoDisparo { Ignorado, Espere, Agua, Tocado, Repetido, Hundido, Victoria };

struct Disparo {
    ResultadoDisparo Resultado = ResultadoDisparo::Ignorado;
    std::string Estado;          // status line
    std::string Informe;         // shot report to send
    std::vector<Celda> Cambios;  // on FG1
    std::vector<Sonido> Sonidos;
    bool EstadoBarcos = false;  // rebuild the fleet status table
};

struct Recepcion {
    std::string Registro;        // log line
    std::vector<Celda> Cambios;  // on FG2
    std::vector<Sonido> Sonidos;
    bool EstadoBarcos = false;
};

struct InformeDisparo {
    int Col = 0;
    int Fila = 0;
    bool Impacto = false;
};

// A checked fleet: per own slot 1..7 of the sender, its four coordinates.
struct FlotaRival {
    std::array<std::array<int, 5>, NumBarcos + 1> Coor{};
};

enum class Fase { Colocando, Esperando, Disparando };

class ReglasBAR {
public:
    ReglasBAR() { Reiniciar(); }

    // The model part of the reset; Recibiendo and Esperando are left alone.
    void Reiniciar();

    Fase FaseActual() const;
    bool AmbosListos() const { return Listo[0] && Listo[1]; }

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

    // The local player fires at enemy cell (c, r).
    Disparo Disparar(int c, int r, EstadoPartida& partida);
    // Applies a checked shot report of the other player; nullopt when it does
    // not count now (phase, turn, game over, no own ship under a hit).
    std::optional<Recepcion> RecibirDisparo(const InformeDisparo& informe, EstadoPartida& partida);

    // "Datos|" and the 35 characters of the own fleet.
    std::string CodificarFlota() const;
    // Stores a checked enemy fleet (once per game) and sets BarcosEnemigos.
    bool GuardarFlota(const FlotaRival& flota);
    bool FlotaRecibida() const { return flotaRecibida_; }

    // The own placed ships as initials, for FG2.
    std::vector<Celda> InicialesPropias() const;

    // Own ship cells not yet hit.
    int CasillasPropiasIntactas() const;

    std::array<Barco, 18> Barcos{};
    std::array<Hueco, 18> Huecos{};
    std::array<std::array<int, Lado + 1>, Lado + 1> Tablero{};
    std::array<std::array<int, Lado + 1>, Lado + 1> TableroEnemigo{};
    std::array<std::array<int, Lado + 1>, Lado + 1> Disparos{};
    std::array<int, 2> PosInicio{0, 0};
    int PorColocar = NumBarcos;
    bool Colocando = true;
    int BarcosEnemigos = NumBarcos;
    std::array<bool, 2> Listo{false, false};
    // The other player's readiness came before his fleet: it counts once the fleet is stored.
    bool ListoPendiente = false;
    bool Esperando = false;
    bool Recibiendo = false;

private:
    // Position of (c, r) inside the ship of slot k, 0 when outside it.
    int Posicion(int k, int c, int r) const;

    bool flotaRecibida_ = false;
};

// Names and lengths of slots 1..7.
std::string_view NombreBarco(int slot);
int LargoBarco(int slot);

// Shot report "Jug|" + column + 40, row + 40, "A" or "I".
std::string CodificarDisparo(int c, int r, bool impacto);
// The three characters after "Jug|": both coordinates 1..10, then "A" or "I".
std::optional<InformeDisparo> DecodificarDisparo(std::string_view p);

// The 35 characters after "Datos|": each slot 11..17 exactly once, coordinates
// 1..10, straight, of its slot's length, ends ordered. On failure, the text of
// the error box.
std::variant<FlotaRival, std::string> DecodificarFlota(std::string_view d);

}  // namespace quintaval::bar
