/*
 * Gives tests a network with no sockets, where streams and listeners of one network meet through a
 * shared registry of ports. A connecting stream looks its port up from the event loop, and the
 * listener there makes the other end and joins the two. Written bytes wait in the writer, move to
 * the peer's in-transit buffer, and from there become readable in bounded deliveries. Connecting,
 * dispatching ordinary writes and delivering are queued calls, so nothing progresses unless the
 * event loop runs. The registry also counts delivered bytes, which is how a cut can fall at an
 * exact byte.
 */
#include "support/red_en_proceso.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <algorithm>
#include <array>
#include <deque>
#include <vector>

namespace quintaval {

namespace {

class EscuchaEnProceso;
class FlujoEnProceso;

constexpr int PrimerPuertoEfimero = 49152;
constexpr int UltimoPuerto = 65535;

}  // namespace

struct RegistroPuertos {
    // A destroyed listener leaves a null pointer here, which counts as a free port just like a
    // missing entry.
    QHash<int, QPointer<EscuchaEnProceso>> escuchas;
    qsizetype trozo = 0;
    int siguienteEfimero = PrimerPuertoEfimero;
    // Streams enter on construction; the null entries of destroyed ones stay until CortarTodo
    // sweeps them out.
    std::vector<QPointer<FlujoEnProceso>> flujos;
    qint64 entregados = 0;
    // Absolute value of `entregados` at which the links are cut; -1 when no cut is pending.
    qint64 cortarEn = -1;

    void CortarTodo();
    void CallarTodo();
    // Every byte that crossed, by the end that wrote it: [0] listeners' ends, [1] connectors'.
    std::array<QByteArray, 2> grabado;

    bool Ocupado(int puerto) const { return !escuchas.value(puerto).isNull(); }

    // Hands out ports in rotation, so one just released is not reused at once: after 65535 comes
    // 49152 again. Only listeners make a port taken. Returns 0 once a full round finds none free.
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

// A QObject for what it schedules on the event loop, and for its peer's pointer to it.
class FlujoEnProceso : public QObject, public Flujo {
public:
    explicit FlujoEnProceso(std::shared_ptr<RegistroPuertos> registro) : registro_(std::move(registro)) {
        registro_->flujos.push_back(this);
    }

    // A stream that goes away ends the link, as a destroyed socket does.
    ~FlujoEnProceso() override {
        if (par_) par_->RecibirFin();
    }

    void Avisar(AvisosFlujo* avisos) override { avisos_ = avisos; }
    void ConectarA(const QString& host, int puerto) override;

    Estado EstadoActual() const override { return estado_; }
    int PuertoLocal() const override { return estado_ == Estado::Cerrado ? 0 : puertoLocal_; }

    // Zero or less means no bound. Raising the bound may make room for bytes already on the way,
    // hence the new delivery.
    void LimitarLectura(qint64 bytes) override {
        limite_ = std::max<qint64>(bytes, 0);
        ProgramarEntrega();
    }

    qint64 BytesDisponibles() const override { return legible_.size(); }

    // Reading has to schedule a delivery: one that found the reader full gave up without queuing
    // another, so waiting data or a waiting end would otherwise stay stuck.
    QByteArray Leer(qint64 maximo) override {
        const QByteArray trozo = legible_.left(std::max<qint64>(maximo, 0));
        legible_.remove(0, trozo.size());
        ProgramarEntrega();
        return trozo;
    }

    QByteArray LeerTodo() override { return Leer(legible_.size()); }

    // Accepts everything while connected and sends it in a later turn; several writes before that
    // turn leave as one block.
    qint64 Escribir(const QByteArray& datos) override {
        if (estado_ != Estado::Conectado) return -1;
        porEscribir_ += datos;
        if (!despachoEnCola_ && !porEscribir_.isEmpty()) {
            despachoEnCola_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Cleared before dispatching, so that a write made from the AlEscribir notice
                    // queues a dispatch of its own.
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
        // Must come before Terminar, which drops the peer and the unsent bytes; this way the last
        // writes reach the peer ahead of the end.
        Despachar();
        Terminar();
    }

    // Discards what has not been dispatched; bytes already handed to the peer still arrive there
    // before the end does.
    void Abortar() override {
        porEscribir_.clear();
        Terminar();
    }

    // The listener's end of a new link, or (`deEscucha` false) the connector's.
    void Unir(FlujoEnProceso* par, int puertoLocal, bool deEscucha) {
        deEscucha_ = deEscucha;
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
        par_ = nullptr;
        finEnCamino_ = true;
        ProgramarEntrega();
    }

    // A reset: nothing more arrives or leaves, and the holder hears of it from the event loop.
    void Romper() {
        if (estado_ != Estado::Conectado) return;
        par_ = nullptr;
        legible_.clear();
        enCamino_.clear();
        porEscribir_.clear();
        finEnCamino_ = false;
        // Neither connected nor closed: writes are refused from now on, yet the queued Caer still
        // finds something to close and announces the disconnection.
        estado_ = Estado::Otro;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (avisos_) avisos_->AlFallar(QStringLiteral("la conexión se ha reiniciado"), CausaFallo::Cerrada);
                Caer();
            },
            Qt::QueuedConnection);
    }

