#include "red/modulo/transporte_tcp.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QTcpServer>
#include <QTcpSocket>

namespace quintaval {

namespace {

// Sockets live on the event loop's thread alone.
LatidoTcp latidoVigente;

// Without it a peer that vanished (power cut, cable, a firewall dropping the
// link) leaves the side waiting for a move waiting for ever.
void ActivarLatido(QTcpSocket& socket) {
    const auto fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0) return;
    const int si = 1;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &si, sizeof si);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &latidoVigente.Inactivo, sizeof(int));
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &latidoVigente.Intervalo, sizeof(int));
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &latidoVigente.Sondeos, sizeof(int));
    setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &latidoVigente.LimiteMs, sizeof(int));
}

// Qt's codes, as the holder needs them: a connected socket whose error is no
// close by the peer has stopped answering (ETIMEDOUT reads as a network error).
CausaFallo Causa(QAbstractSocket::SocketError error, bool conectado) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return conectado ? CausaFallo::Cerrada : CausaFallo::Rechazada;
    case QAbstractSocket::RemoteHostClosedError: return CausaFallo::Cerrada;
    case QAbstractSocket::HostNotFoundError: return CausaFallo::DireccionDesconocida;
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError: return conectado ? CausaFallo::TiempoAgotado : CausaFallo::SinRespuesta;
    default: return CausaFallo::Otra;
    }
}

class FlujoTcp : public Flujo {
public:
    explicit FlujoTcp(QTcpSocket* socket) : socket_(socket) {
        // channelReadyRead, unlike readyRead, is emitted again while a handler of an
        // earlier arrival has a modal box open.
        QObject::connect(socket_, &QTcpSocket::channelReadyRead, [this](int) {
            if (avisos_) avisos_->AlLlegar();
        });
        QObject::connect(socket_, &QTcpSocket::bytesWritten, [this](qint64 bytes) {
            if (avisos_) avisos_->AlEscribir(bytes);
        });
        QObject::connect(socket_, &QTcpSocket::connected, [this] {
            conectado_ = true;
            ActivarLatido(*socket_);
            if (avisos_) avisos_->AlConectar();
        });
        // A refused attempt falls to Unconnected before Qt tells its error: the
        // holder hears why first all the same.
        QObject::connect(socket_, &QTcpSocket::stateChanged, [this](QAbstractSocket::SocketState estado) {
            if (estado != QAbstractSocket::UnconnectedState) return;
            if (socket_->error() != QAbstractSocket::UnknownSocketError) Fallar(socket_->error());
            if (avisos_) avisos_->AlDesconectar();
        });
        QObject::connect(socket_, &QTcpSocket::errorOccurred,
                         [this](QAbstractSocket::SocketError error) { Fallar(error); });
        if (socket_->state() == QAbstractSocket::ConnectedState) {
            conectado_ = true;
            ActivarLatido(*socket_);
        }
    }

    ~FlujoTcp() override {
        // Nothing the socket says on its way out reaches a holder that is going too.
        socket_->disconnect();
        delete socket_;
    }

    void Avisar(AvisosFlujo* avisos) override { avisos_ = avisos; }

    void ConectarA(const QString& host, int puerto) override {
        conectado_ = false;
        fallado_ = false;
        socket_->connectToHost(host, static_cast<quint16>(puerto));
    }

    Estado EstadoActual() const override {
        switch (socket_->state()) {
        case QAbstractSocket::ConnectedState: return Estado::Conectado;
        case QAbstractSocket::UnconnectedState: return Estado::Cerrado;
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState: return Estado::Conectando;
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
    // Once for each attempt or link, whichever of Qt's two calls comes first.
    void Fallar(QAbstractSocket::SocketError error) {
        if (fallado_) return;
        fallado_ = true;
        if (avisos_) avisos_->AlFallar(socket_->errorString(), Causa(error, conectado_));
    }

    QTcpSocket* socket_;
    AvisosFlujo* avisos_ = nullptr;
    bool conectado_ = false;
    bool fallado_ = false;
};

class EscuchaTcp : public Escucha {
public:
    EscuchaTcp() {
        QObject::connect(&servidor_, &QTcpServer::newConnection, [this] {
            if (nueva_) nueva_();
        });
    }

    void Avisar(std::function<void()> nuevaConexion) override { nueva_ = std::move(nuevaConexion); }

    QString Escuchar(int puerto) override {
        if (servidor_.listen(QHostAddress::Any, static_cast<quint16>(puerto))) return {};
        return servidor_.errorString();
    }

    bool EstaEscuchando() const override { return servidor_.isListening(); }
    int Puerto() const override { return servidor_.serverPort(); }

    std::unique_ptr<Flujo> SiguientePendiente() override {
        QTcpSocket* socket = servidor_.nextPendingConnection();
        if (!socket) return nullptr;
        // Its own now: it outlives the listener if need be.
        socket->setParent(nullptr);
        return std::make_unique<FlujoTcp>(socket);
    }

    void Cerrar() override { servidor_.close(); }

private:
    QTcpServer servidor_;
    std::function<void()> nueva_;
};

}  // namespace

void EstablecerLatidoTcp(const LatidoTcp& latido) { latidoVigente = latido; }

LatidoTcp LatidoTcpActual() { return latidoVigente; }

std::unique_ptr<Flujo> NuevoFlujoTcp() { return std::make_unique<FlujoTcp>(new QTcpSocket); }

std::unique_ptr<Escucha> NuevaEscuchaTcp() { return std::make_unique<EscuchaTcp>(); }

}  // namespace quintaval
