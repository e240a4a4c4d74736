/*
 * Checks what a board does with texts from the other player: the army, readiness, moves, passes
 * and the end of the game, including texts cut in pieces, joined together, malformed or out of
 * turn. A Mesa receives raw text through its separator, which holds back incomplete messages, and
 * the test then inspects the board, the turn and whatever the player was told. Cells travel in the
 * sender's view and are turned on arrival, so red's A1 is G8 on blue's small board. A move counts
 * only on the sender's turn, which is why tests seated as blue set TurnoActual to 0 before
 * receiving one.
 */
#include <gtest/gtest.h>

#include "ayudas.h"

using namespace quintaval;
using namespace quintaval::estratega;
using namespace quintaval::estratega::pruebas;
using T = Dicho::Tipo;
using I = Mesa::Inicio;

namespace {

// Drops the six characters of "Datos|", leaving the fields of four characters each; it suits only
// army texts.
std::string Campos(const std::string& mensaje) { return mensaje.substr(6); }

}  // namespace

// An army is sent from the top right cell of the zone down to A1, and the receiver fills its enemy
// rows from the first cell onward. Checking the first field, the last and then every enemy cell
// against Girar catches a mirrored or shifted layout in either edition.
TEST(Ejercito, MensajeYDondeCaeCadaCampo) {
    for (const Edicion* ed : {&EdicionMini(), &EdicionCompleta()}) {
        Mesa rojo(*ed, 0, I::Desplegada);
        // Make the first field recognisable: swap a miner into the top right cell of the zone.
        for (int c = 1; c <= ed->NumColumnas; ++c)
            for (int r = 1; r <= ed->FilasZona; ++r)
                if (rojo.p.Valor(c, r) == 5) {
                    // The first miner found trades places with the corner piece. Later miners only
                    // swap a 5 for a 5, so the army keeps its piece counts and stays valid.
                    rojo.p.PonerValor(c, r, rojo.p.Valor(ed->NumColumnas, ed->FilasZona));
                    rojo.p.PonerValor(ed->NumColumnas, ed->FilasZona, 5);
                }
        const std::string m = rojo.p.MensajeEjercito();
        // The length includes the key: 6 + 21 * 4 = 90 characters in the small edition and 6 + 40
        // * 4 = 166 in the full one.
        ASSERT_EQ(int(m.size()), ed->LargoEjercito());
        EXPECT_EQ(m.substr(0, 10), "Datos|005,");
        Mesa azul(*ed, 1);
        const auto e = azul.Recibir(m);
        EXPECT_EQ(Cuenta(e, T::Caja), 0);
        EXPECT_EQ(Texto(e, T::Registro), "El otro jugador ya ha colocado su ejército y está esperando");
        // First field: the sender's top right cell of its zone, here the first cell of the enemy rows.
        const int primera = ed->NumFilas - ed->FilasZona + 1;
        EXPECT_EQ(azul.p.Valor(1, primera), 5);
        // Last field: the sender's A1 (its flag), here the top right cell.
        EXPECT_EQ(azul.p.Valor(ed->NumColumnas, ed->NumFilas), 1);
        for (int c = 1; c <= ed->NumColumnas; ++c)
            for (int r = 1; r <= ed->NumFilas; ++r) {
                const auto [cs, rs] = azul.p.Girar(c, r);
                // Only the enemy rows are compared, because this table was created without
                // deploying an army of its own.
                if (r >= primera) {
                    EXPECT_EQ(azul.p.Valor(c, r), rojo.p.Valor(cs, rs));
                }
            }
        // Listo() is indexed by seat: receiving red's army marks seat 0.
        EXPECT_TRUE(azul.p.Listo()[0]);
    }
}

// The index campo counts from 0, and valor has to be four characters with its comma, so that the
// text keeps its length and is refused for its content rather than held back as incomplete.
struct CasoEjercitoMalo {
    const char* nombre;
    size_t campo;
    std::string valor;
};
class EjercitoMalo : public testing::TestWithParam<CasoEjercitoMalo> {};

