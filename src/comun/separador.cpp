/*
 * Rebuilds whole messages from arrivals that may be split or joined. Cortar puts the held tail
 * before the new text, then moves from keyword to keyword, letting each kind's shape decide where
 * its message ends. Whatever is still incomplete at the end becomes the next tail, so one object
 * must see all the arrivals of a link in order. The messages point into the object's own table and
 * must not outlive it.
 */
#include "comun/separador.h"

#include <algorithm>
#include <limits>

namespace quintaval {

namespace {

constexpr std::size_t Ninguna = std::numeric_limits<std::size_t>::max();

// Room for the fields of a message whose length is not fixed.
constexpr std::size_t HolguraCampos = 256;

}  // namespace

Separador::Separador(std::vector<TipoMensaje> tabla) : tabla_(std::move(tabla)) {
    for (const TipoMensaje& t : tabla_) {
        // The bound is the longest keyword plus its data: "Datos|" with 35 fixed characters needs
        // 41, "Jug|" with fields gets 4 + 256 = 260.
        const std::size_t largo = t.Forma == FormaMensaje::Fija ? std::size_t(std::max(t.Largo, 0)) : HolguraCampos;
        retencionMaxima_ = std::max(retencionMaxima_, t.Clave.size() + largo);
    }
}

bool Separador::EmpiezaConClave(std::string_view texto) const {
    return std::any_of(tabla_.begin(), tabla_.end(), [&](const TipoMensaje& t) { return texto.starts_with(t.Clave); });
}

// Length of the longest end of `texto` that begins some keyword.
std::size_t Separador::PrefijoDeClaveAlFinal(std::string_view texto) const {
    // Tries only proper beginnings, longest first, and nothing shorter than the best so far. With
    // "Jug|" in the table, "abcJu" gives 2. Keywords must not be empty.
    std::size_t mejor = 0;
    for (const TipoMensaje& t : tabla_)
        for (std::size_t n = std::min(t.Clave.size() - 1, texto.size()); n > mejor; --n)
            if (t.Clave.starts_with(texto.substr(texto.size() - n))) {
                mejor = n;
                break;
            }
    return mejor;
}

Separador::Corte Separador::Cortar(std::string_view llegada) {
    Corte corte;
    if (!retenido_.empty() && EmpiezaConClave(llegada)) {
        corte.Descartados.push_back(std::move(retenido_));
        // A moved-from string has an unspecified value, so it is cleared explicitly.
        retenido_.clear();
    }
    std::string texto = std::move(retenido_);
    retenido_.clear();
    texto.append(llegada);
    const std::string_view t(texto);

    // Next occurrence of each keyword at or after a position, remembered so that
    // a long text is scanned once per keyword.
    std::vector<std::size_t> siguiente(tabla_.size(), 0);
    std::vector<bool> buscado(tabla_.size(), false);
    // `desde` must not go back between calls: a remembered position is reused as long as it is not
    // behind `desde`.
    auto proxima = [&](std::size_t desde) -> Hallazgo {
        Hallazgo h{Ninguna, nullptr};
        for (std::size_t i = 0; i < tabla_.size(); ++i) {
            // Tested at `desde` alone, so there is nothing to remember.
            if (tabla_[i].AlPrincipio) {
                if (t.substr(desde).starts_with(tabla_[i].Clave) &&
                    (h.Posicion != desde || tabla_[i].Clave.size() > h.Tipo->Clave.size()))
                    h = {desde, &tabla_[i]};
                continue;
            }
            if (!buscado[i] || (siguiente[i] != Ninguna && siguiente[i] < desde)) {
                siguiente[i] = t.find(tabla_[i].Clave, desde);
                buscado[i] = true;
            }
            const std::size_t p = siguiente[i];
            // The earliest; at one place the longest keyword.
            if (p != Ninguna && (p < h.Posicion || (p == h.Posicion && tabla_[i].Clave.size() > h.Tipo->Clave.size())))
                h = {p, &tabla_[i]};
        }
        return h;
    };

    std::size_t pos = 0;
    while (pos < t.size()) {
        const Hallazgo h = proxima(pos);
        if (!h.Tipo) {
            // Text without a keyword is dropped, except an end that may be the start of one.
            retenido_ = std::string(t.substr(t.size() - PrefijoDeClaveAlFinal(t.substr(pos))));
            break;
        }
        const std::size_t inicio = h.Posicion + h.Tipo->Clave.size();
        std::size_t fin = 0;
        bool completo = true;
        if (h.Tipo->Forma == FormaMensaje::Fija) {
            fin = inicio + std::size_t(std::max(h.Tipo->Largo, 0));
            completo = fin <= t.size();
        } else {
            // A later keyword ends the message without its fields being counted; completeness is
            // only judged when it reaches the end of the text.
            const Hallazgo despues = proxima(inicio);
            fin = despues.Tipo ? despues.Posicion : t.size();
            if (fin == t.size()) {
                std::string_view datos = t.substr(inicio);
                if (h.Tipo->Forma == FormaMensaje::HastaElFinal) {
                    completo = !datos.empty() || h.Tipo->PuedeIrVacio;
                } else {
                    // Fields end before a keyword that TCP split: its start waits for the rest.
                    const std::size_t cola = PrefijoDeClaveAlFinal(datos);
                    datos.remove_suffix(cola);
                    const char separador = h.Tipo->SeparadorCampos;
                    // With Largo 2, "3|5" is complete, but "3|" still waits for its last field.
                    completo = std::count(datos.begin(), datos.end(), separador) >= h.Tipo->Largo - 1 &&
                               !datos.empty() && datos.back() != separador;
                    // "Jug|3|5Se" hands over "3|5" and holds "Se", which may become "Seguir|";
                    // otherwise it would end up in the last field.
                    if (completo && cola > 0) {
                        corte.Mensajes.push_back({h.Tipo, std::string(datos)});
                        retenido_ = std::string(t.substr(t.size() - cola));
                        break;
                    }
                }
            }
        }
        if (!completo) {
            // Held from its keyword on, so that the next arrival can complete it.
            retenido_ = std::string(t.substr(h.Posicion));
            break;
        }
        corte.Mensajes.push_back({h.Tipo, std::string(t.substr(inicio, fin - inicio))});
        pos = fin;
    }
    // Stable, so equal Orden keeps the order of arrival; it reaches no further than this call.
    std::stable_sort(corte.Mensajes.begin(), corte.Mensajes.end(),
                     [](const Mensaje& a, const Mensaje& b) { return a.Tipo->Orden < b.Tipo->Orden; });
    // An unfinished fixed message is always shorter than the bound, so only kinds of open length
    // are given up here.
    if (retenido_.size() > retencionMaxima_) {
        corte.Descartados.push_back(std::move(retenido_));
        retenido_.clear();
    }
    return corte;
}

}  // namespace quintaval
