#pragma once

// Port mapping on the home router through libminiupnpc (UPnP-IGD) and libnatpmp
// (NAT-PMP), on a worker thread of each licence.
#include <QString>
#include <optional>

#include "red/modulo_red.h"

namespace quintaval {

// A router's external address checked as untrusted text: a dotted IPv4 address
// and whether it is private or shared (10/8, 172.16/12, 192.168/16, 100.64/10);
// nothing when it is not one.
struct DireccionRouter {
    QString Texto;
    bool Compartida = false;
};
std::optional<DireccionRouter> LeerDireccionRouter(const char* texto);

// A UPnP error code (or a miniupnpc failure) in words.
QString MotivoErrorUpnp(int codigo);

inline constexpr const char* MotivoSinRouter = "el router no permite abrir el puerto automáticamente";
inline constexpr const char* MotivoIncomprensible = "el router ha respondido algo que no se entiende";

// Time-outs, in ms: discovery of each protocol, and the longest the licence's
// destructor waits for its worker before leaving it behind.
inline constexpr int EsperaDescubrimientoMs = 2000;
inline constexpr int EsperaCierreMs = 2000;
// Lease asked for, in seconds; renewed at half of it.
inline constexpr int LeaseMapeoS = 3600;

// The module's, with LeaseMapeoS.
MapeoRouterRed& MapeoRouterDelModulo();
// With a lease of its own (tests, where an hour is too long to see a renewal).
std::unique_ptr<MapeoRouterRed> NuevoMapeoRouter(int leaseS);

}  // namespace quintaval