TEST_P(EjercitoMalo, UnaCajaDeErrorYNadaGuardado) {
    const auto& k = GetParam();
    std::string campos = Campos(EjercitoDe(EdicionMini(), 0));
    // Field k starts at character 4 * k: field 3 covers characters 12 to 15, and field 20, the
    // last of the small edition, covers 80 to 83.
    campos.replace(4 * k.campo, 4, k.valor);
    Mesa azul(EdicionMini(), 1);
    const auto e = azul.Recibir("Datos|" + campos);
    EXPECT_EQ(Cuenta(e, T::Caja), 1);
    EXPECT_EQ(Texto(e, T::Caja), "Error en el procedimiento de recepción  de datos.");
    // No enemy cell may be filled, not even by the good fields that come before the bad one. With
    // the fault in field 20, twenty fields precede it, so the army has to be judged whole before
    // it is stored.
    for (int c = 1; c <= 7; ++c)
        for (int r = 6; r <= 8; ++r) EXPECT_EQ(azul.p.Valor(c, r), 0);
    EXPECT_FALSE(azul.p.Listo()[0]);
}

// Each value breaks the army in its own way: 105 is a blue piece inside red's army, 013 is a bomb
// state that only exists after a fight, and 012 in field 20 replaces the flag, which upsets the
// counts although the rank itself exists.
INSTANTIATE_TEST_SUITE_P(
    Rechazos, EjercitoMalo,
    testing::Values(CasoEjercitoMalo{"PiezaDelReceptor", 0, "105,"}, CasoEjercitoMalo{"Vacia", 3, "000,"},
                    CasoEjercitoMalo{"Agua", 3, "-01,"}, CasoEjercitoMalo{"BombaExplotada", 3, "013,"},
                    CasoEjercitoMalo{"RangoInexistente", 3, "014,"}, CasoEjercitoMalo{"Decimal", 3, "4.5,"},
                    CasoEjercitoMalo{"CuentaDistinta", 20, "012,"}, CasoEjercitoMalo{"Sargento", 5, "006,"},
                    CasoEjercitoMalo{"SinCifras", 5, "abc,"}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(Ejercito, ConListoYTextoSobranteNoHayCajasDeError) {
    Mesa azul(EdicionMini(), 1);
    azul.estado.Nombre = {NombreRojo, NombreAzul};
    // Datos and Listo joined, then eight extra characters on top (a 92-character tail).
    const auto e = azul.Recibir(EjercitoDe(EdicionMini(), 0) + "Listo|12");
    EXPECT_EQ(Cuenta(e, T::Caja), 0);
    EXPECT_EQ(azul.p.Valor(7, 8), 1);
    EXPECT_TRUE(azul.p.ListoRecibido());
    // Same sequence as when the two arrive apart: the army line, then the readiness line.
    ASSERT_EQ(Cuenta(e, T::Registro), 2);
    EXPECT_EQ(e.back().texto, "El otro jugador ha terminado de colocar su ejército y está esperando.");
}

// Once stored, an army is final for that game: a second one, though well formed, is ignored
// without any notice to the player.
TEST(Ejercito, SoloUnoPorPartida) {
    Mesa azul(EdicionMini(), 1);
    azul.Recibir(EjercitoDe(EdicionMini(), 0));
    Mesa otro(EdicionMini(), 0, I::Desplegada);
    // A constant in place of random numbers makes the shuffled army the same on each run.
    otro.p.ColocarAlAzar([] { return 0.5; });
    EXPECT_TRUE(azul.Recibir(otro.p.MensajeEjercito()).empty());
    EXPECT_EQ(azul.p.Valor(7, 8), 1);
}

// Readiness that arrives before the army is remembered but starts nothing. The army alone then
// opens the combat, without a second Listo, and both notices appear in the order they would have
// had.
TEST(Ejercito, ListoSinEjercitoNoEmpiezaElCombate) {
    Mesa azul(EdicionMini(), 1, I::Desplegada);
    azul.estado.Nombre = {NombreRojo, NombreAzul};
    azul.p.TerminarDespliegue();
    azul.p.EnviarEjercito();
    // Empties what the table has said so far, so that the checks below see only the reactions to
    // received texts.
    azul.Tomar();
    EXPECT_TRUE(azul.Recibir("Listo|").empty());
    EXPECT_FALSE(azul.p.EnCombate());
    // The army then completes both steps, in the order of separate arrivals.
    const auto e = azul.Recibir(EjercitoDe(EdicionMini(), 0));
    ASSERT_EQ(Cuenta(e, T::Caja), 2);
    EXPECT_TRUE(azul.p.EnCombate());
    std::vector<std::string> cajas;
    for (const auto& x : e)
        if (x.tipo == T::Caja) cajas.push_back(x.texto);
    EXPECT_EQ(cajas[0], "Ambos jugadores están listos para empezar el combate,  le toca mover al otro jugador.");
    EXPECT_EQ(cajas[1], "Ambos jugadores están listos para empezar a jugar,  le toca al otro jugador.");
}

// Where the small edition shows two boxes when both sides are ready, the full one shows only the
// combat box. Red is told that it is its turn, since seat 0 opens the game.
TEST(Ejercito, LaEdicionCompletaNoMuestraLaCajaDeListo) {
    Mesa rojo(EdicionCompleta(), 0, I::Desplegada);
    rojo.p.TerminarDespliegue();
    rojo.p.EnviarEjercito();
    EXPECT_EQ(Texto(rojo.Tomar(), T::Caja), "Espere a que el otro jugador termine de colocar su ejército");
    EXPECT_TRUE(rojo.p.Esperando());
    const auto e = rojo.Recibir(EjercitoDe(EdicionCompleta(), 1) + "Listo|");
    EXPECT_EQ(Cuenta(e, T::Caja), 1);
    EXPECT_EQ(Texto(e, T::Caja), "Ambos jugadores están listos para empezar el combate,  es su turno.");
    EXPECT_FALSE(rojo.p.Esperando());
    EXPECT_TRUE(rojo.p.EnCombate());
}

TEST(Reensamblado, ElEjercitoPartidoSeJuntaYLoQueNoSigueSeDescarta) {
    Mesa azul(EdicionCompleta(), 1);
    // The whole text is 166 + 6 = 172 characters, delivered as 50, 60 and 62. After the second
    // piece only 110 have arrived, so the army is still incomplete.
    const std::string m = EjercitoDe(EdicionCompleta(), 0) + "Listo|";
    EXPECT_TRUE(azul.Recibir(m.substr(0, 50)).empty());
    // The held text keeps its key, so the following pieces can simply be joined to it.
    EXPECT_EQ(azul.separador.Retenido(), m.substr(0, 50));
    azul.Recibir(m.substr(50, 60));
    EXPECT_FALSE(azul.p.EjercitoRecibido());
    // The last piece completes the army and carries all of Listo, so both are handled in this one
    // call and nothing stays held.
    azul.Recibir(m.substr(110));
    EXPECT_TRUE(azul.p.EjercitoRecibido());
    EXPECT_TRUE(azul.p.ListoRecibido());
    EXPECT_TRUE(azul.separador.Retenido().empty());
    // A tail followed by a text that starts a new message is dropped.
    Mesa otra(EdicionCompleta(), 1);
    otra.Recibir("Datos|001,");
    otra.Recibir("Nombre|x");
    EXPECT_TRUE(otra.separador.Retenido().empty());
}

// Red's step from A1 to A2 is shown as G8 to G7 on the small board and as J10 to J9 on the full
// one. The box speaks only of "una ficha": a plain move does not reveal the rank, while the attack
// texts do.
TEST(Jugada, LosEjemplosDeAmbasEdiciones) {
    struct Caso {
        const Edicion* ed;
        int c1, r1, c2, r2;
        std::string caja;
    };
    for (const Caso& k :
         {Caso{&EdicionMini(), 7, 8, 7, 7, "Rojo            mueve una ficha de G8 a G7. Es su turno."},
          Caso{&EdicionCompleta(), 10, 10, 10, 9, "Rojo            mueve una ficha de J10 a J9. Es su turno."}}) {
        Mesa azul(*k.ed, 1, I::EnCombate);
        azul.estado.TurnoActual = 0;
        azul.p.PonerValor(k.c1, k.r1, 7);
        const auto e = azul.Recibir("Jug|01,01,01,02,01,");
        EXPECT_EQ(Texto(e, T::Caja), k.caja);
        EXPECT_EQ(azul.p.Valor(k.c2, k.r2), 7);
        EXPECT_EQ(azul.p.Valor(k.c1, k.r1), 0);
        EXPECT_EQ(azul.estado.TurnoActual, 1);
    }
}

// The cases share one board and build on each other. The first attack turns blue's bomb on D5 into
// an exploded one, so the same message sent again gets a different text, and the miner then beats
// that same bomb.
TEST(Jugada, TextosDeCadaCodigo) {
    Mesa azul(EdicionMini(), 1, I::EnCombate);
    azul.estado.TurnoActual = 0;
    azul.p.PonerValor(4, 6, 12);
    azul.p.PonerValor(4, 5, 102);
    EXPECT_EQ(Texto(azul.Recibir("Jug|04,03,04,04,00,"), T::Caja),
              "Rojo            avanza con un Mariscal de D6 contra la bomba de D5 y resulta muerto. Es su turno.");
    // Each accepted move hands the turn to blue, so it is given back to red before the next
    // message.
    azul.estado.TurnoActual = 0;
    azul.p.PonerValor(4, 6, 12);
    EXPECT_EQ(Texto(azul.Recibir("Jug|04,03,04,04,00,"), T::Caja),
              "Rojo            ataca con un Mariscal de D6 al Bomba de D5 pero es derrotado. Es su turno.");
    azul.estado.TurnoActual = 0;
    azul.p.PonerValor(4, 6, 5);
    EXPECT_EQ(Texto(azul.Recibir("Jug|04,03,04,04,01,"), T::Caja),
              "Rojo            ataca con un Minador de D6 al Bomba de D5 y le vence. Es su turno.");
    azul.estado.TurnoActual = 0;
    azul.p.PonerValor(4, 6, 0);
    // Both miners are placed afresh for the draw: red's on D4, sent as D5, and blue's on D3, sent
    // as D6.
    azul.p.PonerValor(4, 4, 5);
    azul.p.PonerValor(4, 3, 105);
    EXPECT_EQ(
        Texto(azul.Recibir("Jug|04,05,04,06,02,"), T::Caja),
        "Rojo            ataca con un Minador de D4 contra otro  Minador de D3 y ambos son destruídos. Es su turno.");
    EXPECT_EQ(azul.p.Valor(4, 3), 0);
    EXPECT_EQ(azul.p.Valor(4, 4), 0);
}

// In turno, 0 is red's turn and 1 is blue's. The cases with 0 get past the turn check, so
// something in the move itself has to refuse them.
struct CasoJugadaIgnorada {
    const char* nombre;
    std::string mensaje;
    int turno;
};
class JugadaIgnorada : public testing::TestWithParam<CasoJugadaIgnorada> {};

TEST_P(JugadaIgnorada, NiTableroNiTurnoCambian) {
    const auto& k = GetParam();
    // Blue's view: a red lieutenant on D6 (sent as D3), a red bomb on E6 (E3),
    // a red flag on C6 (C3), red piece on D7 (D2), blue piece on D5 (D4), water on B5.
    Mesa azul(EdicionMini(), 1, I::EnCombate);
    azul.estado.TurnoActual = k.turno;
    azul.p.PonerValor(4, 6, 7);
    azul.p.PonerValor(5, 6, 2);
    azul.p.PonerValor(3, 6, 1);
    azul.p.PonerValor(4, 7, 9);
    azul.p.PonerValor(4, 5, 108);
    // The board is copied before the message so that the comparison covers all of it, not just the
    // cells named in the move.
    const auto antes = azul.Tablero();
    EXPECT_TRUE(azul.Recibir(k.mensaje).empty());
    EXPECT_EQ(azul.estado.TurnoActual, k.turno);
    EXPECT_EQ(azul.Tablero(), antes);
}

// Cells are in red's view: origin 03,03 is E6 here, the bomb; 05,03 is C6, the flag; 04,04 is D5,
// blue's own piece; and destination 06,04 is B5, water.
INSTANTIATE_TEST_SUITE_P(Rechazos, JugadaIgnorada,
                         testing::Values(CasoJugadaIgnorada{"FueraDeTurno", "Jug|04,03,04,04,01,", 1},
                                         CasoJugadaIgnorada{"FueraDelTablero", "Jug|04,03,04,00,01,", 0},
                                         CasoJugadaIgnorada{"ColumnaGrande", "Jug|99,03,04,04,01,", 0},
                                         CasoJugadaIgnorada{"OrigenVacio", "Jug|01,01,01,02,01,", 0},
                                         CasoJugadaIgnorada{"OrigenDelReceptor", "Jug|04,04,04,03,01,", 0},
                                         CasoJugadaIgnorada{"OrigenBomba", "Jug|03,03,03,04,01,", 0},
                                         CasoJugadaIgnorada{"OrigenBandera", "Jug|05,03,05,04,01,", 0},
                                         CasoJugadaIgnorada{"DestinoAgua", "Jug|04,03,06,04,01,", 0},
                                         CasoJugadaIgnorada{"DestinoPropioDelEmisor", "Jug|04,03,04,02,01,", 0},
                                         CasoJugadaIgnorada{"VacioConCodigoCero", "Jug|04,03,03,03,00,", 0},
                                         CasoJugadaIgnorada{"Decimales", "Jug|4.5,3,04,04,01,", 0},
                                         CasoJugadaIgnorada{"Pasaturno", "Pasaturno|", 1}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// This differs from a refused move, which leaves the turn alone too. With a valid origin and
// destination but the unknown code 07, the turn passes to blue, no box is shown and no piece
// moves.
TEST(Jugada, CodigoDesconocidoPasaElTurnoSinTocarElTablero) {
    Mesa azul(EdicionMini(), 1, I::EnCombate);
    azul.estado.TurnoActual = 0;
    azul.p.PonerValor(4, 6, 7);
    azul.p.PonerValor(4, 5, 108);
    const auto e = azul.Recibir("Jug|04,03,04,04,07,");
    EXPECT_EQ(Cuenta(e, T::Caja), 0);
    EXPECT_EQ(azul.estado.TurnoActual, 1);
    EXPECT_EQ(azul.p.Valor(4, 6), 7);
    EXPECT_EQ(azul.p.Valor(4, 5), 108);
}

TEST(Jugada, PartidaEnDosTrozosYTrasElFinSeIgnora) {
    Mesa azul(EdicionMini(), 1, I::EnCombate);
    azul.estado.TurnoActual = 0;
    azul.p.PonerValor(7, 8, 7);
    // A move needs 15 characters after its key; 7 come here and the other 8 in the next text.
    EXPECT_TRUE(azul.Recibir("Jug|01,01,0").empty());
    EXPECT_EQ(Cuenta(azul.Recibir("1,02,01,"), T::Caja), 1);
    EXPECT_EQ(azul.p.Valor(7, 7), 7);
    // The turn goes back to red and the move, from G7 to G6, starts on red's piece, so the
    // finished game is the reason it is ignored.
    azul.estado.TurnoActual = 0;
    azul.estado.PartidaTerminada = true;
    EXPECT_TRUE(azul.Recibir("Jug|01,02,01,03,01,").empty());
}

// Red begins on turn here, so both texts are first refused as coming from a player who is not
// playing. They take effect only once the turn is set to 1.
TEST(Fin, HaganadoYPasaturnoSoloDelOtroEnSuTurno) {
    Mesa rojo(EdicionMini(), 0, I::EnCombate);
    EXPECT_TRUE(rojo.Recibir("Haganado|").empty());
    EXPECT_TRUE(rojo.Recibir("Pasaturno|").empty());
    rojo.estado.TurnoActual = 1;
    const auto pasa = rojo.Recibir("Pasaturno|");
    EXPECT_EQ(Texto(pasa, T::Registro), "El otro jugador no puede mover y pasa el turno. Rojo es su turno.");
    EXPECT_EQ(rojo.estado.TurnoActual, 0);
    rojo.estado.TurnoActual = 1;
    const auto e = rojo.Recibir("Haganado|");
    ASSERT_EQ(Cuenta(e, T::Caja), 1);
    for (const auto& x : e)
        if (x.tipo == T::Caja) {
            EXPECT_EQ(x.titulo, "Ha perdido");
            EXPECT_EQ(x.texto, NombreAzul +
                                   " ha conseguido capturar la bandera, ganando la partida.\r\nPulse sobre el tablero "
                                   "para continuar.");
        }
    EXPECT_EQ(rojo.estado.MediosPuntos[1], 2);
    EXPECT_TRUE(rojo.estado.PartidaTerminada);
    // The turn stays with the winner, so the repeated Haganado below passes the turn check and is
    // refused because the game is over; otherwise the points would be added twice.
    EXPECT_EQ(rojo.estado.TurnoActual, 1);
    EXPECT_TRUE(rojo.Recibir("Haganado|").empty());
    EXPECT_EQ(rojo.estado.MediosPuntos[1], 2);
}

// Lengths count the characters after the key. A move has five fields of three, 15; a shown piece
// takes 4 + 32 = 36; an attack adds four cell numbers of three characters each, 12 + 36 = 48.
TEST(TablaMensajes, CadaEtiquetaNombraSuClaveYSuFormaEnAmbasEdiciones) {
    struct Caso {
        EtiquetaEstratega etiqueta;
        std::string_view clave;
        int largoMini, largoCompleta;
        bool negociado = false;  // read only once fair play is agreed
    };
    using E = EtiquetaEstratega;
    for (const Caso& k :
         {Caso{E::Listo, "Listo|", 0, 0}, Caso{E::Haganado, "Haganado|", 0, 0}, Caso{E::Jugada, "Jug|", 15, 15},
          Caso{E::Datos, "Datos|", 84, 160}, Caso{E::Pasaturno, "Pasaturno|", 0, 0},
          Caso{E::Compromisos, "Compromisos|", 21 * 64, 40 * 64, true}, Caso{E::Ataque, "Ataque|", 48, 48, true},
          Caso{E::Defensa, "Defensa|", 36, 36, true}, Caso{E::Apertura, "Apertura|", 21 * 36, 40 * 36, true}}) {
        EXPECT_EQ(TextoEtiqueta(k.etiqueta), k.clave);
        for (const Edicion* ed : {&EdicionMini(), &EdicionCompleta()}) {
            const std::vector<TipoMensaje> tabla = MensajesEstratega(*ed);
            ASSERT_EQ(tabla.size(), 9u);
            // The table is indexed by the label's numeric value, so the enumerators and the rows
            // must keep the same order.
            const TipoMensaje& tipo = tabla[size_t(k.etiqueta)];
            EXPECT_EQ(tipo.Clave, k.clave);
            EXPECT_EQ(tipo.Negociado, k.negociado) << k.clave;
            EXPECT_EQ(tipo.Largo, ed == &EdicionMini() ? k.largoMini : k.largoCompleta) << k.clave;
            EXPECT_EQ(EtiquetaDe(Mensaje{&tipo, {}}), k.etiqueta);
        }
    }
    // A message type with a key outside this game's table has to yield no label instead of a wrong
    // one.
    const TipoMensaje ajeno{"Nombre|"};
    EXPECT_EQ(EtiquetaDe(Mensaje{&ajeno, {}}), std::nullopt);
}
