#include "red/modulo/transporte_tcp.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace quintaval {

namespace {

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
            if (avisos_) avisos_->AlConectar();
        });
        QObject::connect(socket_, &QTcpSocket::stateChanged, [this](QAbstractSocket::SocketState estado) {
            if (estado == QAbstractSocket::UnconnectedState && avisos_) avisos_->AlDesconectar();
        });
        QObject::connect(socket_, &QTcpSocket::errorOccurred, [this] {
            if (avisos_) avisos_->AlFallar(socket_->errorString());
        });
    }

    ~FlujoTcp() override {
        // Nothing the socket says on its way out reaches a holder that is going too.
        socket_->disconnect();
        delete socket_;
    }

    void Avisar(AvisosFlujo* avisos) override { avisos_ = avisos; }

    void ConectarA(const QString& host, int puerto) override {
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
    QTcpSocket* socket_;
    AvisosFlujo* avisos_ = nullptr;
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

std::unique_ptr<Flujo> NuevoFlujoTcp() { return std::make_unique<FlujoTcp>(new QTcpSocket); }

std::unique_ptr<Escucha> NuevaEscuchaTcp() { return std::make_unique<EscuchaTcp>(); }

}  // namespace quintaval
