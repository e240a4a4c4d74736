#include <gtest/gtest.h>

#include "ayudas.h"

using namespace quintaval::estratega;
using namespace quintaval::estratega::prueba;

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
    Partida p = [] {
        Partida q = EnCombate(EdicionMini(), 0);
        q.PonerValor(1, 1, 4);
        q.PonerValor(3, 1, 8);
        q.PonerValor(4, 1, 1);
        q.PonerValor(5, 1, 2);
        q.PonerValor(6, 1, 13);
        q.PonerValor(3, 2, 107);
        return q;
    }();
    std::string Clic(int c, int r) { return p.Pulsar(c, r).estado; }
};

TEST_F(Seleccion, RechazosDeLaPrimeraCasilla) {
    EXPECT_EQ(Clic(3, 2), "No puede mover fichas del otro jugador");
    EXPECT_EQ(Clic(4, 1), "La bandera no se puede mover");
    EXPECT_EQ(Clic(5, 1), "Las bombas no se pueden mover");
    EXPECT_EQ(Clic(6, 1), "Las bombas no se pueden mover");
    EXPECT_EQ(Clic(2, 2), "Casilla vacía");
    EXPECT_EQ(Clic(2, 4), "Casilla vacía");
    EXPECT_EQ(p.SelCol, 0);
    p.TurnoActual = 1;
    EXPECT_EQ(Clic(3, 1), "No es su turno de jugar.");
    EXPECT_EQ(p.SelCol, 0);
}

TEST_F(Seleccion, RechazosDelDestino) {
    EXPECT_EQ(Clic(3, 1), "Capitán seleccionado.");
    EXPECT_EQ(Clic(3, 1), "Selección cancelada");
    EXPECT_EQ(p.SelCol, 0);
    Clic(3, 1);
    EXPECT_EQ(Clic(4, 1), "No puede atacar a miembros de su propio ejército. Selección cancelada.");
    EXPECT_EQ(p.SelCol, 0);
    Clic(3, 1);
    EXPECT_EQ(Clic(5, 1), "Un Capitán no puede moverse más de una casilla en un turno ni mover en diagonal.")
        << "an own piece two cells away is refused by the move test first";
    EXPECT_EQ(Clic(4, 2), "Un Capitán no puede moverse más de una casilla en un turno ni mover en diagonal.");
    EXPECT_EQ(p.SelCol, 3) << "a refused move keeps the selection";
    const auto ataque = p.Pulsar(3, 2);
    EXPECT_EQ(ataque.accion, Accion::Atacar);
    EXPECT_EQ(ataque.estado, "El Capitán se enfrenta a un Teniente y sale vencedor.");
    EXPECT_EQ(ataque.mensaje, "Jug|03,01,03,02,01,");
}

TEST_F(Seleccion, AlAguaSeCancela) {
    p.PonerValor(2, 3, 9);
    Clic(2, 3);
    EXPECT_EQ(Clic(2, 4), "No se pueden mover fichas al agua. selección cancelada.");
    EXPECT_EQ(p.SelCol, 0);
}

TEST_F(Seleccion, ElExploradorCorrePeroNoSaltaNiVaEnDiagonal) {
    Clic(1, 1);
    EXPECT_EQ(Clic(2, 2), "No se puede mover en diagonal.");
    const auto carrera = p.Pulsar(1, 8);
    EXPECT_EQ(carrera.accion, Accion::Mover);
    EXPECT_EQ(carrera.mensaje, "Jug|01,01,01,08,01,");
    // Across the row: C1 holds the captain.
    EXPECT_EQ(Clic(4, 1), "Hay algún obstáculo en el camino a recorrer que impide llegar hasta ahí");
    // Through water: a scout on B3 to B8 crosses B4 and B5.
    p.PonerValor(2, 3, 4);
    p.SelCol = 0;
    Clic(2, 3);
    EXPECT_EQ(Clic(2, 8), "Hay algún obstáculo en el camino a recorrer que impide llegar hasta ahí");
    // Onto an enemy at the end of a free run: an attack.
    p.PonerValor(7, 8, 112);
    p.PonerValor(7, 1, 4);
    p.SelCol = 0;
    Clic(7, 1);
    EXPECT_EQ(p.Pulsar(7, 8).accion, Accion::Atacar);
}

struct CasoCambio {
    const char* nombre;
    int atacante, defensor, resultado, origenDespues, destinoDespues;
};
class CambioTablero : public testing::TestWithParam<CasoCambio> {};

