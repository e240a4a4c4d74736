/*
 * Imitates TCP within one process: the streams and listeners of one RedEnProceso meet through a
 * shared RegistroPuertos that maps ports to listeners. ConectarA queues Completar, which finds the
 * listener and has Recibir create the opposite stream and link the two. Written bytes go from
 * porEscribir_ through Despachar to the other end's enCamino_, and Entregar moves them to
 * legible_, where Leer takes them. Connection and delivery are queued calls, so they need a
 * running event loop.
 */
#include "platform/red_en_proceso.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <algorithm>

namespace quintaval {

namespace {

class EscuchaEnProceso;

constexpr int PrimerPuertoEfimero = 49152;
constexpr int UltimoPuerto = 65535;

}  // namespace

// Outside the unnamed namespace because the header declares it. An entry turns null when its
// listener is destroyed, and Ocupado then counts the port as free.
struct RegistroPuertos {
    QHash<int, QPointer<EscuchaEnProceso>> escuchas;
    qsizetype trozo = 0;
    int siguienteEfimero = PrimerPuertoEfimero;

    bool Ocupado(int puerto) const { return !escuchas.value(puerto).isNull(); }

    // Goes on from where the last search stopped, so a number just given out does not come back at
    // once; 65535 is followed by 49152. The variable intento only limits the search to one lap,
    // and 0 means that every port of the range has a listener. Numbers given to connectors are not
    // recorded as occupied.
    int Efimero() {
        for (int intento = PrimerPuertoEfimero; intento <= UltimoPuerto; ++intento) {
            const int puerto = siguienteEfimero;
            siguienteEfimero = puerto == UltimoPuerto ? PrimerPuertoEfimero : puerto + 1;
            if (!Ocupado(puerto)) return puerto;
        }
        return 0;
    }
};

namespace {

class FlujoEnProceso : public Flujo {
public:
    FlujoEnProceso(std::shared_ptr<RegistroPuertos> registro, QObject* padre)
        : Flujo(padre), registro_(std::move(registro)) {}

    // A stream that goes away ends the link, as a destroyed socket does.
    ~FlujoEnProceso() override {
        // Destruction does not dispatch as Cerrar does: bytes still in porEscribir_ are lost,
        // while those already handed over still arrive.
        if (par_) par_->RecibirFin();
    }

    void ConectarA(const QString& host, int puerto) override;

    Estado EstadoActual() const override { return estado_; }
    int PuertoLocal() const override { return estado_ == Estado::Cerrado ? 0 : puertoLocal_; }

    void LimitarLectura(qint64 bytes) override {
        // Zero or less means no bound. A raised bound may make room for bytes held in enCamino_,
        // hence the new delivery.
        limite_ = std::max<qint64>(bytes, 0);
        ProgramarEntrega();
    }

    qint64 BytesDisponibles() const override { return legible_.size(); }

    QByteArray Leer(qint64 maximo) override {
        const QByteArray trozo = legible_.left(std::max<qint64>(maximo, 0));
        legible_.remove(0, trozo.size());
        // Reading makes room. Without this, a reader stopped at its bound would get neither the
        // remaining bytes nor the end.
        ProgramarEntrega();
        return trozo;
    }

    QByteArray LeerTodo() override { return Leer(legible_.size()); }

    qint64 Escribir(const QByteArray& datos) override {
        if (estado_ != Estado::Conectado) return -1;
        porEscribir_ += datos;
        // One dispatch is queued for all the writes of a turn: writes of 3 and 5 bytes before the
        // loop runs give a single BytesEscritos(8).
        if (!despachoEnCola_ && !porEscribir_.isEmpty()) {
            despachoEnCola_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Cleared first, so that a write made by a BytesEscritos handler queues a
                    // dispatch of its own.
                    despachoEnCola_ = false;
                    Despachar();
                },
                Qt::QueuedConnection);
        }
        return datos.size();
    }

    qint64 BytesPorEscribir() const override { return porEscribir_.size(); }
    void Vaciar() override { Despachar(); }

