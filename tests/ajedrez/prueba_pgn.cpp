// PGN: standard algebraic notation, the clock comments, the tags and the record of a game.
#include <gtest/gtest.h>

#include "ayudas.h"
#include "games/ajedrez/fen_estandar.h"
#include "games/ajedrez/pgn.h"

namespace quintaval::ajedrez::pruebas {
namespace {

// One row of the table: a FEN, the squares the move goes from and to, and the notation expected
// for it. The number for promocion is 0 when no pawn promotes; the rows below use 5 for a queen, 3
// for a knight and 2 for a rook.
struct CasoSan {
    const char* posicion;
    const char* desde;
    const char* hasta;
    int promocion;
    const char* san;
};

// GoogleTest prints the parameter of a failing case through this operator, which it finds by
// argument-dependent lookup, so it has to stay in the namespace of CasoSan.
std::ostream& operator<<(std::ostream& os, const CasoSan& c) { return os << c.posicion << " " << c.san; }

class NotacionSan : public testing::TestWithParam<CasoSan> {};

TEST_P(NotacionSan, EscribeLaJugadaComoElEstandar) {
    const CasoSan& c = GetParam();
    const PosicionAjedrez p = Posicion(c.posicion);
    // The cast is required: narrowing an int to int16_t inside braces does not compile.
    const Jugada jugada{C(c.desde), C(c.hasta), static_cast<int16_t>(c.promocion)};
    // JugadaSan gets the position before the move, so the move must be legal there; stopping here
    // keeps a mistyped row from showing up as a notation error.
    ASSERT_EQ(p.Comprobar(jugada), ResultadoJugada::Aceptada);
    EXPECT_EQ(JugadaSan(p, jugada), c.san);
}

// In the Qa1b2 row the queens on a3 and c1 also reach b2: a3 shares the file of a1 and c1 shares
// its rank, so neither alone is enough. In the pinned row the bishop on a5 holds the c3 knight
// against the king on e1, leaving one knight for e2.
INSTANTIATE_TEST_SUITE_P(
    Jugadas, NotacionSan,
    testing::Values(CasoSan{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2", "e4", 0, "e4"},
                    CasoSan{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1", "f3", 0, "Nf3"},
                    // Another piece of the kind that may go there: the file, else the rank, else both.
                    CasoSan{"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1", "d2", 0, "Nbd2"},
                    CasoSan{"4k3/8/8/8/8/R7/8/R3K3 w - - 0 1", "a1", "a2", 0, "R1a2"},
                    CasoSan{"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1", "b2", 0, "Qa1b2"},
                    CasoSan{"4k3/8/8/8/8/2N5/8/4K1N1 w - - 0 1", "g1", "e2", 0, "Nge2"},
                    // A pinned knight cannot go there, so it does not count.
                    CasoSan{"4k3/8/8/b7/8/2N5/8/4K1N1 w - - 0 1", "g1", "e2", 0, "Ne2"},
                    CasoSan{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "d6", 0, "exd6"},
                    CasoSan{"3k4/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7", "e8", 5, "e8=Q+"},
                    CasoSan{"3k4/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7", "e8", 3, "e8=N"},
                    CasoSan{"3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7", "d8", 2, "exd8=R+"},
                    CasoSan{"4k3/8/8/8/8/8/3p4/4K3 b - - 0 1", "d2", "d1", 5, "d1=Q+"},
                    CasoSan{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1", "g1", 0, "O-O"},
                    CasoSan{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8", "c8", 0, "O-O-O"},
                    CasoSan{"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "a1", "a8", 0, "Ra8+"},
                    CasoSan{"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5", "f7", 0,
                            "Qxf7#"}));

TEST(RelojPgn, HorasMinutosYSegundos) {
    EXPECT_EQ(RelojPgn(0), "0:00:00");
    EXPECT_EQ(RelojPgn(59), "0:00:59");
    // 3725 is 1 * 3600 + 2 * 60 + 5. Minutes and seconds are padded to two digits, hours are not,
    // and a negative time counts as zero.
    EXPECT_EQ(RelojPgn(3725), "1:02:05");
    EXPECT_EQ(RelojPgn(36000), "10:00:00");
    EXPECT_EQ(RelojPgn(-5), "0:00:00");
}

// Quotes and backslashes each gain a backslash, while CR, LF and DEL each become one space. The
// closing bracket stays as it is, since inside the quotes it does not end the tag.
TEST(EtiquetasPgn, LasComillasYBarrasDelNombreSeEscapan) {
    EXPECT_EQ(ValorEtiqueta("Ana \"la\" \\ 1"), "Ana \\\"la\\\" \\\\ 1");
    // A line break would end the tag: names come from the other player.
    EXPECT_EQ(ValorEtiqueta("a\r\n]b\x7f"), "a  ]b ");
    EXPECT_EQ(ValorEtiqueta("José"), "José");
}

// Moves played through the record as the game hands them over, with the clock after each.
void Anotar(RegistroPgn& r, PosicionAjedrez& p, const char* desde, const char* hasta, int32_t segundos,
            int promocion = 0) {
    const MovimientoHecho hecho = Mover(p, desde, hasta, promocion);
    // A fatal assertion leaves only this helper: the refused move is not recorded, but the calling
    // test goes on.
    ASSERT_TRUE(hecho.Jugado()) << desde << "-" << hasta;
    // By now p already holds the move, so the record receives the position after it, together with
    // the promotion that Mover reports.
    r.Anotar({C(desde), C(hasta), hecho.Promocion}, segundos, p);
}

TEST(EscribirPgn, UnaPartidaDesdeElPrincipio) {
    PosicionAjedrez p;
    RegistroPgn r;
    Anotar(r, p, "e2", "e4", 0);
    Anotar(r, p, "e7", "e5", 3);
    Anotar(r, p, "g1", "f3", 3725);
    // The result given here appears twice in the text, in the Result tag and after the last move.
    r.Terminar("0-1");
    EXPECT_EQ(EscribirPgn(r, {"Ana \"A\"", "Luis", "2027.01.03"}),
              "[Event \"Partida Quintaval\"]\n[Site \"?\"]\n[Date \"2027.01.03\"]\n[Round \"-\"]\n"
              "[White \"Ana \\\"A\\\"\"]\n[Black \"Luis\"]\n[Result \"0-1\"]\n[TimeControl \"-\"]\n\n"
              "1. e4 {[%clk 0:00:00]} 1... e5 {[%clk 0:00:03]} 2. Nf3 {[%clk 1:02:05]} 0-1\n\n");
}

TEST(EscribirPgn, UnaPosicionCargadaSeDaComoFenYEmpiezaPorSuNumero) {
    PosicionAjedrez p = Posicion("4k3/8/8/8/3p4/8/4P3/4K3 b - - 0 12");
    RegistroPgn r;
    // The start has to be set before the first move is played, because p changes with each one and
    // the FEN tag must show the loaded position.
    r.Empezar(p, true);
    Anotar(r, p, "e8", "e7", 1);
    Anotar(r, p, "e2", "e4", 2);
    // White's e2-e4 has just passed over e3, so this is an en passant capture, written dxe3.
    // Terminar is not called, hence the final asterisk.
    Anotar(r, p, "d4", "e3", 4);
    const std::string texto = EscribirPgn(r, {"A", "B", "2027.01.03"});
    EXPECT_NE(texto.find("[TimeControl \"-\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/3p4/8/4P3/4K3 b - - 0 12\"]\n\n"),
              std::string::npos)
        << texto;
    EXPECT_NE(texto.find("\n12... Ke7 {[%clk 0:00:01]} 13. e4 {[%clk 0:00:02]} 13... dxe3 {[%clk 0:00:04]}\n*\n\n"),
              std::string::npos)
        << texto;
}

TEST(EscribirPgn, LasLineasNoPasanDeSetentaYNueve) {
    PosicionAjedrez p;
    RegistroPgn r;
    // Each round takes both knights out and back, so the same four moves can be replayed: 10
    // rounds give 40 moves. White's first clock needs two hour digits, which varies the width of
    // the comments.
    for (int i = 0; i < 10; ++i) {
        Anotar(r, p, "g1", "f3", 36000 + i);
        Anotar(r, p, "g8", "f6", i);
        Anotar(r, p, "f3", "g1", i);
        Anotar(r, p, "f6", "g8", i);
    }
    ASSERT_EQ(r.Jugadas().size(), 40u);
    const std::string texto = EscribirPgn(r, {"A", "B", "2027.01.03"});
    std::size_t inicio = 0;
    int lineas = 0;
    // Each pass measures one line without its line break, then starts again just past it.
    for (std::size_t fin; (fin = texto.find('\n', inicio)) != std::string::npos; inicio = fin + 1, ++lineas) {
        EXPECT_LE(fin - inicio, 79u) << texto.substr(inicio, fin - inicio);
        // A comment is never cut in two.
        const std::string linea = texto.substr(inicio, fin - inicio);
        EXPECT_EQ(std::count(linea.begin(), linea.end(), '{'), std::count(linea.begin(), linea.end(), '}')) << linea;
    }
    // Eight tags, the moves on a single line and two blank lines would make 11, so passing 15
    // shows that the moves were really wrapped.
    EXPECT_GT(lineas, 15);
}

TEST(RegistroPgn, UnaJugadaQueNoEsDeLasReglasEmpiezaElRegistroDeNuevo) {
    PosicionAjedrez p;
    RegistroPgn r;
    Anotar(r, p, "e2", "e4", 0);
    // Free mode lets White move again, on Black's turn.
    Anotar(r, p, "d2", "d4", 1);
    EXPECT_TRUE(r.Preparada());
    EXPECT_TRUE(r.Jugadas().empty());
    // The new start is the board after the odd move, so d2-d4 is part of the position and not of
    // the move list.
    EXPECT_EQ(r.Inicio().GuardarPosicion(), p.GuardarPosicion());
    Anotar(r, p, "g1", "f3", 2);
    ASSERT_EQ(r.Jugadas().size(), 1u);
    EXPECT_EQ(r.Jugadas()[0].San, "Nf3");
    // A board edited behind the record's back, then a move: the record follows the board.
    p.PonerFicha(1, 2, Vacia);
    Anotar(r, p, "g8", "f6", 3);
    // The edited board no longer matches what the recorded moves lead to, so Nf3 is dropped and
    // the start becomes the board after g8-f6.
    EXPECT_TRUE(r.Jugadas().empty());
    EXPECT_EQ(EscribirFenEstandar(r.Inicio()), EscribirFenEstandar(p));
}

}  // namespace
}  // namespace quintaval::ajedrez::pruebas
