/*
 * Ties the network module's abstract factory to its TCP streams and listeners and its Avahi
 * discovery.
 */
#include "platform/modulo_red.h"

#include "platform/descubrimiento_avahi.h"
#include "platform/transporte_tcp.h"

namespace quintaval {

namespace {

// TCP on Qt Network, DNS-SD through the Avahi daemon.
class ModuloTcpAvahi : public ModuloRed {
public:
    std::unique_ptr<FlujoCrudo> NuevoFlujo() override { return NuevoFlujoTcp(); }
    std::unique_ptr<EscuchaCruda> NuevaEscucha() override { return NuevaEscuchaTcp(); }
    std::unique_ptr<DescubrimientoCrudo> NuevoDescubrimiento() override {
        return std::make_unique<DescubrimientoAvahi>();
    }
};

}  // namespace

ModuloRed& ModuloRedEnlazado() {
    // Built on the first call and shared by all later ones; callers get a reference and must not
    // delete it.
    static ModuloTcpAvahi modulo;
    return modulo;
}

}  // namespace quintaval
