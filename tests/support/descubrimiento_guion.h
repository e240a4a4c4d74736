#pragma once

#include <QString>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/descubrimiento.h"

namespace quintaval::pruebas {

// A local network a test makes up: the servers it makes appear and leave are
// found by every browse, and what the windows announce is found at
// DireccionAnuncios (loopback), so that two windows of one process meet
// through it as two programs meet through DNS-SD.
class DescubrimientoGuion : public Descubrimiento {
public:
    DescubrimientoGuion();
    ~DescubrimientoGuion() override;

    std::unique_ptr<AnuncioRed> Anunciar(const DatosAnuncio& datos) override;
    std::unique_ptr<BusquedaRed> Buscar(const QString& tipo) override;

    // Where what is announced is found; empty: it is only recorded.
    QString DireccionAnuncios = QStringLiteral("127.0.0.1");
    QString EquipoAnuncios = QStringLiteral("localhost");

    // The announcements alive now, oldest first.
    std::vector<DatosAnuncio> Anunciados() const;
    // Browses alive now.
    std::size_t Busquedas() const { return busquedas_.size(); }

    // New or changed (same Clave) for every browse, also for those made later.
    void Aparecer(const ServidorRed& servidor);
    void Desaparecer(const QString& clave);

    class Anuncio;
    class Busqueda;

private:
    std::map<int, DatosAnuncio> anuncios_;
    std::map<QString, ServidorRed> red_;
    std::set<Busqueda*> busquedas_;
    int siguiente_ = 1;
    std::shared_ptr<bool> vivo_;
};

// A server of tic-tac-toe on the made-up network.
ServidorRed ServidorDePrueba(const QString& nombre, const QString& direccion = QStringLiteral("127.0.0.1"),
                             int puerto = 34567, const QString& juego = QStringLiteral("TER"));

}  // namespace quintaval::pruebas
