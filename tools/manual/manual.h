// The manual page quintaval(6), laid out in roff from src/ayuda.h.
#pragma once

#include <string>
#include <string_view>

namespace quintaval::manual {

// Text as roff shows it as written: backslashes kept, a dash that starts a
// word (an option) as a minus sign, a line that would read as a request kept as text.
std::string Escapar(std::string_view texto);

std::string PaginaManual(std::string_view version, std::string_view fecha, int puerto, std::string_view fichero);

}  // namespace quintaval::manual
