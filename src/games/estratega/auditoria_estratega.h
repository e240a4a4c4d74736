#pragma once

#include <optional>
#include <string>
#include <vector>

#include "games/estratega/edicion.h"
#include "games/estratega/reglas_estratega.h"

// The check of a whole game once the other player has shown the army he
// committed to: his deployment, and every move and battle this window saw,
// replayed on a board that holds his true ranks. Plain C++.
namespace quintaval::estratega {

// One move of the game as this window saw it, in its orientation.
struct PasoPartida {
    bool delOtro = false;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    // The ranks a battle showed (attacker, defender); 0 for a plain move.
    int rangoAtacante = 0, rangoDefensor = 0;
    // As applied: 0 attacker destroyed, 1 attacker wins or plain move, 2 both, 3 flag.
    int resultado = 1;
};

// Why the army of `dueno`, in the order its message carries it (from his top
// right cell to his A1), is not a deployment the rules allow; nullopt when it
// is. Cells are named as the window of player `miIndice` shows them.
std::optional<std::string> MotivoEjercitoIlegal(const std::vector<int>& valores, const Edicion& ed, int dueno,
                                                int miIndice);

// Why a move of the other player, on board `t` that holds the true rank of the
// piece he moved, breaks the rules or what he showed; nullopt when it holds.
// A move of this side is only checked for the rank he showed in its battle.
std::optional<std::string> MotivoPaso(const ReglasEstratega& t, const PasoPartida& p);

// "un Capitán", "una Bomba".
std::string ConArticulo(int rango);

// The first thing in which the other player broke the rules or what he
// committed to, as a text for the player; nullopt when the whole game holds.
// Both armies in their messages' order; `pasos` in the order they were played.
std::optional<std::string> AuditarPartida(const Edicion& ed, int miIndice, const std::vector<int>& ejercitoPropio,
                                          const std::vector<int>& ejercitoRival, const std::vector<PasoPartida>& pasos);

}  // namespace quintaval::estratega
