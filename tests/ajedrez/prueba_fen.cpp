// The position text: writing, reading in both letter sets, and refusing what is not a board.
#include <gtest/gtest.h>

#include "ayudas.h"

namespace quintaval::ajedrez::pruebas {
namespace {

// The program's own letters against standard FEN: t, c, a, d, r for r, n, b, q, k, with upper case
// for White. The R here is therefore a king, where FEN means a rook. B after the last slash gives
// the turn to White, RDrd stands for KQkq, and the half-move counter starts at 1.
constexpr const char* InicialPropia = "tcadract/pppppppp/8/8/8/8/PPPPPPPP/TCADRACT/B RDrd - 1 1";

TEST(TextoDePosicion, LaInicialSeEscribeConLetrasPropias) {
    EXPECT_EQ(PosicionAjedrez().GuardarPosicion(), InicialPropia);
}

// The seven moves touch each part of the text. White's short right goes with h1-g1 and both of
// Black's with the king, which leaves D. After f7-f5 come three quiet moves, so the half-move
// counter is 3, and Black is to make move 4.
TEST(TextoDePosicion, IdaYVueltaConservaTodo) {
    PosicionAjedrez p;
    Jugar(p, {{"e2", "e4"}, {"d7", "d5"}, {"e4", "e5"}, {"f7", "f5"}, {"g1", "f3"}, {"e8", "f7"}, {"h1", "g1"}});
    const std::string texto = p.GuardarPosicion();
    EXPECT_EQ(texto, "tcad1act/ppp1prpp/8/3pPp2/8/5C2/PPPP1PPP/TCADRAT1/N D - 3 4");

    PosicionAjedrez leida;
    // The line end added here must not count as part of the position.
    const ResultadoCarga carga = leida.CargarPosicion(texto + "\r\n");
    ASSERT_TRUE(carga.Cargada);
    EXPECT_EQ(leida.GuardarPosicion(), texto);
    // The log restarts at move 4, with dots in place of White's move, which was made before the
    // text was saved.
    EXPECT_EQ(carga.Registro, "4. (...)");
    EXPECT_EQ(leida.MostrarEntorno(), p.MostrarEntorno());
    EXPECT_EQ((Casilla{leida.ColReyNegro, leida.FilaReyNegro}), C("f7"));
}

// White's double step leaves the move number at 12. The reader has to rebuild Black's chance from
// the e3 in the text, and the pawn on d4 gets both d3 and e3 again.
TEST(TextoDePosicion, LaCasillaAlPasoViajaConElTexto) {
    PosicionAjedrez p = Posicion("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 12");
    Jugar(p, {{"e2", "e4"}});
    PosicionAjedrez leida = Posicion(p.GuardarPosicion());
    EXPECT_EQ(leida.CasillaAlPaso, C("e3"));
    EXPECT_EQ(leida.AlPasoNegras, C("e3"));
    EXPECT_EQ(leida.NumeroJugada, 12);
    EXPECT_EQ(Destinos(leida, "d4"), (std::vector<std::string>{"d3", "e3"}));
}

// A marked square is not yet a chance: that also needs a pawn that can take there and the enemy
// pawn that jumped over it.
TEST(TextoDePosicion, AlPasoSinPeonQueLoUseSoloMarcaLaCasilla) {
    const PosicionAjedrez p = Posicion("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1");
    EXPECT_EQ(p.CasillaAlPaso, C("e3"));
    EXPECT_TRUE(p.AlPasoNegras.Ninguna());
    // A square that no double step could have passed is ignored.
    EXPECT_TRUE(Posicion("4k3/8/8/8/8/8/8/4K3 w - e5 0 1").CasillaAlPaso.Ninguna());
    // No chance either when the pawn that made the double step is not on its square, for either colour.
    EXPECT_TRUE(Posicion("4k3/8/8/8/3p4/8/8/4K3 b - e3 0 1").AlPasoNegras.Ninguna());
    // With pawns on d5 and e5 White may take on e6; the next line removes the black pawn from e5,
    // and the chance goes with it.
    EXPECT_EQ(Posicion("4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1").AlPasoBlancas, C("e6"));
    EXPECT_TRUE(Posicion("4k3/8/8/3P4/8/8/8/4K3 w - e6 0 1").AlPasoBlancas.Ninguna());
}

// In 3p4 the digits skip three squares and then four, so the pawn belongs on d4 and its whole row
// is checked for strays.
TEST(TextoDePosicion, UnaFilaConHuecosYPiezasSeLeeEnSuSitio) {
    const PosicionAjedrez p = Posicion("4r3/8/8/8/3p4/8/8/4R3/B - - 1 1");
    EXPECT_EQ(En(p, "e8"), ReyNegro);  // Spanish letters: "r" is the black king
    for (const char* vacia : {"a4", "b4", "c4", "e4", "f4", "g4", "h4"}) EXPECT_EQ(En(p, vacia), Vacia) << vacia;
    EXPECT_EQ(En(p, "d4"), PeonNegro);
}

struct CasoLectura {
    const char* texto;
    const char* guardado;  // the same position written back with the program's letters
};

std::ostream& operator<<(std::ostream& os, const CasoLectura& c) { return os << c.texto; }

class LecturaAceptada : public testing::TestWithParam<CasoLectura> {};

// Loads the text and writes it back, so one comparison covers board, turn, rights, square and both
// counters.
TEST_P(LecturaAceptada, SeLeeComoLaPosicionEsperada) {
    EXPECT_EQ(Posicion(GetParam().texto).GuardarPosicion(), GetParam().guardado);
}

// Missing parts get defaults: White to move, no rights, counters 0 and 1. In the third row Kq
// becomes Rd, White's short right and Black's long one. Counters out of range are pulled to the
// nearest limit, 99999 to 32767 and move number 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Formatos, LecturaAceptada,
    testing::Values(CasoLectura{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                                "tcadract/pppppppp/8/8/8/8/PPPPPPPP/TCADRACT/B RDrd - 0 1"},
                    // The final "/" and the two counters may be missing.
                    CasoLectura{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -",
                                "tcadract/pppppppp/8/8/8/8/PPPPPPPP/TCADRACT/B RDrd - 0 1"},
                    CasoLectura{"r3k2r/8/8/8/8/8/8/R3K2R b Kq", "t3r2t/8/8/8/8/8/8/T3R2T/N Rd - 0 1"},
                    CasoLectura{"4k3/8/8/8/8/8/8/4K3", "4r3/8/8/8/8/8/8/4R3/B - - 0 1"},
                    CasoLectura{"  4k3/8/8/8/8/8/8/4K3   w   -   -   7   30  ", "4r3/8/8/8/8/8/8/4R3/B - - 7 30"},
                    // Standard FEN's "b" is Black; the program's own "B" is White.
                    CasoLectura{"4k3/8/8/8/8/8/8/4K3 b - - 0 9", "4r3/8/8/8/8/8/8/4R3/N - - 0 9"},
                    CasoLectura{"4r3/8/8/8/8/8/8/4R3/B Rr - 3 2", "4r3/8/8/8/8/8/8/4R3/B Rr - 3 2"},
                    CasoLectura{"4r3/8/8/8/8/8/8/4R3/N - - 99999 0", "4r3/8/8/8/8/8/8/4R3/N - - 32767 1"},
                    // Characters the board does not use are skipped.
                    CasoLectura{"4r3/8|/8/8/8/8/8/4?R3/B - - 1 1", "4r3/8/8/8/8/8/8/4R3/B - - 1 1"}));

class LecturaRechazada : public testing::TestWithParam<const char*> {};

// The move made first sets the position apart from a new game, so a failed load that reset the
// board would show up as well as one that left it half written.
TEST_P(LecturaRechazada, NoTocaLaPosicionActual) {
    PosicionAjedrez p;
    Jugar(p, {{"e2", "e4"}});
    const std::string antes = p.GuardarPosicion();
    const ResultadoCarga carga = p.CargarPosicion(GetParam());
    EXPECT_FALSE(carga.Cargada);
    // Searching backwards from index 0 can match at the very start alone, so this checks that the
    // reason begins with these words.
    EXPECT_EQ(carga.Motivo.rfind("La posición no describe un tablero completo", 0), 0u) << carga.Motivo;
    EXPECT_EQ(p.GuardarPosicion(), antes);
}

// Rows go wrong in both directions: nine pawns, 9 and 45 are too long, 7 is too short, and 8p adds
// a square to a full row. In the row ending RNBQKBN w - - 1 1 the bottom rank has seven squares,
// and a reader running on past the blank would take the first counter as the eighth.
INSTANTIATE_TEST_SUITE_P(Malformados, LecturaRechazada,
                         testing::Values("", "   ", "8/8/8", "rnbqkbnr/pppppppp/8/8 w KQkq - 0 1",
                                         "ppppppppp/8/8/8/8/8/8/8", "9/8/8/8/8/8/8/8", "45/8/8/8/8/8/8/8/",
                                         "7/8/8/8/8/8/8/8/", "8/8/8/8/8/8/8/7 w", "8/8/8/8/8/8/8/8p",
                                         "TCADRACT/PPPPPPPP/8/8/8/8/pppppppp/tcadracttcadract/B",
                                         // A blank ends the board: the counters are never squares.
                                         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w - - 1 1",
                                         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 12",
                                         "4k3/8/8/8 8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/ w - - 1 1",
                                         // A ninth row is refused, not dropped.
                                         "4r3/8/8/8/8/8/8/4R3/8/B - - 1 1", "4r3/8/8/8/8/8/8/4R3/8 B - - 1 1",
                                         "4r3/8/8/8/8/8/8/4R3/p B - - 1 1", "4k3/8/8/8/8/8/8/4K3/8/ w - - 0 1"));

struct CasoMotivo {
    const char* texto;
    const char* motivo;
};

std::ostream& operator<<(std::ostream& os, const CasoMotivo& c) { return os << c.texto; }

class MotivoDeRechazo : public testing::TestWithParam<CasoMotivo> {};

// Pins the whole message. Rows are named by their board number, from 8 at the top down to 1: after
// four rows and a slash, row 4 is the one reported missing, and an empty text ends in row 8.
TEST_P(MotivoDeRechazo, DiceQueFallaYDonde) {
    PosicionAjedrez p;
    EXPECT_EQ(p.CargarPosicion(GetParam().texto).Motivo, GetParam().motivo);
}

INSTANTIATE_TEST_SUITE_P(
    Textos, MotivoDeRechazo,
    testing::Values(CasoMotivo{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w - - 1 1",
                               "La posición no describe un tablero completo: la fila 1 tiene menos de ocho casillas."},
                    CasoMotivo{"4k3/8/8/8/ w", "La posición no describe un tablero completo: falta la fila 4."},
                    CasoMotivo{"4r3/8/8/8/8/8/8/4R3/8/B",
                               "La posición no describe un tablero completo: el tablero tiene más de "
                               "ocho filas."},
                    CasoMotivo{"", "La posición no describe un tablero completo: el texto termina en la fila 8."}));

// The first text is one endless row, which must be refused at its ninth square without writing on.
// The second has a valid board, though without kings, and counters too long for any integer type,
// which are limited to 32767 and do not make the load fail.
TEST(TextoDePosicion, TextoEnormeNoSeEscribeFueraDelTablero) {
    PosicionAjedrez p;
    std::string texto(200000, 'P');
    EXPECT_FALSE(p.CargarPosicion(texto).Cargada);
    texto = "8/8/8/8/8/8/8/8/B - - " + std::string(100000, '9') + " " + std::string(100000, '7');
    const ResultadoCarga carga = p.CargarPosicion(texto);
    ASSERT_TRUE(carga.Cargada);
    EXPECT_EQ(p.MediosMovimientos, 32767);
}

// The king squares kept beside the board must come from the text that was read; those of the
// opening position, e1 and e8, may not survive the load.
TEST(TextoDePosicion, LosReyesSiguenAlTableroLeido) {
    PosicionAjedrez p;
    ASSERT_TRUE(p.CargarPosicion("8/8/3k4/8/8/8/8/6K1 w - - 0 1").Cargada);
    EXPECT_EQ((Casilla{p.ColReyBlanco, p.FilaReyBlanco}), C("g1"));
    EXPECT_EQ((Casilla{p.ColReyNegro, p.FilaReyNegro}), C("d6"));
}

}  // namespace
}  // namespace quintaval::ajedrez::pruebas
