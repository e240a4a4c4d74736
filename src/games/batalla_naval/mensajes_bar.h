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

#include "comun/separador.h"
#include "games/batalla_naval/reglas_bar.h"

namespace quintaval::bar {

inline constexpr int LargoFlota = 35;   // characters after "Datos|"
inline constexpr int LargoInforme = 3;  // characters after "Jug|"

enum class EtiquetaBAR : int16_t {
    Listo,     // "Listo|": the fleet sent is complete
    HaGanado,  // "Haganado|": the sender sank the whole fleet
    Disparo,   // "Jug|" and three characters: a shot and what it found
    Flota,     // "Datos|" and the 35 characters of the sender's fleet
};

// The messages in the order of EtiquetaBAR. Within one text readiness and a
// victory go before the replay answers, in that order; then the shot reports,
// then the fleet.
inline constexpr TipoMensaje MensajesBAR[] = {
    {"Listo|", FormaMensaje::Fija, 0, OrdenAntesDeSeguir},
    {"Haganado|", FormaMensaje::Fija, 0, OrdenAntesDeSeguir + 1},
    {"Jug|", FormaMensaje::Fija, LargoInforme, OrdenTrasSeguir},
    {"Datos|", FormaMensaje::Fija, LargoFlota, OrdenTrasSeguir + 1},
};

static_assert(std::size(MensajesBAR) == std::size_t(EtiquetaBAR::Flota) + 1);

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

}  // namespace quintaval::bar
