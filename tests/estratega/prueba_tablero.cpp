/*
 * Checks the board rules of the strategy game: filling and emptying a zone, naming ranks and
 * cells, and what survives a reset. Each Mesa sets up one player's PartidaEstratega, and two are
 * joined by handing the text of MensajeEjercito from one to Recibir on the other. The tests act
 * through clicks or direct calls, then read the board or the effects given back by Pulsar and
 * Tomar, picked out by type. A cell holds 0 when empty, Agua for water, or 100 * owner + rank, so
 * 113 is rank 13 of player 1.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "ayudas.h"

using namespace quintaval::estratega;
using namespace quintaval::estratega::pruebas;
using T = Dicho::Tipo;
using I = Mesa::Inicio;

namespace {

// The two counts are taken with both armies on the board: 4 + 10 = 14 cells are left over in Mini,
// 8 + 12 = 20 in Completa. The edition is held by pointer, so it must outlive the tests.
struct CasoEdicion {
    const char* nombre;
    const Edicion* ed;
    int agua, vacias;
};

class EdicionPrueba : public testing::TestWithParam<CasoEdicion> {};

// Copies of the returned function share one engine through the pointer, so a copy carries the
// sequence on instead of restarting it. The fixed seed makes a failing deployment repeatable.
std::function<double()> Azar(unsigned semilla) {
    auto motor = std::make_shared<std::mt19937>(semilla);
    return [motor] { return std::uniform_real_distribution<double>(0.0, 1.0)(*motor); };
}

}  // namespace

TEST_P(EdicionPrueba, AlAzarLlenaLaZonaYElTableroCuadra) {
    const auto& caso = GetParam();
    const Edicion& ed = *caso.ed;
    for (int yo = 0; yo < 2; ++yo) {
        Mesa m(ed, yo);
        PartidaEstratega& p = m.p;
        ASSERT_TRUE(p.ColocarAlAzar(Azar(7)));
        EXPECT_EQ(p.PorColocar(), 0);
        for (int k = 1; k <= 12; ++k) EXPECT_EQ(p.Restantes(k), 0);
        // The other side sends the same kind of army; store it through the wire.
        Mesa rival(ed, 1 - yo);
        ASSERT_TRUE(rival.p.ColocarAlAzar(Azar(11)));
        const std::string datos = rival.p.MensajeEjercito();
        EXPECT_EQ(int(datos.size()), ed.LargoEjercito());
        // The rival filled the low rows of its own view; here the same pieces must land in the
        // last FilasZona rows.
        m.Recibir(datos);
        int agua = 0, vacias = 0;
        std::array<std::array<int, 14>, 2> cuenta{};
        for (int c = 1; c <= ed.NumColumnas; ++c)
            for (int r = 1; r <= ed.NumFilas; ++r) {
                const int v = p.Valor(c, r);
                if (v == Agua)
                    ++agua;
                else if (v == 0)
                    ++vacias;
                else {
                    // Ranks up to 13 fit the 14 slots; a cell of 105 adds to cuenta[1][5].
                    ++cuenta[size_t(Dueno(v))][size_t(Rango(v))];
                    // Each army in its own rows.
                    if (Dueno(v) == yo)
                        EXPECT_LE(r, ed.FilasZona);
                    else
                        EXPECT_GT(r, ed.NumFilas - ed.FilasZona);
                }
            }
        EXPECT_EQ(agua, caso.agua);
        EXPECT_EQ(vacias, caso.vacias);
        for (int k = 1; k <= 12; ++k) {
            EXPECT_EQ(cuenta[0][size_t(k)], ed.Cantidad[size_t(k)]) << k;
            EXPECT_EQ(cuenta[1][size_t(k)], ed.Cantidad[size_t(k)]) << k;
        }
    }
}

// Each player sees the board from their own side, so a cell turned twice must come back and water
// must meet water, or the two boards would disagree.
TEST_P(EdicionPrueba, ElMedioGiroEsSuPropioInversoYLlevaAguaAAgua) {
    const Edicion& ed = *GetParam().ed;
    Mesa m(ed, 0);
    const PartidaEstratega& p = m.p;
    for (int c = 1; c <= ed.NumColumnas; ++c)
        for (int r = 1; r <= ed.NumFilas; ++r) {
            const auto [c2, r2] = p.Girar(c, r);
            EXPECT_TRUE(p.EnTablero(c2, r2));
            EXPECT_EQ(p.Girar(c2, r2), std::make_pair(c, r));
            EXPECT_EQ(ed.EsAgua(c, r), ed.EsAgua(c2, r2));
        }
    // The loop alone would also accept a Girar that returns its input; the corner rules that out.
    EXPECT_EQ(p.Girar(1, 1), std::make_pair(ed.NumColumnas, ed.NumFilas));
}

TEST_P(EdicionPrueba, ElMenuOcultaLoAgotadoYLaRetiradaLoDevuelve) {
    const Edicion& ed = *GetParam().ed;
    Mesa m(ed, 1);
    PartidaEstratega& p = m.p;
    auto menu = p.Menu();
    ASSERT_EQ(menu.size(), 12u);
    EXPECT_EQ(menu[0].Texto, "Bandera (1)");
    // Menu entries are ranks less one, so index 5 is rank 6.
    EXPECT_EQ(menu[5].Visible, ed.Cantidad[6] > 0);  // no "Sargento" in the small edition
    EXPECT_EQ(menu[5].Habilitado, menu[5].Visible);
    // Colocar takes the menu index, not the rank: index 0 for player 1 stores 100 + 1 = 101.
    ASSERT_TRUE(p.Colocar(1, 1, 0));
    EXPECT_EQ(p.Valor(1, 1), 101);
    EXPECT_FALSE(p.Menu()[0].Visible);
    EXPECT_FALSE(p.Colocar(2, 1, 0)) << "no flag left";
    // Index 1 is still in stock here and below, so only the cell can be the reason for the
    // refusal.
    EXPECT_FALSE(p.Colocar(1, 1, 1)) << "cell taken";
    EXPECT_FALSE(p.Colocar(1, ed.FilasZona + 1, 1)) << "outside the zone";
    EXPECT_EQ(p.PorColocar(), ed.TotalPiezas - 1);
    // During deployment a click on an own piece takes it back into stock and opens no menu.
    const auto retirada = m.Pulsar(1, 1);
    EXPECT_EQ(Texto(retirada, T::Registro), "Ficha retirada");
    EXPECT_EQ(Cuenta(retirada, T::Menu), 0);
    EXPECT_EQ(p.Valor(1, 1), 0);
    EXPECT_EQ(p.PorColocar(), ed.TotalPiezas);
    EXPECT_EQ(p.Menu()[0].Texto, "Bandera (1)");
    const auto fuera = m.Pulsar(1, ed.FilasZona + 1);
    EXPECT_EQ(Cuenta(fuera, T::Menu), 0);
    EXPECT_EQ(Ultimo(fuera, T::Estado), "No puede colocar fichas fuera de su zona");
    // This click must leave the cell empty, or the next one would take a piece up instead of
    // placing one.
    EXPECT_EQ(Cuenta(m.Pulsar(2, 1), T::Menu), 1);
    // The rank the menu gives goes on the cell it was opened for.
    m.g.Elecciones = {1};
    m.Pulsar(2, 1);
    EXPECT_EQ(p.Valor(2, 1), 102);
}

TEST_P(EdicionPrueba, LlenarLaZonaAManoPermiteTerminarYQuitarUnaLoImpide) {
    const Edicion& ed = *GetParam().ed;
    Mesa m(ed, 0);
    PartidaEstratega& p = m.p;
    int c = 1, r = 1;
    for (int k = 1; k <= 12; ++k)
        for (int n = 0; n < ed.Cantidad[size_t(k)]; ++n) {
            ASSERT_TRUE(p.Colocar(c, r, k - 1));
            // Ranks are laid row by row in rising order, which puts the flag on (1, 1), the cell
            // emptied and refilled below.
            if (++c > ed.NumColumnas) c = 1, ++r;
        }
    EXPECT_EQ(p.PorColocar(), 0);
    m.Pulsar(1, 1);
    EXPECT_EQ(p.PorColocar(), 1);
    EXPECT_FALSE(p.TerminarDespliegue());
    p.Escape();
    EXPECT_EQ(Cuenta(m.Tomar(), T::Envio), 0);
    EXPECT_TRUE(p.Colocando());
    ASSERT_TRUE(p.Colocar(1, 1, 0));
    // Esc on a full zone ends the deployment without a question and sends the army.
    p.Escape();
    const auto fin = m.Tomar();
    EXPECT_EQ(Cuenta(fin, T::Pregunta), 0);
    EXPECT_EQ(Texto(fin, T::Envio), p.MensajeEjercito());
    // The army goes out before the ready message, which must be the last thing sent.
    EXPECT_EQ(Ultimo(fin, T::Envio), "Listo|");
    EXPECT_FALSE(p.Colocando());
}

INSTANTIATE_TEST_SUITE_P(Ediciones, EdicionPrueba,
                         testing::Values(CasoEdicion{"Mini", &EdicionMini(), 4, 10},
                                         CasoEdicion{"Completa", &EdicionCompleta(), 8, 12}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(Rangos, NombresYListaDeCatorceLineas) {
    EXPECT_EQ(NombreRango(-1), "Agua");
    EXPECT_EQ(NombreRango(0), "");
    EXPECT_EQ(NombreRango(13), "Bomba");
    EXPECT_EQ(NombreRango(14), "");
    EXPECT_EQ(Dueno(113), 1);
    EXPECT_EQ(Rango(113), 13);
    const std::string lista = ListaRangos();
    std::vector<std::string> lineas;
    size_t a = 0;
    // The last line has no line break after it, so it is added once the loop ends; a trailing
    // break would make a fifteenth, empty line.
    for (size_t b; (b = lista.find("\r\n", a)) != std::string::npos; a = b + 2)
        lineas.push_back(lista.substr(a, b - a));
    lineas.push_back(lista.substr(a));
    ASSERT_EQ(lineas.size(), 14u);
    EXPECT_EQ(lineas[0], "Lista de rangos");
    EXPECT_EQ(lineas[1], "12 Mariscal. ");
    EXPECT_EQ(lineas[7], "6 Sargento. ");
    EXPECT_EQ(lineas[12], "1 Bandera. ");
    EXPECT_EQ(lineas[13], "Aunque el espía y las bombas funcionan de manera especial.");
}

// An empty cell has owner 0 by arithmetic, so code looking for player 0's pieces must also test
// for a value above 0.
TEST(Rangos, EsPropiaDelCeroSoloParaElJugadorCero) {
    EXPECT_TRUE(Mesa(EdicionMini(), 0).p.EsPropia(0));
    EXPECT_FALSE(Mesa(EdicionMini(), 1).p.EsPropia(0));
    EXPECT_TRUE(Mesa(EdicionMini(), 1).p.EsPropia(112));
    EXPECT_FALSE(Mesa(EdicionMini(), 1).p.EsPropia(12));
}

struct CasoCasilla {
    int yo, valor, c, r;
    std::string texto;
};
class TextoCasillaPrueba : public testing::TestWithParam<CasoCasilla> {};

TEST_P(TextoCasillaPrueba, UneNombreColorYCasilla) {
    const auto& caso = GetParam();
    Mesa m(EdicionMini(), caso.yo, I::EnCombate);
    // Water comes with the edition's own board and is not written here.
    if (caso.valor != Agua) m.p.PonerValor(caso.c, caso.r, caso.valor);
    EXPECT_EQ(m.p.TextoCasilla(caso.c, caso.r), caso.texto);
}

// Colour follows the owner, not the viewer: 0 is red, 1 is blue. A rival's rank stays unnamed (105
// gives " azul"), except 13, which reads as a bomb, just as an own rank 2 does.
INSTANTIATE_TEST_SUITE_P(
    Ejemplos, TextoCasillaPrueba,
    testing::Values(CasoCasilla{0, 8, 3, 2, "Capitán rojo . C2"}, CasoCasilla{0, 2, 1, 1, "Bomba roja . A1"},
                    CasoCasilla{0, 105, 3, 7, " azul . C7"}, CasoCasilla{0, 0, 3, 5, "C5"},
                    CasoCasilla{0, Agua, 2, 4, "AguaB4"}, CasoCasilla{1, 101, 1, 1, "Bandera azul . A1"},
                    CasoCasilla{0, 113, 4, 8, "Bomba azul . D8"}, CasoCasilla{1, 13, 4, 8, "Bomba roja . D8"},
                    CasoCasilla{1, 1, 4, 8, " rojo . D8"}));

TEST(Reinicio, ElEjercitoRecibidoSobreviveAlReinicioDelDespliegue) {
    Mesa m(EdicionMini(), 0);
    PartidaEstratega& p = m.p;
    Mesa rival(EdicionMini(), 1);
    rival.p.ColocarAlAzar(Azar(3));
    m.Recibir(rival.p.MensajeEjercito());
    p.Colocar(1, 1, 0);
    const int arriba = p.Valor(1, 6);
    // Reiniciar clears the own deployment but keeps the received army and its ready flag;
    // NuevaPartida drops both.
    p.Reiniciar();
    EXPECT_EQ(p.Valor(1, 1), 0);
    EXPECT_EQ(p.Valor(1, 6), arriba);
    EXPECT_TRUE(p.Listo()[1]);
    p.NuevaPartida();
    EXPECT_EQ(p.Valor(1, 6), 0);
    EXPECT_FALSE(p.Listo()[1]);
}

TEST(Reinicio, UnaFichaPropiaEnLasFilasDelOtroNoSobreviveAlReinicio) {
    Mesa m(EdicionMini(), 0);
    PartidaEstratega& p = m.p;
    Mesa rival(EdicionMini(), 1);
    rival.p.ColocarAlAzar(Azar(3));
    m.Recibir(rival.p.MensajeEjercito());
    ASSERT_TRUE(p.ColocarAlAzar(Azar(5)));
    // An own piece that had taken a cell of the other army's rows.
    p.PonerValor(1, 6, 100 * 0 + 5);
    p.Reiniciar();
    EXPECT_EQ(p.Valor(1, 6), 0);
    int propias = 0;
    for (int c = 1; c <= EdicionMini().NumColumnas; ++c)
        for (int r = 1; r <= EdicionMini().NumFilas; ++r) propias += p.Valor(c, r) > 0 && p.EsPropia(p.Valor(c, r));
    EXPECT_EQ(propias, 0);
    EXPECT_EQ(p.PorColocar(), EdicionMini().TotalPiezas);
}

TEST(Reinicio, TrasUnaPartidaPerdidaLaRevanchaEmpiezaSinEjercitosYLaAbreElGanador) {
    Mesa m(EdicionMini(), 0, I::EnCombate);
    m.estado.TurnoActual = 1;
    m.Recibir("Haganado|");
    ASSERT_TRUE(m.estado.PartidaTerminada);
    EXPECT_EQ(m.p.EmpiezaLaSiguiente(), 1);
    // The frame's replay: who starts, the end flag down, then the game's reset.
    m.estado.TurnoActual = m.p.EmpiezaLaSiguiente();
    m.estado.PartidaTerminada = false;
    // After a finished game the same call also forgets the rival's army and both ready flags,
    // unlike a reset during deployment.
    m.p.Reiniciar();
    EXPECT_TRUE(m.p.Colocando());
    EXPECT_FALSE(m.p.EjercitoRecibido());
    EXPECT_FALSE(m.p.ListoRecibido());
    EXPECT_EQ(m.p.Listo(), (std::array<bool, 2>{false, false}));
    EXPECT_EQ(m.p.PorColocar(), EdicionMini().TotalPiezas);
    EXPECT_EQ(Ultimo(m.Tomar(), T::Dibujo), "tablero");
}
