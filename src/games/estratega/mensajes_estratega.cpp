/*
 * Turns moves, armies and fair-play data into tagged text and back. The encoders write fixed-width
 * fields, which lets the decoders cut by position after one length check; characters beyond the
 * expected length are ignored. A decoder gives nullopt when the shape is wrong and leaves to its
 * caller whether the content fits the board.
 */
#include "games/estratega/mensajes_estratega.h"

#include <cmath>
#include <cstdio>

#include "comun/texto_vb.h"

namespace quintaval::estratega {

// Copies the shared table and fills in the lengths that depend on the number of pieces: an army of
// 40 takes 40 * 4 = 160 characters. Indexing by tag relies on the table keeping the order of the
// enum.
std::vector<TipoMensaje> MensajesEstratega(const Edicion& ed) {
    std::vector<TipoMensaje> tabla(std::begin(FormasEstratega), std::end(FormasEstratega));
    tabla[std::size_t(EtiquetaEstratega::Datos)].Largo = ed.TotalPiezas * 4;
    tabla[std::size_t(EtiquetaEstratega::Compromisos)].Largo = ed.TotalPiezas * int(LargoTextoCompromiso);
    tabla[std::size_t(EtiquetaEstratega::Apertura)].Largo = ed.TotalPiezas * LargoFichaAbierta;
    return tabla;
}

std::optional<EtiquetaEstratega> EtiquetaDe(const Mensaje& mensaje) {
    for (std::size_t i = 0; i < std::size(FormasEstratega); ++i)
        if (mensaje.Es(FormasEstratega[i].Clave)) return static_cast<EtiquetaEstratega>(i);
    return std::nullopt;
}

// "07," gives 7, "1.5" nullopt and a field without a number 0. The limit of 100000 keeps the
// conversion to int in range.
std::optional<int> EnteroDeCampo(std::string_view campo) {
    const auto v = LeerNumeroInicial(campo);
    if (!v) return 0;
    if (!std::isfinite(*v) || *v != std::floor(*v) || std::fabs(*v) > 100000.0) return std::nullopt;
    return int(*v);
}

// A move from (3, 4) to (3, 5) becomes "Jug|03,04,03,05,01,": fifteen characters after the tag, as
// LargoJugada expects.
std::string CodificarJugada(const Jugada& j) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d,%02d,%02d,%02d,%02d,", j.c1, j.r1, j.c2, j.r2, j.resultado);
    return std::string(TextoEtiqueta(EtiquetaEstratega::Jugada)) + buf;
}

namespace {

// The four "00," cells that open a move and an attack; the result is left at 1.
std::optional<Jugada> LeerCasillas(std::string_view t) {
    int n[4]{};
    for (std::size_t k = 0; k < 4; ++k) {
        // The caller must have checked for at least 12 characters, because substr throws when it
        // starts past the end.
        const auto v = EnteroDeCampo(t.substr(3 * k, 3));
        if (!v) return std::nullopt;
        n[k] = *v;
    }
    return Jugada{n[0], n[1], n[2], n[3], 1};
}

}  // namespace

std::optional<Jugada> DecodificarJugada(std::string_view t) {
    if (t.size() < std::size_t(LargoJugada)) return std::nullopt;
    auto j = LeerCasillas(t);
    if (!j) return std::nullopt;
    // The code is read as a number, so that "1.5" is none of the three.
    const double codigo = LeerNumeroInicial(t.substr(12, 3)).value_or(0.0);
    // A field without a number counts as 0, while "03," gives -1: a captured flag does not travel
    // as a move.
    j->resultado = codigo == 0.0 ? 0 : codigo == 1.0 ? 1 : codigo == 2.0 ? 2 : -1;
    return j;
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

// ---- Fair play ----

std::string ContextoFicha(const Edicion& ed, int dueno, int campo) {
    // Both players must build this text identically or no commitment opens. The bars keep owner
    // and field apart, as in "|1|12".
    return std::string(ed.Etiqueta) + "|" + std::to_string(dueno) + "|" + std::to_string(campo);
}

// Padded to a fixed width, 7 becoming "007", so that both sides hash the same characters.
std::string TextoValor(int valor) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", valor);
    return buf;
}