    void Cerrar() override {
        // Pending bytes must leave before Terminar, which cuts the link; Abortar discards them
        // instead.
        Despachar();
        Terminar();
    }

    void Abortar() override {
        porEscribir_.clear();
        Terminar();
    }

    // The listener's end of a new link.
    void Unir(FlujoEnProceso* par, int puertoLocal) {
        par_ = par;
        puertoLocal_ = puertoLocal;
        estado_ = Estado::Conectado;
    }

    void RecibirDatos(const QByteArray& datos) {
        if (estado_ != Estado::Conectado || finEnCamino_) return;
        enCamino_ += datos;
        ProgramarEntrega();
    }

    // The other end went; what it sent before still arrives first.
    void RecibirFin() {
        // With par_ cleared, this end does not send an end back when it closes in turn.
        par_ = nullptr;
        finEnCamino_ = true;
        ProgramarEntrega();
    }

private:
    void Completar(int puerto);

    bool Lleno() const { return limite_ > 0 && legible_.size() >= limite_; }

    void Despachar() {
        if (estado_ != Estado::Conectado || porEscribir_.isEmpty()) return;
        QByteArray datos;
        // Emptied before the signal, so a handler that writes more starts a new batch. If the
        // other end has gone, the bytes are dropped but still reported as written.
        datos.swap(porEscribir_);
        if (par_) par_->RecibirDatos(datos);
        emit BytesEscritos(datos.size());
    }

    void ProgramarEntrega() {
        // At most one delivery is queued at a time, and none when there is neither data nor an end
        // to deliver.
        if (entregaEnCola_ || (enCamino_.isEmpty() && !finEnCamino_)) return;
        entregaEnCola_ = true;
        QMetaObject::invokeMethod(
            this, [this] { Entregar(); }, Qt::QueuedConnection);
    }

    void Entregar() {
        entregaEnCola_ = false;
        // A full reader notices neither data nor the end until it reads.
        if (estado_ != Estado::Conectado || Lleno()) return;
        // The end counts only once enCamino_ is empty, so the last bytes are announced before
        // Desconectado.
        if (enCamino_.isEmpty()) {
            if (finEnCamino_) Caer();
            return;
        }
        // With 20 bytes on the way, a bound of 10, 4 bytes unread and chunks of 3, n goes from 20
        // to 6 and then to 3. Lleno() was false, so the bound leaves at least 1.
        qsizetype n = enCamino_.size();
        if (limite_ > 0) n = std::min<qsizetype>(n, qsizetype(limite_) - legible_.size());
        if (registro_->trozo > 0) n = std::min(n, registro_->trozo);
        legible_ += enCamino_.first(n);
        enCamino_.remove(0, n);
        // Queued before the announcement, so that a handler that waits in a
        // nested event loop still gets the rest.
        ProgramarEntrega();
        emit DatosLlegados();
    }

    void Terminar() {
        // Closing this end throws away what it had not read. When the other end closes, only Caer
        // runs and legible_ can still be read.
        if (par_) par_->RecibirFin();
        par_ = nullptr;
        legible_.clear();
        enCamino_.clear();
        finEnCamino_ = false;
        Caer();
    }

    void Caer() {
        // Keeps Desconectado to one per connection or attempt, even if Cerrar is called again from
        // its handler.
        if (estado_ == Estado::Cerrado) return;
        estado_ = Estado::Cerrado;
        par_ = nullptr;
        porEscribir_.clear();
        finEnCamino_ = false;
        emit Desconectado();
    }

    std::shared_ptr<RegistroPuertos> registro_;
    Estado estado_ = Estado::Cerrado;
    QPointer<FlujoEnProceso> par_;
    int puertoLocal_ = 0;
    qint64 limite_ = 0;
    QByteArray legible_;
    QByteArray enCamino_;
    QByteArray porEscribir_;
    bool finEnCamino_ = false;
    bool entregaEnCola_ = false;
    bool despachoEnCola_ = false;
};

