// Two windows that agree to reconnect, for the tests that cut their link.
#pragma once

#include <functional>
#include <memory>

#include "support/dos_ventanas.h"
#include "support/red_en_proceso.h"

namespace quintaval::pruebas {

// Calling back at once, so that a test waits for nothing but events.
inline Servicios ReconexionRapida(Servicios s) {
    s.PausaReconexionMs = 1;
    s.PausaReconexionMaximaMs = 4;
    return s;
}

// Calling back at once, with signs of life every 50 ms and a link silent for
// `silencioMs` taken for dropped: for the tests of a path that dies without a word.
inline std::function<Servicios(Servicios)> ConSenalesDeVida(int silencioMs) {
    return [silencioMs](Servicios s) {
        s = ReconexionRapida(s);
        s.LatidoMs = 50;
        s.SilencioMaximoMs = silencioMs;
        return s;
    };
}

// A server and a client window of `crear` over `red`, each built from its
// services as `ajuste` leaves them; the client knows its server is a copy of
// this program, as an invitation says, so the two agree on the extensions.
inline std::unique_ptr<DosVentanas> VentanasReanudables(std::function<VentanaJuego*(const Servicios&)> crear,
                                                        RedEnProceso& red,
                                                        std::function<Servicios(Servicios)> ajuste = ReconexionRapida) {
    auto fabrica = [crear, ajuste](const Servicios& s) { return crear(ajuste(s)); };
    auto d = std::make_unique<DosVentanas>(fabrica, fabrica, &red);
    d->programaCliente.DireccionInvitacion = QStringLiteral("127.0.0.1");
    d->programaCliente.ExtensionesInvitacion = 1;
    return d;
}

// Neither window waits for the other.
inline bool Juntos(const DosVentanas& d) { return !d.servidor->EsperandoAlOtro() && !d.cliente->EsperandoAlOtro(); }

// Both windows can take a dropped link up again.
inline bool Reanudables(const DosVentanas& d) {
    for (const VentanaJuego* v : {d.servidor.data(), d.cliente.data()})
        if (!v->SesionReanudable() || !v->SesionReanudable()->Reanudable()) return false;
    return true;
}

}  // namespace quintaval::pruebas
