/*
 * Translates between the wire text of this game's messages and typed values, with the keyword
 * table serving both directions.
 */
#include "games/tres_en_raya/mensajes_ter.h"

#include "comun/texto_vb.h"
#include "games/tres_en_raya/reglas_ter.h"

namespace quintaval::ter {

std::optional<EtiquetaTER> EtiquetaDe(const Mensaje& mensaje) {
    // The position in the table is the enum value, so both must keep the same order.
    for (std::size_t i = 0; i < std::size(MensajesTER); ++i)
        if (mensaje.Es(MensajesTER[i].Clave)) return static_cast<EtiquetaTER>(i);
    return std::nullopt;
}

std::optional<JugadaRecibida> DecodificarJugada(std::string_view campos) {
    const size_t barra = campos.find('|');
    if (barra == std::string_view::npos) return std::nullopt;
    // Only the origin may be -1, for a new mark: "-1|4" gives desde -1 and hasta 4.
    const auto desde = EnteroInicial(campos, -1, NumCasillas - 1);
    const auto hasta = EnteroInicial(campos.substr(barra + 1), 0, NumCasillas - 1);
    if (!desde || !hasta) return std::nullopt;
    return JugadaRecibida{*desde, *hasta};
}

std::string CodificarJugada(int desde, int hasta) {
    return std::string(TextoEtiqueta(EtiquetaTER::Jugada)) + std::to_string(desde) + "|" + std::to_string(hasta);
}

std::string CodificarVictoria(int ganador) {
    return std::string(TextoEtiqueta(EtiquetaTER::HaGanado)) + std::to_string(ganador);
}

}  // namespace quintaval::ter
