#pragma once

#include <array>
#include <string>
#include <vector>

#include "games/batalla_naval/despacho_bar.h"
#include "games/batalla_naval/reglas_bar.h"

namespace prueba_bar {

using quintaval::bar::ReglasBAR;

struct Tramo {
    int c0, r0, c1, r1;
};

// A legal fleet in slot order: carrier A1-E1, battleship G1-J1, submarines A3-C3,
// E3-G3, I3-I5, destroyers C7-D7 and A9-B9.
inline const std::array<Tramo, 7> FlotaNormal{
    Tramo{1, 1, 5, 1}, Tramo{7, 1, 10, 1}, Tramo{1, 3, 3, 3}, Tramo{5, 3, 7, 3},
    Tramo{9, 3, 9, 5}, Tramo{3, 7, 4, 7},  Tramo{1, 9, 2, 9}};

inline void Colocar(ReglasBAR& r, const Tramo& t) {
    r.Colocar(t.c0, t.r0);
    r.Colocar(t.c1, t.r1);
}

template <typename Flota>
void ColocarFlota(ReglasBAR& r, const Flota& flota) {
    for (const Tramo& t : flota) Colocar(r, t);
}

// The 35 characters after "Datos|" for groups (slot code, four coordinates).
inline std::string Grupos(const std::vector<std::array<int, 5>>& grupos) {
    std::string s;
    for (const auto& g : grupos)
        for (int v : g) s += static_cast<char>(v + 40);
    return s;
}

inline std::vector<std::array<int, 5>> GruposNormales() {
    std::vector<std::array<int, 5>> g;
    for (int i = 0; i < 7; ++i) {
        const Tramo& t = FlotaNormal[size_t(i)];
        g.push_back({11 + i, t.c0, t.r0, t.c1, t.r1});
    }
    return g;
}

}  // namespace prueba_bar
