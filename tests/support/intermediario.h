#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace quintaval::pruebas {

// A relay on loopback between a client and the server on the port it is
// given, keeping every byte that passes each way. One connection.
class Intermediario {
public:
    Intermediario() {
        escucha_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&escucha_, &QTcpServer::newConnection, &escucha_, [this] { Aceptar(); });
    }

    int Puerto() const { return escucha_.serverPort(); }
    void HaciaServidor(int puerto) { puertoServidor_ = puerto; }

    QByteArray DelCliente;
    QByteArray DelServidor;

private:
    void Aceptar() {
        QTcpSocket* entrante = escucha_.nextPendingConnection();
        if (!entrante || cliente_) return;
        cliente_ = entrante;
        servidor_ = std::make_unique<QTcpSocket>();
        // What the client says before the link to the server is up waits in its socket.
        QObject::connect(servidor_.get(), &QTcpSocket::connected, cliente_,
                         [this] { Pasar(cliente_, *servidor_, DelCliente); });
        QObject::connect(cliente_, &QTcpSocket::readyRead, cliente_, [this] {
            if (servidor_->state() == QAbstractSocket::ConnectedState) Pasar(cliente_, *servidor_, DelCliente);
        });
        QObject::connect(servidor_.get(), &QTcpSocket::readyRead, servidor_.get(),
                         [this] { Pasar(servidor_.get(), *cliente_, DelServidor); });
        QObject::connect(cliente_, &QTcpSocket::disconnected, servidor_.get(),
                         [this] { servidor_->disconnectFromHost(); });
        QObject::connect(servidor_.get(), &QTcpSocket::disconnected, cliente_, [this] {
            if (cliente_) cliente_->disconnectFromHost();
        });
        servidor_->connectToHost(QHostAddress::LocalHost, quint16(puertoServidor_));
    }
    static void Pasar(QTcpSocket* de, QTcpSocket& a, QByteArray& guardado) {
        const QByteArray datos = de->readAll();
        guardado += datos;
        a.write(datos);
    }

    int puertoServidor_ = 0;
    QTcpServer escucha_;
    QPointer<QTcpSocket> cliente_;
    std::unique_ptr<QTcpSocket> servidor_;
};

}  // namespace quintaval::pruebas
