/*
 * Keeps a made-up network in memory: red_ holds the servers by key, busquedas_ the browses told of
 * each change. Announcing records the data and, given an address, adds a server; destroying the
 * returned handle undoes both. Handles and browses share the flag vivo_, so their destructors
 * leave a network that is already gone alone.
 */
#include "support/descubrimiento_guion.h"

#include <QTimer>

namespace quintaval::pruebas {

class DescubrimientoGuion::Anuncio : public AnuncioRed {
public:
    Anuncio(DescubrimientoGuion* red, int id) : red_(red), vivo_(red->vivo_), id_(id) {}
    ~Anuncio() override {
        if (!*vivo_) return;
        red_->anuncios_.erase(id_);
        // Must match the key Anunciar builds: id 1 gives "anuncio-1". An announcement that was
        // only recorded has no entry in red_, so no browse is told.
        red_->Desaparecer(QStringLiteral("anuncio-%1").arg(id_));
    }

private:
    DescubrimientoGuion* red_;
    std::shared_ptr<bool> vivo_;
    int id_;
};

class DescubrimientoGuion::Busqueda : public BusquedaRed {
public:
    Busqueda(DescubrimientoGuion* red) : red_(red), vivo_(red->vivo_) { red_->busquedas_.insert(this); }
    ~Busqueda() override {
        if (*vivo_) red_->busquedas_.erase(this);
    }
    void Dar(const ServidorRed& s) { emit Encontrado(s); }
    void Quitar(const QString& clave) { emit Perdido(clave); }

private:
    DescubrimientoGuion* red_;
    std::shared_ptr<bool> vivo_;
};

DescubrimientoGuion::DescubrimientoGuion() : vivo_(std::make_shared<bool>(true)) {}

DescubrimientoGuion::~DescubrimientoGuion() { *vivo_ = false; }

std::unique_ptr<AnuncioRed> DescubrimientoGuion::Anunciar(const DatosAnuncio& datos) {
    const int id = siguiente_++;
    anuncios_.emplace(id, datos);
    if (!DireccionAnuncios.isEmpty())
        Aparecer({QStringLiteral("anuncio-%1").arg(id), datos.Nombre, EquipoAnuncios, DireccionAnuncios, datos.Puerto,
                  datos.Juego, datos.Version, datos.Protocolo, datos.Extensiones});
    return std::make_unique<Anuncio>(this, id);
}

std::unique_ptr<BusquedaRed> DescubrimientoGuion::Buscar(const QString&) {
    // The browse is the timer's context, so destroying it first cancels the call.
    auto b = std::make_unique<Busqueda>(this);
    // What is already on the network comes once the caller has connected to the browse.
    QTimer::singleShot(0, b.get(), [this, b = b.get()] {
        for (const auto& [clave, s] : red_) b->Dar(s);
    });
    return b;
}

std::vector<DatosAnuncio> DescubrimientoGuion::Anunciados() const {
    std::vector<DatosAnuncio> todos;
    // Ids only grow, so key order is oldest first.
    for (const auto& [id, d] : anuncios_) todos.push_back(d);
    return todos;
}

void DescubrimientoGuion::Aparecer(const ServidorRed& servidor) {
    red_[servidor.Clave] = servidor;
    // Walks a copy, since a slot that destroys the browse being told erases it from busquedas_.
    for (Busqueda* b : std::set(busquedas_)) b->Dar(servidor);
}

void DescubrimientoGuion::Desaparecer(const QString& clave) {
    if (!red_.erase(clave)) return;
    for (Busqueda* b : std::set(busquedas_)) b->Quitar(clave);
}

ServidorRed ServidorDePrueba(const QString& nombre, const QString& direccion, int puerto, const QString& juego) {
    // The name doubles as key: a second "Mesa" replaces the first.
    return {nombre, nombre, nombre + QStringLiteral(".local"), direccion, puerto, juego, QStringLiteral("0.1"), 1};
}

}  // namespace quintaval::pruebas
