#pragma once

// What the network module and the program hand each other, the one header both
// sides include. The module holds Qt Network, the DNS-SD client and the
// port-mapping libraries, so that the program maps none of them until a window
// listens, connects or browses. Only plain
// interfaces cross: a class of ours with a meta-object, defined on both sides,
// would be two classes to Qt.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace quintaval {

inline constexpr const char* NombreModuloRed = "libquintaval_red.so";
// What the module exports: `ModuloRed* QuintavalCrearRed(int version)`, null for
// any other version of these interfaces (a stale module beside a newer program).
inline constexpr const char* FabricaModuloRed = "QuintavalCrearRed";
inline constexpr int VersionModuloRed = 5;

// ---- Streams ----

// Why a stream failed, as far as its transport can tell.
enum class CausaFallo {
    Otra,
    Rechazada,             // nobody listens there: the other machine refused the attempt
    SinRespuesta,          // the attempt went unanswered
    DireccionDesconocida,  // the host name does not resolve
    Cerrada,               // the peer closed or reset the link
    TiempoAgotado,         // an open link stopped answering (keep-alive, unacknowledged data)
};

// What a stream tells its holder, from the event loop.
class AvisosFlujo {
public:
    // Also while a handler of an earlier arrival is still running (a modal box,
    // a wait), so that nested event loops see what comes.
    virtual void AlLlegar() = 0;
    virtual void AlEscribir(qint64 bytes) = 0;
    virtual void AlConectar() = 0;
    // Whenever the stream falls to Cerrado, a failed attempt included.
    virtual void AlDesconectar() = 0;
    virtual void AlFallar(const QString& motivo, CausaFallo causa) = 0;
    // For a transport that cannot tell why.
    void AlFallar(const QString& motivo) { AlFallar(motivo, CausaFallo::Otra); }

protected:
    ~AvisosFlujo() = default;
};

// One byte stream to a peer, shaped after a TCP socket: writes are queued and
// leave from the event loop, arrivals are told from the event loop. Destroyed,
// it tells its holder nothing.
class Flujo {
public:
    enum class Estado { Cerrado, Conectando, Conectado, Otro };

    virtual ~Flujo() = default;
    // Where its news go from now on; null: nowhere.
    virtual void Avisar(AvisosFlujo* avisos) = 0;

    // Asynchronous; the outcome comes as AlConectar, or as AlFallar and AlDesconectar.
    virtual void ConectarA(const QString& host, int puerto) = 0;
    virtual Estado EstadoActual() const = 0;
    virtual int PuertoLocal() const = 0;

    // Past this many unread bytes the rest waits on the way (0: no bound).
    virtual void LimitarLectura(qint64 bytes) = 0;
    virtual qint64 BytesDisponibles() const = 0;
    virtual QByteArray Leer(qint64 maximo) = 0;
    // What arrived and is still unread; after a loss too.
    virtual QByteArray LeerTodo() = 0;

    // The number of bytes queued, or -1 when the stream is not open.
    virtual qint64 Escribir(const QByteArray& datos) = 0;
    virtual qint64 BytesPorEscribir() const = 0;
    // Hands what is queued on at once instead of from the event loop.
    virtual void Vaciar() = 0;

    // Ends the stream after what is queued; the peer reads it all first.
    virtual void Cerrar() = 0;
    // Ends the stream at once; what is queued or unread is dropped.
    virtual void Abortar() = 0;
};

// Takes incoming streams on one port; a call for each new one, from the event
// loop. Destroyed, it tells its holder nothing, and the streams not yet taken go.
class Escucha {
public:
    virtual ~Escucha() = default;
    virtual void Avisar(std::function<void()> nuevaConexion) = 0;
    // An empty text on success, otherwise why it failed, as the transport words it.
    virtual QString Escuchar(int puerto) = 0;
    virtual bool EstaEscuchando() const = 0;
    virtual int Puerto() const = 0;
    // The oldest stream not yet taken, connected; null when none.
    virtual std::unique_ptr<Flujo> SiguientePendiente() = 0;
    // Takes no more streams; those waiting stay as they are.
    virtual void Cerrar() = 0;
};

// Where a connection gets its streams from: TCP, or a network inside the process for tests.
class Transporte {
public:
    virtual ~Transporte() = default;
    virtual std::unique_ptr<Escucha> NuevaEscucha() = 0;
    virtual std::unique_ptr<Flujo> NuevoFlujo() = 0;
};

// ---- Discovery ----

// The DNS-SD service type of a game window waiting for its peer.
inline const QString TipoServicioRed = QStringLiteral("_quintaval._tcp");

// What a listening window tells the local network about itself.
struct DatosAnuncio {
    QString Nombre;  // the instance name; the service cuts it to what DNS-SD allows
    int Puerto = 0;
    QString Juego;        // the game's tag: "TER", "BAR", ...
    QString Version;      // the program's version
    int Protocolo = 0;    // the peer protocol's version
    int Extensiones = 0;  // the version of the extensions it may agree on (0: none)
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
    int Extensiones = 0;  // its "extensiones=": 0 when it gives none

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

// What a browse of the module reports, from the event loop. Its holder may
// destroy the browse from inside either call.
class AvisosBusqueda {
public:
    virtual void AlEncontrar(const ServidorRed& servidor) = 0;
    virtual void AlPerder(const QString& clave) = 0;

protected:
    ~AvisosBusqueda() = default;
};

// Browses while it lives; destroyed, it tells its holder nothing.
class BusquedaCruda {
public:
    virtual ~BusquedaCruda() = default;
};

// DNS-SD as the module offers it; `avisos` must outlive the browse.
class DescubrimientoCrudo {
public:
    virtual ~DescubrimientoCrudo() = default;
    virtual std::unique_ptr<AnuncioRed> Anunciar(const DatosAnuncio& datos) = 0;
    virtual std::unique_ptr<BusquedaCruda> Buscar(const QString& tipo, AvisosBusqueda& avisos) = 0;
};

// ---- Port mapping ----

// What the home router answered about one listening port, already checked.
struct RespuestaMapeoRed {
    bool Abierto = false;
    QString DireccionExterna;  // dotted IPv4
    int PuertoExterno = 0;
    QString Motivo;                    // why not, in plain Spanish, when not open
    bool DireccionCompartida = false;  // the router's own address is private or shared (100.64/10)
};

// Holds the mapping: renewed while it lives, deleted when it goes.
class LicenciaMapeoRed {
public:
    virtual ~LicenciaMapeoRed() = default;
};

// UPnP-IGD, then NAT-PMP, off the UI thread.
class MapeoRouterRed {
public:
    virtual ~MapeoRouterRed() = default;
    // Returns at once; `alTerminar` runs once on the thread that called, from its
    // event loop, unless the licence is gone by then.
    virtual std::unique_ptr<LicenciaMapeoRed> Abrir(int puerto,
                                                    std::function<void(const RespuestaMapeoRed&)> alTerminar) = 0;
};

// ---- The module ----

// Everything the module makes: TCP streams and listeners, DNS-SD clients and
// port mappings on the home router.
class ModuloRed : public Transporte {
public:
    // Each one a client of the DNS-SD daemon of its own.
    virtual std::unique_ptr<DescubrimientoCrudo> NuevoDescubrimiento() = 0;
    virtual MapeoRouterRed& MapeoRouter() = 0;
};

}  // namespace quintaval
