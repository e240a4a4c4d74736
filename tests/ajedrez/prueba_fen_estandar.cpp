// Standard FEN: writing, the strict reader, and telling it from the program's own text.
#include <gtest/gtest.h>

#include "ayudas.h"
#include "games/ajedrez/fen_estandar.h"

namespace quintaval::ajedrez::pruebas {
namespace {

// Writes boards as standard FEN, reads them back through CargarTextoPegado and checks that nothing
// is lost on the way. PareceFenEstandar judges the shape alone: a text that looks standard can
// still be refused by the strict reader, with a reason and with the position left as it was, while
// other text is taken as the program's own. Translation between the two notations is checked by
// itself. The half-move count of a new game is 1, hence the first 1 here.
constexpr const char* Inicial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 1 1";

TEST(FenEstandar, SeEscribeConLetrasInglesasYSeisCampos) {
    PosicionAjedrez p;
    EXPECT_EQ(EscribirFenEstandar(p), Inicial);
    Jugar(p, {{"e2", "e4"}});
    // The square e3 is written after the double step although no black pawn can take there.
    EXPECT_EQ(EscribirFenEstandar(p), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    Jugar(p, {{"e7", "e5"}, {"e1", "e2"}, {"e8", "e7"}});
    // Both kings have moved, so the castling field is a dash, and their two quiet moves make the
    // count 2.
    EXPECT_EQ(EscribirFenEstandar(p), "rnbq1bnr/ppppkppp/8/4p3/4P3/8/PPPPKPPP/RNBQ1BNR w - - 2 3");
}

TEST(FenEstandar, CadaPosicionConocidaVaYVuelve) {
    const std::vector<std::string> posiciones = PosicionesConocidas();
    // An empty list would let the loop below pass without testing anything.
    ASSERT_GT(posiciones.size(), 10u);
    for (const std::string& texto : posiciones) {
        SCOPED_TRACE(texto);
        const PosicionAjedrez p = Posicion(texto);
        const std::string fen = EscribirFenEstandar(p);
        EXPECT_TRUE(PareceFenEstandar(fen));
        PosicionAjedrez leida;
        ASSERT_TRUE(CargarTextoPegado(leida, fen).Cargada);
        EXPECT_EQ(leida.GuardarPosicion(), p.GuardarPosicion());
        EXPECT_EQ(leida.MostrarEntorno(), p.MostrarEntorno());
        EXPECT_EQ(EscribirFenEstandar(leida), fen);
        // A standard text with all six fields comes back as it was.
        if (PareceFenEstandar(texto) && std::count(texto.begin(), texto.end(), ' ') == 5) {
            EXPECT_EQ(fen, texto);
        }
    }
}

TEST(FenEstandar, SeTraduceAlTextoPropio) {
    // The letters are not interchangeable: r is a rook in the standard text and the king in the
    // program's own, so r becomes t and k becomes r. The castling letters Kq turn into Rd, and the
    // side b into an N placed after a closing slash.
    const TraduccionFen t = TraducirFenEstandar("r3k2r/8/8/8/4pP2/8/8/R3K2R b Kq f3 5 30");
    ASSERT_TRUE(t.Valida) << t.Motivo;
    EXPECT_EQ(t.Propia, "t3r2t/8/8/8/4pP2/8/8/T3R2T/N Rd f3 5 30");
    PosicionAjedrez p;
    ASSERT_TRUE(CargarTextoPegado(p, "  r3k2r/8/8/8/4pP2/8/8/R3K2R b Kq f3 5 30\r\n").Cargada);
    EXPECT_EQ(p.AlPasoNegras, C("f3"));
    EXPECT_EQ(p.ColorMueve, 1);
    EXPECT_EQ((Casilla{p.ColReyNegro, p.FilaReyNegro}), C("e8"));
}

struct CasoForma {
    const char* texto;
    bool estandar;
};

std::ostream& operator<<(std::ostream& os, const CasoForma& c) { return os << c.texto; }

class FormaDelTexto : public testing::TestWithParam<CasoForma> {};

TEST_P(FormaDelTexto, SeReconoceLaNotacionEstandar) {
    EXPECT_EQ(PareceFenEstandar(GetParam().texto), GetParam().estandar);
}

// Shape is not validity: a row of 9 still counts as standard, so that the strict reader can refuse
// it with its own reason. Eight rows with no other field are enough, and a slash after the last
// row is enough to say no.
INSTANTIATE_TEST_SUITE_P(
    Textos, FormaDelTexto,
    testing::Values(CasoForma{Inicial, true}, CasoForma{"4k3/8/8/8/8/8/4K3/8 w - - 0 1", true},
                    CasoForma{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", true},
                    CasoForma{"4k3/8/8/8/8/8/8/4K3", true}, CasoForma{"9/8/8/8/8/8/8/8 w - - 0 1", true},
                    // The program's own text: "/" after the last row, the side letter glued to it or not.
                    CasoForma{"tcadract/pppppppp/8/8/8/8/PPPPPPPP/TCADRACT/B RDrd - 1 1", false},
                    CasoForma{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq - 0 1", false},
                    CasoForma{"4r3/8/8/8/8/8/8/4R3/N", false}, CasoForma{"", false}, CasoForma{"hola", false}));

class FenRechazada : public testing::TestWithParam<const char*> {};

TEST_P(FenRechazada, DiceQueNoEsValidaYNoTocaLaPosicion) {
    PosicionAjedrez p;
    // Moving first makes antes differ from a new game, so a reset to the start would show.
    Jugar(p, {{"e2", "e4"}});
    const std::string antes = p.GuardarPosicion();
    // Otherwise the text would go to the other reader, and its refusal would prove nothing about
    // this one.
    ASSERT_TRUE(PareceFenEstandar(GetParam()));
    const ResultadoCarga carga = CargarTextoPegado(p, GetParam());
    EXPECT_FALSE(carga.Cargada);
    EXPECT_EQ(carga.Motivo.rfind("La posición FEN no es válida: ", 0), 0u) << carga.Motivo;
    EXPECT_EQ(p.GuardarPosicion(), antes);
}

// The en-passant rows break different conditions: White to move with a square behind a white pawn,
// no pawn on d5 for d6, a piece on the start square e7, a piece on e6 itself, then names that are
// no square. 44 is refused although it adds up to eight, and 40000 is above the 32767 where the
// counters stop.
INSTANTIATE_TEST_SUITE_P(
    Malformadas, FenRechazada,
    testing::Values(
        // Field count.
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0", "4k3/8/8/8/8/8/8/4K3",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 x",
        // Castling letters.
        "r3k2r/8/8/8/8/8/8/R3K2R w KQkqK - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w QK - 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R w RDrd - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w Kx - 0 1",
        // En-passant squares no double step can have left.
        "4k3/8/8/8/4P3/8/8/4K3 w - e3 0 1", "4k3/8/8/4p3/8/8/8/4K3 w - d6 0 1", "4k3/4n3/8/4p3/8/8/8/4K3 w - e6 0 1",
        "4k3/8/4n3/4p3/8/8/8/4K3 w - e6 0 1", "4k3/8/8/8/4P3/8/8/4K3 b - i3 0 1", "4k3/8/8/8/4P3/8/8/4K3 b - e 0 1",
        // Rows and files.
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "4k3/8/8/8/8/8/8/4K3/8 w - - 0 1",
        "4k3/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/44/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/4K2x w - - 0 1",
        "4k3/8/8/8/0/8/8/4K3 w - - 0 1",
        // Kings.
        "8/8/8/8/8/8/8/8 w - - 0 1", "4k3/8/8/8/8/8/8/8 w - - 0 1", "4k3/8/8/8/8/8/8/3KK3 w - - 0 1",
        // Side and counters.
        "4k3/8/8/8/8/8/8/4K3 W - - 0 1", "4k3/8/8/8/8/8/8/4K3 x - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - -1 1",
        "4k3/8/8/8/8/8/8/4K3 w - - 0 0", "4k3/8/8/8/8/8/8/4K3 w - - 0 40000", "4k3/8/8/8/8/8/8/4K3 w - - x 1"));

TEST(FenEstandar, LoQueNoEsNingunaDeLasDosSeRechazaComoHastaAhora) {
    PosicionAjedrez p;
    const ResultadoCarga carga = CargarTextoPegado(p, "hola");
    EXPECT_FALSE(carga.Cargada);
    EXPECT_EQ(carga.Motivo, "La posición no describe un tablero completo: el texto termina en la fila 8.");
    // The program's own text is read as a position file is.
    ASSERT_TRUE(CargarTextoPegado(p, "4r3/8/8/8/8/8/8/4R3/N - - 0 12").Cargada);
    EXPECT_EQ(p.GuardarPosicion(), "4r3/8/8/8/8/8/8/4R3/N - - 0 12");
}

}  // namespace
}  // namespace quintaval::ajedrez::pruebas
