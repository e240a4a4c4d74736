// Invitation links, "quintaval://address:port/TAG", with "?extensiones=N" when
// the server speaks version N of the extensions two copies may agree on: what a server's player
// sends so that the other program opens as a client of that game, with the
// address ready. A link comes from outside, so every part is checked here
// before anything uses it. Plain C++, no Qt.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quintaval {

// Longer than any real link (a 253-byte host name fits), short enough to show.
inline constexpr std::size_t LargoMaximoInvitacion = 300;

struct Invitacion {
    std::string Direccion;  // IPv6 without its brackets, with its zone ("fe80::1%eth0")
    int Puerto = 0;         // 1..65535
    std::string Etiqueta;   // one of the tags the caller offered
    int Extensiones = 0;    // the server's "?extensiones=": 0 for an old link
};

struct LecturaInvitacion {
    std::optional<Invitacion> Valor;
    std::string Motivo;  // in Spanish, why there is no value
};

// Reads `texto` as "quintaval://address:port/TAG": the scheme in any case,
// the port required, the tag exactly one of `etiquetas`, nothing after it but
// "?extensiones=" and a number 1..9999.
LecturaInvitacion LeerInvitacion(std::string_view texto, std::span<const std::string> etiquetas);

// The link LeerInvitacion reads back as these three; an IPv6 address is bracketed.
std::string TextoInvitacion(std::string_view direccion, int puerto, std::string_view etiqueta, int extensiones = 0);

}  // namespace quintaval
