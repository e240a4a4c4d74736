/*
 * Turns an invitation link into its address, port, game tag and extensions number, and builds a
 * link from those parts. Reading is a chain of refusals: length, characters and scheme come first,
 * then the query is cut off, and the remainder is split at its first slash into address with port,
 * and tag. Addresses are judged by their form alone; no name is looked up. The first failure
 * returns its reason without a value, so a caller gets either a completely filled invitation or
 * none.
 */
#include "comun/invitacion.h"

#include <algorithm>

namespace quintaval {

namespace {

// Must stay in lower case: the comparison in LeerInvitacion lowers the link's letters, not these.
constexpr std::string_view Esquema = "quintaval://";
constexpr std::string_view ConsultaExtensiones = "extensiones=";

bool EsDigito(char c) { return c >= '0' && c <= '9'; }
bool EsLetra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool EsHex(char c) { return EsDigito(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// False for empty text, so text that passes this and a length limit can go to std::stoi without an
// exception.
bool SoloDigitos(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), EsDigito); }

char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Dotted quad without leading zeros: a resolver reads "010" as octal, so the
// address that connects would not be the one shown.
bool EsIPv4(std::string_view s) {
    int partes = 0;
    while (true) {
        const std::size_t punto = s.find('.');
        const std::string_view parte = s.substr(0, punto);
        // The three-character limit comes before the conversion, which therefore sees 999 at most.
        // A dot at the end leaves an empty part for the next turn, which is refused here.
        if (!SoloDigitos(parte) || parte.size() > 3 || (parte.size() > 1 && parte[0] == '0')) return false;
        if (std::stoi(std::string(parte)) > 255) return false;
        ++partes;
        if (punto == std::string_view::npos) break;
        s.remove_prefix(punto + 1);
    }
    return partes == 4;
}

// Labels of letters, digits and inner hyphens. A name whose last label is all
// digits is no name at all, but an IPv4 address, and must be a valid one.
bool EsNombreOIPv4(std::string_view s) {
    if (s.empty() || s.size() > 253) return false;
    std::string_view ultima;
    for (std::string_view resto = s;;) {
        const std::size_t punto = resto.find('.');
        const std::string_view etiqueta = resto.substr(0, punto);
        if (etiqueta.empty() || etiqueta.size() > 63 || etiqueta.front() == '-' || etiqueta.back() == '-') return false;
        for (char c : etiqueta)
            if (!EsLetra(c) && !EsDigito(c) && c != '-') return false;
        ultima = etiqueta;
        if (punto == std::string_view::npos) break;
        resto.remove_prefix(punto + 1);
    }
    return SoloDigitos(ultima) ? EsIPv4(s) : true;
}

// Groups of 1..4 hex digits separated by ':'; the last may be an IPv4 address
// (two groups' worth) when `conIPv4`. Adds the groups to `cuenta`.
bool GruposIPv6(std::string_view s, bool conIPv4, int& cuenta) {
    while (true) {
        const std::size_t dos = s.find(':');
        const std::string_view grupo = s.substr(0, dos);
        if (dos == std::string_view::npos && conIPv4 && grupo.find('.') != std::string_view::npos) {
            if (!EsIPv4(grupo)) return false;
            cuenta += 2;
            return true;
        }
        // A stray colon at either end leaves an empty group, refused here; EsIPv6 has already
        // taken out a "::".
        if (grupo.empty() || grupo.size() > 4 || !std::all_of(grupo.begin(), grupo.end(), EsHex)) return false;
        ++cuenta;
        if (dos == std::string_view::npos) return true;
        s.remove_prefix(dos + 1);
    }
}

bool EsIPv6(std::string_view s) {
    // The zone is checked and cut off first, since its characters follow other rules than the
    // groups.
    const std::size_t porcentaje = s.find('%');
    if (porcentaje != std::string_view::npos) {
        const std::string_view zona = s.substr(porcentaje + 1);
        if (zona.empty() || zona.size() > 64) return false;
        for (char c : zona)
            if (!EsLetra(c) && !EsDigito(c) && c != '.' && c != '_' && c != '~' && c != '-') return false;
        s = s.substr(0, porcentaje);
    }
    const std::size_t doble = s.find("::");
    int cuenta = 0;
    if (doble == std::string_view::npos) return GruposIPv6(s, true, cuenta) && cuenta == 8;
    // ":::" and a second "::" are both found here.
    if (s.find("::", doble + 1) != std::string_view::npos) return false;
    const std::string_view antes = s.substr(0, doble);
    const std::string_view despues = s.substr(doble + 2);
    // An IPv4 tail may only close the whole address, so the part before "::" is not allowed one.
    // Either side may be empty, as in "::1".
    if (!antes.empty() && !GruposIPv6(antes, false, cuenta)) return false;
    if (!despues.empty() && !GruposIPv6(despues, true, cuenta)) return false;
    // The "::" stands for at least one group, so at most seven may be written out: "fe80::1"
    // counts 1 + 1 = 2.
    return cuenta <= 7;
}

LecturaInvitacion Fallo(std::string motivo) { return {std::nullopt, std::move(motivo)}; }

}  // namespace

LecturaInvitacion LeerInvitacion(std::string_view texto, std::span<const std::string> etiquetas) {
    if (texto.size() > LargoMaximoInvitacion) return Fallo("es demasiado larga");
    // Printable ASCII only: no controls, spaces or bytes a terminal or a name lookup could read otherwise.
    for (char c : texto)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return Fallo("contiene caracteres no permitidos");
    // The size test must come first: std::equal reads as many characters from the link as the
    // scheme has.
    if (texto.size() < Esquema.size() ||
        !std::equal(Esquema.begin(), Esquema.end(), texto.begin(), [](char e, char c) { return e == Minuscula(c); }))
        return Fallo("no empieza por quintaval://");
    int extensiones = 0;
    if (const std::size_t pregunta = texto.find('?'); pregunta != std::string_view::npos) {
        const std::string_view consulta = texto.substr(pregunta + 1);
        const std::string_view numero = consulta.starts_with(ConsultaExtensiones)
                                            ? consulta.substr(ConsultaExtensiones.size())
                                            : std::string_view();
        // One to four digits without a leading zero leave 1..9999 and keep std::stoi in range. "0"
        // is refused; in the result, 0 means that the link had no query.
        if (numero.empty() || !SoloDigitos(numero) || numero.size() > 4 || numero.front() == '0')
            return Fallo("no admite «?» ni «#»");
        extensiones = std::stoi(std::string(numero));
        texto = texto.substr(0, pregunta);
    }
    if (texto.find('#') != std::string_view::npos) return Fallo("no admite «?» ni «#»");

    const std::string_view resto = texto.substr(Esquema.size());
    const std::size_t barra = resto.find('/');
    const std::string_view autoridad = resto.substr(0, barra);

    Invitacion invitacion;
    std::string_view puerto;
    if (!autoridad.empty() && autoridad.front() == '[') {
        const std::size_t cierre = autoridad.find(']');
        if (cierre == std::string_view::npos || !EsIPv6(autoridad.substr(1, cierre - 1)))
            return Fallo("la dirección no es válida");
        invitacion.Direccion = std::string(autoridad.substr(1, cierre - 1));
        const std::string_view tras = autoridad.substr(cierre + 1);
        if (!tras.empty() && tras.front() != ':') return Fallo("la dirección no es válida");
        if (!tras.empty()) puerto = tras.substr(1);
    } else {
        // With two colons outside brackets, as in "fe80::1:5000", the port could not be told from
        // a last group.
        const std::size_t dos = autoridad.find(':');
        if (dos != std::string_view::npos && autoridad.find(':', dos + 1) != std::string_view::npos)
            return Fallo("una dirección IPv6 va entre corchetes");
        const std::string_view host = autoridad.substr(0, dos);
        if (host.empty()) return Fallo("falta la dirección");
        if (!EsNombreOIPv4(host)) return Fallo("la dirección no es válida");
        invitacion.Direccion = std::string(host);
        if (dos != std::string_view::npos) puerto = autoridad.substr(dos + 1);
    }
    if (puerto.empty()) return Fallo("falta el puerto");
    // At most five digits, checked before converting, keep the number under 100000. Leading zeros
    // pass: "00080" is port 80.
    if (!SoloDigitos(puerto) || puerto.size() > 5 || std::stoi(std::string(puerto)) < 1 ||
        std::stoi(std::string(puerto)) > 65535)
        return Fallo("el puerto debe ser un número entre 1 y 65535");
    invitacion.Puerto = std::stoi(std::string(puerto));

    const std::string_view juego = barra == std::string_view::npos ? std::string_view() : resto.substr(barra + 1);
    if (juego.empty()) return Fallo("falta el juego");
    if (juego.find('/') != std::string_view::npos) return Fallo("sobra texto después del juego");
    if (std::find(etiquetas.begin(), etiquetas.end(), juego) == etiquetas.end()) {
        std::string motivo = "el juego «" + std::string(juego) + "» no es ninguno de estos:";
        for (std::size_t i = 0; i < etiquetas.size(); ++i) motivo += (i ? ", " : " ") + etiquetas[i];
        return Fallo(std::move(motivo));
    }
    invitacion.Etiqueta = std::string(juego);
    invitacion.Extensiones = extensiones;
    return {std::move(invitacion), {}};
}

std::string TextoInvitacion(std::string_view direccion, int puerto, std::string_view etiqueta, int extensiones) {
    const bool ipv6 = direccion.find(':') != std::string_view::npos;
    std::string texto(Esquema);
    if (ipv6) texto += '[';
    texto += direccion;
    if (ipv6) texto += ']';
    texto += ':' + std::to_string(puerto) + '/' + std::string(etiqueta);
    // Left out at 0, since the reader refuses "?extensiones=0" and takes a missing query as 0.
    if (extensiones > 0) texto += '?' + std::string(ConsultaExtensiones) + std::to_string(extensiones);
    return texto;
}

}  // namespace quintaval
