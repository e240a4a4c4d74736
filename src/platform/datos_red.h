#pragma once

// What a listening window tells the local network, and what is known of a
// server found there: plain data, shared by the windows and the network module.
#include <QString>

namespace quintaval {

// The DNS-SD service type of a game window waiting for its peer.
inline const QString TipoServicioRed = QStringLiteral("_quintaval._tcp");

// What a listening window tells the local network about itself.
struct DatosAnuncio {
    QString Nombre;  // the instance name; the service cuts it to what DNS-SD allows
    int Puerto = 0;
    QString Juego;      // the game's tag: "TER", "BAR", ...
    QString Version;    // the program's version
    int Protocolo = 0;  // the peer protocol's version
};

// A game announced on the local network, already checked: plain text of
// bounded length, a port, and an address a socket can connect to.
struct ServidorRed {
    QString Clave;  // one announcement, however many interfaces it is seen on
    QString Nombre;
    QString Equipo;     // the host name it gave
    QString Direccion;  // IPv4 where it has one; IPv6 link-local with its scope ("fe80::1%eth0")
    int Puerto = 0;
    QString Juego;
    QString Version;
    int Protocolo = 0;

    bool operator==(const ServidorRed&) const = default;
};

// Longest texts taken from the network.
inline constexpr int MaximoNombreRed = 63;   // a DNS-SD instance name, in characters
inline constexpr int MaximoEquipoRed = 255;  // a host name
inline constexpr int MaximoVersionRed = 32;

// Lives as long as the announcement: destroying it withdraws it.
class AnuncioRed {
public:
    virtual ~AnuncioRed() = default;
};

}  // namespace quintaval
