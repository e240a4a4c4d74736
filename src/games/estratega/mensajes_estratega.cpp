#include "games/estratega/mensajes_estratega.h"

#include <cmath>
#include <cstdio>

#include "comun/texto_vb.h"

namespace quintaval::estratega {

std::vector<TipoMensaje> MensajesEstratega(const Edicion& ed) {
    std::vector<TipoMensaje> tabla(std::begin(FormasEstratega), std::end(FormasEstratega));
    tabla[std::size_t(EtiquetaEstratega::Datos)].Largo = ed.TotalPiezas * 4;
    return tabla;
}

std::optional<EtiquetaEstratega> EtiquetaDe(const Mensaje& mensaje) {
    for (std::size_t i = 0; i < std::size(FormasEstratega); ++i)
        if (mensaje.Es(FormasEstratega[i].Clave)) return static_cast<EtiquetaEstratega>(i);
    return std::nullopt;
}

std::optional<int> EnteroDeCampo(std::string_view campo) {
    const auto v = LeerNumeroInicial(campo);
    if (!v) return 0;
    if (!std::isfinite(*v) || *v != std::floor(*v) || std::fabs(*v) > 100000.0) return std::nullopt;
    return int(*v);
}

std::string CodificarJugada(const Jugada& j) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d,%02d,%02d,%02d,%02d,", j.c1, j.r1, j.c2, j.r2, j.resultado);
    return std::string(TextoEtiqueta(EtiquetaEstratega::Jugada)) + buf;
}

std::optional<Jugada> DecodificarJugada(std::string_view t) {
    if (t.size() < std::size_t(LargoJugada)) return std::nullopt;
    int n[4]{};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto v = EnteroDeCampo(t.substr(3 * k, 3));
        if (!v) return std::nullopt;
        n[k] = *v;
    }
    // The code is read as a number, so that "1.5" is none of the three.
    const double codigo = LeerNumeroInicial(t.substr(12, 3)).value_or(0.0);
    const int resultado = codigo == 0.0 ? 0 : codigo == 1.0 ? 1 : codigo == 2.0 ? 2 : -1;
    return Jugada{n[0], n[1], n[2], n[3], resultado};
}

std::string CodificarEjercito(const std::vector<int>& valores) {
    std::string t(TextoEtiqueta(EtiquetaEstratega::Datos));
    char buf[16];
    for (const int v : valores) {
        std::snprintf(buf, sizeof buf, "%03d,", v);
        t += buf;
    }
    return t;
}

}  // namespace quintaval::estratega