    // A dead path: what this end writes from now on never arrives, and nobody is told.
    void Callar() { mudo_ = true; }

private:
    void Completar(int puerto);

    bool Lleno() const { return limite_ > 0 && legible_.size() >= limite_; }

    void Despachar() {
        if (estado_ != Estado::Conectado || porEscribir_.isEmpty()) return;
        QByteArray datos;
        // Emptied before anyone is notified, so bytes written by a handler wait for the next
        // dispatch instead of being sent twice.
        datos.swap(porEscribir_);
        if (par_ && !mudo_) {
            registro_->grabado[deEscucha_ ? 0 : 1] += datos;
            par_->RecibirDatos(datos);
        }
        // Reported as written even when muted or without a peer, so the writer cannot tell from
        // this that the bytes were lost.
        if (avisos_) avisos_->AlEscribir(datos.size());
    }

    // Keeps at most one delivery queued. An end with no data before it needs one too.
    void ProgramarEntrega() {
        if (entregaEnCola_ || (enCamino_.isEmpty() && !finEnCamino_)) return;
        entregaEnCola_ = true;
        QMetaObject::invokeMethod(
            this, [this] { Entregar(); }, Qt::QueuedConnection);
    }

    void Entregar() {
        entregaEnCola_ = false;
        // A full reader notices neither data nor the end until it reads.
        if (estado_ != Estado::Conectado || Lleno()) return;
        // The end takes effect once all data on the way has been delivered.
        if (enCamino_.isEmpty()) {
            if (finEnCamino_) Caer();
            return;
        }
        qsizetype n = enCamino_.size();
        // The smallest limit wins: with 100 bytes on the way, a bound of 64 and 50 unread, 14 fit;
        // a chunk size of 10 then lowers that to 10. Lleno was ruled out above, so the room is
        // positive.
        if (limite_ > 0) n = std::min<qsizetype>(n, qsizetype(limite_) - legible_.size());
        if (registro_->trozo > 0) n = std::min(n, registro_->trozo);
        // With 95 bytes delivered, a cut at 100 and 10 to hand over, 105 passes the mark and `n`
        // drops to 5. The other 5 stay on the way and are lost when the link breaks.
        const bool corta = registro_->cortarEn >= 0 && registro_->entregados + n >= registro_->cortarEn;
        if (corta) n = qsizetype(registro_->cortarEn - registro_->entregados);
        registro_->entregados += n;
        legible_ += enCamino_.first(n);
        enCamino_.remove(0, n);
        if (corta) {
            registro_->cortarEn = -1;
            // After the reader has seen what came.
            QMetaObject::invokeMethod(
                this, [r = registro_] { r->CortarTodo(); }, Qt::QueuedConnection);
        }
        // Queued before the announcement, so that a handler that waits in a
        // nested event loop still gets the rest.
        ProgramarEntrega();
        if (avisos_) avisos_->AlLlegar();
    }

    // Ends the link from this side: the peer learns of it through its own queue, while unread
    // bytes here are dropped.
    void Terminar() {
        if (par_) par_->RecibirFin();
        par_ = nullptr;
        legible_.clear();
        enCamino_.clear();
        finEnCamino_ = false;
        Caer();
    }

    // Announces the disconnection once, however many paths lead here. Leaves `legible_` alone, so
    // after the peer's end the reader can still take the last bytes.
    void Caer() {
        if (estado_ == Estado::Cerrado) return;
        estado_ = Estado::Cerrado;
        par_ = nullptr;
        porEscribir_.clear();
        finEnCamino_ = false;
        if (avisos_) avisos_->AlDesconectar();
    }

    std::shared_ptr<RegistroPuertos> registro_;
    AvisosFlujo* avisos_ = nullptr;
    Estado estado_ = Estado::Cerrado;
    QPointer<FlujoEnProceso> par_;
    bool deEscucha_ = false;
    int puertoLocal_ = 0;
    qint64 limite_ = 0;
    // Delivered bytes waiting for Leer; the bound set by LimitarLectura applies to this buffer.
    QByteArray legible_;
    // Sent by the peer but not yet delivered here.
    QByteArray enCamino_;
    QByteArray porEscribir_;
    bool finEnCamino_ = false;
    bool entregaEnCola_ = false;
    bool despachoEnCola_ = false;
    bool mudo_ = false;
};

class EscuchaEnProceso : public QObject, public Escucha {
public:
    explicit EscuchaEnProceso(std::shared_ptr<RegistroPuertos> registro) : registro_(std::move(registro)) {}
    ~EscuchaEnProceso() override { Cerrar(); }

    void Avisar(std::function<void()> nuevaConexion) override { nueva_ = std::move(nuevaConexion); }

