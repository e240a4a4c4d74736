// Fair play in the naval battle: each side commits to what every cell of its
// sea holds (a ship or not) instead of sending its fleet, answers each shot
// with the result and the opening of that cell, and opens every cell at the
// end. The shooter checks each answer as it comes and the whole game at the
// end. Plain C++; the texts it returns are Spanish, ready to show.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "games/batalla_naval/mensajes_bar.h"
#include "games/batalla_naval/reglas_bar.h"

namespace quintaval::bar {

inline constexpr int IndiceCasilla(int c, int r) { return (c - 1) * Lado + (r - 1); }
// What a cell's commitment is bound to: a commitment cannot be moved to another cell.
std::string ContextoCasilla(int c, int r);
inline std::string ValorCasilla(bool barco) { return barco ? "1" : "0"; }

// The own sea as committed: a fresh salt per cell, and what the cell holds.
struct FlotaSecreta {
    std::array<CasillaAbierta, NumCasillas> Casillas{};

    static FlotaSecreta De(const ReglasBAR& reglas);
    std::array<std::string, NumCasillas> Compromisos() const;
    const CasillaAbierta& En(int c, int r) const { return Casillas[size_t(IndiceCasilla(c, r))]; }
};

// The honest answer to a shot at (c, r) that the own rules have just applied:
// `hundio` when it hit the last intact cell of its ship.
RespuestaTiro ResponderTiro(const ReglasBAR& reglas, const FlotaSecreta& secreto, int c, int r, bool hundio);

// The first fault of a fleet, cell by cell (true: a ship), as the placing rules
// see it; nullopt for a legal fleet.
std::optional<std::string> ComprobarFlota(const std::array<bool, NumCasillas>& barcos);

// The other player's sea as this side learns it: his commitments, the answers
// he gave, and at the end his whole opening.
class ComprobadorFlota {
public:
    ComprobadorFlota() { abiertas_.fill(-1); }
    void Reiniciar() { *this = ComprobadorFlota(); }
    void Guardar(const std::array<std::string, NumCasillas>& compromisos);
    bool Comprometida() const { return comprometida_; }

    // An answer to this side's shot at (c, r): the first thing wrong with it, or
    // nullopt, and then it is kept for the audit.
    std::optional<std::string> Respuesta(int c, int r, const RespuestaTiro& respuesta);
    // The end: every cell opened against its commitment, the fleet against the
    // placing rules, every answer against the fleet. The first discrepancy, or nullopt.
    std::optional<std::string> Auditar(const std::array<CasillaAbierta, NumCasillas>& apertura) const;

    // Cells known to hold a ship, from the answers.
    int CasillasConBarco() const;

private:
    std::array<std::string, NumCasillas> compromisos_{};
    bool comprometida_ = false;
    // -1 not opened yet, 0 water, 1 ship.
    std::array<int, NumCasillas> abiertas_{};
    std::array<bool, NumBarcos + 1> hundidos_{};
    std::vector<RespuestaTiro> respuestas_;
};

}  // namespace quintaval::bar
