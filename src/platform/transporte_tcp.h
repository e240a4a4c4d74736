#pragma once

#include "platform/transporte.h"

namespace quintaval {

// Streams over real TCP sockets; listening takes every interface.
class TransporteTcp : public Transporte {
public:
    // The one every connection uses when it is given none.
    static TransporteTcp& Comun();

    Escucha* NuevaEscucha(QObject* padre) override;
    Flujo* NuevoFlujo(QObject* padre) override;
};

}  // namespace quintaval
