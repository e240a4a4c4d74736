/*
 * Cuts arriving text into messages by looking for the keywords of a table. Cortar puts what was
 * held in front of the arrival, finds the next keyword, works out from the kind's form where its
 * data ends, and goes on from there; at the end of the text it hands the message over or holds it
 * for the next call. The held text and its type link one call to the next, so arrivals must be
 * passed in the order received.
 */
#include "comun/separador.h"

#include <algorithm>
#include <limits>

namespace quintaval {

namespace {

// The same value as std::string_view::npos, so results of find are stored and compared unchanged,
// and a real position is always smaller.
constexpr std::size_t Ninguna = std::numeric_limits<std::size_t>::max();

// Room for the fields of a message whose length is not fixed.
constexpr std::size_t HolguraCampos = 256;

// The data ends in the start of one of the keywords that may follow it.
bool TerminaEnInicioDe(std::string_view datos, const std::array<std::string_view, 3>& claves) {
    // Whole keywords are left out, and so is an empty slot, whose size minus one would wrap
    // around. "Anatur" matches the start of "turno|" at n = 3.
    for (const std::string_view clave : claves)
        for (std::size_t n = std::min(clave.size() - (clave.empty() ? 0 : 1), datos.size()); n > 0; --n)
            if (clave.starts_with(datos.substr(datos.size() - n))) return true;
    return false;
}

}  // namespace

// Messages handed out point into this table, so they must not outlive the splitter.
Separador::Separador(std::vector<TipoMensaje> tabla) : tabla_(std::move(tabla)) { CalcularRetencion(); }

void Separador::ActivarNegociados() {
    negociados_ = true;
    CalcularRetencion();
}

// Over the kinds read now: a plain peer's texts are held no longer than before.
void Separador::CalcularRetencion() {
    retencionMaxima_ = 0;
    for (const TipoMensaje& t : tabla_) {
        if (!Activo(t)) continue;
        // For the frame's "Nombre|" this gives 7 + 256 = 263.
        const std::size_t largo = t.Forma == FormaMensaje::Fija ? std::size_t(std::max(t.Largo, 0)) : HolguraCampos;
        retencionMaxima_ = std::max(retencionMaxima_, t.Clave.size() + largo);
    }
}

std::array<std::string_view, 3> Separador::SiguenActivos(const TipoMensaje& t) const {
    std::array<std::string_view, 3> activos{};
    std::size_t n = 0;
    for (const std::string_view clave : t.LeSiguen) {
        if (clave.empty()) continue;
        const auto tipo =
            std::find_if(tabla_.begin(), tabla_.end(), [&](const TipoMensaje& x) { return x.Clave == clave; });
        // A keyword with no kind in the table counts as active. Slots left empty at the end match
        // nothing in TerminaEnInicioDe.
        if (tipo == tabla_.end() || Activo(*tipo)) activos[n++] = clave;
    }
    return activos;
}

bool Separador::EmpiezaConClave(std::string_view texto) const {
    return std::any_of(tabla_.begin(), tabla_.end(),
                       [&](const TipoMensaje& t) { return Activo(t) && texto.starts_with(t.Clave); });
}

// Length of the longest end of `texto` that begins some keyword.
std::size_t Separador::PrefijoDeClaveAlFinal(std::string_view texto) const {
    std::size_t mejor = 0;
    for (const TipoMensaje& t : tabla_)
        for (std::size_t n = Activo(t) ? std::min(t.Clave.size() - 1, texto.size()) : 0; n > mejor; --n)
            if (t.Clave.starts_with(texto.substr(texto.size() - n))) {
                // Lengths are tried downwards, so the first match is this keyword's longest; later
                // keywords are tried only above it.
                mejor = n;
                break;
            }
    return mejor;
}

void Separador::SoltarRetenido(Corte& corte) {
    if (tipoRetenido_)
        corte.Mensajes.push_back({tipoRetenido_, retenido_.substr(tipoRetenido_->Clave.size())});
    else
        corte.Descartados.push_back(std::move(retenido_));
    retenido_.clear();
    tipoRetenido_ = nullptr;
}

Separador::Corte Separador::Cortar(std::string_view llegada) {
    Corte corte;
    // Must run before joining: with "Turnodef|S" held and "Nombre|Ana" arriving, the joined text
    // would give Turnodef the data "SN" and lose the name.
    if (!retenido_.empty() && EmpiezaConClave(llegada)) SoltarRetenido(corte);
    tipoRetenido_ = nullptr;
    // Held text is cut afresh together with the arrival: "Nombre|Anatur" followed by "no|1"
    // becomes Nombre with "Ana" and turno with "1".
    std::string texto = std::move(retenido_);
    retenido_.clear();
    texto.append(llegada);
    const std::string_view t(texto);

    // Next occurrence of each keyword at or after a position, remembered so that
    // a long text is scanned once per keyword; for the kinds read only where a
    // message begins, their next place inside the data of a message they may follow.
    std::vector<std::size_t> siguiente(tabla_.size(), 0);
    std::vector<bool> buscado(tabla_.size(), false);
    std::vector<std::size_t> siguienteDentro(tabla_.size(), 0);
    std::vector<bool> buscadoDentro(tabla_.size(), false);
    const auto siguePermitido = [&](std::size_t p, std::size_t largo) {
        return p + largo == t.size() || (t[p + largo] >= '0' && t[p + largo] <= '9');
    };
    // Calls must not go back in the text, because a remembered place is searched again only once
    // `desde` has passed it. The loop below keeps to this: a message's end is never before the
    // start of its data.
    auto proxima = [&](std::size_t desde, const TipoMensaje* dentroDe) -> Hallazgo {
        Hallazgo h{Ninguna, nullptr};
        for (std::size_t i = 0; i < tabla_.size(); ++i) {
            if (!Activo(tabla_[i])) continue;
            const std::string_view clave = tabla_[i].Clave;
            if (tabla_[i].AlPrincipio) {
                if (t.substr(desde).starts_with(clave) && (h.Posicion != desde || clave.size() > h.Tipo->Clave.size()))
                    h = {desde, &tabla_[i]};
                if (!dentroDe ||
                    std::find(dentroDe->LeSiguen.begin(), dentroDe->LeSiguen.end(), clave) == dentroDe->LeSiguen.end())
                    continue;
                if (!buscadoDentro[i] || (siguienteDentro[i] != Ninguna && siguienteDentro[i] < desde)) {
                    std::size_t p = t.find(clave, desde);
                    while (p != Ninguna && !siguePermitido(p, clave.size())) p = t.find(clave, p + 1);
                    siguienteDentro[i] = p;
                    buscadoDentro[i] = true;
                }
                if (const std::size_t p = siguienteDentro[i]; p != Ninguna && p < h.Posicion) h = {p, &tabla_[i]};
                continue;
            }
            if (!buscado[i] || (siguiente[i] != Ninguna && siguiente[i] < desde)) {
                siguiente[i] = t.find(clave, desde);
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
        const Hallazgo h = proxima(pos, nullptr);
        if (!h.Tipo) {
            // Only a possible start of a keyword is worth holding; the rest is dropped without
            // being listed in Descartados.
            retenido_ = std::string(t.substr(t.size() - PrefijoDeClaveAlFinal(t.substr(pos))));
            break;
        }
        const std::size_t inicio = h.Posicion + h.Tipo->Clave.size();
        std::size_t fin = 0;
        bool completo = true;
        if (h.Tipo->Forma == FormaMensaje::Fija) {
            // Counted, not searched: a keyword among these characters is data.
            fin = inicio + std::size_t(std::max(h.Tipo->Largo, 0));
            completo = fin <= t.size();
        } else {
            const Hallazgo despues = proxima(inicio, h.Tipo);
            // A following keyword settles where the data ends, so the completeness tests below
            // apply only to data that reaches the end of the text.
            fin = despues.Tipo ? despues.Posicion : t.size();
            if (fin == t.size()) {
                std::string_view datos = t.substr(inicio);
                if (h.Tipo->Forma == FormaMensaje::HastaElFinal) {
                    completo = !datos.empty() || h.Tipo->PuedeIrVacio;
                    if (completo && TerminaEnInicioDe(datos, SiguenActivos(*h.Tipo))) {
                        retenido_ = std::string(t.substr(h.Posicion));
                        // The type marks the held text as a whole message, so SoltarRetenido hands
                        // it over instead of dropping it.
                        tipoRetenido_ = h.Tipo;
                        break;
                    }
                } else {
                    // Fields end before a keyword that TCP split: its start waits for the rest.
                    const std::size_t cola = PrefijoDeClaveAlFinal(datos);
                    datos.remove_suffix(cola);
                    const char separador = h.Tipo->SeparadorCampos;
                    // With Largo 3, "1|2|3" has two separators and a last field, so it is whole;
                    // "1|2|" waits for its third field.
                    completo = std::count(datos.begin(), datos.end(), separador) >= h.Tipo->Largo - 1 &&
                               !datos.empty() && datos.back() != separador;
                    if (completo && cola > 0) {
                        corte.Mensajes.push_back({h.Tipo, std::string(datos)});
                        // The type stays null here: this tail is a mere fragment, and its message
                        // has already been handed over.
                        retenido_ = std::string(t.substr(t.size() - cola));
                        break;
                    }
                }
            }
        }
        if (!completo) {
            // Held from the keyword on, so that the next call can recognise the kind again.
            retenido_ = std::string(t.substr(h.Posicion));
            break;
        }
        corte.Mensajes.push_back({h.Tipo, std::string(t.substr(inicio, fin - inicio))});
        pos = fin;
    }
    // Too long to wait on: a whole message is handed over now, a fragment dropped.
    if (retenido_.size() > retencionMaxima_) SoltarRetenido(corte);
    // Stable, so messages of equal Orden keep their order of arrival. "Extensiones|" with 5 goes
    // before "Turnodef|" with 30 even when it came behind it, but only within one call.
    std::stable_sort(corte.Mensajes.begin(), corte.Mensajes.end(),
                     [](const Mensaje& a, const Mensaje& b) { return a.Tipo->Orden < b.Tipo->Orden; });
    return corte;
}

}  // namespace quintaval
