#include "platform/reproductor.h"

#include <QFileInfo>
#include <QLibrary>
#include <QtGlobal>

#include "platform/programa.h"

namespace quintaval {

namespace {

using Fabrica = Reproductores* (*)(int version);

// The players of the module in the first folder that holds one; null when it does not load.
std::unique_ptr<Reproductores> CargarModulo(const QStringList& carpetas) {
    const QString ruta = BuscarFichero(QString::fromLatin1(NombreModuloSonidos), carpetas);
    if (ruta.isEmpty()) return nullptr;
    // Never unloaded: the players' code lives in it for as long as the process does.
    QLibrary modulo(ruta);
    if (!modulo.load()) {
        qWarning("No se ha podido cargar %s: %s", qUtf8Printable(ruta), qUtf8Printable(modulo.errorString()));
        return nullptr;
    }
    const auto crear = reinterpret_cast<Fabrica>(modulo.resolve(FabricaModuloSonidos));
    std::unique_ptr<Reproductores> reproductores(crear ? crear(VersionReproductores) : nullptr);
    if (!reproductores) qWarning("%s no es un módulo de sonidos de esta versión", qUtf8Printable(ruta));
    return reproductores;
}

// Stands for the module's players until a sound is worth playing.
class ReproductoresDiferidos : public Reproductores {
public:
    explicit ReproductoresDiferidos(QStringList carpetas) : carpetas_(std::move(carpetas)) {}

    bool Reproducir(int reproductor, const QString& ruta) override {
        if (reproductor < 1 || reproductor > 2 || !QFileInfo(ruta).isFile()) return false;
        if (!buscado_) {
            buscado_ = true;
            modulo_ = CargarModulo(carpetas_);
            if (modulo_)
                modulo_->AlFallar = [this] {
                    if (AlFallar) AlFallar();
                };
        }
        return modulo_ && modulo_->Reproducir(reproductor, ruta);
    }

private:
    QStringList carpetas_;
    bool buscado_ = false;
    std::unique_ptr<Reproductores> modulo_;
};

}  // namespace

std::unique_ptr<Reproductores> CrearReproductoresQt(const QStringList& carpetas) {
    return std::make_unique<ReproductoresDiferidos>(carpetas);
}

std::unique_ptr<Reproductores> CrearReproductoresQt() { return CrearReproductoresQt(CarpetasModulos()); }

}  // namespace quintaval
