// The move notation, its sentence and the six-line position summary.
#include <gtest/gtest.h>

#include "ayudas.h"

namespace quintaval::ajedrez::pruebas {
namespace {

// The move is played on posicion, and both texts come from that one result. The promotion code is
// 0 for moves that don't promote.
struct CasoNotacion {
    const char* posicion;
    const char* desde;
    const char* hasta;
    int promocion;
    const char* notacion;
    const char* frase;
};

std::ostream& operator<<(std::ostream& os, const CasoNotacion& c) { return os << c.posicion << " " << c.notacion; }

class Notacion : public testing::TestWithParam<CasoNotacion> {};

// The move must be accepted before its texts are compared, so an illegal row fails as such and not
// as a difference in wording.
TEST_P(Notacion, EscribeJugadaYFrase) {
    PosicionAjedrez p = Posicion(GetParam().posicion);
    const MovimientoHecho r = Mover(p, GetParam().desde, GetParam().hasta, GetParam().promocion);
    ASSERT_EQ(r.Hecha.Resultado, ResultadoJugada::Aceptada);
    EXPECT_EQ(r.Anotada.Notacion, GetParam().notacion);
    EXPECT_EQ(r.Anotada.Frase, GetParam().frase);
}

// The number comes from the last field of the position, and White's text carries it. Black's
// starts with a comma instead, so that it can be joined behind White's on the same line. Pawns
// have no letter, either moving or taken: e4xd5 against Ab5xCc6. Spaces and commas are compared
// too, such as the space that ends "al paso ".
INSTANTIATE_TEST_SUITE_P(
    Ejemplos, Notacion,
    testing::Values(
        CasoNotacion{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2", "e4", 0, "1. e2-e4",
                     "Peón de e2 a e4"},
        CasoNotacion{"r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 2 3", "b5", "c6", 0, "3. Ab5xCc6",
                     "Alfil de b5 por Caballo de c6"},
        CasoNotacion{"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 7", "e4", "d5", 0, "7. e4xd5", "Peón de e4 por Peón de d5"},
        CasoNotacion{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "d6", 0, "1. e5xd6a.p.", "Peón de e5 por d6 al paso "},
        CasoNotacion{"8/4P2k/8/8/8/8/8/4K3 w - - 0 1", "e7", "e8", 5, "1. e7-e8=D",
                     "Peón de e7 a e8 Promociona a Dama"},
        CasoNotacion{"1r5k/P7/8/8/8/8/8/4K3 w - - 0 1", "a7", "b8", 5, "1. a7xTb8=D+",
                     "Peón de a7 por Torre de b8 Promociona a Dama Jaque"},
        CasoNotacion{"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1", "a8", 0, "1. Ta1-a8+", "Torre de a1 a a8 Jaque"},
        CasoNotacion{"r3k3/8/8/8/8/8/8/4K3 b - - 0 4", "a8", "a1", 0, ", Ta8-a1+", "Torre de a8 a a1, Jaque"},
        CasoNotacion{"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2", "a1", 3, ", a2-a1=C",
                     "Peón de a2 a a1 Promociona a Caballo"},
        // Castling drops the check mark that the rook gives.
        CasoNotacion{"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", 0, "1. 0-0", "Enroque corto"},
        CasoNotacion{"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1", "f2", 0, "1. Re1-f2", "Rey de e1 a f2"}));

// The record is built by joining the piece that each move returns, with no separator added here.
// The line ending belongs to Black's piece, so the line stays open after Cg1-f3. The first pair
// names its type so that the list has one; the others are converted to it.
TEST(Registro, CadaParDeJugadasOcupaUnaLinea) {
    PosicionAjedrez p;
    std::string registro;
    for (const auto& [desde, hasta] : {std::pair{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}}) {
        registro += Mover(p, desde, hasta).Anotada.Registro;
    }
    EXPECT_EQ(registro, "1. e2-e4, e7-e5\r\n2. Cg1-f3");
}

// A position built with no arguments is the start of a game, with no load needed.
TEST(Entorno, TrasElReinicioTodoEstaDisponible) {
    EXPECT_EQ(PosicionAjedrez().MostrarEntorno(),
              "Jug. Nº 1. Mueven Blancas. \r\n"
              " Enroques disponibles:\r\n"
              "Blancas. Corto: Sí. Largo: Sí.\r\n"
              "Negras. Corto: Sí. Largo: Sí.\r\n"
              " Opción de comer al paso\r\n"
              "Blancas : No.Negras: No.");
}

// The loaded rights hold just Black's long castling. The double step passes e3 beside the black
// pawn on d4, so the capture is listed under Negras, the side that may make it. The number stays
// at 12, as it grows only after Black has moved.
TEST(Entorno, MuestraLosDerechosPerdidosYElAlPasoPendiente) {
    PosicionAjedrez p = Posicion("r3k2r/8/8/8/3p4/8/4P3/4K3 w q - 0 12");
    Mover(p, "e2", "e4");
    EXPECT_EQ(p.MostrarEntorno(),
              "Jug. Nº 12. Mueven Negras. \r\n"
              " Enroques disponibles:\r\n"
              "Blancas. Corto: No.  Largo: No. \r\n"
              "Negras. Corto: No.  Largo: Sí.\r\n"
              " Opción de comer al paso\r\n"
              "Blancas : No.Negras: E3");
}

}  // namespace
}  // namespace quintaval::ajedrez::pruebas
