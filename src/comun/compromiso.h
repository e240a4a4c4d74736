// Salted commitments: a side fixes a value without showing it ("the ship at C7
// is slot 3") and opens it later by giving the value and the salt; the other
// side checks the opening against what it was given first. SHA-256 over a
// length-prefixed domain tag, context, value and salt, so that a commitment can
// neither be moved to another context (another cell) nor read as another value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quintaval {

using Sal = std::array<std::uint8_t, 16>;

inline constexpr std::size_t LargoTextoSal = 32;         // hex digits of a salt
inline constexpr std::size_t LargoTextoCompromiso = 64;  // hex digits of a commitment

// 16 bytes from the system's secure generator.
Sal NuevaSal();

// The commitment to `valor` in `contexto`, 64 lowercase hex digits.
std::string Compromiso(std::string_view contexto, std::string_view valor, const Sal& sal);

// Whether `compromiso` (as received) is the commitment to `valor` in `contexto`
// with `sal`; false for anything that is not 64 lowercase hex digits.
bool Abre(std::string_view compromiso, std::string_view contexto, std::string_view valor, const Sal& sal);

// A salt as 32 lowercase hex digits, and back; nullopt for any other length or
// a character that is not a lowercase hex digit.
std::string TextoSal(const Sal& sal);
std::optional<Sal> LeerSal(std::string_view texto);

// 64 lowercase hex digits: the shape of a commitment.
bool EsCompromiso(std::string_view texto);

}  // namespace quintaval
