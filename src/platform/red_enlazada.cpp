/*
 * Makes the network module linked into the program the default transport.
 */
#include "platform/red_enlazada.h"

#include "platform/red_diferida.h"

namespace quintaval {

void UsarRedEnlazada() {
    static TransporteDeModulo tcp([](QString&) { return &ModuloRedEnlazado(); });
    CambiarTransportePorDefecto(&tcp);
}

}  // namespace quintaval
