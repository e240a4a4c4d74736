// The one symbol the network module shows the program.
#include <QtGlobal>

#include "red/modulo/modulo_tcp_avahi.h"

extern "C" Q_DECL_EXPORT quintaval::ModuloRed* QuintavalCrearRed(int version) {
    if (version != quintaval::VersionModuloRed) return nullptr;
    return &quintaval::ModuloTcpAvahi();
}