class EscuchaEnProceso : public Escucha {
public:
    EscuchaEnProceso(std::shared_ptr<RegistroPuertos> registro, QObject* padre)
        : Escucha(padre), registro_(std::move(registro)) {}
    ~EscuchaEnProceso() override { Cerrar(); }

    QString Escuchar(int puerto) override {
        if (puerto_ != 0) return QStringLiteral("ya se está escuchando en el puerto %1").arg(puerto_);
        if (puerto < 0 || puerto > UltimoPuerto) return QStringLiteral("el puerto %1 no existe").arg(puerto);
        // Port 0 asks for a free one. If the range has none, puerto stays 0 and the next line
        // reports it as in use.
        if (puerto == 0) puerto = registro_->Efimero();
        if (puerto == 0 || registro_->Ocupado(puerto)) return QStringLiteral("el puerto ya está en uso");
        puerto_ = puerto;
        registro_->escuchas.insert(puerto_, this);
        return {};
    }

    bool EstaEscuchando() const override { return puerto_ != 0; }
    int Puerto() const override { return puerto_; }

    Flujo* SiguientePendiente() override {
        // A stream destroyed while it waited has become a null pointer and is skipped.
        while (!pendientes_.isEmpty())
            if (FlujoEnProceso* flujo = pendientes_.takeFirst()) return flujo;
        return nullptr;
    }

    void Cerrar() override {
        // Only the listener's own entry is removed. Links already made do not depend on it and go
        // on.
        if (puerto_ != 0 && registro_->escuchas.value(puerto_) == this) registro_->escuchas.remove(puerto_);
        puerto_ = 0;
    }

    // The end on this side of a link a connector asked for.
    void Recibir(FlujoEnProceso* conector, int puertoConector) {
        // A child of the listener, so it is destroyed with it unless it gets another parent.
        auto* flujo = new FlujoEnProceso(registro_, this);
        flujo->Unir(conector, puerto_);
        conector->Unir(flujo, puertoConector);
        pendientes_.append(flujo);
        QMetaObject::invokeMethod(
            this, [this] { emit NuevaConexion(); }, Qt::QueuedConnection);
    }

private:
    std::shared_ptr<RegistroPuertos> registro_;
    int puerto_ = 0;
    QList<QPointer<FlujoEnProceso>> pendientes_;
};

void FlujoEnProceso::ConectarA(const QString&, int puerto) {
    if (estado_ != Estado::Cerrado) return;
    estado_ = Estado::Conectando;
    // Bytes left unread from an earlier connection must not be mixed with those of the new one.
    legible_.clear();
    QMetaObject::invokeMethod(
        this, [this, puerto] { Completar(puerto); }, Qt::QueuedConnection);
}

void FlujoEnProceso::Completar(int puerto) {
    // A stream closed while the call was queued is no longer Conectando and must not be linked.
    if (estado_ != Estado::Conectando) return;
    EscuchaEnProceso* escucha = registro_->escuchas.value(puerto);
    if (!escucha) {
        Caer();
        emit Error(QStringLiteral("nadie escucha en el puerto %1").arg(puerto));
        return;
    }
    // Both ends are linked before Conectado, so its handler can write at once. Recibir only queues
    // NuevaConexion, so the listener's side hears of the link in a later turn.
    escucha->Recibir(this, registro_->Efimero());
    emit Conectado();
}

}  // namespace

RedEnProceso::RedEnProceso() : registro_(std::make_shared<RegistroPuertos>()) {}

RedEnProceso::~RedEnProceso() = default;

Escucha* RedEnProceso::NuevaEscucha(QObject* padre) { return new EscuchaEnProceso(registro_, padre); }

Flujo* RedEnProceso::NuevoFlujo(QObject* padre) { return new FlujoEnProceso(registro_, padre); }

void RedEnProceso::EstablecerTrozo(qsizetype bytes) { registro_->trozo = std::max<qsizetype>(bytes, 0); }

}  // namespace quintaval
