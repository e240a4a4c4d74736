#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/estratega/auditoria_estratega.h"
#include "games/estratega/mensajes_estratega.h"
#include "games/estratega/reglas_estratega.h"

// What one game of fair play keeps besides the board: the salts of the own
// army, the commitments of the other's, the field each piece on the board
// started on, and the game as this window saw it. Plain C++.
namespace quintaval::estratega {

class ControlLimpio {
public:
    // Reads the geometry and who this side is from the rules' board.
    explicit ControlLimpio(const ReglasEstratega& reglas);

    // A new game: nothing of the last one stays.
    void Reiniciar();

    // The own army (in its message's order) committed to with fresh salts:
    // the "Compromisos|" message.
    std::string Comprometer(const std::vector<int>& ejercito);
    bool Comprometido() const { return !propio_.empty(); }
    // The other's commitments; false when they are not TotalPiezas of the right shape.
    bool TomarCompromisos(std::string_view campos);
    bool CompromisosRecibidos() const { return !compromisos_.empty(); }

    // The own piece on (c, r) shown as committed; nullopt when none started anywhere.
    std::optional<FichaAbierta> Abrir(int c, int r) const;
    // Whether `f` opens the commitment of the other player's piece on (c, r).
    bool AbreRival(int c, int r, const FichaAbierta& f) const;
    // Follows the pieces of a move or battle as the board applies it.
    void Mover(const Jugada& j);
    // The game this window saw, one step at a time.
    void Anotar(const PasoPartida& p) { pasos_.push_back(p); }
    const std::vector<PasoPartida>& Pasos() const { return pasos_; }

    // "Apertura|" with every own piece shown.
    std::string MensajeApertura() const;
    // The other's army shown at the end, opened against his commitments and
    // then the whole game audited: nullopt when everything holds, otherwise
    // the first thing that does not.
    std::optional<std::string> ComprobarApertura(std::string_view campos) const;

    // "El otro jugador mostró en C7 un Capitán que no es lo que había comprometido."
    static std::string NoComprometida(int c, int r, int valor, bool alTerminar);

private:
    const ReglasEstratega& reglas_;
    std::vector<int> propio_;
    std::vector<Sal> sales_;
    std::vector<std::string> compromisos_;
    // Field of its owner's army message each piece started on; -1 for none.
    std::array<std::array<int, MaxFilas + 1>, MaxColumnas + 1> origen_{};
    std::vector<PasoPartida> pasos_;
};

}  // namespace quintaval::estratega
