#include "platform/conexion.h"

#include <QMetaObject>

#include "platform/red_diferida.h"

namespace quintaval {

namespace {

// Peers only ever send short messages; a backlog this large means a hostile peer.
constexpr qsizetype MaximoPendiente = 1 << 20;

bool PuertoValido(int puerto) { return puerto >= 1 && puerto <= 65535; }

bool HostValido(const QString& host) {
    if (host.isEmpty() || host.size() > 253) return false;
    for (const QChar c : host) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
                        c == u'-' || c == u'_' || c == u':' || c == u'[' || c == u']' || c == u'%';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

Conexion::Conexion(Transporte* transporte, QObject* padre)
    : QObject(padre), transporte_(transporte ? *transporte : TransporteDelPrograma()) {
    intento_.setSingleShot(true);
    connect(&intento_, &QTimer::timeout, this, &Conexion::AbandonarIntento);
}

Conexion::~Conexion() { Cerrar(); }

int Conexion::PuertoLocal() const {
    if (servidor_ && servidor_->escucha->EstaEscuchando()) return servidor_->escucha->Puerto();
    if (socket_) return socket_->flujo->PuertoLocal();
    return puertoLocal_;
}

QString Conexion::Escuchar() {
    if (!PuertoValido(puertoLocal_))
        return QStringLiteral("El puerto %1 no es válido: indique en Quintaval.ini un puerto entre 1 y 65535.")
            .arg(puertoLocal_);
    Cerrar();
    servidor_ = new EscuchaQt(transporte_.NuevaEscucha(), this);
    connect(servidor_, &EscuchaQt::NuevaConexion, this, &Conexion::NuevaSolicitud);
    if (const QString motivo = servidor_->escucha->Escuchar(puertoLocal_); !motivo.isEmpty()) {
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
    auto* socket = new FlujoQt(transporte_.NuevoFlujo(), this);
    Adoptar(socket);
    // An IPv6 address may come bracketed, as in a URL ("[::1]").
    QString host = hostRemoto_;
    if (host.size() > 2 && host.front() == u'[' && host.back() == u']') host = host.mid(1, host.size() - 2);
    // Left to itself an unanswered attempt hangs for minutes.
    intento_.start(esperaConexionMs_);
    socket->flujo->ConectarA(host, puertoRemoto_);
    return {};
}

void Conexion::AbandonarIntento() {
    if (!socket_ || socket_->flujo->EstadoActual() == Flujo::Estado::Conectado) return;
    FlujoQt* s = socket_;
    socket_ = nullptr;
    disconnect(s, nullptr, this, nullptr);
    s->flujo->Abortar();
    s->deleteLater();
    causa_ = CausaFallo::SinRespuesta;
    emit Desconectado();
}

void Conexion::NuevaSolicitud() {
    while (std::unique_ptr<Flujo> flujo = servidor_ ? servidor_->escucha->SiguientePendiente() : nullptr) {
        const int id = siguienteId_++;
        auto* s = new FlujoQt(std::move(flujo), this);
        pendientes_.insert(id, s);
        connect(s, &FlujoQt::Desconectado, s, &QObject::deleteLater);
        // The cap holds from the first byte: the stream stops reading past it, and
        // a peer that fills it before being accepted is cut off.
        s->flujo->LimitarLectura(MaximoPendiente);
        connect(s, &FlujoQt::DatosLlegados, s, [s] {
            if (s->flujo->BytesDisponibles() >= MaximoPendiente) s->flujo->Abortar();
        });
        emit SolicitudConexion(id);
    }
}

std::optional<int> Conexion::SolicitudViva() const {
    std::optional<int> mas;
    for (auto it = pendientes_.cbegin(); it != pendientes_.cend(); ++it)
        if (SolicitudEnEspera(it.key()) && (!mas || it.key() > *mas)) mas = it.key();
    return mas;
}

bool Conexion::SolicitudEnEspera(int idSolicitud) const {
    const QPointer<FlujoQt> s = pendientes_.value(idSolicitud);
    return s && s->flujo->EstadoActual() == Flujo::Estado::Conectado;
}

bool Conexion::Aceptar(int idSolicitud) {
    QPointer<FlujoQt> s = pendientes_.take(idSolicitud);
    if (!s || s->flujo->EstadoActual() != Flujo::Estado::Conectado) return false;
    disconnect(s, nullptr, nullptr, nullptr);
    // One window serves one connection.
    DejarDeEscuchar();
    Adoptar(s);
    // Bytes that came before the request was accepted belong to this peer too.
    if (s->flujo->BytesDisponibles() > 0)
        QMetaObject::invokeMethod(
            this, [this, s] { Leer(s); }, Qt::QueuedConnection);
    return true;
}

void Conexion::Rechazar(int idSolicitud) {
    QPointer<FlujoQt> s = pendientes_.take(idSolicitud);
    if (s) {
        s->flujo->Abortar();
        s->deleteLater();
    }
}

void Conexion::Adoptar(FlujoQt* socket) {
    socket_ = socket;
    causa_ = CausaFallo::Otra;
    connect(socket, &FlujoQt::Conectado, this, [this, socket] {
        if (socket != socket_) return;
        intento_.stop();
        emit Conectado();
    });
    connect(socket, &FlujoQt::Error, this, [this, socket](const QString&, CausaFallo causa) {
        if (socket == socket_) causa_ = causa;
    });
    // Past this the data waits on the way and the peer has to wait.
    socket->flujo->LimitarLectura(MaximoPendiente);
    decodificador_.resetState();
    recibido_.clear();
    // Arrivals are announced again while a handler of an earlier one has a modal box open.
    connect(socket, &FlujoQt::DatosLlegados, this, [this, socket] { Leer(socket); });
    connect(socket, &FlujoQt::BytesEscritos, this, [this, socket] {
        if (socket == socket_ && socket->flujo->BytesPorEscribir() == 0) emit EnvioCompletado();
    });
    connect(socket, &FlujoQt::Desconectado, this, [this, socket] {
        if (socket != socket_) return;
        // Whatever the peer said before leaving is handed over before the loss
        // (what is left is bounded by the read buffer).
        if (recibido_.size() < MaximoPendiente) recibido_ += decodificador_.decode(socket->flujo->LeerTodo());
        if (!recibido_.isEmpty()) AvisarDatos();
        if (socket == socket_) {
            intento_.stop();
            emit Desconectado();
        }
    });
}

void Conexion::Leer(FlujoQt* socket) {
    if (!socket) return;
    // In bounded pieces, each handed over before the next is read, so that a
    // long burst is dispatched as it comes instead of piling up.
    while (socket == socket_ && socket->flujo->BytesDisponibles() > 0) {
        const qsizetype sitio = MaximoPendiente - recibido_.size();
        if (sitio <= 0) {
            // The owner has not taken the last megabyte: a flooding peer.
            recibido_.clear();
            socket->flujo->Abortar();
            return;
        }
        recibido_ += decodificador_.decode(socket->flujo->Leer(sitio));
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
        switch (socket_->flujo->EstadoActual()) {
        case Flujo::Estado::Conectado: return Estado::Conectado;
        case Flujo::Estado::Cerrado: return Estado::Cerrado;
        case Flujo::Estado::Conectando: return Estado::Conectando;
        case Flujo::Estado::Otro: return Estado::Otro;
        }
    }
    if (servidor_ && servidor_->escucha->EstaEscuchando()) return Estado::Escuchando;
    return Estado::Cerrado;
}

void Conexion::Enviar(const QString& texto) {
    if (EstadoActual() != Estado::Conectado) throw ErrorEnvio("sin conexión");
    const QByteArray datos = texto.toUtf8();
    if (socket_->flujo->Escribir(datos) != datos.size()) throw ErrorEnvio("envío fallido");
}

QString Conexion::LeerTodo() {
    QString texto;
    texto.swap(recibido_);
    return texto;
}

qint64 Conexion::BytesPendientes() const { return socket_ ? socket_->flujo->BytesPorEscribir() : 0; }

void Conexion::DejarDeEscuchar() {
    if (servidor_) {
        servidor_->escucha->Cerrar();
        servidor_->deleteLater();
        servidor_ = nullptr;
    }
    for (const auto& p : std::as_const(pendientes_))
        if (p) p->deleteLater();
    pendientes_.clear();
}

void Conexion::Cerrar() {
    intento_.stop();
    DejarDeEscuchar();
    if (socket_) {
        FlujoQt* s = socket_;
        socket_ = nullptr;
        disconnect(s, nullptr, this, nullptr);
        // Let what is already queued (a farewell message) go on its way first.
        s->flujo->Vaciar();
        s->flujo->Cerrar();
        s->deleteLater();
    }
    recibido_.clear();
}

}  // namespace quintaval
