/*
 * Puts the network module behind the interfaces the windows use: a source function is asked for
 * the module on first need, and each factory method forwards to it. Without the module the
 * factories still return working objects, never null, which fail or stay quiet, so callers need no
 * separate path. Failures of connections and port mappings come from the event loop, after the
 * call has returned, which is why a Qt event loop must be running. TransporteDeModulo asks its
 * source on each call, while DescubrimientoDeModulo remembers the outcome, even a failed one.
 */
#include "platform/red_diferida.h"

#include <QLibrary>
#include <QTimer>

#include "platform/programa.h"

namespace quintaval {

namespace {

using Fabrica = ModuloRed* (*)(int version);

// ---- Without the module ----

// Every attempt fails the way a socket's would, from the loop.
class FlujoSinModulo final : public Flujo {
public:
    explicit FlujoSinModulo(QString motivo) : motivo_(std::move(motivo)) {}

    // Read when the failure is delivered, not when ConectarA is called, so a receiver set in
    // between still hears it.
    void Avisar(AvisosFlujo* avisos) override { avisos_ = avisos; }
    void ConectarA(const QString&, int) override {
        // A second call while the failure is pending is ignored, so one attempt gives one pair of
        // notices.
        if (estado_ != Estado::Cerrado) return;
        estado_ = Estado::Conectando;
        QTimer::singleShot(0, &contexto_, [this] {
            // Closed before the notices go out, so that a receiver asking EstadoActual from
            // AlFallar no longer sees a connection in progress.
            estado_ = Estado::Cerrado;
            if (!avisos_) return;
            avisos_->AlFallar(motivo_);
            avisos_->AlDesconectar();
        });
    }
    Estado EstadoActual() const override { return estado_; }
    int PuertoLocal() const override { return 0; }
    void LimitarLectura(qint64) override {}
    qint64 BytesDisponibles() const override { return 0; }
    QByteArray Leer(qint64) override { return {}; }
    QByteArray LeerTodo() override { return {}; }
    // Nothing is ever queued: the answer is the -1 of a failed write, and BytesPorEscribir stays
    // at 0.
    qint64 Escribir(const QByteArray&) override { return -1; }
    qint64 BytesPorEscribir() const override { return 0; }
    void Vaciar() override {}
    void Cerrar() override {}
    void Abortar() override {}

private:
    QString motivo_;
    Estado estado_ = Estado::Cerrado;
    AvisosFlujo* avisos_ = nullptr;
    // What the failure is scheduled on: gone with the stream, it never comes.
    QObject contexto_;
};

class EscuchaSinModulo final : public Escucha {
public:
    explicit EscuchaSinModulo(QString motivo) : motivo_(std::move(motivo)) {}

    void Avisar(std::function<void()>) override {}
    QString Escuchar(int) override { return motivo_; }
    bool EstaEscuchando() const override { return false; }
    int Puerto() const override { return 0; }
    std::unique_ptr<Flujo> SiguientePendiente() override { return nullptr; }
    void Cerrar() override {}

private:
    QString motivo_;
};

// ---- Discovery ----

class BusquedaDeModulo final : public BusquedaRed, private AvisosBusqueda {
public:
    // The raw search reports to this object through the private AvisosBusqueda, and the two
    // overrides turn its notices into signals. With a null `red` there is no raw search and no
    // signal is ever emitted.
    explicit BusquedaDeModulo(DescubrimientoCrudo* red, const QString& tipo) {
        if (red) cruda_ = red->Buscar(tipo, *this);
    }

private:
    void AlEncontrar(const ServidorRed& servidor) override { emit Encontrado(servidor); }
    void AlPerder(const QString& clave) override { emit Perdido(clave); }

