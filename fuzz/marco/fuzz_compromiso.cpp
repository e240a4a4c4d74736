// Salted commitments and the negotiation's texts. The input gives a context, a
// value and a salt, then a forged opening (another context, value or salt),
// then texts taken as a received salt, a received commitment and a client's
// first bytes. A true opening always opens; a forged one never does; a received
// text is a salt or a commitment only in its exact shape, and reads back as
// written; a client's offer is taken off its first bytes however they are cut.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comun/compromiso.h"
#include "comun/extensiones.h"
#include "exigir.h"
#include "lector.h"

using namespace quintaval;

namespace {

Sal LeerSalDe(LectorBytes& l) {
    Sal s{};
    for (auto& b : s) b = l.Byte();
    return s;
}

std::string Texto(LectorBytes& l) { return std::string(l.Trozo(l.Byte() % 80)); }

SIN_COBERTURA bool EsHexMinuscula(const std::string& t) {
    for (const char c : t)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    LectorBytes l(datos, tamano);
    const std::string contexto = Texto(l);
    const std::string valor = Texto(l);
    const Sal sal = LeerSalDe(l);
    const std::string c = Compromiso(contexto, valor, sal);
    Exigir(EsCompromiso(c) && EsHexMinuscula(c));
    Exigir(Abre(c, contexto, valor, sal));
    Exigir(LeerSal(TextoSal(sal)) == sal);

    // A forged opening: one field changed, or all of them.
    std::string otroContexto = contexto, otroValor = valor;
    Sal otraSal = sal;
    switch (l.Byte() % 4) {
    case 0: otroContexto = Texto(l); break;
    case 1: otroValor = Texto(l); break;
    case 2: otraSal = LeerSalDe(l); break;
    default:
        otroContexto = Texto(l);
        otroValor = Texto(l);
        otraSal = LeerSalDe(l);
    }
    const bool igual = otroContexto == contexto && otroValor == valor && otraSal == sal;
    Exigir(Abre(c, otroContexto, otroValor, otraSal) == igual);

    // What a peer could send as a salt or as a commitment.
    const std::string salRecibida(l.Trozo(l.Byte() % 40));
    const auto leida = LeerSal(salRecibida);
    Exigir(leida.has_value() == (salRecibida.size() == LargoTextoSal && EsHexMinuscula(salRecibida)));
    if (leida) Exigir(TextoSal(*leida) == salRecibida);
    const std::string compromisoRecibido(l.Trozo(l.Byte() % 72));
    Exigir(Abre(compromisoRecibido, contexto, valor, sal) == (compromisoRecibido == c));

    // A client's first bytes, cut in two.
    const std::string primeros(l.Trozo(l.Byte() % 64));
    const std::size_t corte = primeros.empty() ? 0 : l.Byte() % (primeros.size() + 1);
    SaludoCliente saludo;
    std::string pasa = saludo.Filtrar(std::string_view(primeros).substr(0, corte));
    pasa += saludo.Filtrar(std::string_view(primeros).substr(corte));
    const std::size_t largoOferta = ClaveExtensiones.size() + std::size_t(LargoDatosExtensiones);
    if (primeros.starts_with(ClaveExtensiones) && primeros.size() >= largoOferta) {
        Exigir(saludo.Decidido() && pasa == primeros.substr(largoOferta));
        const auto oferta =
            LeerExtensiones(std::string_view(primeros).substr(ClaveExtensiones.size(), LargoDatosExtensiones));
        Exigir(saludo.Oferta() == oferta);
        if (oferta)
            Exigir(TextoExtensiones(*oferta) == primeros.substr(ClaveExtensiones.size(), LargoDatosExtensiones));
    } else if (saludo.Decidido()) {
        // Nothing taken from a client that did not begin with the keyword.
        Exigir(pasa == primeros && !saludo.Oferta());
    } else {
        Exigir(pasa.empty() && std::string(ClaveExtensiones).starts_with(primeros.substr(0, ClaveExtensiones.size())));
    }
    return 0;
}
