#pragma once

// What the network module and the program hand each other. The module holds
// Qt Network and the DNS-SD client, so that the program maps neither until a
// window listens, connects or browses. Only plain interfaces cross: a class of
// ours with a meta-object, defined on both sides, would be two classes to Qt.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "platform/datos_red.h"
#include "platform/transporte.h"

namespace quintaval {

inline constexpr const char* NombreModuloRed = "libquintaval_red.so";
// What the module exports: `ModuloRed* QuintavalCrearRed(int version)`, null for
// any other version of these interfaces (a stale module beside a newer program).
inline constexpr const char* FabricaModuloRed = "QuintavalCrearRed";
inline constexpr int VersionModuloRed = 1;

// What a stream of the module tells its holder, from the event loop.
class AvisosFlujo {
public:
    virtual void AlLlegar() = 0;
    virtual void AlEscribir(qint64 bytes) = 0;
    virtual void AlConectar() = 0;
    virtual void AlDesconectar() = 0;
    virtual void AlFallar(const QString& motivo) = 0;

protected:
    ~AvisosFlujo() = default;
};

// A stream of the module: Flujo's operations, its news through AvisosFlujo.
// Destroyed, it tells its holder nothing.
class FlujoCrudo {
public:
    virtual ~FlujoCrudo() = default;
    // Where its news go from now on; null: nowhere.
    virtual void Avisar(AvisosFlujo* avisos) = 0;
    virtual void ConectarA(const QString& host, int puerto) = 0;
    virtual Flujo::Estado EstadoActual() const = 0;
    virtual int PuertoLocal() const = 0;
    virtual void LimitarLectura(qint64 bytes) = 0;
    virtual qint64 BytesDisponibles() const = 0;
    virtual QByteArray Leer(qint64 maximo) = 0;
    virtual QByteArray LeerTodo() = 0;
    virtual qint64 Escribir(const QByteArray& datos) = 0;
    virtual qint64 BytesPorEscribir() const = 0;
    virtual void Vaciar() = 0;
    virtual void Cerrar() = 0;
    virtual void Abortar() = 0;
};

// A listener of the module: Escucha's operations, a call for each new stream.
// Destroyed, it tells its holder nothing.
class EscuchaCruda {
public:
    virtual ~EscuchaCruda() = default;
    virtual void Avisar(std::function<void()> nuevaConexion) = 0;
    virtual QString Escuchar(int puerto) = 0;
    virtual bool EstaEscuchando() const = 0;
    virtual int Puerto() const = 0;
    virtual std::unique_ptr<FlujoCrudo> SiguientePendiente() = 0;
    virtual void Cerrar() = 0;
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

// Everything the module makes.
class ModuloRed {
public:
    virtual ~ModuloRed() = default;
    virtual std::unique_ptr<FlujoCrudo> NuevoFlujo() = 0;
    virtual std::unique_ptr<EscuchaCruda> NuevaEscucha() = 0;
    // Each one a client of the DNS-SD daemon of its own.
    virtual std::unique_ptr<DescubrimientoCrudo> NuevoDescubrimiento() = 0;
};

// The module's code linked into this program rather than opened (tests, benchmarks).
ModuloRed& ModuloRedEnlazado();

}  // namespace quintaval
