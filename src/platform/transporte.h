#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace quintaval {

// One byte stream to a peer, shaped after a TCP socket: writes are queued and
// leave from the event loop, arrivals are announced from the event loop.
class Flujo : public QObject {
    Q_OBJECT
public:
    enum class Estado { Cerrado, Conectando, Conectado, Otro };

    using QObject::QObject;

    // Asynchronous; the outcome comes as Conectado, or as Error and Desconectado.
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

signals:
    // Also emitted while a handler of an earlier arrival is still running
    // (a modal box, a wait), so that nested event loops see what comes.
    void DatosLlegados();
    void BytesEscritos(qint64 bytes);
    void Conectado();
    // Whenever the stream falls to Cerrado, a failed attempt included.
    void Desconectado();
    void Error(const QString& motivo);
};

// Takes incoming streams on one port.
class Escucha : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // An empty text on success, otherwise why it failed, as the transport words it.
    virtual QString Escuchar(int puerto) = 0;
    virtual bool EstaEscuchando() const = 0;
    virtual int Puerto() const = 0;
    // The oldest stream not yet taken, connected and a child of this object; null when none.
    virtual Flujo* SiguientePendiente() = 0;
    // Takes no more streams; those waiting stay as they are.
    virtual void Cerrar() = 0;

signals:
    void NuevaConexion();
};

// Where a connection gets its streams from: TCP, or a network inside the process for tests.
class Transporte {
public:
    virtual ~Transporte() = default;
    virtual Escucha* NuevaEscucha(QObject* padre) = 0;
    virtual Flujo* NuevoFlujo(QObject* padre) = 0;
};

}  // namespace quintaval
