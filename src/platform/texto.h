#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace quintaval {

// The number at the start of a text: leading blanks skipped, read up to the first
// character that cannot belong to a plain decimal number; no number gives 0.
double NumeroInicial(QStringView texto);

// Nearest integer, halves to the even neighbour; nullopt when it does not fit.
std::optional<qint64> RedondearPar(double valor);

// NumeroInicial rounded to an integer; nullopt when there is no usable value
// in [minimo, maximo] (no number counts as 0).
std::optional<int> EnteroInicial(QStringView texto, int minimo, int maximo);

// Display names live in fixed 15-character fields.
inline constexpr int LargoNombre = 15;
QString NombreFijo(const QString& nombre);

// Spaces only, as the fixed fields are padded with them.
QString QuitarEspacios(const QString& texto);

}  // namespace quintaval
