// The legal moves the generator gives, against the game's own move check, over whole move trees:
// every listed target, tried on the board as a player would, in the order the lists hold them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ayudas.h"
#include "games/ajedrez/perft.h"

namespace quintaval::ajedrez::pruebas {
namespace {

std::string Texto(const Jugada& j) {
    return Nombre(j.Origen) + Nombre(j.Destino) + (j.Promocion != 0 ? std::to_string(j.Promocion) : "");
}

std::vector<std::string> Textos(const std::vector<Jugada>& jugadas) {
    std::vector<std::string> textos;
    for (const Jugada& j : jugadas) textos.push_back(Texto(j));
    return textos;
}

std::vector<std::string> SegunComprobar(const PosicionAjedrez& p) {
    std::vector<Jugada> jugadas;
    for (int16_t col = 1; col <= 8; ++col) {
        for (int16_t fila = 1; fila <= 8; ++fila) {
            const Casilla origen{col, fila};
            if (p.ColorEn(col, fila) != p.ColorMueve) continue;
            for (const Casilla destino : p.Destinos(origen)) {
                const Jugada jugada{origen, destino, 0};
                if (p.Comprobar(jugada) != ResultadoJugada::Aceptada) continue;
                if (!p.RequierePromocion(jugada)) {
                    jugadas.push_back(jugada);
                    continue;
                }
                for (const int16_t pieza : {int16_t{5}, int16_t{2}, int16_t{3}, int16_t{4}}) {
                    jugadas.push_back({origen, destino, pieza});
                }
            }
        }
    }
    return Textos(jugadas);
}

// Stops at the first position that differs, naming the moves that led to it. Two plies of
// the count are checked against the moves the game plays, for the count plays its own.
void CompararArbol(const PosicionAjedrez& p, int profundidad, const std::string& camino) {
    const std::vector<Jugada> legales = p.JugadasLegales();
    ASSERT_EQ(Textos(legales), SegunComprobar(p)) << p.GuardarPosicion() << " tras" << camino;
    ASSERT_EQ(ContarPosiciones(p, 1), legales.size()) << p.GuardarPosicion() << " tras" << camino;
    if (profundidad == 0) return;
    uint64_t nietos = 0;
    for (const Jugada& j : legales) {
        PosicionAjedrez hijo = p;
        ASSERT_TRUE(hijo.Jugar(j, false).Jugado());
        nietos += hijo.JugadasLegales().size();
        CompararArbol(hijo, profundidad - 1, camino + " " + Texto(j));
        if (testing::Test::HasFatalFailure()) return;
    }
    ASSERT_EQ(ContarPosiciones(p, 2), nietos) << p.GuardarPosicion() << " tras" << camino;
}

struct CasoArbol {
    const char* posicion;
    int profundidad;
    // A free-mode edit after loading, for boards a text cannot give.
    std::function<void(PosicionAjedrez&)> editar;
};

std::ostream& operator<<(std::ostream& os, const CasoArbol& c) { return os << c.posicion; }

// e2-e4 gives the pawn on d4 its en-passant square; then the square is edited.
std::function<void(PosicionAjedrez&)> TrasElDobleEditar(const char* casilla, int codigo) {
    return [=](PosicionAjedrez& p) {
        ASSERT_TRUE(Mover(p, "e2", "e4").Jugado());
        ASSERT_TRUE(p.PonerFicha(C(casilla).Col, C(casilla).Fila, codigo));
    };
}

class ArbolDeJugadas : public testing::TestWithParam<CasoArbol> {};

TEST_P(ArbolDeJugadas, LasLegalesSonLasListadasQueLaPruebaDelReyAcepta) {
    PosicionAjedrez p = Posicion(GetParam().posicion);
    if (GetParam().editar) GetParam().editar(p);
    CompararArbol(p, GetParam().profundidad, "");
}

INSTANTIATE_TEST_SUITE_P(
    Posiciones, ArbolDeJugadas,
    testing::Values(
        CasoArbol{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2, {}},
        CasoArbol{"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 3, {}},
        CasoArbol{"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 2, {}},
        CasoArbol{"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2, {}},
        CasoArbol{"3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 3, {}}, CasoArbol{"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 3, {}},
        CasoArbol{"r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", 2, {}},
        CasoArbol{"2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 3, {}},
        // Boards only editing or a hand-written text give, where the king may be taken: the
        // side that has moved in check, two kings, none, a pawn on its first row.
        CasoArbol{"4k3/8/6n1/8/B7/8/4R3/4K3 w - - 0 1", 2, {}}, CasoArbol{"4k3/8/8/8/8/8/8/K3K2R w K - 0 1", 2, {}},
        CasoArbol{"8/8/8/8/8/8/8/R3K2R w KQ - 0 1", 2, {}}, CasoArbol{"r3k3/8/8/8/8/8/8/8 b q - 0 1", 2, {}},
        CasoArbol{"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", 2, {}},
        // An en-passant square whose passed pawn has been edited away, or taken over by a piece.
        CasoArbol{"4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", 2, TrasElDobleEditar("e4", Vacia)},
        CasoArbol{"4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", 2, TrasElDobleEditar("e3", CaballoBlanco)}));

}  // namespace
}  // namespace quintaval::ajedrez::pruebas
