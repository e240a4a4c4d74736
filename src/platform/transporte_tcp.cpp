/*
 * Carries the program's byte streams over TCP by wrapping Qt's sockets and server behind the Flujo
 * and Escucha interfaces. Outgoing streams start from a fresh socket and incoming ones from a
 * connection the server has accepted; both end up in the same wrapper, which forwards calls to the
 * socket and turns its signals into the interface's own. Ownership follows Qt's parent tree, so
 * deleting a listener also deletes the streams taken from it that are still its children.
 */
#include "platform/transporte_tcp.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace quintaval {

namespace {

class FlujoTcp : public Flujo {
public:
    FlujoTcp(QTcpSocket* socket, QObject* padre) : Flujo(padre), socket_(socket) {
        // An accepted socket arrives as a child of the QTcpServer; taking it over ties its life to
        // this stream instead.
        socket_->setParent(this);
        // channelReadyRead, unlike readyRead, is emitted again while a handler of an
        // earlier arrival has a modal box open.
        connect(socket_, &QTcpSocket::channelReadyRead, this, [this](int) { emit DatosLlegados(); });
        connect(socket_, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) { emit BytesEscritos(bytes); });
        connect(socket_, &QTcpSocket::connected, this, [this] { emit Conectado(); });
        // QTcpSocket::disconnected is not emitted when a connection attempt fails, but the return
        // to UnconnectedState is, so both endings are reported here.
        connect(socket_, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState estado) {
            if (estado == QAbstractSocket::UnconnectedState) emit Desconectado();
        });
        connect(socket_, &QTcpSocket::errorOccurred, this, [this] { emit Error(socket_->errorString()); });
    }

    void ConectarA(const QString& host, int puerto) override {
        socket_->connectToHost(host, static_cast<quint16>(puerto));
    }

    Estado EstadoActual() const override {
        switch (socket_->state()) {
        case QAbstractSocket::ConnectedState: return Estado::Conectado;
        case QAbstractSocket::UnconnectedState: return Estado::Cerrado;
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState: return Estado::Conectando;
        // Includes ClosingState, where queued bytes may still be leaving: the stream counts as
        // Cerrado only once the socket is unconnected.
        default: return Estado::Otro;
        }
    }

    int PuertoLocal() const override { return socket_->localPort(); }
    void LimitarLectura(qint64 bytes) override { socket_->setReadBufferSize(bytes); }
    qint64 BytesDisponibles() const override { return socket_->bytesAvailable(); }
    // An aborted socket is no longer open and has nothing to read.
    QByteArray Leer(qint64 maximo) override { return socket_->isOpen() ? socket_->read(maximo) : QByteArray(); }
    QByteArray LeerTodo() override { return socket_->isOpen() ? socket_->readAll() : QByteArray(); }
    qint64 Escribir(const QByteArray& datos) override { return socket_->write(datos); }
    qint64 BytesPorEscribir() const override { return socket_->bytesToWrite(); }
    void Vaciar() override { socket_->flush(); }
    void Cerrar() override { socket_->close(); }
    void Abortar() override { socket_->abort(); }

private:
    QTcpSocket* socket_;
};

class EscuchaTcp : public Escucha {
public:
    explicit EscuchaTcp(QObject* padre) : Escucha(padre), servidor_(new QTcpServer(this)) {
        connect(servidor_, &QTcpServer::newConnection, this, [this] { emit NuevaConexion(); });
    }

    QString Escuchar(int puerto) override {
        // Port 0 lets the system pick a free one, which Puerto() then gives.
        if (servidor_->listen(QHostAddress::Any, static_cast<quint16>(puerto))) return {};
        return servidor_->errorString();
    }

    bool EstaEscuchando() const override { return servidor_->isListening(); }
    int Puerto() const override { return servidor_->serverPort(); }

    Flujo* SiguientePendiente() override {
        QTcpSocket* socket = servidor_->nextPendingConnection();
        return socket ? new FlujoTcp(socket, this) : nullptr;
    }

    void Cerrar() override { servidor_->close(); }

private:
    QTcpServer* servidor_;
};

}  // namespace

// Built on the first call and kept until the program exits, so it outlives the windows that use
// it.
TransporteTcp& TransporteTcp::Comun() {
    static TransporteTcp comun;
    return comun;
}

Escucha* TransporteTcp::NuevaEscucha(QObject* padre) { return new EscuchaTcp(padre); }

Flujo* TransporteTcp::NuevoFlujo(QObject* padre) { return new FlujoTcp(new QTcpSocket, padre); }

}  // namespace quintaval
