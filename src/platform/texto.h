#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>

#include "comun/texto_vb.h"

namespace quintaval {

// The rules speak UTF-8; the windows, QString.
inline QString Q(std::string_view texto) { return QString::fromUtf8(texto.data(), qsizetype(texto.size())); }
inline std::string S(QStringView texto) { return texto.toUtf8().toStdString(); }

// The number at the start of a text: leading blanks skipped, read up to the first
// character that cannot belong to a plain decimal number; no number gives 0, one
// too long for a double gives an infinity.
double NumeroInicial(QStringView texto);
// The same, but nullopt when the text does not start with a number.
std::optional<double> LeerNumeroInicial(QStringView texto);

// The number at the start rounded to an integer; nullopt when there is no
// number or it lies outside [minimo, maximo].
std::optional<int> EnteroInicial(QStringView texto, int minimo, int maximo);

// Display names live in fixed 15-character fields.
inline constexpr int LargoNombre = 15;
QString NombreFijo(const QString& nombre);

// Spaces only, as the fixed fields are padded with them.
QString QuitarEspacios(const QString& texto);

}  // namespace quintaval
