// What two copies of Quintaval may agree to add to the documented protocol.
// A client that knows its server is Quintaval (its local-network announcement or
// its invitation link says so) sends "Extensiones|" with what it offers as the
// first thing after the acceptance; only such a client ever sends it, and a
// server answers only that, so a peer that speaks the plain protocol never sees
// a byte of it. The server answers with what both offer; the agreement holds for
// the connection. Plain C++, no Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quintaval {

inline constexpr std::string_view ClaveExtensiones = "Extensiones|";
// Two decimal digits of the negotiation's version, four hex digits of features:
// fixed, so that a split text is held whole.
inline constexpr int LargoDatosExtensiones = 6;

// The negotiation this program speaks; announced as "extensiones=" on the local
// network and as "?extensiones=" in invitation links.
inline constexpr int VersionExtensiones = 1;

// One bit per feature.
enum class Extension : std::uint16_t {
    JuegoLimpio = 1,  // hidden fleets and armies committed and opened, not sent in the clear
    Reconexion = 2,   // a dropped link is taken up again where it was (comun/sesion.h)
};

struct Extensiones {
    int Version = 0;  // 0: nothing agreed
    std::uint16_t Funciones = 0;

    bool Tiene(Extension e) const { return Version > 0 && (Funciones & std::uint16_t(e)) != 0; }
    bool operator==(const Extensiones&) const = default;
};

// What this program offers.
inline constexpr Extensiones ExtensionesPropias{
    VersionExtensiones, std::uint16_t(std::uint16_t(Extension::JuegoLimpio) | std::uint16_t(Extension::Reconexion))};

// "010003" for version 1 with fair play and reconnection.
std::string TextoExtensiones(const Extensiones& e);
// Exactly six characters: version 01..99, four lowercase hex digits.
std::optional<Extensiones> LeerExtensiones(std::string_view datos);

// What the server answers to an offer: the lower version, the features both know.
Extensiones Acordar(const Extensiones& propias, const Extensiones& ofrecidas);
// Whether a server's answer can follow what the client offered: nothing above it.
bool RespuestaValida(const Extensiones& ofrecidas, const Extensiones& respuesta);

// The server's reading of the first bytes a client sends: an offer there is
// taken off before the message splitter sees the rest. A client that does not
// begin with the keyword is passed through untouched from its first byte.
class SaludoCliente {
public:
    // What goes on to the splitter (maybe nothing while a split keyword waits).
    std::string Filtrar(std::string_view llegada);
    bool Decidido() const { return decidido_; }
    // The offer read; nullopt when the client made none or it was malformed.
    const std::optional<Extensiones>& Oferta() const { return oferta_; }

private:
    std::string retenido_;
    bool decidido_ = false;
    std::optional<Extensiones> oferta_;
};

}  // namespace quintaval
