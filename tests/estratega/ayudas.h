#pragma once

#include <string>

#include "games/estratega/reglas_estratega.h"

namespace quintaval::estratega::prueba {

inline const std::string NombreRojo = "Rojo           ";  // stored 15-character forms
inline const std::string NombreAzul = "Azul           ";

// A game in combat on an empty board (water only), the local player on turn.
inline Partida EnCombate(const Edicion& ed, int miIndice) {
    Partida p(ed, miIndice);
    for (int c = 1; c <= ed.NumColumnas; ++c)
        for (int r = 1; r <= ed.NumFilas; ++r)
            if (p.Valor(c, r) != Agua) p.PonerValor(c, r, 0);
    p.Colocando = false;
    p.PorColocar = 0;
    p.Listo = {true, true};
    p.EjercitoRecibido = p.ListoRecibido = true;
    p.TurnoActual = miIndice;
    p.Nombre = {NombreRojo, NombreAzul};
    return p;
}

// A deterministic army: ranks in order from the owner's A1 onwards.
inline Partida Desplegada(const Edicion& ed, int yo) {
    Partida p(ed, yo);
    int c = 1, r = 1;
    for (int k = 1; k <= 12; ++k)
        for (int n = 0; n < ed.Cantidad[size_t(k)]; ++n) {
            p.Colocar(c, r, k - 1);
            if (++c > ed.NumColumnas) c = 1, ++r;
        }
    return p;
}

inline std::string Texto(const Efectos& e, Efecto::Tipo tipo) {
    for (const auto& x : e)
        if (x.tipo == tipo) return x.texto;
    return "(ninguno)";
}

inline int Cuenta(const Efectos& e, Efecto::Tipo tipo) {
    int n = 0;
    for (const auto& x : e) n += x.tipo == tipo;
    return n;
}

}  // namespace quintaval::estratega::prueba
