/*
 * Writes, reads and agrees on extension offers, and separates a client's offer from the first
 * bytes it sends. An offer is a two-digit decimal version followed by the function bits in
 * lowercase hex. SaludoCliente holds bytes back until they either complete keyword and offer or
 * stop matching the keyword; from then on Filtrar passes everything through.
 */
#include "comun/extensiones.h"

#include <algorithm>

namespace quintaval {

namespace {

int ValorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string TextoExtensiones(const Extensiones& e) {
    constexpr char Hex[] = "0123456789abcdef";
    // Keeps the version to two digits: 7 is written "07" and 120 is written "99".
    const int v = std::clamp(e.Version, 0, 99);
    std::string t{char('0' + v / 10), char('0' + v % 10)};
    for (int corrimiento = 12; corrimiento >= 0; corrimiento -= 4) t.push_back(Hex[(e.Funciones >> corrimiento) & 0xF]);
    return t;
}

std::optional<Extensiones> LeerExtensiones(std::string_view datos) {
    if (datos.size() != std::size_t(LargoDatosExtensiones)) return std::nullopt;
    if (datos[0] < '0' || datos[0] > '9' || datos[1] < '0' || datos[1] > '9') return std::nullopt;
    Extensiones e;
    e.Version = (datos[0] - '0') * 10 + (datos[1] - '0');
    // Version 0 is refused here, so TextoExtensiones can write a text that does not read back.
    if (e.Version < 1) return std::nullopt;
    for (std::size_t i = 2; i < datos.size(); ++i) {
        const int v = ValorHex(datos[i]);
        if (v < 0) return std::nullopt;
        e.Funciones = std::uint16_t(e.Funciones << 4 | v);
    }
    return e;
}

Extensiones Acordar(const Extensiones& propias, const Extensiones& ofrecidas) {
    if (propias.Version < 1 || ofrecidas.Version < 1) return {};
    // The lower version and the common bits: versions 2 and 1 with functions 6 and 3 give version
    // 1 and function 2.
    return {std::min(propias.Version, ofrecidas.Version), std::uint16_t(propias.Funciones & ofrecidas.Funciones)};
}

bool RespuestaValida(const Extensiones& ofrecidas, const Extensiones& respuesta) {
    // An answer may only narrow the offer: with 6 offered, 2 passes and 8 does not.
    return respuesta.Version >= 1 && respuesta.Version <= ofrecidas.Version &&
           (respuesta.Funciones & ~ofrecidas.Funciones) == 0;
}

std::string SaludoCliente::Filtrar(std::string_view llegada) {
    if (decidido_) return std::string(llegada);
    retenido_.append(llegada);
    const std::size_t largo = ClaveExtensiones.size() + std::size_t(LargoDatosExtensiones);
    if (retenido_.size() < ClaveExtensiones.size()) {
        // Still the start of the keyword: wait for the rest.
        if (ClaveExtensiones.starts_with(retenido_)) return {};
    } else if (retenido_.starts_with(ClaveExtensiones)) {
        if (retenido_.size() < largo) return {};
        // A malformed offer leaves oferta_ empty but is still removed from the stream, and the
        // decision is final.
        oferta_ = LeerExtensiones(std::string_view(retenido_).substr(ClaveExtensiones.size(), LargoDatosExtensiones));
        decidido_ = true;
        std::string resto = retenido_.substr(largo);
        retenido_.clear();
        return resto;
    }
    // Not the keyword: everything held, earlier calls' bytes included, is given back in order, and
    // the swap leaves retenido_ empty.
    decidido_ = true;
    std::string todo;
    todo.swap(retenido_);
    return todo;
}

}  // namespace quintaval
