#include "platform/conexion.h"

#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace quintaval {

namespace {

// Peers only ever send short messages; a backlog this large means a hostile peer.
constexpr qsizetype MaximoPendiente = 1 << 20;

bool PuertoValido(int puerto) { return puerto >= 1 && puerto <= 65535; }

bool HostValido(const QString& host) {
    if (host.isEmpty() || host.size() > 253) return false;
    for (const QChar c : host) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                        c == u'.' || c == u'-' || c == u'_' || c == u':' || c == u'[' || c == u']' || c == u'%';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

Conexion::Conexion(QObject* padre) : QObject(padre) {}

Conexion::~Conexion() { Cerrar(); }

int Conexion::PuertoLocal() const {
    if (servidor_ && servidor_->isListening()) return servidor_->serverPort();
    if (socket_) return socket_->localPort();
    return puertoLocal_;
}

QString Conexion::Escuchar() {
    if (!PuertoValido(puertoLocal_))
        return QStringLiteral("El puerto %1 no es válido: indique en Quintaval.ini un puerto entre 1 y 65535.")
            .arg(puertoLocal_);
    Cerrar();
    servidor_ = new QTcpServer(this);
    connect(servidor_, &QTcpServer::newConnection, this, &Conexion::NuevaSolicitud);
    if (!servidor_->listen(QHostAddress::Any, static_cast<quint16>(puertoLocal_))) {
        const QString motivo = servidor_->errorString();
        delete servidor_;
        servidor_ = nullptr;
        return QStringLiteral("No se puede escuchar en el puerto %1 (%2). Puede que otro programa lo esté usando.")
            .arg(QString::number(puertoLocal_), motivo);
    }
    return {};
}

QString Conexion::Conectar() {
    if (!PuertoValido(puertoRemoto_))
        return QStringLiteral("El puerto %1 no es válido: indique en Quintaval.ini un puerto entre 1 y 65535.")
            .arg(puertoRemoto_);
    if (!HostValido(hostRemoto_))
        return QStringLiteral("La dirección «%1» no es válida. Escriba un nombre de equipo o una dirección IP.")
            .arg(hostRemoto_);
    Cerrar();
    auto* socket = new QTcpSocket(this);
    Adoptar(socket);
    // An IPv6 address may come bracketed, as in a URL ("[::1]").
    QString host = hostRemoto_;
    if (host.size() > 2 && host.front() == u'[' && host.back() == u']') host = host.mid(1, host.size() - 2);
    socket->connectToHost(host, static_cast<quint16>(puertoRemoto_));
    return {};
}

void Conexion::NuevaSolicitud() {
    while (QTcpSocket* s = servidor_ ? servidor_->nextPendingConnection() : nullptr) {
        const int id = siguienteId_++;
        pendientes_.insert(id, s);
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        // The cap holds from the first byte: Qt stops reading past it, and a peer
        // that fills it before being accepted is cut off.
        s->setReadBufferSize(MaximoPendiente);
        connect(s, &QTcpSocket::readyRead, s, [s] {
            if (s->bytesAvailable() >= MaximoPendiente) s->abort();
        });
        emit SolicitudConexion(id);
    }
}

std::optional<int> Conexion::SolicitudViva() const {
    std::optional<int> mas;
    for (auto it = pendientes_.cbegin(); it != pendientes_.cend(); ++it)
        if (it.value() && it.value()->state() == QAbstractSocket::ConnectedState && (!mas || it.key() > *mas))
            mas = it.key();
    return mas;
}

bool Conexion::Aceptar(int idSolicitud) {
    QPointer<QTcpSocket> s = pendientes_.take(idSolicitud);
    if (!s || s->state() != QAbstractSocket::ConnectedState) return false;
    disconnect(s, nullptr, nullptr, nullptr);
    s->setParent(this);
    // One window serves one connection.
    DejarDeEscuchar();
    Adoptar(s);
    // Bytes that came before the request was accepted belong to this peer too.
    if (s->bytesAvailable() > 0) QMetaObject::invokeMethod(this, [this, s] { Leer(s); }, Qt::QueuedConnection);
    return true;
}

void Conexion::Rechazar(int idSolicitud) {
    QPointer<QTcpSocket> s = pendientes_.take(idSolicitud);
    if (s) {
        s->abort();
        s->deleteLater();
    }
}

void Conexion::Adoptar(QTcpSocket* socket) {
    socket_ = socket;
    // Past this Qt leaves the data in the kernel and the peer has to wait.
    socket->setReadBufferSize(MaximoPendiente);
    decodificador_.resetState();
    recibido_.clear();
    // channelReadyRead, unlike readyRead, is emitted again while a handler of an
    // earlier arrival has a modal box open.
    connect(socket, &QTcpSocket::channelReadyRead, this, [this, socket](int) { Leer(socket); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
        if (socket == socket_ && socket->bytesToWrite() == 0) emit EnvioCompletado();
    });
    connect(socket, &QTcpSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState estado) {
        if (socket != socket_ || estado != QAbstractSocket::UnconnectedState) return;
        // Whatever the peer said before leaving is handed over before the loss
        // (what is left is bounded by the read buffer).
        if (recibido_.size() < MaximoPendiente) recibido_ += decodificador_.decode(socket->readAll());
        if (!recibido_.isEmpty()) AvisarDatos();
        if (socket == socket_) emit Desconectado();
    });
}

void Conexion::Leer(QTcpSocket* socket) {
    // In bounded pieces, each handed over before the next is read, so that a
    // long burst is dispatched as it comes instead of piling up.
    while (socket == socket_ && socket->bytesAvailable() > 0) {
        const qsizetype sitio = MaximoPendiente - recibido_.size();
        if (sitio <= 0) {
            // The owner has not taken the last megabyte: a flooding peer.
            recibido_.clear();
            socket->abort();
            return;
        }
        recibido_ += decodificador_.decode(socket->read(sitio));
        if (recibido_.isEmpty()) continue;
        // Straight to the handler when the owner is idle; while one of its
        // handlers runs (a box open, a wait), from the event loop once it turns.
        if (ocupado_ && ocupado_()) {
            if (!avisoEnCola_) {
                avisoEnCola_ = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        AvisarDatos();
                        if (socket_) Leer(socket_);
                    },
                    Qt::QueuedConnection);
            }
            return;
        }
        AvisarDatos();
    }
}

