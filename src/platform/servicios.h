#pragma once

#include <functional>
#include <memory>

namespace quintaval {

class Descubrimiento;
class Dialogos;
class MapeoPuerto;
class Reproductores;
class Transporte;
struct Programa;

// What a game window gets from the program when it is created. One struct, so
// that a new service reaches every window without touching their constructors.
struct Servicios {
    // The program-wide values (role, port, server address).
    Programa* Valores = nullptr;
    // Every box, question, menu and file dialog.
    Dialogos* Cajas = nullptr;
    // Finding the other player on the local network (DNS-SD): a listening
    // window announces itself, a client's "CONECTAR" offers what it found.
    // None: the address is always typed. It must outlive the window.
    Descubrimiento* RedLocal = nullptr;
    // The window's sound players; the game's default when empty.
    std::function<std::unique_ptr<Reproductores>()> CrearSonidos;
    // What the window's link runs on; TCP when empty. It must outlive the window.
    Transporte* Red = nullptr;
    // Opening a listening window's port on the home router; none: it is not tried.
    // It must outlive the window.
    MapeoPuerto* Mapeo = nullptr;
    // Longest a client's attempt to connect may take before it is given up, in ms.
    int EsperaConexionMs = 15000;
    // Reconnecting after a drop (between two copies that agreed to it): the
    // client's first pause before calling again, doubled after each failed
    // attempt up to the longest; how long the server gives a caller to prove it
    // is the other player; how long the window waits before asking whether to
    // go on waiting. All in ms.
    int PausaReconexionMs = 1000;
    int PausaReconexionMaximaMs = 15000;
    int EsperaPruebaMs = 5000;
    int AvisoEsperaMs = 10 * 60 * 1000;
    // While such a link is up, a sign of life goes out this often, and a link
    // that has brought nothing for the longest is taken for dropped, well before
    // TCP would tell. 0 sends none and waits for TCP. In ms.
    int LatidoMs = 2000;
    int SilencioMaximoMs = 10000;
    // Called once the window has closed; true when the whole program should end.
    std::function<void(bool terminarPrograma)> AlCerrar;
};

}  // namespace quintaval
