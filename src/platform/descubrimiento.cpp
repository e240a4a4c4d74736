/*
 * Keeps a browse of the local network and turns what it reports into the rows of a live list.
 * Signals from the browse reach Encontrado and Perdido, which edit servidores_; Publicar then
 * rebuilds the rows from it. The two stay in step because each change to servidores_ ends in
 * Publicar.
 */
#include "platform/descubrimiento.h"

#include <algorithm>

namespace quintaval {

// ---- ServidoresEncontrados ----

ServidoresEncontrados::ServidoresEncontrados(Descubrimiento& red, QString juego, int protocolo)
    : juego_(std::move(juego)), protocolo_(protocolo), busqueda_(red.Buscar(TipoServicioRed)) {
    connect(busqueda_.get(), &BusquedaRed::Encontrado, this, &ServidoresEncontrados::Encontrado);
    connect(busqueda_.get(), &BusquedaRed::Perdido, this, &ServidoresEncontrados::Perdido);
}

ServidoresEncontrados::~ServidoresEncontrados() = default;

void ServidoresEncontrados::Parar() { busqueda_.reset(); }

std::optional<ServidorRed> ServidoresEncontrados::Buscar(const QString& clave) const {
    for (const ServidorRed& s : servidores_)
        if (s.Clave == clave) return s;
    return std::nullopt;
}

// The address is compared as text, so a link-local one matches only with the same scope:
// "fe80::1%eth0" is not "fe80::1".
std::optional<ServidorRed> ServidoresEncontrados::BuscarEn(const QStringList& direcciones, int puerto) const {
    for (const ServidorRed& s : servidores_)
        if (s.Puerto == puerto && direcciones.contains(s.Direccion)) return s;
    return std::nullopt;
}

void ServidoresEncontrados::Encontrado(const ServidorRed& servidor) {
    // Another game, or a copy that speaks another protocol, cannot be played.
    if (servidor.Juego != juego_ || servidor.Protocolo != protocolo_) {
        // A server already listed may announce itself again with another game or protocol, so its
        // old row must go; an unknown Clave changes nothing.
        Perdido(servidor.Clave);
        return;
    }
    const auto igual = std::find_if(servidores_.begin(), servidores_.end(),
                                    [&](const ServidorRed& s) { return s.Clave == servidor.Clave; });
    // A known server keeps its place when its data change, and an identical repeat returns before
    // Publicar, leaving the list untouched.
    if (igual != servidores_.end()) {
        if (*igual == servidor) return;
        *igual = servidor;
    } else {
        servidores_.insert(servidores_.begin(), servidor);
        // A flood of announcements pushes out the oldest.
        if (servidores_.size() > MaximoServidores) servidores_.pop_back();
    }
    Publicar();
}

void ServidoresEncontrados::Perdido(const QString& clave) {
    const auto quitados = std::erase_if(servidores_, [&](const ServidorRed& s) { return s.Clave == clave; });
    if (quitados > 0) Publicar();
}

void ServidoresEncontrados::Publicar() {
    std::vector<ElementoLista> filas;
    filas.reserve(servidores_.size());
    for (const ServidorRed& s : servidores_) filas.push_back({s.Clave, {s.Nombre, s.Equipo, s.Direccion}});
    lista_.Cambiar(std::move(filas));
}

}  // namespace quintaval
