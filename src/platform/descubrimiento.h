#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/datos_red.h"
#include "platform/dialogos.h"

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

// The servers of one game and protocol found on the local network, newest
// first and at most MaximoServidores of them, as the rows of a live list
// (name, host, address).
class ServidoresEncontrados : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t MaximoServidores = 100;

    ServidoresEncontrados(Descubrimiento& red, QString juego, int protocolo);
    ~ServidoresEncontrados() override;

    const ListaViva& Lista() const { return lista_; }
    bool Vacia() const { return servidores_.empty(); }
    std::size_t Cuantos() const { return servidores_.size(); }
    std::optional<ServidorRed> Buscar(const QString& clave) const;
    // Stops browsing; the list stays as it is, so that a box showing it can finish.
    void Parar();

private:
    void Encontrado(const ServidorRed& servidor);
    void Perdido(const QString& clave);
    void Publicar();

    QString juego_;
    int protocolo_;
    std::unique_ptr<BusquedaRed> busqueda_;
    std::vector<ServidorRed> servidores_;  // newest first
    ListaViva lista_;
};

}  // namespace quintaval