std::string CodificarFicha(const FichaAbierta& f) { return TextoValor(f.valor) + "," + TextoSal(f.sal); }

std::optional<FichaAbierta> DecodificarFicha(std::string_view t) {
    // Three digits exactly: the value is hashed as it was written.
    if (t.size() < std::size_t(LargoFichaAbierta) || t[3] != ',') return std::nullopt;
    // For "105" the value grows 1, 10, 105; a sign or a space is refused.
    int valor = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        valor = valor * 10 + (t[i] - '0');
    }
    const auto sal = LeerSal(t.substr(4, LargoTextoSal));
    if (!sal) return std::nullopt;
    return FichaAbierta{valor, *sal};
}

std::string CodificarCompromisos(const std::vector<std::string>& compromisos) {
    std::string t(TextoEtiqueta(EtiquetaEstratega::Compromisos));
    for (const std::string& c : compromisos) t += c;
    return t;
}

std::optional<std::vector<std::string>> DecodificarCompromisos(std::string_view t, const Edicion& ed) {
    const std::size_t n = std::size_t(ed.TotalPiezas);
    // All or nothing: a short text or a single malformed commitment rejects the whole list.
    if (t.size() < n * LargoTextoCompromiso) return std::nullopt;
    std::vector<std::string> compromisos;
    compromisos.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::string_view c = t.substr(k * LargoTextoCompromiso, LargoTextoCompromiso);
        if (!EsCompromiso(c)) return std::nullopt;
        compromisos.emplace_back(c);
    }
    return compromisos;
}

// No result is sent, since the attacker cannot know it until the defender shows his piece.
std::string CodificarAtaque(const Jugada& j, const FichaAbierta& atacante) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d,%02d,%02d,%02d,", j.c1, j.r1, j.c2, j.r2);
    return std::string(TextoEtiqueta(EtiquetaEstratega::Ataque)) + buf + CodificarFicha(atacante);
}

std::optional<AtaqueRecibido> DecodificarAtaque(std::string_view t) {
    if (t.size() < std::size_t(LargoAtaque)) return std::nullopt;
    // The jugada keeps the default result 1; whoever receives the attack must work out the real
    // one from both ranks.
    const auto j = LeerCasillas(t);
    // The piece shown starts after the four fields of three characters, 4 * 3 = 12.
    const auto ficha = DecodificarFicha(t.substr(12));
    if (!j || !ficha) return std::nullopt;
    return AtaqueRecibido{*j, *ficha};
}

std::string CodificarDefensa(const FichaAbierta& defensor) {
    return std::string(TextoEtiqueta(EtiquetaEstratega::Defensa)) + CodificarFicha(defensor);
}

std::string CodificarApertura(const std::vector<FichaAbierta>& fichas) {
    std::string t(TextoEtiqueta(EtiquetaEstratega::Apertura));
    for (const FichaAbierta& f : fichas) t += CodificarFicha(f);
    return t;
}

std::optional<std::vector<FichaAbierta>> DecodificarApertura(std::string_view t, const Edicion& ed) {
    // Pieces follow one another without a separator, so piece k starts at k * largo.
    const std::size_t n = std::size_t(ed.TotalPiezas), largo = std::size_t(LargoFichaAbierta);
    if (t.size() < n * largo) return std::nullopt;
    std::vector<FichaAbierta> fichas;
    fichas.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto f = DecodificarFicha(t.substr(k * largo, largo));
        if (!f) return std::nullopt;
        fichas.push_back(*f);
    }
    return fichas;
}

}  // namespace quintaval::estratega
