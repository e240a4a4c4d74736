// Leaf counts of well-known positions: any rule fault shows up as a wrong number.
#include <gtest/gtest.h>

#include <numeric>

#include "ayudas.h"
#include "games/ajedrez/perft.h"

namespace quintaval::ajedrez::pruebas {
namespace {

constexpr const char* Inicial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

struct CasoPerft {
    const char* posicion;
    int profundidad;
    uint64_t hojas;
};

std::ostream& operator<<(std::ostream& os, const CasoPerft& c) {
    return os << c.posicion << " a " << c.profundidad;
}

class Perft : public testing::TestWithParam<CasoPerft> {};

TEST_P(Perft, CuentaExacta) {
    EXPECT_EQ(ContarPosiciones(Posicion(GetParam().posicion), GetParam().profundidad), GetParam().hojas);
}

INSTANTIATE_TEST_SUITE_P(
    Conocidas, Perft,
    testing::Values(CasoPerft{Inicial, 1, 20}, CasoPerft{Inicial, 2, 400}, CasoPerft{Inicial, 3, 8902},
                    CasoPerft{Inicial, 4, 197281}, CasoPerft{Inicial, 5, 4865609},
                    CasoPerft{Kiwipete, 1, 48}, CasoPerft{Kiwipete, 2, 2039}, CasoPerft{Kiwipete, 3, 97862},
                    CasoPerft{Kiwipete, 4, 4085603},
                    // En passant along a row with the king, and promotions with and without capture.
                    CasoPerft{"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
                    CasoPerft{"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
                    CasoPerft{"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379}));

TEST(Perft, ElTextoPropioCuentaLoMismo) {
    EXPECT_EQ(ContarPosiciones(Posicion("tcadract/pppppppp/8/8/8/8/PPPPPPPP/TCADRACT/B RDrd - 1 1"), 3), 8902u);
}

TEST(Perft, DesgloseNombraLasJugadasYSumaElTotal) {
    const std::vector<RamaPerft> ramas = DesglosarPosiciones(Posicion(Kiwipete), 2);
    ASSERT_EQ(ramas.size(), 48u);
    const uint64_t total = std::accumulate(ramas.begin(), ramas.end(), uint64_t{0},
                                           [](uint64_t s, const RamaPerft& r) { return s + r.Posiciones; });
    EXPECT_EQ(total, 2039u);
    const auto buscar = [&](const std::string& jugada) {
        for (const RamaPerft& r : ramas) {
            if (r.Jugada == jugada) return r.Posiciones;
        }
        return uint64_t{0};
    };
    EXPECT_EQ(buscar("0-0"), 43u);
    EXPECT_EQ(buscar("0-0-0"), 43u);
    EXPECT_EQ(buscar("Ae2xAa6"), 36u);
    EXPECT_EQ(buscar("d5xe6"), 46u);
}

TEST(Perft, CadaPromocionCuentaUnaVezPorPieza) {
    const std::vector<RamaPerft> ramas = DesglosarPosiciones(Posicion("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1"), 1);
    std::vector<std::string> promociones;
    for (const RamaPerft& r : ramas) {
        if (r.Jugada.rfind("b7-b8", 0) == 0) promociones.push_back(r.Jugada);
    }
    std::sort(promociones.begin(), promociones.end());
    EXPECT_EQ(promociones, (std::vector<std::string>{"b7-b8=A", "b7-b8=C", "b7-b8=D+", "b7-b8=T+"}));
}

}  // namespace
}  // namespace quintaval::ajedrez::pruebas
