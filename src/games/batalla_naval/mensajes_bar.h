// The naval messages on the wire: their table for the frame's splitter and the
// encoders and decoders of their data. Plain C++; texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "comun/compromiso.h"
#include "comun/separador.h"
#include "games/batalla_naval/reglas_bar.h"

namespace quintaval::bar {

inline constexpr int LargoFlota = 35;   // characters after "Datos|"
inline constexpr int LargoInforme = 3;  // characters after "Jug|"

// Fair play: the cells by index (column − 1) × 10 + row − 1.
inline constexpr int NumCasillas = Lado * Lado;
inline constexpr int LargoCompromisos = NumCasillas * int(LargoTextoCompromiso);
inline constexpr int LargoCasillaAbierta = 1 + int(LargoTextoSal);  // "0" or "1", then the salt
inline constexpr int LargoApertura = NumCasillas * LargoCasillaAbierta;
inline constexpr int LargoTiro = 2;
// Cell, result, the cell opened; then a sunk ship's slot and ends, "0((((" otherwise.
inline constexpr int LargoRespuesta = 2 + 1 + LargoCasillaAbierta + 1 + 4;

enum class EtiquetaBAR : int16_t {
    Listo,     // "Listo|": the fleet sent is complete
    HaGanado,  // "Haganado|": the sender sank the whole fleet
    Disparo,   // "Jug|" and three characters: a shot and what it found
    Flota,     // "Datos|" and the 35 characters of the sender's fleet
    // Fair play, once both copies agreed on it:
    Compromisos,  // "Compromisos|": the sender's fleet committed, cell by cell, instead of "Datos|"
    Tiro,         // "Tiro|" and a cell: a shot whose result the other player gives
    Respuesta,    // "Resultado|": the result of a shot, with the cell's commitment opened
    Apertura,     // "Apertura|": at the end, every cell of the sender's fleet opened
};

// The messages in the order of EtiquetaBAR. Within one text readiness and a
// victory go before the replay answers, in that order; then the shot reports,
// then the fleet.
inline constexpr TipoMensaje MensajesBAR[] = {
    {"Listo|", FormaMensaje::Fija, 0, OrdenAntesDeSeguir},
    {"Haganado|", FormaMensaje::Fija, 0, OrdenAntesDeSeguir + 1},
    {"Jug|", FormaMensaje::Fija, LargoInforme, OrdenTrasSeguir},
    {"Datos|", FormaMensaje::Fija, LargoFlota, OrdenTrasSeguir + 1},
    {.Clave = "Compromisos|",
     .Forma = FormaMensaje::Fija,
     .Largo = LargoCompromisos,
     .Orden = OrdenTrasSeguir + 1,
     .Negociado = true},
    {.Clave = "Tiro|", .Forma = FormaMensaje::Fija, .Largo = LargoTiro, .Orden = OrdenTrasSeguir, .Negociado = true},
    {.Clave = "Resultado|",
     .Forma = FormaMensaje::Fija,
     .Largo = LargoRespuesta,
     .Orden = OrdenTrasSeguir,
     .Negociado = true},
    // Before the replay answers that may follow it in one text.
    {.Clave = "Apertura|",
     .Forma = FormaMensaje::Fija,
     .Largo = LargoApertura,
     .Orden = OrdenAntesDeSeguir + 2,
     .Negociado = true},
};

static_assert(std::size(MensajesBAR) == std::size_t(EtiquetaBAR::Apertura) + 1);

constexpr std::string_view TextoEtiqueta(EtiquetaBAR e) { return MensajesBAR[std::size_t(e)].Clave; }
// The tag of a message of the table; nullopt for any other.
std::optional<EtiquetaBAR> EtiquetaDe(const Mensaje& mensaje);

std::string CodificarListo();
std::string CodificarVictoria();

// Shot report "Jug|" + column + 40, row + 40, "A" or "I".
std::string CodificarDisparo(int c, int r, bool impacto);
// The three characters after "Jug|": both coordinates 1..10, then "A" or "I".
std::optional<InformeDisparo> DecodificarDisparo(std::string_view p);

// "Datos|" and, for each own slot 1..7 in order, its code 11..17 and its four
// coordinates, each + 40.
std::string CodificarFlota(const ReglasBAR& reglas);
// The 35 characters after "Datos|": each slot 11..17 exactly once, coordinates
// 1..10, straight, of its slot's length, ends ordered. On failure, the text of
// the error box.
std::variant<FlotaRival, std::string> DecodificarFlota(std::string_view d);

// ---- Fair play ----

// What one cell holds, as committed and opened.
struct CasillaAbierta {
    bool Barco = false;
    Sal SalCasilla{};
};

// The result a side gives of a shot at its sea.
enum class ResultadoTiro : char { Agua = 'A', Tocado = 'I', Hundido = 'H' };

struct RespuestaTiro {
    int Col = 0;
    int Fila = 0;
    ResultadoTiro Resultado = ResultadoTiro::Agua;
    CasillaAbierta Abierta;
    // A sunk ship: its own slot 1..7 and its ends, ordered.
    int Barco = 0;
    std::array<int, 5> Coor{};
};

// "Compromisos|" and the 100 commitments in cell order.
std::string CodificarCompromisos(const std::array<std::string, NumCasillas>& compromisos);
// Exactly 100 commitments of 64 lowercase hex digits each.
std::optional<std::array<std::string, NumCasillas>> DecodificarCompromisos(std::string_view d);

std::string CodificarTiro(int c, int r);
std::optional<std::array<int, 2>> DecodificarTiro(std::string_view d);

std::string CodificarRespuesta(const RespuestaTiro& r);
// Every field range-checked: the cell, the result, the opened value and salt;
// a sunk ship's slot 1..7 and ends 1..10, nothing but "0((((" for any other result.
std::optional<RespuestaTiro> DecodificarRespuesta(std::string_view d);

std::string CodificarApertura(const std::array<CasillaAbierta, NumCasillas>& casillas);
std::optional<std::array<CasillaAbierta, NumCasillas>> DecodificarApertura(std::string_view d);

}  // namespace quintaval::bar
