#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/batalla_naval/reglas_bar.h"

namespace quintaval::bar {

enum class ResultadoListo { NoAplica, OtroEsperando, AmbosListos };

// The naval branches of the message dispatch, without a window: each tests its
// keyword and the state the message may arrive in, then applies it to the rules.
// The window calls them in the dispatch order "Listo|", "Haganado|", (the
// frame's "Seguir|"), "Jug|", "Datos|" and shows what they return.
class DespachoBAR {
public:
    // Longest tail held back; a fleet message is 41 characters.
    static constexpr size_t ColaMaxima = 64;

    // Joins an arrival to the tail held from the previous one and returns what
    // the naval branches take now. An incomplete fixed-length message at the end
    // ("Datos|" with fewer than 35 characters after it, "Jug|" with fewer than 3)
    // or the beginning of a naval keyword is held for the next arrival.
    std::string Reensamblar(std::string_view llegada);
    const std::string& Cola() const { return cola_; }
    void OlvidarCola() { cola_.clear(); }

    // "Listo|": once per game, not after the game is over.
    static ResultadoListo RamaListo(std::string_view texto, ReglasBAR& reglas, const EstadoMarco& marco);
    // "Haganado|": while firing, on the other player's turn, and only when the
    // hit reports of the same text could sink what is left of the own fleet.
    // True when the defeat applies (score and game over already set).
    static bool RamaHaganado(std::string_view texto, const ReglasBAR& reglas, EstadoMarco& marco);
    // Every complete shot report of the text, in order, each checked on its own.
    static std::vector<Recepcion> RamaJug(std::string_view texto, ReglasBAR& reglas, EstadoMarco& marco);
    // "Datos|": once per game. nullopt when it does not apply; an empty text when
    // the fleet was stored; otherwise the text of the error box (nothing stored).
    static std::optional<std::string> RamaDatos(std::string_view texto, ReglasBAR& reglas, const EstadoMarco& marco);

    // Complete hit reports in a text.
    static int ImpactosEn(std::string_view texto);

private:
    std::string cola_;
};

}  // namespace quintaval::bar
