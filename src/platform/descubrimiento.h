#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dialogos.h"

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

// Lives as long as the announcement: destroying it withdraws it.
class AnuncioRed {
public:
    virtual ~AnuncioRed() = default;
};

// Browses for one service type while it lives. Found says a server is new or
// changed (same Clave); Lost, that it left.
class BusquedaRed : public QObject {
    Q_OBJECT
signals:
    void Encontrado(const ServidorRed& servidor);
    void Perdido(const QString& clave);
};

// The local network's service discovery, as the game windows use it.
class Descubrimiento {
public:
    virtual ~Descubrimiento() = default;
    // Never null; when no discovery service runs it just announces nothing.
    virtual std::unique_ptr<AnuncioRed> Anunciar(const DatosAnuncio& datos) = 0;
    // Never null; when no discovery service runs it just finds nothing.
    virtual std::unique_ptr<BusquedaRed> Buscar(const QString& tipo) = 0;
};

// The servers of one game and protocol found on the local network, newest
// first and at most MaximoServidores of them, as the rows of a live list
// (name, host, address).
class ServidoresEncontrados : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t MaximoServidores = 100;

    ServidoresEncontrados(Descubrimiento& red, QString juego, int protocolo);
    ~ServidoresEncontrados() override;

    const ListaViva& Lista() const { return lista_; }
    bool Vacia() const { return servidores_.empty(); }
    std::size_t Cuantos() const { return servidores_.size(); }
    std::optional<ServidorRed> Buscar(const QString& clave) const;
    // Stops browsing; the list stays as it is, so that a box showing it can finish.
    void Parar();

private:
    void Encontrado(const ServidorRed& servidor);
    void Perdido(const QString& clave);
    void Publicar();

    QString juego_;
    int protocolo_;
    std::unique_ptr<BusquedaRed> busqueda_;
    std::vector<ServidorRed> servidores_;  // newest first
    ListaViva lista_;
};

}  // namespace quintaval