TEST_P(CambioTablero, DelLadoDelAtacanteYDelQueRecibe) {
    const auto& k = GetParam();
    // Attacker's side: red on C3 attacks the blue piece on C4... in the small
    // board C4 is free land, D4 too; use D3 -> D4.
    Partida rojo = EnCombate(EdicionMini(), 0);
    rojo.PonerValor(4, 3, k.atacante);
    rojo.PonerValor(4, 4, 100 + k.defensor);
    rojo.Pulsar(4, 3);
    const auto clic = rojo.Pulsar(4, 4);
    ASSERT_EQ(clic.accion, Accion::Atacar);
    ASSERT_EQ(clic.jugada.resultado, k.resultado);
    const auto e = rojo.AplicarJugadaPropia(clic.jugada);
    EXPECT_EQ(Texto(e, Efecto::Tipo::Registro), "Le toca jugar a" + NombreAzul);
    EXPECT_EQ(rojo.Valor(4, 3), k.origenDespues);
    EXPECT_EQ(rojo.Valor(4, 4), k.destinoDespues == 0 ? 0 : k.destinoDespues);
    EXPECT_EQ(rojo.TurnoActual, 1);
    // Receiver's side: the same board turned, the move as it travels.
    Partida azul = EnCombate(EdicionMini(), 1);
    azul.TurnoActual = 0;
    azul.PonerValor(4, 6, k.atacante);
    azul.PonerValor(4, 5, 100 + k.defensor);
    Despacho d(azul);
    const auto r = d.Procesar(clic.mensaje);
    EXPECT_EQ(Cuenta(r, Efecto::Tipo::Caja), 1);
    EXPECT_EQ(azul.Valor(4, 6), k.origenDespues);
    EXPECT_EQ(azul.Valor(4, 5), k.destinoDespues);
    EXPECT_EQ(azul.TurnoActual, 1);
}

INSTANTIATE_TEST_SUITE_P(Codigos, CambioTablero,
                         testing::Values(CasoCambio{"GanaYOcupa", 9, 7, 1, 0, 9},
                                         CasoCambio{"MuereAnteMayor", 7, 9, 0, 0, 109},
                                         CasoCambio{"BombaExplota", 11, 2, 0, 0, 113},
                                         CasoCambio{"BombaExplotadaSigue", 11, 13, 0, 0, 113},
                                         CasoCambio{"MinadorDesactiva", 5, 2, 1, 0, 5},
                                         CasoCambio{"IgualesSeDestruyen", 12, 12, 2, 0, 0}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(Movimiento, PlanoDejaTextosConElNombreRellenoYPasaElTurno) {
    Partida p = EnCombate(EdicionMini(), 0);
    p.PonerValor(3, 2, 8);
    p.Pulsar(3, 2);
    const auto clic = p.Pulsar(3, 3);
    ASSERT_EQ(clic.accion, Accion::Mover);
    EXPECT_EQ(clic.mensaje, "Jug|03,02,03,03,01,");
    const auto e = p.AplicarJugadaPropia(clic.jugada);
    EXPECT_EQ(Texto(e, Efecto::Tipo::Estado), "Capitán movido");
    EXPECT_EQ(Texto(e, Efecto::Tipo::Registro), "Capitán movido. Le toca jugar aAzul           ");
    EXPECT_EQ(p.Valor(3, 3), 8);
    EXPECT_EQ(p.Valor(3, 2), 0);
    EXPECT_EQ(p.TurnoActual, 1);
    EXPECT_EQ(p.SelCol, 0);
}

TEST(Movimiento, CapturarLaBanderaTerminaSinPasarElTurno) {
    Partida p = EnCombate(EdicionMini(), 1);
    p.PonerValor(1, 5, 103);
    p.PonerValor(1, 6, 1);
    p.Pulsar(1, 5);
    const auto clic = p.Pulsar(1, 6);
    ASSERT_EQ(clic.accion, Accion::Capturar);
    EXPECT_EQ(clic.mensaje, "Haganado|");
    const auto e = p.AplicarCaptura();
    EXPECT_TRUE(p.PartidaTerminada);
    EXPECT_EQ(p.Marcador[1], 1);
    EXPECT_EQ(p.TurnoActual, 1);
    EXPECT_EQ(e[0].titulo, "Ha ganado");
    EXPECT_EQ(e[0].texto, "¡Enhorabuena, ha capturado la bandera enemiga!");
    EXPECT_EQ(p.Escape().tipo, RespuestaEsc::Tipo::Nada) << "no pass once the game is over";
}

TEST(Busqueda, OrdenDeColumnasYPiezasEncerradas) {
    Partida p = EnCombate(EdicionMini(), 0);
    // Column 1: flag on A1 boxed in by bombs; a lieutenant on A3 free to move.
    p.PonerValor(1, 1, 1);
    p.PonerValor(1, 2, 2);
    p.PonerValor(2, 1, 2);
    p.PonerValor(3, 3, 7);
    p.PonerValor(1, 3, 9);
    EXPECT_EQ(p.Escape().texto, "Puede mover el Comandante de A3.");
    // Box every movable piece in: the comandante by own pieces, the lieutenant by water and pieces.
    p.PonerValor(1, 4, 2);
    p.PonerValor(2, 3, 2);
    p.PonerValor(3, 3, 0);
    p.PonerValor(2, 3, 2);
    const auto pasa = p.Escape();
    EXPECT_EQ(pasa.tipo, RespuestaEsc::Tipo::Pasar);
    EXPECT_EQ(pasa.texto, "Pasa el turno al otro jugador. Le toca mover a " + NombreAzul);
    EXPECT_EQ(pasa.mensaje, "Pasaturno|");
    EXPECT_EQ(p.TurnoActual, 1);
    EXPECT_EQ(p.Escape().tipo, RespuestaEsc::Tipo::NoEsTurno);
}

TEST(Busqueda, UnaPiezaJuntoAUnEnemigoPuedeMover) {
    Partida p = EnCombate(EdicionMini(), 0);
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 3; ++r) p.PonerValor(c, r, 2);
    p.PonerValor(7, 3, 6);
    p.PonerValor(7, 4, 112);
    EXPECT_EQ(p.Escape().texto, "Puede mover el Sargento de G3.");
}
