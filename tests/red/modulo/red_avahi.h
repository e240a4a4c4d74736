// The program's discovery over the Avahi client linked in, as the program
// has it once the network module is open.
#pragma once

#include "platform/red_diferida.h"
#include "red/modulo/descubrimiento_avahi.h"

namespace quintaval::pruebas {

class RedAvahi : public DescubrimientoDeModulo {
public:
    RedAvahi() : RedAvahi(new DescubrimientoAvahi) {}
    // The daemon answers and its host name is in place.
    bool EnMarcha() const { return avahi_->EnMarcha(); }

private:
    explicit RedAvahi(DescubrimientoAvahi* avahi)
        : DescubrimientoDeModulo(std::unique_ptr<DescubrimientoCrudo>(avahi)), avahi_(avahi) {}

    DescubrimientoAvahi* avahi_;
};

}  // namespace quintaval::pruebas
