/*
 * Drives the rules object ReglasTER directly, with no window and no connection. Boards are written
 * as nine-character pictures: Tablero or TableroDeX builds one by clicking, the test makes the
 * move under study, and Dibujo reads the board back so that one string comparison covers all nine
 * cells. Order matters when clicking, because EmpezarTurno settles whether the player places or
 * moves, and the clicks that follow are judged by that phase. Tables of cases cover clicks,
 * finished lines and the other player's moves, while two plain tests follow the mark counters over
 * several clicks.
 */
#include <gtest/gtest.h>

#include <string>

#include "games/tres_en_raya/reglas_ter.h"

using namespace quintaval::ter;

namespace {

std::string Dibujo(const ReglasTER& r) {
    std::string s;
    for (int i = 0; i < NumCasillas; ++i) s += r.CasillaEn(i);
    return s;
}

// Board from a nine-character picture, row by row ("X", "O", "*"), each mark
// put down by a click of its player; the placing phase goes on throughout.
ReglasTER Tablero(const std::string& dibujo) {
    ReglasTER r;
    for (int i = 0; i < NumCasillas; ++i)
        for (int j = 0; j < 2; ++j)
            if (dibujo[size_t(i)] == Marca[size_t(j)]) {
                // A refused mark shows up here, before the test proper. Since nothing in this
                // helper calls EmpezarTurno, a picture may hold more than three marks of one
                // player: "XOXOXOOXO" places five O.
                EXPECT_EQ(r.Pulsar(i, j).resultado, ResultadoClic::Puesta);
            }
    EXPECT_EQ(Dibujo(r), dibujo);
    return r;
}

// The board of `dibujo` with X to click next: moving when `fasePoner` is false,
// or with the mark of `posQuitada` lifted (the picture shows that cell empty).
ReglasTER TableroDeX(const std::string& dibujo, bool fasePoner, int posQuitada) {
    std::string antes = dibujo;
    // The lifted mark is put back first, so that it can be lifted by a real click: "*XOO*X*O*"
    // with posQuitada 0 is built as "XXOO*X*O*", and the click on 0 below gives the wanted
    // picture.
    if (posQuitada >= 0) antes[size_t(posQuitada)] = Marca[0];
    ReglasTER r = Tablero(antes);
    // Has to come before the lifting click. It sees three X and goes over to moving; while still
    // placing, a click on an own mark would only give OcupadaAlPoner.
    r.EmpezarTurno(0);
    if (posQuitada >= 0) {
        EXPECT_EQ(r.Pulsar(posQuitada, 0).resultado, ResultadoClic::Levantada);
    }
    EXPECT_EQ(Dibujo(r), dibujo);
    EXPECT_EQ(r.FasePoner(), fasePoner);
    EXPECT_EQ(r.PosQuitada(), posQuitada);
    return r;
}

}  // namespace

struct CasoClic {
    const char* nombre;
    std::string antes;
    bool fasePoner;
    // Cell the X in hand was lifted from, or -1 when no mark is lifted.
    int posQuitada;
    int celda;
    ResultadoClic esperado;
    std::string despues;
    bool fasePonerDespues;
    int posQuitadaDespues;
};

class ClicTER : public testing::TestWithParam<CasoClic> {};

TEST_P(ClicTER, AplicaLaReglaQueCorresponde) {
    const CasoClic& c = GetParam();
    ReglasTER r = TableroDeX(c.antes, c.fasePoner, c.posQuitada);
    const Clic clic = r.Pulsar(c.celda, 0);
    EXPECT_EQ(clic.resultado, c.esperado);
    EXPECT_EQ(Dibujo(r), c.despues);
    EXPECT_EQ(r.FasePoner(), c.fasePonerDespues);
    EXPECT_EQ(r.PosQuitada(), c.posQuitadaDespues);
}

// While a mark is in hand the phase reads as placing, so fasePoner is true together with
// posQuitada 0. Dropping it on its own cell goes back to moving with nothing lifted, an occupied
// cell leaves it in hand, and the jump from 0 to 8 shows that the target need not be adjacent.
INSTANTIATE_TEST_SUITE_P(
    Reglas, ClicTER,
    testing::Values(
        CasoClic{"PonerEnVacia", "*********", true, -1, 4, ResultadoClic::Puesta, "****X****", true, -1},
        CasoClic{"PonerEnOcupadaPropia", "X********", true, -1, 0, ResultadoClic::OcupadaAlPoner, "X********", true,
                 -1},
        CasoClic{"PonerEnOcupadaAjena", "O********", true, -1, 0, ResultadoClic::OcupadaAlPoner, "O********", true, -1},
        CasoClic{"MoverDesdeVacia", "XXOO*X*O*", false, -1, 4, ResultadoClic::NoPropia, "XXOO*X*O*", false, -1},
        CasoClic{"MoverFichaAjena", "XXOO*X*O*", false, -1, 2, ResultadoClic::NoPropia, "XXOO*X*O*", false, -1},
        CasoClic{"Levantar", "XXOO*X*O*", false, -1, 0, ResultadoClic::Levantada, "*XOO*X*O*", true, 0},
        CasoClic{"DevolverAlMismoSitio", "*XOO*X*O*", true, 0, 0, ResultadoClic::Devuelta, "XXOO*X*O*", false, -1},
        CasoClic{"LevantadaSobreOcupada", "*XOO*X*O*", true, 0, 2, ResultadoClic::OcupadaAlPoner, "*XOO*X*O*", true, 0},
        CasoClic{"SaltoDeEsquinaAEsquina", "*XOO*X*O*", true, 0, 8, ResultadoClic::Puesta, "*XOO*X*OX", true, -1}),
    [](const testing::TestParamInfo<CasoClic>& i) { return std::string(i.param.nombre); });

