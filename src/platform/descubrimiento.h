#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dialogos.h"
#include "red/red_local.h"

namespace quintaval {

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
    // The newest found at one of `direcciones` on `puerto`.
    std::optional<ServidorRed> BuscarEn(const QStringList& direcciones, int puerto) const;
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
