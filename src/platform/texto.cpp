#include "platform/texto.h"

#include <cmath>
#include <limits>

namespace quintaval {

std::optional<double> LeerNumeroInicial(QStringView texto) {
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && (texto[i] == u' ' || texto[i] == u'\t')) ++i;
    const qsizetype inicio = i;
    if (i < n && (texto[i] == u'-' || texto[i] == u'+')) ++i;
    const auto esDigito = [&](qsizetype k) { return texto[k] >= u'0' && texto[k] <= u'9'; };
    bool digitos = false;
    while (i < n && esDigito(i)) { ++i; digitos = true; }
    if (i < n && texto[i] == u'.') {
        ++i;
        while (i < n && esDigito(i)) { ++i; digitos = true; }
    }
    if (!digitos) return std::nullopt;
    bool ok = false;
    const double valor = texto.mid(inicio, i - inicio).toDouble(&ok);
    // Too many digits: still a number, just one that fits nowhere.
    if (!ok || !std::isfinite(valor))
        return texto[inicio] == u'-' ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
    return valor;
}

double NumeroInicial(QStringView texto) { return LeerNumeroInicial(texto).value_or(0.0); }

std::optional<qint64> RedondearPar(double valor) {
    if (!std::isfinite(valor)) return std::nullopt;
    // nearbyint honours the default round-to-nearest-even mode.
    const double r = std::nearbyint(valor);
    if (r < -9.0e18 || r > 9.0e18) return std::nullopt;
    return static_cast<qint64>(r);
}

std::optional<int> EnteroInicial(QStringView texto, int minimo, int maximo) {
    const auto numero = LeerNumeroInicial(texto);
    if (!numero) return std::nullopt;
    const auto r = RedondearPar(*numero);
    if (!r || *r < minimo || *r > maximo) return std::nullopt;
    return static_cast<int>(*r);
}

QString NombreFijo(const QString& nombre) {
    return nombre.left(LargoNombre).leftJustified(LargoNombre, u' ');
}

QString QuitarEspacios(const QString& texto) {
    qsizetype a = 0, b = texto.size();
    while (a < b && texto[a] == u' ') ++a;
    while (b > a && texto[b - 1] == u' ') --b;
    return texto.mid(a, b - a);
}

}  // namespace quintaval