void Conexion::AvisarDatos() {
    avisoEnCola_ = false;
    if (!recibido_.isEmpty()) emit DatosLlegados();
}

Conexion::Estado Conexion::EstadoActual() const {
    if (socket_) {
        switch (socket_->state()) {
            case QAbstractSocket::ConnectedState: return Estado::Conectado;
            case QAbstractSocket::UnconnectedState: return Estado::Cerrado;
            case QAbstractSocket::HostLookupState:
            case QAbstractSocket::ConnectingState: return Estado::Conectando;
            default: return Estado::Otro;
        }
    }
    if (servidor_ && servidor_->isListening()) return Estado::Escuchando;
    return Estado::Cerrado;
}

void Conexion::Enviar(const QString& texto) {
    if (EstadoActual() != Estado::Conectado) throw ErrorEnvio("sin conexión");
    const QByteArray datos = texto.toUtf8();
    if (socket_->write(datos) != datos.size()) throw ErrorEnvio("envío fallido");
}

QString Conexion::LeerTodo() {
    QString texto;
    texto.swap(recibido_);
    return texto;
}

qint64 Conexion::BytesPendientes() const { return socket_ ? socket_->bytesToWrite() : 0; }

void Conexion::DejarDeEscuchar() {
    if (servidor_) {
        servidor_->close();
        servidor_->deleteLater();
        servidor_ = nullptr;
    }
    for (const auto& p : std::as_const(pendientes_))
        if (p) p->deleteLater();
    pendientes_.clear();
}

void Conexion::Cerrar() {
    DejarDeEscuchar();
    if (socket_) {
        QTcpSocket* s = socket_;
        socket_ = nullptr;
        disconnect(s, nullptr, this, nullptr);
        // Let what is already queued (a farewell message) reach the kernel first.
        s->flush();
        s->close();
        s->deleteLater();
    }
    recibido_.clear();
}

}  // namespace quintaval
