#include "platform/texto.h"

namespace quintaval {

// Every character a number is read from is ASCII: the UTF-8 bytes read alike.
std::optional<double> LeerNumeroInicial(QStringView texto) { return LeerNumeroInicial(std::string_view(S(texto))); }

double NumeroInicial(QStringView texto) { return LeerNumeroInicial(texto).value_or(0.0); }

std::optional<int> EnteroInicial(QStringView texto, int minimo, int maximo) {
    return EnteroInicial(std::string_view(S(texto)), minimo, maximo);
}

QString NombreFijo(const QString& nombre) { return nombre.left(LargoNombre).leftJustified(LargoNombre, u' '); }

QString QuitarEspacios(const QString& texto) {
    qsizetype a = 0, b = texto.size();
    while (a < b && texto[a] == u' ') ++a;
    while (b > a && texto[b - 1] == u' ') --b;
    return texto.mid(a, b - a);
}

}  // namespace quintaval