TEST(ClicTER, LaJugadaPuestaDiceDeDondeVieneYCuentaLaFicha) {
    ReglasTER r = TableroDeX("XXOO*X*O*", false, -1);
    ASSERT_EQ(r.FichasPuestas()[0], 3);
    r.Pulsar(5, 0);
    const Clic clic = r.Pulsar(8, 0);
    EXPECT_EQ(clic.resultado, ResultadoClic::Puesta);
    EXPECT_EQ(clic.desde, 5);
    // The counter adds up placings, not marks on the board: lifting 5 and dropping on 8 raises it
    // from 3 to 4 although X still has three marks.
    EXPECT_EQ(r.FichasPuestas()[0], 4);
}

TEST(ClicTER, LaFaseDeMoverEmpiezaTrasTresFichas) {
    ReglasTER r;
    for (int puestas : {0, 1, 2}) {
        ASSERT_EQ(r.FichasPuestas()[1], puestas);
        r.EmpezarTurno(1);
        EXPECT_TRUE(r.FasePoner()) << puestas;
        // The count doubles as the cell to click, so O fills cells 0, 1 and 2 and each click lands
        // on an empty one.
        r.Pulsar(puestas, 1);
    }
    ASSERT_EQ(r.FichasPuestas()[1], 3);
    r.EmpezarTurno(1);
    EXPECT_FALSE(r.FasePoner());
}

struct CasoLinea {
    std::string dibujo;
    bool hay;
    // Player index, 0 for X and 1 for O, or -1 when nobody has a line.
    int ganador;
};

class LineaTER : public testing::TestWithParam<CasoLinea> {};

TEST_P(LineaTER, EncuentraTresEnRaya) {
    ReglasTER r = Tablero(GetParam().dibujo);
    EXPECT_EQ(r.HayTresEnRaya(), GetParam().hay) << GetParam().dibujo;
    EXPECT_EQ(r.Ganador(), GetParam().ganador) << GetParam().dibujo;
}

// The first eight boards cover each possible line once: three rows, three columns, two diagonals.
// The other four have none, among them a full board.
INSTANTIATE_TEST_SUITE_P(Reglas, LineaTER,
                         testing::Values(CasoLinea{"XXX******", true, 0}, CasoLinea{"***OOO***", true, 1},
                                         CasoLinea{"******XXX", true, 0}, CasoLinea{"O**O**O**", true, 1},
                                         CasoLinea{"*X**X**X*", true, 0}, CasoLinea{"**O**O**O", true, 1},
                                         CasoLinea{"X***X***X", true, 0}, CasoLinea{"**O*O*O**", true, 1},
                                         CasoLinea{"*********", false, -1}, CasoLinea{"XXO******", false, -1},
                                         CasoLinea{"XOXOXOOXO", false, -1}, CasoLinea{"XX*OO****", false, -1}));

struct CasoRival {
    const char* nombre;
    std::string antes;
    // Cell the mark comes from, or -1 for a new mark.
    int desde;
    int hasta;
    bool aceptada;
    std::string despues;
};

class JugadaRivalTER : public testing::TestWithParam<CasoRival> {};

TEST_P(JugadaRivalTER, SoloAceptaJugadasPosibles) {
    const CasoRival& c = GetParam();
    ReglasTER r = Tablero(c.antes);
    EXPECT_EQ(r.AplicarJugadaRival(c.desde, c.hasta, 1), c.aceptada);
    EXPECT_EQ(Dibujo(r), c.despues);
}

// Player 1 is O, and a refused move has to leave the picture as it was. "CuartaFicha" is refused
// with an empty target because O already has three marks, so -1 is no longer a valid origin;
// "Movida" has three as well and passes by naming cell 1.
INSTANTIATE_TEST_SUITE_P(Reglas, JugadaRivalTER,
                         testing::Values(CasoRival{"NuevaFicha", "X********", -1, 4, true, "X***O****"},
                                         CasoRival{"Movida", "XO*XO*X*O", 1, 2, true, "X*OXO*X*O"},
                                         CasoRival{"CasillaFuera", "*********", -1, 9, false, "*********"},
                                         CasoRival{"CasillaNegativa", "*********", -1, -3, false, "*********"},
                                         CasoRival{"OrigenFuera", "*********", 12, 4, false, "*********"},
                                         CasoRival{"DestinoOcupado", "X********", -1, 0, false, "X********"},
                                         CasoRival{"OrigenSinSuFicha", "X********", 0, 4, false, "X********"},
                                         CasoRival{"MismaCasilla", "O********", 0, 0, false, "O********"},
                                         CasoRival{"CuartaFicha", "OOXO*X***", -1, 4, false, "OOXO*X***"}),
                         [](const testing::TestParamInfo<CasoRival>& i) { return std::string(i.param.nombre); });
