/*
 * Checks how ReglasBAR places and removes ships, calling the rules directly with no window and no
 * messages. A ship goes down in two clicks, one on each end, so the same call to Colocar means one
 * thing with no start pending and another with one; the tests read the pending start through
 * PosInicio. A table of click sequences covers the answer to a single click, and the tests after
 * it follow the board, the slot records and the count of ships left through placing, removing and
 * restarting. Each test builds its own ReglasBAR, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ayudas.h"

using namespace quintaval::bar;
using namespace quintaval::bar::pruebas;

namespace {

// Cells of a given code, as (column, row).
std::set<std::pair<int, int>> CeldasCon(const ReglasBAR& r, int codigo) {
    // The board is indexed [column][row] from 1, so index 0 is skipped. A set makes comparisons
    // independent of the order in which the cells were written.
    std::set<std::pair<int, int>> s;
    for (int c = 1; c <= Lado; ++c)
        for (int f = 1; f <= Lado; ++f)
            if (r.Tablero()[size_t(c)][size_t(f)] == codigo) s.insert({c, f});
    return s;
}

}  // namespace

// `clics` must hold at least one click, since the test takes back(). An `inicioDespues` of {0, 0}
// means that no start is pending, which works as a mark because real coordinates begin at 1.
struct CasoColocar {
    const char* nombre;
    std::vector<std::pair<int, int>> clics;  // all but the last are set-up
    ResultadoColocar resultado;
    Destino donde;
    std::string texto;
    std::array<int, 2> inicioDespues;
};

class ColocarPrueba : public testing::TestWithParam<CasoColocar> {};

TEST_P(ColocarPrueba, RespondeConSuTextoYConservaElTablero) {
    const CasoColocar& caso = GetParam();
    ReglasBAR r;
    // The answers to the set-up clicks are not checked, so a wrong set-up shows only through the
    // last click. Comparing i + 1 with size() avoids an unsigned subtraction that would wrap on an
    // empty list.
    for (size_t i = 0; i + 1 < caso.clics.size(); ++i) r.Colocar(caso.clics[i].first, caso.clics[i].second);
    // A copy, not a reference, so the click under test cannot alter what it is compared with.
    const auto tableroAntes = r.Tablero();
    const int porColocarAntes = r.PorColocar();
    const Colocacion res = r.Colocar(caso.clics.back().first, caso.clics.back().second);
    EXPECT_EQ(res.Resultado, caso.resultado);
    EXPECT_EQ(res.Donde, caso.donde);
    EXPECT_EQ(res.Texto, caso.texto);
    EXPECT_EQ(r.PosInicio(), caso.inicioDespues);
    // Fixing or removing a start also counts as not placed: only PosInicio may move then, and no
    // cell may be reported as changed.
    if (caso.resultado != ResultadoColocar::Colocado) {
        EXPECT_EQ(r.Tablero(), tableroAntes);
        EXPECT_EQ(r.PorColocar(), porColocarAntes);
        EXPECT_TRUE(res.Cambios.empty());
    }
}

// The coordinates decide which rule answers. C7 to D9 differs in both column and row, so it is
// diagonal; A1 to A6 takes six cells, one over the limit. A destroyer on C7-D7 has guard water
// over the rest of B6-E8, so B6 is refused as a start, while B5 to B9 has free ends and is blocked
// on the way. Three submarines on rows 1, 3 and 5 use up the slots of that size, so A7 to C7 has a
// legal shape but finds none. A refused second click keeps the start.
INSTANTIATE_TEST_SUITE_P(
    Rechazos, ColocarPrueba,
    testing::Values(CasoColocar{"PrimerClicFijaElInicio",
                                {{3, 7}},
                                ResultadoColocar::InicioFijado,
                                Destino::Estado,
                                "posición inicial fijada",
                                {3, 7}},
                    CasoColocar{"SegundoClicEnElInicioLoQuita",
                                {{3, 7}, {3, 7}},
                                ResultadoColocar::InicioEliminado,
                                Destino::Estado,
                                "Posición inicial eliminada.",
                                {0, 0}},
                    CasoColocar{"Diagonal",
                                {{3, 7}, {4, 9}},
                                ResultadoColocar::Diagonal,
                                Destino::Caja,
                                "No se pueden colocar los barcos en diagonal. La posición de inicio del barco es C, 7",
                                {3, 7}},
                    CasoColocar{"MasDeCinco",
                                {{1, 1}, {1, 6}},
                                ResultadoColocar::DemasiadoLargo,
                                Destino::Caja,
                                "No existen barcos de más de 5 casillas de largo",
                                {1, 1}},
                    CasoColocar{"AguaDeGuarda",
                                {{3, 7}, {4, 7}, {2, 6}},
                                ResultadoColocar::NoLibre,
                                Destino::Estado,
                                "Esa posición no está libre",
                                {0, 0}},
                    CasoColocar{"AguaDeGuardaConservaElInicio",
                                {{3, 7}, {4, 7}, {8, 8}, {5, 8}},
                                ResultadoColocar::NoLibre,
                                Destino::Estado,
                                "Esa posición no está libre",
                                {8, 8}},
                    CasoColocar{"CaminoPorUnBarco",
                                {{3, 7}, {4, 7}, {3, 5}, {3, 9}},
                                ResultadoColocar::CaminoOcupado,
                                Destino::Caja,
                                "Alguna de las casillas necesarias para colocar el barco no está libre.",
                                {3, 5}},
                    CasoColocar{"CaminoPorAguaDeGuarda",
                                {{3, 7}, {4, 7}, {2, 5}, {2, 9}},
                                ResultadoColocar::CaminoOcupado,
                                Destino::Caja,
                                "Alguna de las casillas necesarias para colocar el barco no está libre.",
                                {2, 5}},
                    CasoColocar{"CuartoSubmarino",
                                {{1, 1}, {3, 1}, {1, 3}, {3, 3}, {1, 5}, {3, 5}, {1, 7}, {3, 7}},
                                ResultadoColocar::SinHueco,
                                Destino::Registro,
                                "No quedan barcos de ese tamaño por colocar",
                                {1, 7}},
                    CasoColocar{"ClicEnUnBarcoPreguntaSiQuitarlo",
                                {{3, 7}, {4, 7}, {4, 7}},
                                ResultadoColocar::PreguntarQuitar,
                                Destino::Ninguno,
                                "",
                                {0, 0}},
                    CasoColocar{"ClicEnUnBarcoConservaElInicio",
                                {{3, 7}, {4, 7}, {8, 8}, {3, 7}},
                                ResultadoColocar::PreguntarQuitar,
                                Destino::Ninguno,
                                "",
                                {8, 8}},
                    CasoColocar{"Colocado",
                                {{3, 7}, {4, 7}},
                                ResultadoColocar::Colocado,
                                Destino::Estado,
                                "Colocado Destructor, quedan 6 barcos por colocar.",
                                {0, 0}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Colocar, ElBarcoDelBordeSoloTieneAguaDentroDelTablero) {
    ReglasBAR r;
    // The comma operator runs the first click for its effect and keeps the result of the second,
    // the one that places the ship.
    const Colocacion res = (r.Colocar(1, 1), r.Colocar(5, 1));
    EXPECT_EQ(CeldasCon(r, 1), (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
    EXPECT_EQ(CeldasCon(r, CodigoAgua),
              (std::set<std::pair<int, int>>{{6, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}));
    // Five ship cells plus seven of water, F1 and A2 to F2. Guard cells that would fall on row 0
    // or column 0 are not reported at all.
    EXPECT_EQ(res.Cambios.size(), 12u);
    for (const Celda& celda : res.Cambios) {
        EXPECT_TRUE(ReglasBAR::EnTablero(celda.Col, celda.Fila));
        // A ship cell holds the slot number of its ship, and the carrier's slot is 1.
        EXPECT_EQ(celda.Texto, r.Tablero()[size_t(celda.Col)][size_t(celda.Fila)] == 1 ? "Portaaviones" : "Agua");
    }
}

TEST(Colocar, AlRevesGuardaLosExtremosOrdenados) {
    ReglasBAR derecho;
    derecho.Colocar(9, 4);
    derecho.Colocar(9, 7);
    ReglasBAR reves;
    reves.Colocar(9, 7);
    reves.Colocar(9, 4);
    // I7 to I4 is four cells, so it goes to slot 2, the battleship. Coor leaves index 0 unused,
    // then holds column and row of the lower end and column and row of the higher one, whichever
    // was clicked first.
    EXPECT_EQ(reves.Barcos()[2].Coor, (std::array<int, 5>{0, 9, 4, 9, 7}));
    EXPECT_EQ(reves.Tablero(), derecho.Tablero());
    ReglasBAR horizontal;
    horizontal.Colocar(8, 2);
    horizontal.Colocar(6, 2);
    EXPECT_EQ(horizontal.Barcos()[3].Coor, (std::array<int, 5>{0, 6, 2, 8, 2}));
}

TEST(Colocar, LosSubmarinosOcupanLosHuecosTresCuatroYCinco) {
    ReglasBAR r;
    std::vector<int> huecos;
    // Using every other row leaves guard water between the submarines; on adjacent rows the next
    // start would be refused.
    for (int fila : {1, 3, 5}) {
        r.Colocar(1, fila);
        huecos.push_back(r.Colocar(3, fila).Barco);
    }
    // Ships of one size take the lowest free slot, so the order of placing gives the slot number.
    EXPECT_EQ(huecos, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(r.ListaPorColocar(),
              "Faltan por colocar:\r\nPortaaviones  (5 Casillas)\r\nAcorazado     (4 Casillas)\r\n"
              "Destructor    (2 Casillas)\r\nDestructor    (2 Casillas)\r\n");
}

TEST(Colocar, LaListaInicialTieneLosSieteBarcos) {
    ReglasBAR r;
    EXPECT_EQ(r.ListaPorColocar(),
              "Faltan por colocar:\r\nPortaaviones  (5 Casillas)\r\nAcorazado     (4 Casillas)\r\n"
              "Submarino     (3 Casillas)\r\nSubmarino     (3 Casillas)\r\nSubmarino     (3 Casillas)\r\n"
              "Destructor    (2 Casillas)\r\nDestructor    (2 Casillas)\r\n");
}

TEST(Quitar, SoloBorraElAguaQueYaNoTocaOtroBarco) {
    ReglasBAR r;
    Colocar(r, {1, 1, 5, 1});  // carrier, guard on row 2 and F1, F2
    Colocar(r, {1, 3, 4, 3});  // battleship, shares the guard of row 2
    // Removal cannot just clear the ring around the carrier: row 2 guards both ships, and wiping
    // it would let a new ship touch the battleship.
    const Colocacion res = r.QuitarBarco(1);
    EXPECT_EQ(res.Resultado, ResultadoColocar::Quitado);
    EXPECT_EQ(res.Texto, "Eliminado Portaaviones, quedan 6 barcos por colocar.");
    EXPECT_TRUE(CeldasCon(r, 1).empty());
    const auto agua = CeldasCon(r, CodigoAgua);
    for (int c = 1; c <= 5; ++c) EXPECT_TRUE(agua.count({c, 2})) << c;  // still next to the battleship
    // F2 and F1 touched the carrier alone. The battleship ends at D3, so its guard stops at column
    // E.
    EXPECT_FALSE(agua.count({6, 2}));
    EXPECT_FALSE(agua.count({6, 1}));
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(r.Tablero()[size_t(c)][1], 0);
    // Seven ships less the two placed is five, and the removal gives one back.
    EXPECT_EQ(r.PorColocar(), 6);
    EXPECT_EQ(r.Huecos()[1].Ocupado, 0);
    EXPECT_EQ(r.Barcos()[1].Coor, (std::array<int, 5>{}));
    // The slot can be taken again.
    r.Colocar(6, 6);
    // F6 to J6 is five cells, which only the freed carrier slot can take.
    EXPECT_EQ(r.Colocar(10, 6).Barco, 1);
}

TEST(Quitar, LaFlotaCompletaVuelveAPreguntarTrasQuitarYPoner) {
    ReglasBAR r;
    // Leaves out the last destroyer, so that the click completing the fleet can be checked on its
    // own.
    for (size_t i = 0; i + 1 < FlotaNormal.size(); ++i) Colocar(r, FlotaNormal[i]);
    r.Colocar(1, 9);
    EXPECT_TRUE(r.Colocar(2, 9).FlotaCompleta);
    r.QuitarBarco(7);
    EXPECT_EQ(r.PorColocar(), 1);
    r.Colocar(6, 9);
    // FlotaCompleta answers whenever the count reaches zero, not just the first time.
    EXPECT_TRUE(r.Colocar(7, 9).FlotaCompleta);
}

TEST(MostrarCasilla, NombraLoQueHayEnLaCasilla) {
    ReglasBAR r;
    Colocar(r, {3, 7, 4, 7});
    EXPECT_EQ(r.MostrarCasilla(3, 7), "C7 Destructor");
    // E8 touches the destroyer only by the corner of D7, which is enough for guard water.
    EXPECT_EQ(r.MostrarCasilla(5, 8), "E8 Agua");
    EXPECT_EQ(r.MostrarCasilla(10, 10), "J10 ");
    // Firing: a hit on C7 and water on A1, the enemy carrier moved to F10-J10.
    auto enemiga = GruposNormales();
    // The normal fleet has its carrier on A1, so it is moved to let the second shot find water.
    // The 11 is slot 1 plus 10, the numbering of enemy ships.
    enemiga[0] = {11, 6, 10, 10, 10};
    // std::get throws if the text did not decode to a fleet, which ends the test here.
    ASSERT_TRUE(r.GuardarFlota(std::get<FlotaRival>(DecodificarFlota(Grupos(enemiga)))));
    r.TerminarColocacion();
    r.MarcarListo(0);
    r.MarcarListo(1);
    // Being const, this state keeps its turn after a miss: Disparar only reports that the turn
    // passes, and its caller has to apply it.
    const quintaval::EstadoPartida partida;
    ASSERT_EQ(r.Disparar(3, 7, partida).Resultado, ResultadoDisparo::Tocado);
    ASSERT_EQ(r.Disparar(1, 1, partida).Resultado, ResultadoDisparo::Agua);
    // Once firing, the text comes from the shots and not from the player's own board: C7 still
    // holds the own destroyer but reads as a hit.
    EXPECT_EQ(r.MostrarCasilla(3, 7), "C7 Impacto");
    EXPECT_EQ(r.MostrarCasilla(1, 1), "A1 Agua");
    EXPECT_EQ(r.MostrarCasilla(0, 1), "");
}

TEST(Reiniciar, DejaLosHuecosYLosBarcosComoAlEmpezar) {
    ReglasBAR r;
    ColocarFlota(r, FlotaNormal);
    r.TerminarColocacion();
    r.MarcarListo(0);
    r.MarcarListo(1);
    r.EstablecerRecibiendo(true);
    r.Reiniciar();
    EXPECT_TRUE(r.Colocando());
    EXPECT_EQ(r.PorColocar(), 7);
    EXPECT_TRUE(r.Recibiendo());  // left alone
    // Own ships are at 1 to 7 and the enemy's ten places higher, so 13 is an enemy submarine and
    // 16 an enemy destroyer. Index 9 lies between the two blocks and has length 0.
    EXPECT_EQ(r.Barcos()[1].Nombre, "Portaaviones ");
    EXPECT_EQ(r.Barcos()[13].Nombre, "Submarino    ");
    EXPECT_EQ(r.Barcos()[16].Largo, 2);
    EXPECT_EQ(r.Barcos()[9].Largo, 0);
    // The flags count from 1 as well: a ship of four cells has 1 to 4 set, and 0 and 5 stay false.
    EXPECT_EQ(r.Barcos()[2].Intactas, (std::array<bool, 6>{false, true, true, true, true, false}));
    EXPECT_EQ(r.Huecos()[13].Largo, 3);
    EXPECT_TRUE(CeldasCon(r, 0).size() == 100);
}
