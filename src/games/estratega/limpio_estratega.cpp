/*
 * Keeps the fair-play record of one game beside the board. Comprometer fills the own side and
 * TomarCompromisos the other's, and both mark in origen_ the army field from which the piece on
 * each cell came. Mover must be called for each move the board applies, or later openings would be
 * tried against the wrong commitment. At the end ComprobarApertura opens the other's whole army
 * and hands it to the audit with the steps noted.
 */
#include "games/estratega/limpio_estratega.h"

namespace quintaval::estratega {

ControlLimpio::ControlLimpio(const ReglasEstratega& reglas) : reglas_(reglas) { Reiniciar(); }

void ControlLimpio::Reiniciar() {
    propio_.clear();
    sales_.clear();
    compromisos_.clear();
    pasos_.clear();
    // Board columns and rows index the array directly, and -1 marks a cell with no piece to
    // follow.
    for (auto& columna : origen_) columna.fill(-1);
}

std::string ControlLimpio::Comprometer(const std::vector<int>& ejercito) {
    const Edicion& ed = reglas_.Ed();
    propio_ = ejercito;
    sales_.clear();
    std::vector<std::string> compromisos;
    for (size_t k = 0; k < propio_.size(); ++k) {
        // Each piece gets its own salt: with so few possible ranks, an unsalted commitment could
        // be matched by trying them all.
        sales_.push_back(NuevaSal());
        compromisos.push_back(
            Compromiso(ContextoFicha(ed, reglas_.MiIndice(), int(k)), TextoValor(propio_[k]), sales_.back()));
        const auto [c, r] = reglas_.CasillaDelCampo(int(k));
        if (reglas_.EnTablero(c, r)) origen_[size_t(c)][size_t(r)] = int(k);
    }
    return CodificarCompromisos(compromisos);
}

bool ControlLimpio::TomarCompromisos(std::string_view campos) {
    auto compromisos = DecodificarCompromisos(campos, reglas_.Ed());
    // Decoded before anything is stored, so a malformed message leaves the record as it was.
    if (!compromisos) return false;
    compromisos_ = std::move(*compromisos);
    for (size_t k = 0; k < compromisos_.size(); ++k) {
        const auto [c0, r0] = reglas_.CasillaDelCampo(int(k));
        // The field's cell is laid out as its owner sees it; turning it gives the cell on this
        // side's board.
        const auto [c, r] = reglas_.Girar(c0, r0);
        if (reglas_.EnTablero(c, r)) origen_[size_t(c)][size_t(r)] = int(k);
    }
    return true;
}

// origen_ holds a field number but not whose it is, so the caller must ask only for cells with an
// own piece.
std::optional<FichaAbierta> ControlLimpio::Abrir(int c, int r) const {
    if (!reglas_.EnTablero(c, r)) return std::nullopt;
    const int k = origen_[size_t(c)][size_t(r)];
    if (k < 0 || size_t(k) >= propio_.size()) return std::nullopt;
    return FichaAbierta{propio_[size_t(k)], sales_[size_t(k)]};
}

bool ControlLimpio::AbreRival(int c, int r, const FichaAbierta& f) const {
    if (!reglas_.EnTablero(c, r)) return false;
    const int k = origen_[size_t(c)][size_t(r)];
    if (k < 0 || size_t(k) >= compromisos_.size()) return false;
    const int otro = 1 - (reglas_.MiIndice() & 1);
    // The context carries the owner and the starting field, so a value and salt from another of
    // his pieces do not open this one.
    return Abre(compromisos_[size_t(k)], ContextoFicha(reglas_.Ed(), otro, k), TextoValor(f.valor), f.sal);
}

// Result 0 removes the attacker, 1 puts it on the target cell and 2 clears both; any other code
// changes nothing.
void ControlLimpio::Mover(const Jugada& j) {
    if (!reglas_.EnTablero(j.c1, j.r1) || !reglas_.EnTablero(j.c2, j.r2)) return;
    int& de = origen_[size_t(j.c1)][size_t(j.r1)];
    int& a = origen_[size_t(j.c2)][size_t(j.r2)];
    switch (j.resultado) {
    case 0: de = -1; break;
    case 1:
        a = de;
        de = -1;
        break;
    case 2: de = a = -1; break;
    default: break;
    }
}

std::string ControlLimpio::MensajeApertura() const {
    std::vector<FichaAbierta> fichas;
    for (size_t k = 0; k < propio_.size(); ++k) fichas.push_back({propio_[k], sales_[k]});
    return CodificarApertura(fichas);
}

std::string ControlLimpio::NoComprometida(int c, int r, int valor, bool alTerminar) {
    const std::string ficha = ConArticulo(Rango(valor)) + " que no es lo que había comprometido.";
    if (alTerminar)
        return "Al terminar, el otro jugador mostró para su ficha que empezó en " + NombreCasilla(c, r) + " " + ficha;
    return "El otro jugador mostró en " + NombreCasilla(c, r) + " " + ficha;
}

std::optional<std::string> ControlLimpio::ComprobarApertura(std::string_view campos) const {
    const Edicion& ed = reglas_.Ed();
    const auto fichas = DecodificarApertura(campos, ed);
    // Equal sizes are required here because the loop below indexes the commitments by the pieces
    // shown.
    if (!fichas || compromisos_.size() != fichas->size())
        return std::string("El otro jugador no ha mostrado su ejército como se esperaba.");
    const int otro = 1 - (reglas_.MiIndice() & 1);
    std::vector<int> valores;
    for (size_t k = 0; k < fichas->size(); ++k) {
        const FichaAbierta& f = (*fichas)[k];
        if (!Abre(compromisos_[k], ContextoFicha(ed, otro, int(k)), TextoValor(f.valor), f.sal)) {
            // Pieces may have moved or fallen by now, so the message names the starting cell
            // worked out from the field, not one from origen_.
            const auto [c0, r0] = reglas_.CasillaDelCampo(int(k));
            const auto [c, r] = reglas_.Girar(c0, r0);
            return NoComprometida(c, r, f.valor, true);
        }
        valores.push_back(f.valor);
    }
    // Reached only when each commitment opened; the values are in field order, as propio_ is.
    return AuditarPartida(ed, reglas_.MiIndice(), propio_, valores, pasos_);
}

}  // namespace quintaval::estratega
