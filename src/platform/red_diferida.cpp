/*
 * Wraps the raw streams, listeners and searches made by a separately loaded library in the QObject
 * classes the windows use. TransporteDeModulo and DescubrimientoDeModulo ask their fuente_ for the
 * module when something is first wanted of it, and the wrappers turn the callbacks of the raw
 * objects into signals. Without a module the caller still gets an object, one that cannot listen,
 * connect, announce or find anything. The program's own module is loaded once, and the outcome,
 * failure included, is kept for the whole process.
 */
#include "platform/red_diferida.h"

#include <QLibrary>
#include <QTimer>

#include "platform/programa.h"

namespace quintaval {

namespace {

using Fabrica = ModuloRed* (*)(int version);

// ---- Streams and listeners ----

class FlujoDeModulo final : public Flujo, private AvisosFlujo {
public:
    FlujoDeModulo(std::unique_ptr<FlujoCrudo> crudo, QObject* padre) : Flujo(padre), crudo_(std::move(crudo)) {
        // The wrapper owns the raw stream and is also its observer. It registers here, before the
        // caller holds the object and can start a connection.
        crudo_->Avisar(this);
    }
    void ConectarA(const QString& host, int puerto) override { crudo_->ConectarA(host, puerto); }
    Estado EstadoActual() const override { return crudo_->EstadoActual(); }
    int PuertoLocal() const override { return crudo_->PuertoLocal(); }
    void LimitarLectura(qint64 bytes) override { crudo_->LimitarLectura(bytes); }
    qint64 BytesDisponibles() const override { return crudo_->BytesDisponibles(); }
    QByteArray Leer(qint64 maximo) override { return crudo_->Leer(maximo); }
    QByteArray LeerTodo() override { return crudo_->LeerTodo(); }
    qint64 Escribir(const QByteArray& datos) override { return crudo_->Escribir(datos); }
    qint64 BytesPorEscribir() const override { return crudo_->BytesPorEscribir(); }
    void Vaciar() override { crudo_->Vaciar(); }
    void Cerrar() override { crudo_->Cerrar(); }
    void Abortar() override { crudo_->Abortar(); }

private:
    void AlLlegar() override { emit DatosLlegados(); }
    void AlEscribir(qint64 bytes) override { emit BytesEscritos(bytes); }
    void AlConectar() override { emit Conectado(); }
    void AlDesconectar() override { emit Desconectado(); }
    void AlFallar(const QString& motivo) override { emit Error(motivo); }

    std::unique_ptr<FlujoCrudo> crudo_;
};

class EscuchaDeModulo final : public Escucha {
public:
    EscuchaDeModulo(std::unique_ptr<EscuchaCruda> cruda, QObject* padre) : Escucha(padre), cruda_(std::move(cruda)) {
        // The lambda keeps a plain pointer to this object; cruda_ is owned here, so the raw
        // listener goes when the object its callback points to goes.
        cruda_->Avisar([this] { emit NuevaConexion(); });
    }
    QString Escuchar(int puerto) override { return cruda_->Escuchar(puerto); }
    bool EstaEscuchando() const override { return cruda_->EstaEscuchando(); }
    int Puerto() const override { return cruda_->Puerto(); }
    Flujo* SiguientePendiente() override {
        std::unique_ptr<FlujoCrudo> flujo = cruda_->SiguientePendiente();
        // The listener becomes the parent, so a connection that is taken but not given another
        // parent is deleted with it. Null means that none is waiting.
        return flujo ? new FlujoDeModulo(std::move(flujo), this) : nullptr;
    }
    void Cerrar() override { cruda_->Cerrar(); }

private:
    std::unique_ptr<EscuchaCruda> cruda_;
};

// Without the module: every attempt fails the way a socket's would, from the loop.
class FlujoSinModulo final : public Flujo {
public:
    FlujoSinModulo(QString motivo, QObject* padre) : Flujo(padre), motivo_(std::move(motivo)) {}

    void ConectarA(const QString&, int) override {
        // A call while an attempt is pending is ignored, so one attempt gives one Error and one
        // Desconectado.
        if (estado_ != Estado::Cerrado) return;
        estado_ = Estado::Conectando;
        // The zero timer lets ConectarA return before the failure is reported, so a caller that
        // connects its handlers just afterwards still hears it. With this as context, nothing
        // fires if the stream is deleted first. The state goes back to Cerrado before the signals,
        // so a handler sees a closed stream.
        QTimer::singleShot(0, this, [this] {
            estado_ = Estado::Cerrado;
            emit Error(motivo_);
            emit Desconectado();
        });
    }
    Estado EstadoActual() const override { return estado_; }
    int PuertoLocal() const override { return 0; }
    void LimitarLectura(qint64) override {}
    qint64 BytesDisponibles() const override { return 0; }
    QByteArray Leer(qint64) override { return {}; }
    QByteArray LeerTodo() override { return {}; }
    qint64 Escribir(const QByteArray&) override { return -1; }
    qint64 BytesPorEscribir() const override { return 0; }
    void Vaciar() override {}
    void Cerrar() override {}
    void Abortar() override {}

private:
    QString motivo_;
    Estado estado_ = Estado::Cerrado;
};

// Without the module: Escuchar only returns the reason given at construction, and the listener
// never has a port or a pending connection.
class EscuchaSinModulo final : public Escucha {
public:
    EscuchaSinModulo(QString motivo, QObject* padre) : Escucha(padre), motivo_(std::move(motivo)) {}

