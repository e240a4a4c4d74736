#include <gtest/gtest.h>

#include <array>

#include "comun/estado_partida.h"

using namespace quintaval;

namespace {

// A cheat proved on player 1, however the game had ended in this window.
TEST(EstadoPartida, UnaTrampaProbadaCuentaComoPerdidaParaElTramposo) {
    const struct {
        const char* caso;
        int resultado;  // how the game had ended; Ninguno: not yet
        std::array<int, 2> despues;
    } casos[] = {
        {"en juego", EstadoPartida::Ninguno, {2 + 2, 2}},
        {"había ganado el tramposo", 1, {2 + 2, 2}},
        {"había ganado el otro", 0, {2 + 2, 2}},
        {"tablas", EstadoPartida::Tablas, {2 + 2, 2}},
    };
    for (const auto& caso : casos) {
        EstadoPartida e;
        e.MediosPuntos = {2, 2};  // one earlier win each
        if (caso.resultado == EstadoPartida::Tablas)
            e.Empatar();
        else if (caso.resultado != EstadoPartida::Ninguno)
            e.Terminar(caso.resultado);
        e.DarPorPerdida(1);
        EXPECT_TRUE(e.PartidaTerminada) << caso.caso;
        EXPECT_EQ(e.Resultado, 0) << caso.caso;
        EXPECT_EQ(e.MediosPuntos, caso.despues) << caso.caso;
        // Proved again (another discrepancy of the same game): counted once.
        e.DarPorPerdida(1);
        EXPECT_EQ(e.MediosPuntos, caso.despues) << caso.caso;
    }
}

}  // namespace
