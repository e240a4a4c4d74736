#pragma once

// What the DNS-SD library reports, and the checks it passes before a window
// sees any of it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "red/modulo_red.h"

namespace quintaval {

// One announcement as the network gave it, before any of it is trusted.
struct RespuestaRed {
    QByteArray Nombre;
    QByteArray Tipo;
    QByteArray Dominio;
    QByteArray Equipo;
    QString Direccion;  // as the DNS-SD library prints it
    QString Interfaz;   // the interface it was seen on: the scope of a link-local address
    int Puerto = 0;
    QList<QByteArray> Txt;  // "clave=valor" entries
};

// Text from the network as something to show: invalid UTF-8 replaced, control,
// format and line-separator characters dropped, blanks around trimmed, cut to
// `maximo` characters.
QString TextoDeRed(const QByteArray& bytes, int maximo);

// What tells one announcement from another, whichever interface or protocol
// it was seen on.
QString ClaveServidorRed(const QByteArray& nombre, const QByteArray& tipo, const QByteArray& dominio);

// How good an address is to connect to, lowest first: IPv4, then IPv4
// link-local, then IPv6, then IPv6 link-local; anything unreadable last.
int PreferenciaDireccion(const QString& direccion);

// The checked server, or nullopt when the answer cannot be used: no name, no
// port, or an address nobody can connect to. Unknown or malformed TXT entries
// leave their field empty (0 for the protocol).
std::optional<ServidorRed> LeerRespuesta(const RespuestaRed& respuesta);

}  // namespace quintaval
