/*
 * Walks the system's interface list and turns each usable address into text with its private and
 * IPv6 marks. DireccionesPropias obtains and frees the list, while DireccionesDe only reads it, so
 * it works on any ifaddrs chain. Families other than IPv4 and IPv6 are skipped.
 */
#include "platform/direcciones_propias.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace quintaval {

namespace {

bool PrivadaV4(std::uint32_t a) {
    return (a >> 24) == 10 || (a >> 20) == 0xAC1 || (a >> 16) == 0xC0A8 || (a >> 16) == 0xA9FE ||
           (a >> 22) == (0x6440'0000u >> 22);
}

bool PrivadaV6(const in6_addr& a) { return (a.s6_addr[0] & 0xFE) == 0xFC; }

bool Bucle(const in6_addr& a) { return IN6_IS_ADDR_LOOPBACK(&a) != 0; }
// Masking with 0xC0 compares ten bits in all, so fe80 to febf match.
bool EnlaceLocal(const in6_addr& a) { return a.s6_addr[0] == 0xFE && (a.s6_addr[1] & 0xC0) == 0x80; }

}  // namespace

std::vector<DireccionPropia> DireccionesDe(const ifaddrs* lista) {
    std::vector<DireccionPropia> direcciones;
    for (const ifaddrs* i = lista; i; i = i->ifa_next) {
        // Interfaces without an address (AF_PACKET entries, say) come with none.
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        std::array<char, INET6_ADDRSTRLEN> texto{};
        DireccionPropia d;
        if (i->ifa_addr->sa_family == AF_INET) {
            const in_addr a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
            const std::uint32_t h = ntohl(a.s_addr);
            if ((h >> 24) == 127 || h == 0) continue;
            inet_ntop(AF_INET, &a, texto.data(), texto.size());
            d.Privada = PrivadaV4(h);
        } else if (i->ifa_addr->sa_family == AF_INET6) {
            const in6_addr a = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
            if (Bucle(a) || EnlaceLocal(a) || IN6_IS_ADDR_UNSPECIFIED(&a)) continue;
            inet_ntop(AF_INET6, &a, texto.data(), texto.size());
            d.Privada = PrivadaV6(a);
            d.Ipv6 = true;
        } else {
            continue;
        }
        d.Texto = texto.data();
        // An address found on two interfaces stays where it was first seen.
        if (std::none_of(direcciones.begin(), direcciones.end(),
                         [&](const DireccionPropia& o) { return o.Texto == d.Texto; }))
            direcciones.push_back(std::move(d));
    }
    // false sorts before true, so the pairs run global IPv4, global IPv6, private IPv4, private
    // IPv6.
    std::stable_sort(direcciones.begin(), direcciones.end(), [](const DireccionPropia& a, const DireccionPropia& b) {
        return std::pair(a.Privada, a.Ipv6) < std::pair(b.Privada, b.Ipv6);
    });
    return direcciones;
}

std::vector<DireccionPropia> DireccionesPropias() {
    ifaddrs* lista = nullptr;
    // On failure there is no list to free, and the result is empty.
    if (getifaddrs(&lista) != 0) return {};
    std::vector<DireccionPropia> direcciones = DireccionesDe(lista);
    // Texto holds its own copy of each address, so the result outlives the list.
    freeifaddrs(lista);
    return direcciones;
}

}  // namespace quintaval