    QString Escuchar(int) override { return motivo_; }
    bool EstaEscuchando() const override { return false; }
    int Puerto() const override { return 0; }
    Flujo* SiguientePendiente() override { return nullptr; }
    void Cerrar() override {}

private:
    QString motivo_;
};

// ---- Discovery ----

class BusquedaDeModulo final : public BusquedaRed, private AvisosBusqueda {
public:
    explicit BusquedaDeModulo(DescubrimientoCrudo* red, const QString& tipo) {
        // With a null client there is no raw search, so this object exists but never emits.
        if (red) cruda_ = red->Buscar(tipo, *this);
    }

private:
    void AlEncontrar(const ServidorRed& servidor) override { emit Encontrado(servidor); }
    void AlPerder(const QString& clave) override { emit Perdido(clave); }

    std::unique_ptr<BusquedaCruda> cruda_;
};

}  // namespace

// ---- The module ----

ModuloRed* CargarModuloRed(const QStringList& carpetas, QString& motivo) {
    const QString ruta = BuscarFichero(QString::fromLatin1(NombreModuloRed), carpetas);
    if (ruta.isEmpty()) {
        motivo = QStringLiteral("no se encuentra el módulo de red %1; vuelva a instalar Quintaval")
                     .arg(QString::fromLatin1(NombreModuloRed));
        return nullptr;
    }
    // Destroying a QLibrary does not unload the library, so the module and its code stay usable
    // after this function returns.
    QLibrary modulo(ruta);
    if (!modulo.load()) {
        motivo = QStringLiteral("no se ha podido cargar el módulo de red %1: %2").arg(ruta, modulo.errorString());
        return nullptr;
    }
    // The cast is unchecked: the exported function must have exactly the signature of Fabrica. A
    // library without that symbol and a factory that returns null for this version both end in the
    // same message.
    const auto crear = reinterpret_cast<Fabrica>(modulo.resolve(FabricaModuloRed));
    ModuloRed* red = crear ? crear(VersionModuloRed) : nullptr;
    if (!red) motivo = QStringLiteral("%1 no es un módulo de red de esta versión de Quintaval").arg(ruta);
    return red;
}

ModuloRed* ModuloRedDelPrograma(QString& motivo) {
    // Must stand before modulo, whose initialiser fills it. Both live as long as the process, so a
    // failed load is not tried again: the warning is printed once and later callers get the same
    // reason. On success motivo is left untouched.
    static QString porQue;
    static ModuloRed* const modulo = [] {
        ModuloRed* red = CargarModuloRed(CarpetasModulos(), porQue);
        if (!red) qWarning("%s", qUtf8Printable(porQue));
        return red;
    }();
    if (!modulo) motivo = porQue;
    return modulo;
}

// ---- TransporteDeModulo ----

TransporteDeModulo::TransporteDeModulo(FuenteModuloRed fuente) : fuente_(std::move(fuente)) {}

// Calling an empty std::function would throw, so an unset source counts as having no module.
ModuloRed* TransporteDeModulo::Modulo(QString& motivo) { return fuente_ ? fuente_(motivo) : nullptr; }

Escucha* TransporteDeModulo::NuevaEscucha(QObject* padre) {
    QString motivo;
    // The module is asked for here and not in the constructor, so building a transport loads
    // nothing.
    if (ModuloRed* red = Modulo(motivo)) return new EscuchaDeModulo(red->NuevaEscucha(), padre);
    return new EscuchaSinModulo(motivo, padre);
}

Flujo* TransporteDeModulo::NuevoFlujo(QObject* padre) {
    QString motivo;
    if (ModuloRed* red = Modulo(motivo)) return new FlujoDeModulo(red->NuevoFlujo(), padre);
    return new FlujoSinModulo(motivo, padre);
}

// ---- DescubrimientoDeModulo ----

DescubrimientoDeModulo::DescubrimientoDeModulo(FuenteModuloRed fuente) : fuente_(std::move(fuente)) {}

DescubrimientoDeModulo::DescubrimientoDeModulo(std::unique_ptr<DescubrimientoCrudo> crudo)
    : buscado_(true), crudo_(std::move(crudo)) {}

DescubrimientoDeModulo::~DescubrimientoDeModulo() = default;

DescubrimientoCrudo* DescubrimientoDeModulo::Crudo() {
    if (!buscado_) {
        // Set before asking, so that a source without a module is asked only once; from then on
        // the null crudo_ is the answer.
        buscado_ = true;
        QString motivo;
        if (ModuloRed* red = fuente_ ? fuente_(motivo) : nullptr) crudo_ = red->NuevoDescubrimiento();
    }
    return crudo_.get();
}

std::unique_ptr<AnuncioRed> DescubrimientoDeModulo::Anunciar(const DatosAnuncio& datos) {
    if (DescubrimientoCrudo* red = Crudo()) return red->Anunciar(datos);
    // A plain AnuncioRed gives the caller something to hold although nothing is announced.
    return std::make_unique<AnuncioRed>();
}

std::unique_ptr<BusquedaRed> DescubrimientoDeModulo::Buscar(const QString& tipo) {
    // Crudo() may be null here; BusquedaDeModulo accepts that.
    return std::make_unique<BusquedaDeModulo>(Crudo(), tipo);
}

// ---- The default ----

namespace {
// Not owned; null stands for the program's module.
Transporte* elegido = nullptr;
}  // namespace

Transporte& TransportePorDefecto() {
    if (elegido) return *elegido;
    // Built on the first call that finds no chosen transport, so a process that chooses one
    // beforehand never creates it.
    static TransporteDeModulo delPrograma(&ModuloRedDelPrograma);
    return delPrograma;
}

void CambiarTransportePorDefecto(Transporte* transporte) { elegido = transporte; }

}  // namespace quintaval
