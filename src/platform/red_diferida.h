#pragma once

// The network as the windows see it (Transporte, Descubrimiento), on the
// network module: Qt Network and the DNS-SD client are mapped when the first
// window listens, connects or browses, not when the program starts.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/mapeo.h"
#include "red/modulo_red.h"
#include "red/red_local.h"

namespace quintaval {

// Gives the module's side, opening it the first time; null, with the reason in
// `motivo`, when it cannot be had.
using FuenteModuloRed = std::function<ModuloRed*(QString& motivo)>;

// The module from the program's own module folders (CarpetasModulos), opened
// once for the whole process and never closed.
ModuloRed* ModuloRedDelPrograma(QString& motivo);
// The module from the first of `carpetas` that holds one.
ModuloRed* CargarModuloRed(const QStringList& carpetas, QString& motivo);

// Streams and listeners of the module. Without it, listening fails and a
// connection attempt ends in an error, both saying why.
class TransporteDeModulo : public Transporte {
public:
    explicit TransporteDeModulo(FuenteModuloRed fuente);

    std::unique_ptr<Escucha> NuevaEscucha() override;
    std::unique_ptr<Flujo> NuevoFlujo() override;

private:
    ModuloRed* Modulo(QString& motivo);

    FuenteModuloRed fuente_;
};

// DNS-SD of the module, its client made on the first announcement or browse.
// Without the module nothing is announced or found, as when no daemon runs.
class DescubrimientoDeModulo : public Descubrimiento {
public:
    explicit DescubrimientoDeModulo(FuenteModuloRed fuente);
    // Over a client already made (tests link the module's code).
    explicit DescubrimientoDeModulo(std::unique_ptr<DescubrimientoCrudo> crudo);
    ~DescubrimientoDeModulo() override;

    std::unique_ptr<AnuncioRed> Anunciar(const DatosAnuncio& datos) override;
    std::unique_ptr<BusquedaRed> Buscar(const QString& tipo) override;

private:
    DescubrimientoCrudo* Crudo();

    FuenteModuloRed fuente_;
    bool buscado_ = false;
    std::unique_ptr<DescubrimientoCrudo> crudo_;
};

// The module's port mapping on the home router. Without the module nothing is
// opened, and the answer says why.
class MapeoDeModulo : public MapeoPuerto {
public:
    explicit MapeoDeModulo(FuenteModuloRed fuente);

    std::unique_ptr<LicenciaMapeo> Abrir(int puerto, std::function<void(const ResultadoMapeo&)> alTerminar) override;

private:
    FuenteModuloRed fuente_;
};

// TCP through the program's network module: what a connection given no transport runs on.
Transporte& TransporteDelPrograma();

}  // namespace quintaval