    // Returns an empty string on success, otherwise the reason. Port 0 asks for a free one.
    QString Escuchar(int puerto) override {
        if (puerto_ != 0) return QStringLiteral("ya se está escuchando en el puerto %1").arg(puerto_);
        if (puerto < 0 || puerto > UltimoPuerto) return QStringLiteral("el puerto %1 no existe").arg(puerto);
        if (puerto == 0) puerto = registro_->Efimero();
        // Still 0 here means that Efimero found no free port.
        if (puerto == 0 || registro_->Ocupado(puerto)) return QStringLiteral("el puerto ya está en uso");
        puerto_ = puerto;
        registro_->escuchas.insert(puerto_, this);
        return {};
    }

    bool EstaEscuchando() const override { return puerto_ != 0; }
    int Puerto() const override { return puerto_; }

    std::unique_ptr<Flujo> SiguientePendiente() override {
        if (pendientes_.empty()) return nullptr;
        std::unique_ptr<Flujo> flujo = std::move(pendientes_.front());
        pendientes_.pop_front();
        return flujo;
    }

    void Cerrar() override {
        // Removes the entry only if it is this listener's own. Links already pending can still be
        // accepted afterwards.
        if (puerto_ != 0 && registro_->escuchas.value(puerto_) == this) registro_->escuchas.remove(puerto_);
        puerto_ = 0;
    }

    // The end on this side of a link a connector asked for.
    void Recibir(FlujoEnProceso* conector, int puertoConector) {
        auto flujo = std::make_unique<FlujoEnProceso>(registro_);
        flujo->Unir(conector, puerto_, true);
        // Both ends are connected before either is notified, so data the connector sends at once
        // waits in the new stream until it is accepted.
        conector->Unir(flujo.get(), puertoConector, false);
        pendientes_.push_back(std::move(flujo));
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (nueva_) nueva_();
            },
            Qt::QueuedConnection);
    }

private:
    std::shared_ptr<RegistroPuertos> registro_;
    int puerto_ = 0;
    std::deque<std::unique_ptr<FlujoEnProceso>> pendientes_;
    std::function<void()> nueva_;
};

// The host is ignored. The outcome comes from a queued call, so no handler runs inside this one.
void FlujoEnProceso::ConectarA(const QString&, int puerto) {
    if (estado_ != Estado::Cerrado) return;
    estado_ = Estado::Conectando;
    legible_.clear();
    QMetaObject::invokeMethod(
        this, [this, puerto] { Completar(puerto); }, Qt::QueuedConnection);
}

void FlujoEnProceso::Completar(int puerto) {
    // Closing the stream while the attempt was queued cancels it.
    if (estado_ != Estado::Conectando) return;
    EscuchaEnProceso* escucha = registro_->escuchas.value(puerto);
    if (!escucha) {
        // A refused connection reports the disconnection first and the failure second, the reverse
        // of Romper's order.
        Caer();
        if (avisos_) avisos_->AlFallar(QStringLiteral("nadie escucha en el puerto %1").arg(puerto));
        return;
    }
    escucha->Recibir(this, registro_->Efimero());
    if (avisos_) avisos_->AlConectar();
}

}  // namespace

void RegistroPuertos::CortarTodo() {
    for (const QPointer<FlujoEnProceso>& f : std::vector(flujos))
        if (f) f->Romper();
    std::erase_if(flujos, [](const QPointer<FlujoEnProceso>& f) { return f.isNull(); });
}

// Each stream mutes its own writes, so muting both ends silences both directions. Bytes already on
// the way still arrive.
void RegistroPuertos::CallarTodo() {
    for (const QPointer<FlujoEnProceso>& f : flujos)
        if (f) f->Callar();
}

RedEnProceso::RedEnProceso() : registro_(std::make_shared<RegistroPuertos>()) {}

RedEnProceso::~RedEnProceso() = default;

std::unique_ptr<Escucha> RedEnProceso::NuevaEscucha() { return std::make_unique<EscuchaEnProceso>(registro_); }

std::unique_ptr<Flujo> RedEnProceso::NuevoFlujo() { return std::make_unique<FlujoEnProceso>(registro_); }

void RedEnProceso::EstablecerTrozo(qsizetype bytes) { registro_->trozo = std::max<qsizetype>(bytes, 0); }

void RedEnProceso::Cortar() { registro_->CortarTodo(); }

void RedEnProceso::Callar() { registro_->CallarTodo(); }

void RedEnProceso::CortarTras(qint64 bytes) {
    // After 300 delivered bytes, asking for 50 more sets the mark at 350, replacing any pending
    // one. With 0, the next delivery of data hands over nothing and triggers the cut.
    registro_->cortarEn = registro_->entregados + std::max<qint64>(bytes, 0);
}

qint64 RedEnProceso::Entregados() const { return registro_->entregados; }
// Recorded on dispatch, not on delivery, so it includes bytes that a cut later destroys, which
// Entregados does not count.
QByteArray RedEnProceso::Grabado(bool deEscucha) const { return registro_->grabado[deEscucha ? 0 : 1]; }

}  // namespace quintaval
