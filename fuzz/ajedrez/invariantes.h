// State every operation must leave behind, whatever it was given.
#pragma once

#include <cstdlib>

#include "games/ajedrez/posicion.h"

namespace quintaval::ajedrez {

inline void Exigir(bool condicion) {
    if (!condicion) std::abort();
}

inline void ComprobarReyEn(const PosicionAjedrez& p, int col, int fila, int16_t rey) {
    Exigir((col == 0 && fila == 0) || (EnTablero(col, fila) && p.Tablero[col][fila] == rey));
}

inline void ComprobarLista(const ListaCasillas& lista) {
    Exigir(lista.Cantidad() >= 0 && lista.Cantidad() <= ListaCasillas::Capacidad);
    for (const Casilla c : lista) Exigir(EnTablero(c.Col, c.Fila));
}

inline void ComprobarInvariantes(const PosicionAjedrez& p) {
    for (int col = 0; col <= 9; ++col) {
        for (int fila = 0; fila <= 9; ++fila) {
            const int codigo = p.Tablero[col][fila];
            Exigir(EnTablero(col, fila) ? codigo == 0 || EsCodigoFicha(codigo) : codigo == 0);
        }
    }
    ComprobarReyEn(p, p.ColReyBlanco, p.FilaReyBlanco, ReyBlanco);
    ComprobarReyEn(p, p.ColReyNegro, p.FilaReyNegro, ReyNegro);
    Exigir(p.ColorMueve == 0 || p.ColorMueve == 1);
    Exigir(p.MediosMovimientos >= 0 && p.NumeroJugada >= 1);
    Exigir(p.PromocionElegida == 0 || (p.PromocionElegida >= 2 && p.PromocionElegida <= 5));
    for (const Casilla c : {p.AlPasoBlancas, p.AlPasoNegras, p.CasillaAlPaso}) {
        Exigir(c.Ninguna() || (EnTablero(c.Col, c.Fila) && (c.Fila == 3 || c.Fila == 6)));
    }
}

// What was written must read back as the same position.
inline void ComprobarIdaYVuelta(const PosicionAjedrez& p) {
    const std::string texto = p.GuardarPosicion();
    PosicionAjedrez leida;
    Exigir(leida.CargarPosicion(texto).Cargada);
    Exigir(leida.GuardarPosicion() == texto);
    ComprobarInvariantes(leida);
}

}  // namespace quintaval::ajedrez
