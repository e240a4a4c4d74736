#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "red/modulo_red.h"

namespace quintaval {

// Browses for one service type while it lives. Found says a server is new or
// changed (same Clave); Lost, that it left.
class BusquedaRed : public QObject {
    Q_OBJECT
signals:
    void Encontrado(const ServidorRed& servidor);
    void Perdido(const QString& clave);
};

// The local network's service discovery, as the game windows use it.
class Descubrimiento {
public:
    virtual ~Descubrimiento() = default;
    // Never null; when no discovery service runs it just announces nothing.
    virtual std::unique_ptr<AnuncioRed> Anunciar(const DatosAnuncio& datos) = 0;
    // Never null; when no discovery service runs it just finds nothing.
    virtual std::unique_ptr<BusquedaRed> Buscar(const QString& tipo) = 0;
};

}  // namespace quintaval