    std::unique_ptr<BusquedaCruda> cruda_;
};

// ---- Port mapping ----

ResultadoMapeo Resultado(const RespuestaMapeoRed& r) {
    // The texts change from QString to std::string, as UTF-8.
    ResultadoMapeo m;
    m.Abierto = r.Abierto;
    m.DireccionExterna = r.DireccionExterna.toStdString();
    m.PuertoExterno = r.PuertoExterno;
    m.Motivo = r.Motivo.toStdString();
    m.DireccionCompartida = r.DireccionCompartida;
    return m;
}

// One of the two members does the work: Cruda holds the module's licence, or Contexto carries the
// pending answer when there is no module. Destroying this object releases either.
class LicenciaDeModulo final : public LicenciaMapeo {
public:
    std::unique_ptr<LicenciaMapeoRed> Cruda;
    // What the answer without the module is scheduled on: gone with the licence, it never comes.
    QObject Contexto;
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
    // A QLibrary going out of scope does not unload what it loaded, so the returned pointer
    // outlives this local.
    QLibrary modulo(ruta);
    if (!modulo.load()) {
        motivo = QStringLiteral("no se ha podido cargar el módulo de red %1: %2").arg(ruta, modulo.errorString());
        return nullptr;
    }
    // A library without the factory symbol, or one whose factory returns null for this version
    // number, ends the same way: null and a reason.
    const auto crear = reinterpret_cast<Fabrica>(modulo.resolve(FabricaModuloRed));
    ModuloRed* red = crear ? crear(VersionModuloRed) : nullptr;
    if (!red) motivo = QStringLiteral("%1 no es un módulo de red de esta versión de Quintaval").arg(ruta);
    return red;
}

ModuloRed* ModuloRedDelPrograma(QString& motivo) {
    // Declared before `modulo` because its initialiser writes here. It is static so that later
    // calls can hand out the same reason without loading again.
    static QString porQue;
    // Initialised once, on the first call. A failure is kept as well: the folders are not searched
    // again and the warning is logged a single time.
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

ModuloRed* TransporteDeModulo::Modulo(QString& motivo) { return fuente_ ? fuente_(motivo) : nullptr; }

std::unique_ptr<Escucha> TransporteDeModulo::NuevaEscucha() {
    QString motivo;
    if (ModuloRed* red = Modulo(motivo)) return red->NuevaEscucha();
    return std::make_unique<EscuchaSinModulo>(motivo);
}

std::unique_ptr<Flujo> TransporteDeModulo::NuevoFlujo() {
    QString motivo;
    if (ModuloRed* red = Modulo(motivo)) return red->NuevoFlujo();
    return std::make_unique<FlujoSinModulo>(motivo);
}

// ---- DescubrimientoDeModulo ----

DescubrimientoDeModulo::DescubrimientoDeModulo(FuenteModuloRed fuente) : fuente_(std::move(fuente)) {}

// `buscado_` starts true so that Crudo never consults the source, which is empty here.
DescubrimientoDeModulo::DescubrimientoDeModulo(std::unique_ptr<DescubrimientoCrudo> crudo)
    : buscado_(true), crudo_(std::move(crudo)) {}

DescubrimientoDeModulo::~DescubrimientoDeModulo() = default;

DescubrimientoCrudo* DescubrimientoDeModulo::Crudo() {
    if (!buscado_) {
        // Set before asking, so that a missing module is not asked for again on each announcement
        // or search.
        buscado_ = true;
        QString motivo;
        if (ModuloRed* red = fuente_ ? fuente_(motivo) : nullptr) crudo_ = red->NuevoDescubrimiento();
    }
    return crudo_.get();
}

std::unique_ptr<AnuncioRed> DescubrimientoDeModulo::Anunciar(const DatosAnuncio& datos) {
    if (DescubrimientoCrudo* red = Crudo()) return red->Anunciar(datos);
    // A plain AnuncioRed stands for an announcement that was not made, so the caller always has an
    // object to hold.
    return std::make_unique<AnuncioRed>();
}

std::unique_ptr<BusquedaRed> DescubrimientoDeModulo::Buscar(const QString& tipo) {
    return std::make_unique<BusquedaDeModulo>(Crudo(), tipo);
}

// ---- MapeoDeModulo ----

MapeoDeModulo::MapeoDeModulo(FuenteModuloRed fuente) : fuente_(std::move(fuente)) {}

std::unique_ptr<LicenciaMapeo> MapeoDeModulo::Abrir(int puerto, std::function<void(const ResultadoMapeo&)> alTerminar) {
    auto licencia = std::make_unique<LicenciaDeModulo>();
    QString motivo;
    if (ModuloRed* red = fuente_ ? fuente_(motivo) : nullptr) {
        // The callback is moved into whichever branch runs. The module's answer is converted to
        // ResultadoMapeo before it reaches the caller.
        licencia->Cruda =
            red->MapeoRouter().Abrir(puerto, [alTerminar = std::move(alTerminar)](const RespuestaMapeoRed& r) {
                if (alTerminar) alTerminar(Resultado(r));
            });
    } else {
        // The answer waits for the event loop, so the caller already holds the licence when it
        // comes, and dropping the licence first cancels it.
        QTimer::singleShot(0, &licencia->Contexto, [alTerminar = std::move(alTerminar), motivo] {
            ResultadoMapeo m;
            m.Motivo = motivo.toStdString();
            if (alTerminar) alTerminar(m);
        });
    }
    return licencia;
}

// ---- The default ----

Transporte& TransporteDelPrograma() {
    // Building this opens nothing: the module is loaded when the first stream or listener is asked
    // for.
    static TransporteDeModulo delPrograma(&ModuloRedDelPrograma);
    return delPrograma;
}

}  // namespace quintaval
