// Leaf counts of well-known positions: any rule fault shows up as a wrong number.
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "ayudas.h"
#include "games/ajedrez/perft.h"

namespace quintaval::ajedrez::pruebas {
namespace {

constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// An unreadable line still becomes a case and carries its reason in error, so it shows up as a
// failed test instead of dropping out of the run.
struct CasoPerft {
    int linea = 0;
    int profundidad = 0;
    uint64_t hojas = 0;
    std::string posicion;
    std::string error;  // a line the runner could not read
};

std::ostream& operator<<(std::ostream& os, const CasoPerft& c) {
    return os << "línea " << c.linea << ": " << c.posicion << " a " << c.profundidad;
}

// One case a line, "depth leaves position"; "#" starts a comment. A file that cannot be read
// gives one failing case rather than none.
std::vector<CasoPerft> LeerCasos() {
    std::vector<CasoPerft> casos;
    std::ifstream fichero(QUINTAVAL_CASOS_PERFT);
    std::string linea;
    // The counter also advances on blank and comment lines, so linea is the real line number in
    // the file and the printed case leads straight to it.
    for (int numero = 1; std::getline(fichero, linea); ++numero) {
        if (linea.empty() || linea[0] == '#') continue;
        CasoPerft caso;
        caso.linea = numero;
        std::istringstream campos(linea);
        // The position contains blanks of its own, so it is taken with getline up to the end of
        // the line, after std::ws has skipped the gap behind the leaf count. A line that ends
        // after its two numbers fails here.
        if (!(campos >> caso.profundidad >> caso.hojas) || !std::getline(campos >> std::ws, caso.posicion)) {
            caso.error = "línea mal formada: " + linea;
        }
        casos.push_back(caso);
    }
    // A file that did not open fails the first getline and ends here too.
    if (casos.empty()) casos.push_back({0, 0, 0, "", "sin casos en " QUINTAVAL_CASOS_PERFT});
    return casos;
}

class Perft : public testing::TestWithParam<CasoPerft> {};

TEST_P(Perft, CuentaExacta) {
    const CasoPerft& caso = GetParam();
    // Must stop the test here: a case with an error may have no usable position to load.
    ASSERT_TRUE(caso.error.empty()) << caso.error;
    EXPECT_EQ(ContarPosiciones(Posicion(caso.posicion), caso.profundidad), caso.hojas);
}

// LeerCasos runs while the tests are being registered, before one can fail, which is why its
// errors travel as values.
INSTANTIATE_TEST_SUITE_P(Conocidas, Perft, testing::ValuesIn(LeerCasos()));

TEST(Perft, DesgloseNombraLasJugadasYSumaElTotal) {
    const std::vector<RamaPerft> ramas = DesglosarPosiciones(Posicion(Kiwipete), 2);
    ASSERT_EQ(ramas.size(), 48u);
    const uint64_t total = std::accumulate(ramas.begin(), ramas.end(), uint64_t{0},
                                           [](uint64_t s, const RamaPerft& r) { return s + r.Posiciones; });
    EXPECT_EQ(total, 2039u);
    // A move that is missing gives 0, which differs from each count expected below, so a misnamed
    // branch fails as well.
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
    // From b8 the queen and the rook see the king on e8 across the empty c8 and d8, hence their
    // "+"; the bishop and the knight do not reach it.
    EXPECT_EQ(promociones, (std::vector<std::string>{"b7-b8=A", "b7-b8=C", "b7-b8=D+", "b7-b8=T+"}));
}

}  // namespace
}  // namespace quintaval::ajedrez::pruebas
