/*
 * Checks combat from the clicks to their consequences: the bare attack rule first, then refused
 * clicks, the board after each kind of fight, and Escape's search for a piece that can move. The
 * board tests place pieces by hand on a Mesa, click the origin and then the destination, and read
 * back the status lines, log lines, boxes and sent texts. Red pieces are stored as their bare rank
 * and blue ones as 100 plus the rank, so 107 is a blue lieutenant. Turn and selection persist
 * between clicks, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "ayudas.h"

using namespace quintaval::estratega;
using namespace quintaval::estratega::pruebas;
using T = Dicho::Tipo;
using I = Mesa::Inicio;

// The attacker a and the defender d are bare ranks, without the 100 that marks blue. In resultado,
// 0 means the attacker dies, 1 that it wins, 2 that both fall and 3 that the flag is taken.
struct CasoAtaque {
    int a, d, resultado;
    std::string texto;
};
class ResolverAtaquePrueba : public testing::TestWithParam<CasoAtaque> {};

TEST_P(ResolverAtaquePrueba, ResultadoYTexto) {
    const auto& c = GetParam();
    const Ataque r = ResolverAtaque(c.a, c.d);
    EXPECT_EQ(r.resultado, c.resultado);
    EXPECT_EQ(r.texto, c.texto);
}

// The spy beats the marshal only when it attacks: 3 against 12 gives 1 for the spy, but 12 against
// 3 gives 1 for the marshal. An exploded bomb (13) has to act like a fresh one (2), killing the
// general and yielding to the miner.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ResolverAtaquePrueba,
    testing::Values(
        CasoAtaque{3, 1, 3, "El Espía ha capturado la bandera!!!"},
        CasoAtaque{12, 12, 2, "El Mariscal se encuentra con un enemigo de su mismo rango y ambos son destruidos"},
        CasoAtaque{3, 3, 2, "El Espía se encuentra con un enemigo de su mismo rango y ambos son destruidos"},
        CasoAtaque{11, 2, 0, "El General encuentra una bomba y muere."},
        CasoAtaque{11, 13, 0, "El General encuentra una bomba y muere."},
        CasoAtaque{5, 2, 1, "El Minador desactiva la bomba y sigue su camino"},
        CasoAtaque{5, 13, 1, "El Minador desactiva la bomba y sigue su camino"},
        CasoAtaque{7, 9, 0, "El Teniente se enfrenta a un Comandante y muere en el intento."},
        CasoAtaque{12, 3, 1, "El Mariscal se enfrenta a un Espía y sale vencedor."},
        CasoAtaque{3, 12, 1, "El Espía ha conseguido su objetivo, matar al mariscal!!!"},
        CasoAtaque{3, 6, 0, "El Espía se enfrenta a un Sargento y muere"},
        CasoAtaque{3, 4, 0, "El Espía se enfrenta a un Explorador y muere"}));

class Seleccion : public testing::Test {
protected:
    // Red's view: a scout on A1, a captain on C1, the flag on D1, a bomb on E1,
    // an exploded bomb on F1, a blue piece on C2.
    void SetUp() override {
        m.p.PonerValor(1, 1, 4);
        m.p.PonerValor(3, 1, 8);
        m.p.PonerValor(4, 1, 1);
        m.p.PonerValor(5, 1, 2);
        m.p.PonerValor(6, 1, 13);
        m.p.PonerValor(3, 2, 107);
    }
    // The status line after a click.
    std::string Clic(int c, int r) { return Ultimo(m.Pulsar(c, r), T::Estado); }
    // The table must be declared before p, because p is a reference bound to a member of m and
    // members are built in declaration order. Seat 0 starts on turn, so only the out-of-turn check
    // has to change TurnoActual.
    Mesa m{EdicionMini(), 0, I::EnCombate};
    PartidaEstratega& p = m.p;
};

// None of these clicks may leave a selection behind; SelCol() is 0 when nothing is selected. Were
// one kept, the next click would be read as a destination and give a different text.
TEST_F(Seleccion, RechazosDeLaPrimeraCasilla) {
    EXPECT_EQ(Clic(3, 2), "No puede mover fichas del otro jugador");
    EXPECT_EQ(Clic(4, 1), "La bandera no se puede mover");
    EXPECT_EQ(Clic(5, 1), "Las bombas no se pueden mover");
    EXPECT_EQ(Clic(6, 1), "Las bombas no se pueden mover");
    EXPECT_EQ(Clic(2, 2), "Casilla vacía");
    // B4 is water, yet as a first click it reads the same as the empty B2.
    EXPECT_EQ(Clic(2, 4), "Casilla vacía");
    EXPECT_EQ(p.SelCol(), 0);
    // The click that follows is on red's own captain, which could be selected on red's turn, so
    // the turn alone explains the refusal.
    m.estado.TurnoActual = 1;
    EXPECT_EQ(Clic(3, 1), "No es su turno de jugar.");
    EXPECT_EQ(p.SelCol(), 0);
}

// Refusals come in two kinds. Clicking the piece itself or an own piece within reach drops the
// selection, while a destination out of reach keeps it so that the player can choose another cell.
TEST_F(Seleccion, RechazosDelDestino) {
    EXPECT_EQ(Clic(3, 1), "Capitán seleccionado.");
    EXPECT_EQ(Clic(3, 1), "Selección cancelada");
    EXPECT_EQ(p.SelCol(), 0);
    Clic(3, 1);
    EXPECT_EQ(Clic(4, 1), "No puede atacar a miembros de su propio ejército. Selección cancelada.");
    EXPECT_EQ(p.SelCol(), 0);
    Clic(3, 1);
    // The flag on D1 was one step away and cancelled the selection; the bomb on E1 is two steps
    // away, so the range test answers before the own-piece test and the captain stays selected.
    EXPECT_EQ(Clic(5, 1), "Un Capitán no puede moverse más de una casilla en un turno ni mover en diagonal.")
        << "an own piece two cells away is refused by the move test first";
    EXPECT_EQ(Clic(4, 2), "Un Capitán no puede moverse más de una casilla en un turno ni mover en diagonal.");
    EXPECT_EQ(p.SelCol(), 3) << "a refused move keeps the selection";
    EXPECT_EQ(Cuenta(m.Tomar(), T::Envio), 0);
    // The selection kept from the refused clicks is used here: no new click on C1 is needed.
    // Captain 8 beats lieutenant 7, so the text sent ends in code 01.
    const auto ataque = m.Pulsar(3, 2);
    EXPECT_EQ(Ultimo(ataque, T::Estado), "El Capitán se enfrenta a un Teniente y sale vencedor.");
    EXPECT_EQ(Texto(ataque, T::Envio), "Jug|03,01,03,02,01,");
}

TEST_F(Seleccion, AlAguaSeCancela) {
    p.PonerValor(2, 3, 9);
    Clic(2, 3);
    // B4 is directly in front of B3, so range is not the problem; water has its own text and,
    // unlike a move out of reach, clears the selection.
    EXPECT_EQ(Clic(2, 4), "No se pueden mover fichas al agua. selección cancelada.");
    EXPECT_EQ(p.SelCol(), 0);
}

TEST_F(Seleccion, ElExploradorCorrePeroNoSaltaNiVaEnDiagonal) {
    Clic(1, 1);
    EXPECT_EQ(Clic(2, 2), "No se puede mover en diagonal.");
    // Column A is empty above A1, so the scout covers seven cells in one turn.
    EXPECT_EQ(Texto(m.Pulsar(1, 8), T::Envio), "Jug|01,01,01,08,01,");
    EXPECT_EQ(p.Valor(1, 8), 4);
    // Back to A1 and on turn again for the refusals.
    p.PonerValor(1, 8, 0);
    // The run to A8 moved the scout and passed the turn, so both are put back before testing more
    // refusals.
    p.PonerValor(1, 1, 4);
    m.estado.TurnoActual = 0;
    Clic(1, 1);
    // Across the row: C1 holds the captain.
    EXPECT_EQ(Clic(4, 1), "Hay algún obstáculo en el camino a recorrer que impide llegar hasta ahí");
    // Through water: a scout on B3 to B8 crosses B4 and B5.
    p.PonerValor(2, 3, 4);
    // The blocked move kept A1 selected, so it has to be released first; otherwise the click on B3
    // would count as a destination. ASSERT stops the test here because the later clicks would mean
    // something else.
    ASSERT_EQ(Clic(1, 1), "Selección cancelada");
    Clic(2, 3);
    EXPECT_EQ(Clic(2, 8), "Hay algún obstáculo en el camino a recorrer que impide llegar hasta ahí");
    // Onto an enemy at the end of a free run: an attack.
    p.PonerValor(7, 8, 112);
    p.PonerValor(7, 1, 4);
    ASSERT_EQ(Clic(2, 3), "Selección cancelada");
    Clic(7, 1);
    const auto ataque = m.Pulsar(7, 8);
    EXPECT_EQ(Ultimo(ataque, T::Estado), "El Explorador se enfrenta a un Mariscal y muere en el intento.");
    EXPECT_EQ(Texto(ataque, T::Envio), "Jug|07,01,07,08,00,");
}

// The last two fields are the values expected on the origin and destination cells after the fight,
// in stored form: 109 is a surviving blue commander, 113 a blue bomb that has exploded, 0 an empty
// cell.
struct CasoCambio {
    const char* nombre;
    int atacante, defensor, resultado, origenDespues, destinoDespues;
};
class CambioTablero : public testing::TestWithParam<CasoCambio> {};

// One attack is played on both boards, and the text the attacker really sent is what the receiver
// reads, so the two sides are shown to end with the same pieces and the same turn.
TEST_P(CambioTablero, DelLadoDelAtacanteYDelQueRecibe) {
    const auto& k = GetParam();
    // Attacker's side: red on D3 attacks the blue piece on D4.
    Mesa rojo(EdicionMini(), 0, I::EnCombate);
    rojo.p.PonerValor(4, 3, k.atacante);
    rojo.p.PonerValor(4, 4, 100 + k.defensor);
    rojo.Pulsar(4, 3);
    const auto e = rojo.Pulsar(4, 4);
    const std::string enviado = Texto(e, T::Envio);
    // This is an ASSERT because the second half feeds the same text to blue's board.
    ASSERT_EQ(enviado, CodificarJugada({4, 3, 4, 4, k.resultado}));
    EXPECT_EQ(Texto(e, T::Registro), "Le toca jugar a" + NombreAzul);
    EXPECT_EQ(rojo.p.Valor(4, 3), k.origenDespues);
    EXPECT_EQ(rojo.p.Valor(4, 4), k.destinoDespues == 0 ? 0 : k.destinoDespues);
    EXPECT_EQ(rojo.estado.TurnoActual, 1);
    // Receiver's side: the same board turned, the move as it travels.
    Mesa azul(EdicionMini(), 1, I::EnCombate);
    azul.estado.TurnoActual = 0;
    // On the 7 by 8 board a cell (c, r) is seen from the other side as (8 - c, 9 - r), so red's D3
    // and D4 become D6 and D5 here.
    azul.p.PonerValor(4, 6, k.atacante);
    azul.p.PonerValor(4, 5, 100 + k.defensor);
    const auto r = azul.Recibir(enviado);
    EXPECT_EQ(Cuenta(r, T::Caja), 1);
    EXPECT_EQ(azul.p.Valor(4, 6), k.origenDespues);
    EXPECT_EQ(azul.p.Valor(4, 5), k.destinoDespues);
    EXPECT_EQ(azul.estado.TurnoActual, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Codigos, CambioTablero,
    testing::Values(CasoCambio{"GanaYOcupa", 9, 7, 1, 0, 9}, CasoCambio{"MuereAnteMayor", 7, 9, 0, 0, 109},
                    CasoCambio{"BombaExplota", 11, 2, 0, 0, 113}, CasoCambio{"BombaExplotadaSigue", 11, 13, 0, 0, 113},
                    CasoCambio{"MinadorDesactiva", 5, 2, 1, 0, 5}, CasoCambio{"IgualesSeDestruyen", 12, 12, 2, 0, 0}),
    [](const auto& i) { return std::string(i.param.nombre); });

// A move to an empty cell travels with code 01, the same as a won fight.
TEST(Movimiento, PlanoDejaTextosConElNombreRellenoYPasaElTurno) {
    Mesa m(EdicionMini(), 0, I::EnCombate);
    m.p.PonerValor(3, 2, 8);
    m.Pulsar(3, 2);
    const auto e = m.Pulsar(3, 3);
    EXPECT_EQ(Texto(e, T::Envio), "Jug|03,02,03,03,01,");
    EXPECT_EQ(Ultimo(e, T::Estado), "Capitán movido");
    // The player's name is joined directly to the text, with no space before it and its padding
    // blanks kept.
    EXPECT_EQ(Texto(e, T::Registro), "Capitán movido. Le toca jugar aAzul           ");
    EXPECT_EQ(m.p.Valor(3, 3), 8);
    EXPECT_EQ(m.p.Valor(3, 2), 0);
    EXPECT_EQ(m.estado.TurnoActual, 1);
    EXPECT_EQ(m.p.SelCol(), 0);
}

// Taking the flag sends Haganado alone, in place of the usual Jug text, and leaves the turn with
// the winner. A win is worth 2 because the score is counted in half points.
TEST(Movimiento, CapturarLaBanderaTerminaSinPasarElTurno) {
    Mesa m(EdicionMini(), 1, I::EnCombate);
    m.p.PonerValor(1, 5, 103);
    m.p.PonerValor(1, 6, 1);
    m.Pulsar(1, 5);
    const auto e = m.Pulsar(1, 6);
    EXPECT_EQ(Texto(e, T::Envio), "Haganado|");
    EXPECT_EQ(Cuenta(e, T::Envio), 1);
    EXPECT_TRUE(m.estado.PartidaTerminada);
    EXPECT_EQ(m.estado.MediosPuntos[1], 2);
    EXPECT_EQ(m.estado.TurnoActual, 1);
    ASSERT_EQ(Cuenta(e, T::Caja), 1);
    for (const auto& x : e)
        if (x.tipo == T::Caja) {
            EXPECT_EQ(x.titulo, "Ha ganado");
            EXPECT_EQ(x.texto, "¡Enhorabuena, ha capturado la bandera enemiga!");
        }
    m.p.Escape();
    EXPECT_TRUE(m.Tomar().empty()) << "no pass once the game is over";
    EXPECT_EQ(m.estado.TurnoActual, 1);
}

// Escape names the first piece able to move, searching by columns: the commander on A3 is reported
// although the lieutenant on C3 is free too. With nothing able to move, it passes the turn and
// tells the other side.
TEST(Busqueda, OrdenDeColumnasYPiezasEncerradas) {
    Mesa m(EdicionMini(), 0, I::EnCombate);
    PartidaEstratega& p = m.p;
    // Column 1: flag on A1 boxed in by bombs; a lieutenant on A3 free to move.
    p.PonerValor(1, 1, 1);
    p.PonerValor(1, 2, 2);
    p.PonerValor(2, 1, 2);
    p.PonerValor(3, 3, 7);
    p.PonerValor(1, 3, 9);
    p.Escape();
    EXPECT_EQ(Texto(m.Tomar(), T::Registro), "Puede mover el Comandante de A3.");
    // Box every movable piece in: the comandante by own pieces, the lieutenant by water and pieces.
    p.PonerValor(1, 4, 2);
    p.PonerValor(2, 3, 2);
    p.PonerValor(3, 3, 0);
    p.PonerValor(2, 3, 2);
    p.Escape();
    const auto pasa = m.Tomar();
    EXPECT_EQ(Texto(pasa, T::Registro), "Pasa el turno al otro jugador. Le toca mover a " + NombreAzul);
    EXPECT_EQ(Texto(pasa, T::Envio), "Pasaturno|");
    EXPECT_EQ(m.estado.TurnoActual, 1);
    EXPECT_FALSE(p.Escape()) << "out of turn the board does not take the keyboard";
    const auto fuera = m.Tomar();
    EXPECT_EQ(Texto(fuera, T::Estado), "No es su turno de jugar.");
    EXPECT_EQ(Cuenta(fuera, T::Envio), 0);
}

// Bombs fill the whole zone except G3, so the sergeant's only way out is G4, held by a blue
// marshal. An enemy cell counts as a move even though this attack would be lost.
TEST(Busqueda, UnaPiezaJuntoAUnEnemigoPuedeMover) {
    Mesa m(EdicionMini(), 0, I::EnCombate);
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 3; ++r) m.p.PonerValor(c, r, 2);
    m.p.PonerValor(7, 3, 6);
    m.p.PonerValor(7, 4, 112);
    m.p.Escape();
    EXPECT_EQ(Texto(m.Tomar(), T::Registro), "Puede mover el Sargento de G3.");
}
