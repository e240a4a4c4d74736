// The machine's own addresses, as the other player would type them: read from
// the interfaces with getifaddrs(), because the program must not map Qt Network
// before a window first listens or connects. Plain C++, no Qt.
#pragma once

#include <string>
#include <vector>

struct ifaddrs;

namespace quintaval {

struct DireccionPropia {
    std::string Texto;  // as typed: "192.168.1.20", "2001:db8::5"
    // Reachable only from the local network (RFC 1918, shared 100.64/10, IPv4
    // link-local, IPv6 unique-local).
    bool Privada = false;
    bool Ipv6 = false;
};

// The addresses of the interfaces that are up, but loopback and IPv6
// link-local (which need a zone the other machine cannot know), each once:
// global ones first, IPv4 before IPv6, otherwise in the interfaces' order.
std::vector<DireccionPropia> DireccionesDe(const ifaddrs* lista);
std::vector<DireccionPropia> DireccionesPropias();

}  // namespace quintaval
