#pragma once

#include <memory>

#include "red/modulo_red.h"

namespace quintaval {

// How soon a silent link is given up: keep-alive probes after `Inactivo` seconds
// of quiet, every `Intervalo` seconds, `Sondeos` unanswered ones end it; data left
// unacknowledged `LimiteMs` ends it too. Probes carry no data, so a peer that
// only thinks is never cut and the protocol's bytes stay the same.
struct LatidoTcp {
    int Inactivo = 20;
    int Intervalo = 5;
    int Sondeos = 4;
    int LimiteMs = 45000;
};

// For every link made from now on; tests shorten it.
void EstablecerLatidoTcp(const LatidoTcp& latido);
LatidoTcp LatidoTcpActual();

// Streams over real TCP sockets; listening takes every interface.
std::unique_ptr<Flujo> NuevoFlujoTcp();
std::unique_ptr<Escucha> NuevaEscuchaTcp();

}  // namespace quintaval
