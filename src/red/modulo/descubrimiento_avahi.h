#pragma once

#include <memory>

#include "red/modulo_red.h"

namespace quintaval {

// DNS-SD through the Avahi daemon, over D-Bus, on Qt's event loop. It speaks to
// the daemon from the first announcement or browse on; a daemon that is not
// running, or that starts, stops or restarts later, is followed quietly: while
// there is none nothing is announced or found.
class DescubrimientoAvahi : public DescubrimientoCrudo {
public:
    DescubrimientoAvahi();
    ~DescubrimientoAvahi() override;

    std::unique_ptr<AnuncioRed> Anunciar(const DatosAnuncio& datos) override;
    std::unique_ptr<BusquedaCruda> Buscar(const QString& tipo, AvisosBusqueda& avisos) override;

    // The daemon answers and its host name is in place.
    bool EnMarcha() const;

    class Motor;

private:
    std::unique_ptr<Motor> motor_;
};

}  // namespace quintaval
