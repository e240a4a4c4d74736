// Opening the listening port on the home router (UPnP-IGD, NAT-PMP), so that a
// player across the internet can reach this window. Asked off the UI thread:
// nothing here ever makes the window wait.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quintaval {

struct ResultadoMapeo {
    // The router forwards the port: the address and port the other player must use.
    bool Abierto = false;
    std::string DireccionExterna;
    int PuertoExterno = 0;
    // Why not, in plain Spanish words, when it is not open ("el router no permite
    // abrir el puerto automáticamente", the router's error in words…).
    std::string Motivo;
    // The router's own external address is private or shared (RFC 1918,
    // 100.64.0.0/10): this connection cannot receive games from the internet.
    bool DireccionCompartida = false;
};

// A mapping held open: renewed while it lives, deleted when it goes.
class LicenciaMapeo {
public:
    virtual ~LicenciaMapeo() = default;
};

class MapeoPuerto {
public:
    virtual ~MapeoPuerto() = default;
    // Starts opening TCP `puerto` and returns at once; `alTerminar` runs later on
    // the UI thread, once, unless the licence is gone by then.
    virtual std::unique_ptr<LicenciaMapeo> Abrir(int puerto, std::function<void(const ResultadoMapeo&)> alTerminar) = 0;
};

}  // namespace quintaval
