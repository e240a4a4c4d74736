/*
 * Reads numbers from the start of a text and shapes short texts, keeping no state.
 * LeerNumeroInicial is the base of the numeric helpers: NumeroInicial turns its nullopt into 0,
 * and EnteroInicial passes its result through RedondearPar before checking the range.
 */
#include "comun/texto_vb.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quintaval {

std::optional<double> LeerNumeroInicial(std::string_view texto) {
    size_t i = 0;
    const size_t n = texto.size();
    while (i < n && (texto[i] == ' ' || texto[i] == '\t')) ++i;
    bool negativo = false;
    if (i < n && (texto[i] == '-' || texto[i] == '+')) negativo = texto[i++] == '-';
    // The sign stays outside the range given to from_chars and is applied to the result at the
    // end.
    const size_t cifras = i;
    const auto esDigito = [&](size_t k) { return texto[k] >= '0' && texto[k] <= '9'; };
    bool digitos = false;
    while (i < n && esDigito(i)) {
        ++i;
        digitos = true;
    }
    if (i < n && texto[i] == '.') {
        ++i;
        while (i < n && esDigito(i)) {
            ++i;
            digitos = true;
        }
    }
    // A sign or a point alone is no number, while "5." and ".5" are. Exponents are not read: "1e5"
    // gives 1.
    if (!digitos) return std::nullopt;
    // from_chars takes no '+' and ignores the locale, as the wire must.
    double valor = 0.0;
    const auto error = std::from_chars(texto.data() + cifras, texto.data() + i, valor).ec;
    // Too many digits: still a number, just one that fits nowhere.
    if (error == std::errc::result_out_of_range || !std::isfinite(valor))
        return negativo ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (error != std::errc{}) return std::nullopt;
    return negativo ? -valor : valor;
}

double NumeroInicial(std::string_view texto) { return LeerNumeroInicial(texto).value_or(0.0); }

std::optional<long long> RedondearPar(double valor) {
    if (!std::isfinite(valor)) return std::nullopt;
    // nearbyint honours the default round-to-nearest-even mode.
    const double r = std::nearbyint(valor);
    // These bounds lie just inside the range of long long, about 9.22e18, so the cast below is
    // defined. Halves go to the even side: 2.5 gives 2 and 3.5 gives 4.
    if (r < -9.0e18 || r > 9.0e18) return std::nullopt;
    return static_cast<long long>(r);
}

std::optional<int> EnteroInicial(std::string_view texto, int minimo, int maximo) {
    const auto numero = LeerNumeroInicial(texto);
    if (!numero) return std::nullopt;
    // Rounding comes before the range check: within 1 to 3, "3.4" gives 3, but "3.5" becomes 4 and
    // gives nullopt.
    const auto r = RedondearPar(*numero);
    if (!r || *r < minimo || *r > maximo) return std::nullopt;
    return static_cast<int>(*r);
}

std::string_view QuitarEspacios(std::string_view texto) {
    size_t a = 0, b = texto.size();
    while (a < b && texto[a] == ' ') ++a;
    while (b > a && texto[b - 1] == ' ') --b;
    return texto.substr(a, b - a);
}

// 64 is one less than 'A' in ASCII, so 1 to 26 give "A" to "Z".
std::string LetraColumna(int columna) { return std::string(1, static_cast<char>(64 + columna)); }

std::string CasillaHablada(std::string_view nombre, std::string_view contenido) {
    while (!contenido.empty() && contenido.front() == ' ') contenido.remove_prefix(1);
    std::string texto(nombre);
    if (contenido.empty()) return texto;
    texto += ", ";
    const size_t inicio = texto.size();
    texto += contenido;
    // Every word the boards use starts with an ASCII letter.
    if (texto[inicio] >= 'A' && texto[inicio] <= 'Z') texto[inicio] = char(texto[inicio] - 'A' + 'a');
    return texto;
}

}  // namespace quintaval
