/*
 * Writes the sign apart from the magnitude, since -1 / 2 is 0 and would lose it: -1 gives "-0,5".
 */
#include "comun/estado_partida.h"

namespace quintaval {

std::string TextoPuntos(int mediosPuntos) {
    const bool negativo = mediosPuntos < 0;
    // Widened before negating, because the lowest int has no positive counterpart.
    const long long m = negativo ? -static_cast<long long>(mediosPuntos) : mediosPuntos;
    std::string texto = negativo ? "-" : "";
    texto += std::to_string(m / 2);
    if (m % 2 != 0) texto += ",5";
    return texto;
}

}  // namespace quintaval
