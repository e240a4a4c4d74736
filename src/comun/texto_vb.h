#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text helpers of the wire conventions, without Qt, for the rules libraries.
// Texts are UTF-8; every character these helpers look at is ASCII.
namespace quintaval {

// The number at the start of a text: leading blanks skipped, read up to the first
// character that cannot belong to a plain decimal number; nullopt when there is
// none; one too long for a double gives an infinity.
std::optional<double> LeerNumeroInicial(std::string_view texto);
// The same, with 0 for no number.
double NumeroInicial(std::string_view texto);

// Nearest integer, halves to the even neighbour; nullopt when it does not fit.
std::optional<long long> RedondearPar(double valor);

// The number at the start rounded to an integer; nullopt when there is no
// number or it lies outside [minimo, maximo].
std::optional<int> EnteroInicial(std::string_view texto, int minimo, int maximo);

// Spaces only, as the fixed fields are padded with them.
std::string_view QuitarEspacios(std::string_view texto);

// The letter of a board column as the games write it: 1 is "A".
std::string LetraColumna(int columna);

// What a screen reader says for a board cell: its name, then what it holds as
// the status line words it, starting in lower case ("E4, peón blanco"); the
// name alone when it holds nothing.
std::string CasillaHablada(std::string_view nombre, std::string_view contenido);

}  // namespace quintaval
