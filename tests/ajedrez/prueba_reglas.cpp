// Board model, destinations of each piece, the attack test and the king test.
#include <gtest/gtest.h>

#include "ayudas.h"
#include "games/ajedrez/perft.h"

namespace quintaval::ajedrez::pruebas {
namespace {

TEST(TableroInicial, ReiniciaPiezasBordeYContadores) {
    // The loaded position differs from the initial one in side to move, castling rights, en
    // passant square and both counters, so a field the reset forgot would keep a wrong value.
    PosicionAjedrez p = Posicion("4k3/8/8/8/8/8/8/4K3 b - e3 17 40");
    p.PosicionInicial();
    EXPECT_EQ(p.Tablero[5][1], ReyBlanco);
    EXPECT_EQ(p.Tablero[4][8], DamaNegra);
    EXPECT_EQ(p.Tablero[1][1], TorreBlanca);
    EXPECT_EQ(p.Tablero[7][8], CaballoNegro);
    // Playing squares run from 1 to 8, column first. Rows and columns 0 and 9 form a border that
    // has to stay 0.
    for (int i = 0; i <= 9; ++i) {
        for (const auto& [c, f] : {std::pair{i, 0}, {i, 9}, {0, i}, {9, i}}) EXPECT_EQ(p.Tablero[c][f], 0);
    }
    // The half-move counter begins at 1 here, although the initial position written as text
    // further down carries a 0.
    EXPECT_EQ(p.MediosMovimientos, 1);
    EXPECT_EQ(p.NumeroJugada, 1);
    EXPECT_EQ(p.ColorMueve, 0);
    EXPECT_TRUE(p.EnroqueCortoBlancas && p.EnroqueLargoBlancas && p.EnroqueCortoNegras && p.EnroqueLargoNegras);
    EXPECT_EQ((Casilla{p.ColReyBlanco, p.FilaReyBlanco}), C("e1"));
    EXPECT_EQ((Casilla{p.ColReyNegro, p.FilaReyNegro}), C("e8"));
    EXPECT_TRUE(p.CasillaAlPaso.Ninguna());
}

TEST(TableroInicial, DaColorNombreYGeneroDeCadaFicha) {
    PosicionAjedrez p = Posicion("4k3/8/8/8/8/2n5/8/4K3 w - - 0 1");
    // Colours are 0 for White and 1 for Black; -1 stands for an empty square and also for
    // coordinates off the board, which must not be used as an index.
    EXPECT_EQ(p.ColorEn(4, 4), -1);
    EXPECT_EQ(p.ColorEn(3, 3), 1);
    EXPECT_EQ(p.ColorEn(5, 1), 0);
    EXPECT_EQ(p.ColorEn(-3, 40), -1);
    EXPECT_EQ(NombreFicha(14), "Alfil");
    EXPECT_EQ(NombreFicha(1), "Peón");
    // Code 10 lies between the white and the black pieces and names none; PonerFicha turns it down
    // too.
    EXPECT_EQ(NombreFicha(10), "");
    EXPECT_EQ(SufijoGenero(12), "a");
    EXPECT_EQ(SufijoGenero(5), "a");
    EXPECT_EQ(SufijoGenero(16), "o");
    EXPECT_EQ(SufijoGenero(3), "o");
}

// The expected squares are in alphabetical order, not in the order the board lists them: e2 gives
// e3, e4 here, while the list itself starts with e4.
struct CasoDestinos {
    const char* posicion;
    const char* casilla;
    std::vector<std::string> destinos;
};

std::ostream& operator<<(std::ostream& os, const CasoDestinos& c) { return os << c.posicion << " " << c.casilla; }

class DestinosDeFicha : public testing::TestWithParam<CasoDestinos> {};

TEST_P(DestinosDeFicha, ListaExactamenteSusCasillas) {
    const PosicionAjedrez p = Posicion(GetParam().posicion);
    EXPECT_EQ(Destinos(p, GetParam().casilla), GetParam().destinos);
}

// The cases keep the pointer returned by c_str(), so this string has to outlive them; at namespace
// scope it lasts for the whole run.
const std::string Inicial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Destinations are listed before the king test. With a black pawn on e2, the king on e1 still gets
// d1 and f1, which that pawn attacks; refusing such moves is left to Comprobar and Jugar. A
// sliding piece stops on an enemy and short of its own: the rook on d4 takes b4 but ends at f4,
// before the pawn on g4.
INSTANTIATE_TEST_SUITE_P(
    Piezas, DestinosDeFicha,
    testing::Values(
        CasoDestinos{Inicial.c_str(), "b1", {"a3", "c3"}}, CasoDestinos{Inicial.c_str(), "e2", {"e3", "e4"}},
        CasoDestinos{Inicial.c_str(), "d1", {}},
        // A blocked pawn has neither step; a piece two squares ahead stops only the double step.
        CasoDestinos{"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", "e2", {}},
        CasoDestinos{"4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", "e2", {"e3"}},
        CasoDestinos{"4k3/8/8/8/8/1p6/P7/4K3 w - - 0 1", "a2", {"a3", "a4", "b3"}},
        CasoDestinos{"4k3/8/8/3p1p2/4P3/8/8/4K3 w - - 0 1", "e4", {"d5", "e5", "f5"}},
        CasoDestinos{"4k3/8/8/3P1P2/4P3/8/8/4K3 w - - 0 1", "e4", {"e5"}},
        CasoDestinos{"4k3/4p3/3P4/8/8/8/8/4K3 b - - 0 1", "e7", {"d6", "e5", "e6"}},
        CasoDestinos{"4k3/8/8/8/8/8/p7/1N2K3 b - - 0 1", "a2", {"a1", "b1"}},
        // A pawn left on its far row by editing lists nothing off the board.
        CasoDestinos{"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a8", {}},
        CasoDestinos{"4k3/8/8/8/1p1R2P1/8/8/4K3 w - - 0 1",
                     "d4",
                     {"b4", "c4", "d1", "d2", "d3", "d5", "d6", "d7", "d8", "e4", "f4"}},
        CasoDestinos{
            "4k3/8/8/8/3B4/2P5/8/4K3 w - - 0 1", "d4", {"a7", "b6", "c5", "e3", "e5", "f2", "f6", "g1", "g7", "h8"}},
        CasoDestinos{
            "4k3/8/8/8/8/8/1P6/Q3K3 w - - 0 1", "a1", {"a2", "a3", "a4", "a5", "a6", "a7", "a8", "b1", "c1", "d1"}},
        CasoDestinos{"4k3/8/8/8/8/8/2P5/N3K3 w - - 0 1", "a1", {"b3"}},
        CasoDestinos{"4k3/8/8/4n3/8/8/8/4K3 b - - 0 1", "e5", {"c4", "c6", "d3", "d7", "f3", "f7", "g4", "g6"}},
        CasoDestinos{"4k3/8/8/8/8/8/3Pp3/4K3 w - - 0 1", "e1", {"d1", "e2", "f1", "f2"}},
        CasoDestinos{"4k3/8/8/8/8/8/8/K7 w - - 0 1", "a1", {"a2", "b1", "b2"}}));

TEST(DestinosDeFicha, ElPasoDobleVaPrimero) {
    // Read from the list itself, because the helper used by the cases above returns the names in
    // alphabetical order and would hide which step comes first.
    const ListaCasillas lista = PosicionAjedrez().Destinos(C("e2"));
    ASSERT_EQ(lista.Cantidad(), 2);
    EXPECT_EQ(lista[0], C("e4"));
    EXPECT_EQ(lista[1], C("e3"));
    // Contiene takes column and row, so 5, 3 is e3.
    EXPECT_TRUE(lista.Contiene(5, 3));
    EXPECT_FALSE(lista.Contiene(5, 5));
}

TEST(DestinosDeFicha, DamaEnTableroVacioAlcanzaVeintisiete) {
    // The black king on h8 ends the long diagonal and counts as a destination, being an enemy
    // piece; the white one on a1 does not.
    const PosicionAjedrez p = Posicion("7k/8/8/8/3Q4/8/8/K7 w - - 0 1");
    // 27 squares minus a1, where the own king stands.
    EXPECT_EQ(p.Destinos(C("d4")).Cantidad(), 26);
}

// color is the side that suffers the attack: 0 looks for black attackers and 1 for white ones.
// With -1 the attack is still found, as the pawn on d2 against e1 shows.
struct CasoAtaque {
    const char* posicion;
    const char* casilla;
    int color;
    bool atacada;
};

std::ostream& operator<<(std::ostream& os, const CasoAtaque& c) {
    return os << c.posicion << " " << c.casilla << " " << c.color;
}

class AtaqueDeCasilla : public testing::TestWithParam<CasoAtaque> {};

TEST_P(AtaqueDeCasilla, VeLoQueAtacaElRival) {
    const PosicionAjedrez p = Posicion(GetParam().posicion);
    const Casilla c = C(GetParam().casilla);
    EXPECT_EQ(p.CasillaAtacada(c.Col, c.Fila, GetParam().color), GetParam().atacada);
}

// Several cases come in pairs that differ by one piece. The rook on e8 reaches e1 until a pawn
// stands on e4, and the bishop on a5 reaches it until a knight stands on c3, so both the line and
// its blocking are covered.
INSTANTIATE_TEST_SUITE_P(
    Piezas, AtaqueDeCasilla,
    testing::Values(CasoAtaque{"4r2k/8/8/8/8/8/8/4K3 w - - 0 1", "e1", 0, true},
                    CasoAtaque{"4r2k/8/8/8/4P3/8/8/4K3 w - - 0 1", "e1", 0, false},
                    CasoAtaque{"4k3/3P4/8/8/8/8/8/4K3 b - - 0 1", "e8", 1, true},
                    CasoAtaque{"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1", 0, true},
                    CasoAtaque{"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1", -1, true},
                    // A pawn's straight step is no attack; its diagonals are, also on an empty square.
                    CasoAtaque{"4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", "e1", 0, false},
                    CasoAtaque{"4k3/8/8/8/8/4p3/8/4K3 w - - 0 1", "f2", 0, true},
                    CasoAtaque{"4k3/8/8/8/8/4p3/8/4K3 w - - 0 1", "e2", 0, false},
                    CasoAtaque{"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "f8", 1, true},
                    CasoAtaque{"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "d4", -1, false},
                    CasoAtaque{"4k3/8/8/8/8/5n2/8/4K3 w - - 0 1", "e1", 0, true},
                    CasoAtaque{"4k3/8/8/8/8/4n3/8/4K3 w - - 0 1", "e1", 0, false},
                    CasoAtaque{"8/8/8/8/8/8/3k4/4K3 w - - 0 1", "e1", 0, true},
                    CasoAtaque{"4k3/8/8/b7/8/8/8/4K3 w - - 0 1", "e1", 0, true},
                    CasoAtaque{"4k3/8/8/b7/8/2N5/8/4K3 w - - 0 1", "e1", 0, false},
                    CasoAtaque{"4k3/8/8/8/8/8/8/q3K3 w - - 0 1", "e1", 0, true},
                    CasoAtaque{"4k3/8/8/8/7q/8/8/4K3 w - - 0 1", "e1", 0, true},
                    CasoAtaque{"4k3/8/8/8/8/8/8/4K1Nq w - - 0 1", "e1", 0, false},
                    // A square held by the attacking side is defended, not attacked.
                    CasoAtaque{"4k3/8/8/8/8/8/8/4K1rq w - - 0 1", "g1", 0, false}));

TEST(AtaqueDeCasilla, NoCambiaLosDestinos) {
    PosicionAjedrez p;
    const std::vector<std::string> antes = Destinos(p, "b1");
    // On the initial board no black piece reaches e4, while e6 is covered by the pawns on d7 and
    // f7. Asking about either must leave the destination lists as they were.
    EXPECT_FALSE(p.CasillaAtacada(5, 4, 0));
    EXPECT_TRUE(p.CasillaAtacada(5, 6, 0));
    EXPECT_EQ(Destinos(p, "b1"), antes);
}

TEST(AtaqueDeCasilla, BandoSinReyNoLeeFueraDelTablero) {
    // The rook on a2 has seven squares along its file and seven along its row, which makes the 14
    // moves counted at the end.
    PosicionAjedrez p = Posicion("8/8/8/8/8/8/r7/4K3 b - - 0 1");
    // Column 0 is the mark for a side without a king. The questions about check have to answer no
    // for it instead of looking up a king on the border.
    EXPECT_EQ(p.ColReyNegro, 0);
    EXPECT_FALSE(p.ReyAtacado(1));
    EXPECT_FALSE(p.CasillaAtacada(0, 0, 1));
    // A colour that is neither side gets a plain no.
    EXPECT_FALSE(p.CasillaAtacada(5, 1, 7));
    EXPECT_FALSE(p.PuedeAceptarMate());
    // Black has no king to expose, so its moves pass the king test.
    EXPECT_EQ(ContarPosiciones(p, 1), 14u);
}

// Each move is one the piece could make by its own rules, but it would leave its king attacked, so
// the refusal must come from the king test and not from the destination list.
struct CasoRechazo {
    const char* posicion;
    const char* desde;
    const char* hasta;
};

std::ostream& operator<<(std::ostream& os, const CasoRechazo& c) {
    return os << c.posicion << " " << c.desde << "-" << c.hasta;
}

class PruebaDelRey : public testing::TestWithParam<CasoRechazo> {};

// Three ways to the same rule have to agree: asking with Comprobar, playing with Jugar, and the
// list of legal moves. The saved text is compared after the first two, because a move tried on the
// board must be undone completely, with its turn and counters.
TEST_P(PruebaDelRey, RechazaYDejaElTableroComoEstaba) {
    PosicionAjedrez p = Posicion(GetParam().posicion);
    const std::string antes = p.GuardarPosicion();
    const Jugada jugada{C(GetParam().desde), C(GetParam().hasta), 0};
    EXPECT_EQ(p.Comprobar(jugada), ResultadoJugada::ReyEnJaque);
    EXPECT_EQ(p.GuardarPosicion(), antes);
    EXPECT_EQ(p.Jugar(jugada).Hecha.Resultado, ResultadoJugada::ReyEnJaque);
    EXPECT_EQ(p.GuardarPosicion(), antes);
    const std::vector<Jugada> legales = p.JugadasLegales();
    EXPECT_EQ(std::find(legales.begin(), legales.end(), jugada), legales.end());
}

// The cases cover a pinned bishop, a pawn move that ignores a check, a king stepping onto an
// attacked file, a king taking a rook guarded by the knight on b1, and a pinned queen that leaves
// its line. In the en passant ones two pawns leave the row at once: after b5xc6 nothing stands
// between a5 and h5.
INSTANTIATE_TEST_SUITE_P(Rechazos, PruebaDelRey,
                         testing::Values(CasoRechazo{"4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1", "e2", "d3"},
                                         CasoRechazo{"4r1k1/8/8/8/8/8/3P4/4K3 w - - 0 1", "d2", "d3"},
                                         CasoRechazo{"3rk3/8/8/8/8/8/8/4K3 w - - 0 1", "e1", "d2"},
                                         CasoRechazo{"4k3/8/8/8/8/8/3r4/1n2K3 w - - 0 1", "e1", "d2"},
                                         CasoRechazo{"4k3/4q3/8/8/8/8/8/4R1K1 b - - 0 1", "e7", "d7"},
                                         // Taking en passant empties the row between king and rook.
                                         CasoRechazo{"8/8/8/KPp4r/8/8/8/7k w - c6 0 1", "b5", "c6"},
                                         CasoRechazo{"8/8/8/8/k2Pp2R/8/8/7K b - d3 0 1", "e4", "d3"}));

TEST(PruebaDelRey, LaJugadaQueCubreElJaqueSeAcepta) {
    PosicionAjedrez p = Posicion("4r1k1/8/8/8/8/8/3B4/4K3 w - - 0 1");
    // Comprobar answers without playing, so White is still to move on the next line; the turn
    // passes with Mover. On e3 the bishop stands between the rook on e8 and its king.
    EXPECT_EQ(p.Comprobar({C("d2"), C("e3"), 0}), ResultadoJugada::Aceptada);
    EXPECT_EQ(p.ColorMueve, 0);
    EXPECT_EQ(Mover(p, "d2", "e3").Hecha.Resultado, ResultadoJugada::Aceptada);
    EXPECT_EQ(En(p, "e3"), AlfilBlanco);
    EXPECT_EQ(p.ColorMueve, 1);
}

// A square outside the list has its own result, apart from ReyEnJaque, and leaves the counters and
// the turn alone.
TEST(Seleccion, CasillaNoListadaMantieneLaPieza) {
    PosicionAjedrez p;
    EXPECT_EQ(p.Comprobar({C("e2"), C("e5"), 0}), ResultadoJugada::NoListada);
    const MovimientoHecho r = Mover(p, "e2", "e5");
    EXPECT_EQ(r.Hecha.Resultado, ResultadoJugada::NoListada);
    EXPECT_FALSE(r.Jugado());
    EXPECT_EQ(p.Tablero[5][2], PeonBlanco);
    EXPECT_EQ(p.MediosMovimientos, 1);
    EXPECT_EQ(p.ColorMueve, 0);
}

TEST(Seleccion, SinPiezaEnElOrigenNadaSeMueve) {
    PosicionAjedrez p;
    // An empty square, the border and wild values, as a peer might send: nothing listed, nothing indexed.
    for (const Casilla origen : {C("e4"), Casilla{0, 9}, Casilla{40, 1}, Casilla{-3, 2}, Casilla{5, 32000}}) {
        EXPECT_EQ(p.Destinos(origen).Cantidad(), 0);
        EXPECT_EQ(p.Comprobar({origen, C("e5"), 0}), ResultadoJugada::NoListada);
        EXPECT_EQ(p.Jugar({origen, C("e5"), 0}).Hecha.Resultado, ResultadoJugada::NoListada);
    }
    // The origin is good here and the destination lies off the board, so the target needs to be
    // looked up in the list and not on the board.
    EXPECT_EQ(p.Jugar({C("e2"), Casilla{5, 40}, 0}).Hecha.Resultado, ResultadoJugada::NoListada);
    // A wild column next to a row from which a white pawn would promote: the answer has to be no
    // without reading the board there.
    EXPECT_FALSE(p.RequierePromocion({Casilla{40, 7}, C("a8"), 0}));
    EXPECT_EQ(p.GuardarPosicion(), PosicionAjedrez().GuardarPosicion());
}

TEST(Seleccion, EdicionLlevaLosReyesConsigo) {
    PosicionAjedrez p;
    // Removing the king also forgets where it stood, and placing one records its new square. The
    // check test relies on these fields, so an edit that left them behind would make it look at
    // the wrong square.
    EXPECT_TRUE(p.PonerFicha(5, 1, Vacia));
    EXPECT_EQ(p.ColReyBlanco, 0);
    EXPECT_TRUE(p.PonerFicha(4, 4, ReyBlanco));
    EXPECT_EQ((Casilla{p.ColReyBlanco, p.FilaReyBlanco}), C("d4"));
    EXPECT_FALSE(p.PonerFicha(4, 5, 10));
    EXPECT_FALSE(p.PonerFicha(9, 5, PeonBlanco));
    // The refused column 9 belongs to the border, which has to remain 0 after the attempt.
    EXPECT_EQ(p.Tablero[9][5], 0);
    p.VaciarTablero();
    // Emptying takes the pieces away but keeps the side to move, written B for White, the four
    // castling letters and the counters.
    EXPECT_EQ(p.GuardarPosicion(), "8/8/8/8/8/8/8/8/B RDrd - 1 1");
    EXPECT_EQ(p.ColReyBlanco, 0);
}

// Values out of range are brought to the nearest limit, not refused: 100000 becomes 32767, a move
// number of 0 becomes 1, and a colour of 7 or -1 becomes 1 or 0.
TEST(Seleccion, LosDatosPuestosAManoQuedanEnSuIntervalo) {
    PosicionAjedrez p;
    p.PonerNumeroJugada(100000);
    p.PonerColorMueve(7);
    p.PonerMediosMovimientos(-3);
    EXPECT_EQ(p.NumeroJugada, 32767);
    EXPECT_EQ(p.ColorMueve, 1);
    EXPECT_EQ(p.MediosMovimientos, 0);
    p.PonerNumeroJugada(0);
    p.PonerColorMueve(-1);
    p.PonerMediosMovimientos(40);
    EXPECT_EQ(p.NumeroJugada, 1);
    EXPECT_EQ(p.ColorMueve, 0);
    EXPECT_EQ(p.MediosMovimientos, 40);
}

TEST(Seleccion, ReyCapturadoEnTableroEditadoNoDejaSuCasillaAlCaptor) {
    // Loaded with Black in check and White to move: the king can be taken.
    PosicionAjedrez p = Posicion("4k3/8/8/8/8/8/8/4R1K1 w - - 0 1");
    Jugar(p, {{"e1", "e8"}});
    // The capture must clear the record of the black king. Otherwise the check test would go on
    // asking about e8, where the white rook now stands.
    EXPECT_EQ(p.ColReyNegro, 0);
    EXPECT_FALSE(p.ReyAtacado(1));
    EXPECT_FALSE(p.PuedeAceptarMate());
}

}  // namespace
}  // namespace quintaval::ajedrez::pruebas
