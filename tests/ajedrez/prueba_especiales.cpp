// Castling, en passant, promotion, the counters after a move and the mate acceptance test.
#include <gtest/gtest.h>

#include "ayudas.h"

namespace quintaval::ajedrez::pruebas {
namespace {

// Loads boards from text, plays castling, en passant, promotion and king moves on them, and checks
// what is left behind: squares, rights, counters and notation. Tests use Mover where one move's
// result matters and Jugar for a run of moves, then read the position's fields. Castling rights
// and en-passant squares are state kept beside the pieces, so several tests play a whole sequence
// to reach them. The table-driven groups join a case struct and its printer to one test body, so a
// new case is one more row.
struct CasoEnroque {
    const char* posicion;
    bool corto;
    bool largo;
};

// GoogleTest prints a failing parameter through this operator; without it the report shows the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const CasoEnroque& c) { return os << c.posicion; }

class EnroquesListados : public testing::TestWithParam<CasoEnroque> {};

TEST_P(EnroquesListados, SoloCuandoLoPermitenDerechosCasillasYAtaques) {
    const PosicionAjedrez p = Posicion(GetParam().posicion);
    const int16_t fila = p.ColorMueve == 0 ? 1 : 8;
    const ListaCasillas destinos = p.Destinos({5, fila});
    EXPECT_EQ(destinos.Contiene(7, fila), GetParam().corto);
    EXPECT_EQ(destinos.Contiene(3, fila), GetParam().largo);
    // The squares are safe, so the king test keeps whatever castling is listed.
    const std::vector<Jugada> legales = p.JugadasLegales();
    const auto legal = [&](int16_t col) {
        return std::find(legales.begin(), legales.end(), Jugada{{5, fila}, {col, fila}, 0}) != legales.end();
    };
    EXPECT_EQ(legal(7), GetParam().corto);
    EXPECT_EQ(legal(3), GetParam().largo);
}

// The bishop on h3 reaches f1 through g2, so the short side falls. The rook on e7 gives check down
// the open file and stops both sides. The white pawn on e7 gives no check, but it attacks d8 and
// f8, one crossing square on each side. In the last row the right k is missing, so Black keeps the
// long side alone.
INSTANTIATE_TEST_SUITE_P(Casos, EnroquesListados,
                         testing::Values(CasoEnroque{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
                                         CasoEnroque{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", true, true},
                                         CasoEnroque{"r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", false, false},
                                         CasoEnroque{"r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq - 0 1", false, false},
                                         CasoEnroque{"r3k2r/8/8/8/8/7b/8/R3K2R w KQkq - 0 1", false, true},
                                         // b1 must only be empty: an attack on it does not stop the long castling.
                                         CasoEnroque{"r3k2r/8/8/8/8/n7/8/R3K2R w KQkq - 0 1", true, true},
                                         CasoEnroque{"r3k2r/4r3/8/8/8/8/8/R3K2R w KQkq - 0 1", false, false},
                                         // Pawns attack the empty squares the king crosses.
                                         CasoEnroque{"r3k2r/8/8/8/8/8/6p1/R3K2R w KQkq - 0 1", false, true},
                                         CasoEnroque{"r3k2r/8/8/8/8/8/2p5/R3K2R w KQkq - 0 1", true, false},
                                         CasoEnroque{"r3k2r/4P3/8/8/8/8/8/R3K2R b KQkq - 0 1", false, false},
                                         // A right whose rook is not on its corner castles nothing.
                                         CasoEnroque{"r3k3/8/8/8/8/8/8/R3K3 w KQkq - 0 1", false, true},
                                         CasoEnroque{"r3k2r/8/8/8/8/8/8/R3K2R b KQq - 0 1", false, true}));

TEST(Enroque, CortoBlancoMueveLaTorreYQuitaLosDerechos) {
    PosicionAjedrez p = Posicion("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 1");
    const MovimientoHecho r = Mover(p, "e1", "g1");
    ASSERT_EQ(r.Hecha.Resultado, ResultadoJugada::Aceptada);
    EXPECT_EQ(En(p, "g1"), ReyBlanco);
    EXPECT_EQ(En(p, "f1"), TorreBlanca);
    EXPECT_EQ(En(p, "h1"), Vacia);
    EXPECT_EQ(En(p, "e1"), Vacia);
    EXPECT_FALSE(p.EnroqueCortoBlancas);
    EXPECT_FALSE(p.EnroqueLargoBlancas);
    EXPECT_TRUE(p.EnroqueCortoNegras && p.EnroqueLargoNegras);
    // The king's square is stored apart from the board, so it must follow the castling too. The
    // extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((Casilla{p.ColReyBlanco, p.FilaReyBlanco}), C("g1"));
    // Castling is neither a pawn move nor a capture, so the count goes on from 3 to 4.
    EXPECT_EQ(p.MediosMovimientos, 4);
    EXPECT_EQ(r.Anotada.Notacion, "1. 0-0");
    EXPECT_EQ(r.Anotada.Frase, "Enroque corto");
}

TEST(Enroque, ElLargoNegroMueveLaTorreYQuitaLosDerechos) {
    PosicionAjedrez p = Posicion("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 9");
    const MovimientoHecho r = Mover(p, "e8", "c8");
    ASSERT_EQ(r.Hecha.Resultado, ResultadoJugada::Aceptada);
    EXPECT_EQ(En(p, "c8"), ReyNegro);
    EXPECT_EQ(En(p, "d8"), TorreNegra);
    EXPECT_EQ(En(p, "a8"), Vacia);
    EXPECT_FALSE(p.EnroqueCortoNegras || p.EnroqueLargoNegras);
    // Black's entry continues White's on the same line: it opens with a comma instead of a move
    // number and ends the line with CR LF.
    EXPECT_EQ(r.Anotada.Registro, ", 0-0-0\r\n");
    EXPECT_EQ(r.Anotada.Frase, "Enroque largo");
    EXPECT_EQ(p.NumeroJugada, 10);
}

// The king ends on g1, as after short castling, but in two single steps. The rook must answer to
// the two-column king move and not to the arrival square; a8-b8 just fills Black's turn.
TEST(Enroque, ElReyQueSeMueveUnaCasillaNoArrastraTorre) {
    PosicionAjedrez p = Posicion("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    Jugar(p, {{"e1", "f1"}, {"a8", "b8"}, {"f1", "g1"}});
    EXPECT_EQ(En(p, "h1"), TorreBlanca);
    EXPECT_EQ(En(p, "f1"), Vacia);
}

// Being back on h1 does not restore the right, which goes when the rook first leaves the corner.
// Each side keeps the right of the rook that has not moved.
TEST(Enroque, TorreQueSaleYVuelvePierdeElDerecho) {
    PosicionAjedrez p = Posicion("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    Jugar(p, {{"h1", "h2"}, {"a8", "a7"}, {"h2", "h1"}});
    EXPECT_FALSE(p.EnroqueCortoBlancas);
    EXPECT_TRUE(p.EnroqueLargoBlancas);
    EXPECT_FALSE(p.EnroqueLargoNegras);
    EXPECT_TRUE(p.EnroqueCortoNegras);
}

struct CasoEsquina {
    const char* posicion;
    const char* desde;
    const char* hasta;
    // Pointer to the one right the capture must clear, so a single test body serves all four
    // corners.
    bool PosicionAjedrez::*derechoPerdido;
};

std::ostream& operator<<(std::ostream& os, const CasoEsquina& c) {
    return os << c.posicion << " " << c.desde << "x" << c.hasta;
}

class CapturaEnEsquina : public testing::TestWithParam<CasoEsquina> {};

TEST_P(CapturaEnEsquina, QuitaElDerechoDeEsaTorre) {
    PosicionAjedrez p = Posicion(GetParam().posicion);
    ASSERT_EQ(Mover(p, GetParam().desde, GetParam().hasta).Hecha.Resultado, ResultadoJugada::Aceptada);
    for (bool PosicionAjedrez::*derecho :
         {&PosicionAjedrez::EnroqueCortoBlancas, &PosicionAjedrez::EnroqueLargoBlancas,
          &PosicionAjedrez::EnroqueCortoNegras, &PosicionAjedrez::EnroqueLargoNegras}) {
        // The rows all start with KQkq, so a flag is expected false just when it is the one named.
        // For g2xh1 that is EnroqueCortoBlancas; the other three stay true, Black's included,
        // since the bishop's move costs its own side nothing.
        EXPECT_EQ(p.*derecho, derecho != GetParam().derechoPerdido);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Esquinas, CapturaEnEsquina,
    testing::Values(
        CasoEsquina{"r3k2r/8/8/8/8/8/6b1/R3K2R b KQkq - 0 1", "g2", "h1", &PosicionAjedrez::EnroqueCortoBlancas},
        CasoEsquina{"r3k2r/8/8/8/8/8/1b6/R3K2R b KQkq - 0 1", "b2", "a1", &PosicionAjedrez::EnroqueLargoBlancas},
        CasoEsquina{"r3k2r/6B1/8/8/8/8/8/R3K2R w KQkq - 0 1", "g7", "h8", &PosicionAjedrez::EnroqueCortoNegras},
        CasoEsquina{"r3k2r/1B6/8/8/8/8/8/R3K2R w KQkq - 0 1", "b7", "a8", &PosicionAjedrez::EnroqueLargoNegras}));

TEST(Enroque, TrasPerderLaTorreNoApareceOtra) {
    // Black takes the rook on h1, and White's other rook later returns to the corner.
    PosicionAjedrez p = Posicion("4k3/8/8/8/8/8/6b1/4K1RR b K - 0 1");
    // At the end e1 and h1 are occupied as for castling, f1 and g1 are empty, and the bishop on c6
    // reaches g2 and h1 but neither f1 nor g1. Black's king steps to d8 and back to fill turns.
    // The lost right is then the one reason g1 is not listed.
    Jugar(p, {{"g2", "h1"}, {"g1", "g4"}, {"h1", "c6"}, {"g4", "h4"}, {"e8", "d8"}, {"h4", "h1"}, {"d8", "e8"}});
    EXPECT_EQ(En(p, "h1"), TorreBlanca);
    EXPECT_FALSE(p.Destinos(C("e1")).Contiene(7, 1));
}

TEST(AlPaso, DobleAvanceJuntoAUnPeonLoAnunciaYPermiteLaCaptura) {
    PosicionAjedrez p = Posicion("4k3/8/8/8/3p4/8/4P3/4K3 w - - 5 1");
    const MovimientoHecho r = Mover(p, "e2", "e4");
    EXPECT_TRUE(r.PosibilidadAlPaso);
    // AlPasoNegras is the square Black may capture on, filled when a black pawn stands beside the
    // arrival square; CasillaAlPaso is the square stepped over, whether or not a pawn can use it.
    EXPECT_EQ(p.AlPasoNegras, C("e3"));
    EXPECT_EQ(p.CasillaAlPaso, C("e3"));
    EXPECT_EQ(p.MediosMovimientos, 0);

    const MovimientoHecho captura = Mover(p, "d4", "e3");
    ASSERT_EQ(captura.Hecha.Resultado, ResultadoJugada::Aceptada);
    EXPECT_TRUE(captura.Hecha.AlPaso);
    EXPECT_EQ(En(p, "e3"), PeonNegro);
    // The captured pawn is not on the target square, so e4 has to be emptied separately.
    EXPECT_EQ(En(p, "e4"), Vacia);
    EXPECT_EQ(En(p, "d4"), Vacia);
    EXPECT_TRUE(p.CasillaAlPaso.Ninguna());
}

// c4 is two columns away from e4, so the pawn there cannot take. The two fields must differ here:
// the FEN text still names e3, while the capture must not be offered.
TEST(AlPaso, SinPeonAlLadoSoloQuedaLaCasillaSaltada) {
    PosicionAjedrez p = Posicion("4k3/8/8/8/2p5/8/4P3/4K3 w - - 0 1");
    const MovimientoHecho r = Mover(p, "e2", "e4");
    EXPECT_FALSE(r.PosibilidadAlPaso);
    EXPECT_TRUE(p.AlPasoNegras.Ninguna());
    EXPECT_EQ(p.CasillaAlPaso, C("e3"));
}

TEST(AlPaso, CaducaSiNoSeUsaEnseguida) {
    PosicionAjedrez p = Posicion("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
    Jugar(p, {{"e2", "e4"}, {"e8", "d8"}, {"e1", "d1"}});
    // e3 was open to d4 for one reply, and Black spent it on the king. The plain step remains,
    // although the white pawn is still on e4.
    EXPECT_EQ(Destinos(p, "d4"), std::vector<std::string>{"d3"});
}

TEST(AlPaso, BlancasCapturanTrasElDobleAvanceNegro) {
    PosicionAjedrez p = Posicion("4k3/5p2/8/4P3/8/8/8/4K3 b - - 0 1");
    EXPECT_TRUE(Mover(p, "f7", "f5").PosibilidadAlPaso);
    EXPECT_EQ(p.AlPasoBlancas, C("f6"));
    EXPECT_EQ(p.CasillaAlPaso, C("f6"));
    const MovimientoHecho r = Mover(p, "e5", "f6");
    EXPECT_TRUE(r.Hecha.AlPaso);
    EXPECT_EQ(En(p, "f5"), Vacia);
    EXPECT_EQ(r.Anotada.Jugada, "e5xf6a.p.");
}

// After ...c7-c5 beside the pawn on b5, something else reaches c5 or c6 before b5 moves: a
// free-mode edit, or the white king taking the pawn, then b5 played out of turn as free mode
// allows. En passant takes only the pawn that stepped past, onto an empty square.
struct CasoAlPasoDeshecho {
    // Also the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* nombre;
    const char* previa;  // a move played before b5, "" for none
    std::vector<std::pair<const char*, int16_t>> ediciones;
    std::vector<std::string> destinos;  // of b5
    ResultadoJugada resultado;          // of b5-c6
    int16_t enC5;                       // what c5 holds afterwards
};

std::ostream& operator<<(std::ostream& os, const CasoAlPasoDeshecho& c) { return os << c.nombre; }

class AlPasoDeshecho : public testing::TestWithParam<CasoAlPasoDeshecho> {};

TEST_P(AlPasoDeshecho, NoSeLlevaLoQueNoEsElPeonQueSalto) {
    const CasoAlPasoDeshecho& caso = GetParam();
    PosicionAjedrez p = Posicion("4k3/2p5/8/1P1K4/8/8/8/8 b - - 0 1");
    ASSERT_TRUE(Mover(p, "c7", "c5").PosibilidadAlPaso);
    if (*caso.previa != '\0') {
        // previa holds both squares in one string: in "d5 c5", skipping 3 characters leaves "c5".
        // The origin is passed as the whole string, so just its first two characters may count as
        // the square.
        ASSERT_TRUE(Mover(p, caso.previa, caso.previa + 3).Jugado());
    }
    // Edits run in the order listed. For the black king, e8 is emptied before c5 receives him, so
    // there are no two black kings in between; setting c5 replaces the pawn there.
    for (const auto& [casilla, codigo] : caso.ediciones)
        ASSERT_TRUE(p.PonerFicha(C(casilla).Col, C(casilla).Fila, codigo));

    EXPECT_EQ(Destinos(p, "b5"), caso.destinos);
    const MovimientoHecho r = Mover(p, "b5", "c6");
    EXPECT_EQ(r.Hecha.Resultado, caso.resultado);
    // False even when the move is accepted: with a knight on c6 the pawn takes diagonally as
    // usual.
    EXPECT_FALSE(r.Hecha.AlPaso);
    EXPECT_EQ(En(p, "c5"), caso.enC5);
    // The stored king squares must still point at the kings. Clearing c5 as if a pawn stood there
    // would take a king off the board in the first and last cases.
    EXPECT_EQ(p.Tablero[p.ColReyBlanco][p.FilaReyBlanco], ReyBlanco);
    EXPECT_EQ(p.Tablero[p.ColReyNegro][p.FilaReyNegro], ReyNegro);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AlPasoDeshecho,
    testing::Values(
        CasoAlPasoDeshecho{
            "ReyNegroLlevadoAC5", "", {{"e8", Vacia}, {"c5", ReyNegro}}, {"b6"}, ResultadoJugada::NoListada, ReyNegro},
        CasoAlPasoDeshecho{"CaballoEnC5", "", {{"c5", CaballoNegro}}, {"b6"}, ResultadoJugada::NoListada, CaballoNegro},
        // A plain capture on c6 that leaves the pawn on c5 where it stands.
        CasoAlPasoDeshecho{
            "CaballoEnC6", "", {{"c6", CaballoNegro}}, {"b6", "c6"}, ResultadoJugada::Aceptada, PeonNegro},
        CasoAlPasoDeshecho{"ReyBlancoTomaC5", "d5 c5", {}, {"b6"}, ResultadoJugada::NoListada, ReyBlanco}),
    [](const testing::TestParamInfo<CasoAlPasoDeshecho>& i) { return std::string(i.param.nombre); });

struct CasoPromocion {
    const char* posicion;
    const char* desde;
    const char* hasta;
    int pieza;
    int16_t codigo;
};

std::ostream& operator<<(std::ostream& os, const CasoPromocion& c) {
    return os << c.posicion << " " << c.desde << "-" << c.hasta << "=" << c.pieza;
}

class Promocion : public testing::TestWithParam<CasoPromocion> {};

TEST_P(Promocion, PoneLaPiezaElegida) {
    PosicionAjedrez p = Posicion(GetParam().posicion);
    const Jugada jugada{C(GetParam().desde), C(GetParam().hasta), static_cast<int16_t>(GetParam().pieza)};
    EXPECT_TRUE(p.RequierePromocion(jugada));
    const MovimientoHecho r = p.Jugar(jugada);
    ASSERT_EQ(r.Hecha.Resultado, ResultadoJugada::Aceptada);
    EXPECT_EQ(En(p, GetParam().hasta), GetParam().codigo);
    // The last digit of a piece code is the kind without its colour: a black rook, 12, gives 2.
    // For a request of 9 or 0 the value recorded is 5, the queen really placed, and not the number
    // asked for.
    EXPECT_EQ(p.PromocionElegida, GetParam().codigo % 10);
    EXPECT_EQ(r.Promocion, GetParam().codigo % 10);
    EXPECT_EQ(p.MediosMovimientos, 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, Promocion,
                         testing::Values(CasoPromocion{"8/4P2k/8/8/8/8/8/4K3 w - - 0 1", "e7", "e8", 3, CaballoBlanco},
                                         CasoPromocion{"3r3k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7", "d8", 5, DamaBlanca},
                                         CasoPromocion{"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2", "a1", 2, TorreNegra},
                                         CasoPromocion{"4k3/8/8/8/8/8/p7/1N2K3 b - - 0 1", "a2", "b1", 4, AlfilNegro},
                                         // A piece outside the four choices, as a peer might send, gives a queen.
                                         CasoPromocion{"8/4P2k/8/8/8/8/8/4K3 w - - 0 1", "e7", "e8", 9, DamaBlanca},
                                         CasoPromocion{"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2", "a1", 0, DamaNegra}));

TEST(ContadoresDeJugada, ElTurnoPasaYLosMediosMovimientosVuelvenACeroConPeonOCaptura) {
    PosicionAjedrez p;
    Jugar(p, {{"g1", "f3"}});
    // A new game starts its half-move count at 1, so the first knight move gives 2 and Black's
    // gives 3.
    EXPECT_EQ(p.MediosMovimientos, 2);
    EXPECT_EQ(p.ColorMueve, 1);
    EXPECT_EQ(p.NumeroJugada, 1);
    Jugar(p, {{"b8", "c6"}});
    EXPECT_EQ(p.MediosMovimientos, 3);
    EXPECT_EQ(p.NumeroJugada, 2);
    EXPECT_EQ(p.ColorMueve, 0);
    Jugar(p, {{"e2", "e4"}});
    EXPECT_EQ(p.MediosMovimientos, 0);
    // c6-d4 raises the count to 1 and, being Black's, takes the move number to 3; the capture on
    // d4 then clears the count and leaves the number.
    Jugar(p, {{"c6", "d4"}, {"f3", "d4"}});
    EXPECT_EQ(p.MediosMovimientos, 0);
    EXPECT_EQ(p.NumeroJugada, 3);
}

TEST(ContadoresDeJugada, LosContadoresNoDesbordan) {
    // 32767 is the largest signed 16-bit value. A quiet black move would raise both counters, and
    // wrapping would turn them negative, so they have to stay at the top.
    PosicionAjedrez p = Posicion("4k3/8/8/8/8/8/8/4K3 b - - 32767 32767");
    Jugar(p, {{"e8", "d8"}});
    EXPECT_EQ(p.MediosMovimientos, 32767);
    EXPECT_EQ(p.NumeroJugada, 32767);
}

TEST(AceptacionDeMate, SoloConElReyDelBandoQueMueveAtacado) {
    EXPECT_TRUE(Posicion("4k3/8/8/8/8/8/8/4K2r w - - 0 1").PuedeAceptarMate());
    // The king is attacked but has moves: the declaration is still accepted.
    EXPECT_TRUE(Posicion("4k3/8/8/8/8/8/8/3K3r w - - 0 1").PuedeAceptarMate());
    EXPECT_FALSE(Posicion("4k3/8/8/8/8/8/8/4K2r b - - 0 1").PuedeAceptarMate());
    EXPECT_FALSE(Posicion("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1").PuedeAceptarMate());  // stalemate
    EXPECT_TRUE(Posicion("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1").PuedeAceptarMate());
}

}  // namespace
}  // namespace quintaval::ajedrez::pruebas
