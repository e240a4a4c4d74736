/*
 * Puts TCP streams, Avahi discovery and router port mapping behind one ModuloRed: each stream,
 * listener or discovery is a new object the caller owns, while the router mapper is lent by
 * reference.
 */
#include "red/modulo/modulo_tcp_avahi.h"

#include "red/modulo/descubrimiento_avahi.h"
#include "red/modulo/mapeo_router.h"
#include "red/modulo/transporte_tcp.h"

namespace quintaval {

namespace {

class TcpAvahi : public ModuloRed {
public:
    std::unique_ptr<Flujo> NuevoFlujo() override { return NuevoFlujoTcp(); }
    std::unique_ptr<Escucha> NuevaEscucha() override { return NuevaEscuchaTcp(); }
    std::unique_ptr<DescubrimientoCrudo> NuevoDescubrimiento() override {
        return std::make_unique<DescubrimientoAvahi>();
    }
    MapeoRouterRed& MapeoRouter() override { return MapeoRouterDelModulo(); }
};

}  // namespace

ModuloRed& ModuloTcpAvahi() {
    // Built on the first call, once even if threads race for it, and destroyed at program exit.
    static TcpAvahi modulo;
    return modulo;
}

}  // namespace quintaval
