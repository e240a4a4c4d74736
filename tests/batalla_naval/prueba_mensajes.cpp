/*
 * Checks the naval battle's text messages in three layers. Plain tests take the codecs for fleets
 * and shots by themselves, CorteNaval feeds a Separador with arrivals split or joined as a network
 * may deliver them, and Despacho gives whole texts to a PartidaPrueba and looks at the rules, log,
 * boxes, sounds and boards that result. The layers build on one another: the order in which
 * messages of one text are cut out explains why readiness may precede its fleet and victory its
 * last hit. Index 0 is the other player and 1 the local one in turns and points.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ayudas.h"

using namespace quintaval::bar;
using namespace quintaval::bar::pruebas;
using quintaval::Mensaje;

TEST(Flota, ElMensajeLlevaLosSieteHuecosEnOrden) {
    ReglasBAR r;
    ColocarFlota(r, FlotaNormal);
    const std::string flota = CodificarFlota(r);
    // Six characters of "Datos|" and seven groups of five: 6 + 7 * 5 = 41.
    ASSERT_EQ(flota.size(), 41u);
    // Every number travels as one character, its value plus 40. The first group is slot 11 from
    // 1,1 to 5,1, so 11 becomes char(51), 1 becomes char(41) and 5 becomes char(45).
    EXPECT_EQ(flota.substr(0, 11), std::string("Datos|") + char(51) + char(41) + char(41) + char(45) + char(41));
    EXPECT_EQ(flota.substr(6), Grupos(GruposNormales()));
    // The decoder takes the groups without the "Datos|" key, hence the cut at 6 here and in the
    // tests below.
    const auto decodificada = DecodificarFlota(flota.substr(6));
    ASSERT_TRUE(std::holds_alternative<FlotaRival>(decodificada));
    // Own ships sit at 1 to 7 in Barcos(), and the decoded fleet uses the same indexes although
    // the message names the slots 11 to 17.
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(std::get<FlotaRival>(decodificada).Coor[size_t(i)], r.Barcos()[size_t(i)].Coor);
}

TEST(Flota, LaFlotaGuardadaLlenaElTableroEnemigo) {
    ReglasBAR r;
    ASSERT_TRUE(r.GuardarFlota(std::get<FlotaRival>(DecodificarFlota(Grupos(GruposNormales())))));
    // Counts occupied cells from index 1, as columns and rows run from 1 to Lado. A lost or
    // overlapping ship would bring the total below 22.
    int casillas = 0;
    for (int c = 1; c <= Lado; ++c)
        for (int f = 1; f <= Lado; ++f) casillas += r.TableroEnemigo()[size_t(c)][size_t(f)] != 0;
    EXPECT_EQ(casillas, 22);
    // An occupied cell holds the slot number of its ship, not a mere flag, so column 9, row 5
    // belongs to slot 15.
    EXPECT_EQ(r.TableroEnemigo()[9][5], 15);
    // Enemy ships are kept under their slot number, 11 to 17, in the array that holds the own
    // ones. Element 0 of Coor is not a coordinate: the ship runs from 3,7 to 4,7.
    EXPECT_EQ(r.Barcos()[16].Coor, (std::array<int, 5>{0, 3, 7, 4, 7}));
    EXPECT_FALSE(r.GuardarFlota(FlotaRival{}));  // once per game
    // The refused call must leave the stored board as it was.
    EXPECT_EQ(r.TableroEnemigo()[9][5], 15);
}

struct CasoFlotaMala {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores, as gtest demands.
    const char* nombre;
    // Position in the message counted from 0, not the slot: group 6 normally carries slot 17.
    int grupo;
    // Replaces the whole group: slot, then column and row of the first end, then column and row of
    // the last.
    std::array<int, 5> cambio;
};

class FlotaMala : public testing::TestWithParam<CasoFlotaMala> {};

// Starts from a good fleet and spoils one group, so the refusal can come from that group alone.
// Comparing rfind at position 0 with 0 asks for the prefix and leaves the details after it free.
TEST_P(FlotaMala, SeRechazaConElTextoDeError) {
    auto grupos = GruposNormales();
    grupos[size_t(GetParam().grupo)] = GetParam().cambio;
    const auto res = DecodificarFlota(Grupos(grupos));
    ASSERT_TRUE(std::holds_alternative<std::string>(res));
    EXPECT_EQ(std::get<std::string>(res).rfind("Error. Datos actuales: ", 0), 0u);
}

// Most cases break one rule and keep the rest plausible. Slots 10 and 18 lie just outside 11 to
// 17; 1,9 to 3,9 covers three cells where slot 17 has two; 2,9 to 1,9 has the right cells with the
// ends swapped; 3,7 to 3,8 has the right length but crosses slot 16 at 3,7.
INSTANTIATE_TEST_SUITE_P(Mensajes, FlotaMala,
                         testing::Values(CasoFlotaMala{"HuecoPorDebajo", 0, {10, 1, 1, 5, 1}},
                                         CasoFlotaMala{"HuecoPorEncima", 0, {18, 1, 1, 5, 1}},
                                         CasoFlotaMala{"HuecoRepetido", 6, {16, 1, 9, 2, 9}},
                                         CasoFlotaMala{"CoordenadaCero", 6, {17, 0, 9, 1, 9}},
                                         CasoFlotaMala{"CoordenadaOnce", 6, {17, 10, 11, 10, 12}},
                                         CasoFlotaMala{"EnDiagonal", 6, {17, 1, 9, 2, 10}},
                                         CasoFlotaMala{"LargoEquivocado", 6, {17, 1, 9, 3, 9}},
                                         CasoFlotaMala{"ExtremosAlReves", 6, {17, 2, 9, 1, 9}},
                                         CasoFlotaMala{"SobreOtroBarco", 6, {17, 3, 7, 3, 8}}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Flota, ElErrorMuestraLosDatosYElGrupoQueFalla) {
    auto grupos = GruposNormales();
    // From 7,1 to 10,2 both column and row change, so the second group is the one that fails.
    grupos[1] = {12, 7, 1, 10, 2};
    const std::string d = Grupos(grupos);
    // The error quotes the 35 fleet characters only; the "Listo|" after them must not show up in
    // it.
    const auto res = DecodificarFlota(d + "Listo|");
    EXPECT_EQ(std::get<std::string>(res), "Error. Datos actuales: " + d +
                                              " numbarco = 12 recibidos: 0, colocando = Falso, Limpiando = Falso "
                                              "Contadores: 1; 4; 9. Coor: 7; 1; 10; 2");
}

// 34 characters are one short of seven whole groups and give an error, while extra text after the
// 35th is ignored.
TEST(Flota, UnaFlotaCortaEstaIncompleta) {
    const std::string d = Grupos(GruposNormales());
    EXPECT_TRUE(std::holds_alternative<std::string>(DecodificarFlota(d.substr(0, 34))));
    EXPECT_TRUE(std::holds_alternative<FlotaRival>(DecodificarFlota(d + "Listo|")));
}

struct CasoDecodificar {
    std::string p;
    bool valido;
    // Compared only when the text decodes, so the refused cases leave it empty.
    InformeDisparo informe;
};

class DecodificarInforme : public testing::TestWithParam<CasoDecodificar> {};

TEST_P(DecodificarInforme, Comprueba) {
    const auto res = DecodificarDisparo(GetParam().p);
    // Fatal on purpose: the fields below are worth comparing only once both sides agree on whether
    // there is a report.
    ASSERT_EQ(res.has_value(), GetParam().valido);
    if (res) {
        EXPECT_EQ(res->Col, GetParam().informe.Col);
        EXPECT_EQ(res->Fila, GetParam().informe.Fila);
        EXPECT_EQ(res->Impacto, GetParam().informe.Impacto);
    }
}

INSTANTIATE_TEST_SUITE_P(Mensajes, DecodificarInforme,
                         testing::Values(CasoDecodificar{")2A", true, {1, 10, false}},
                                         CasoDecodificar{"2)I", true, {10, 1, true}},
                                         CasoDecodificar{"2)IHaganado|", true, {10, 1, true}},
                                         CasoDecodificar{"()A", false, {}}, CasoDecodificar{")3A", false, {}},
                                         CasoDecodificar{"))X", false, {}}, CasoDecodificar{"))", false, {}},
                                         CasoDecodificar{"", false, {}}, CasoDecodificar{"\xc3\xa9I", false, {}}));

TEST(Disparo, ElInformeVaConLetrasDesdeElParentesis) {
    EXPECT_EQ(CodificarDisparo(1, 1, false), "Jug|))A");
    // Column 10 is char(50), "2", and row 3 is char(43), "+".
    EXPECT_EQ(CodificarDisparo(10, 3, true), "Jug|2+I");
}

// The naval messages cut from the texts as TCP may split or join them.
struct CasoCorte {
    const char* nombre;
    std::vector<std::string> llegadas;
    // Per arrival, the messages handed over, in the order they are handled.
    std::vector<std::vector<std::string>> mensajes;
};

class CorteNaval : public testing::TestWithParam<CasoCorte> {};

TEST_P(CorteNaval, JuntaLoQueLaRedCortoYOrdenaLasRamas) {
    // One cutter serves all arrivals of a case, since what it holds back from one text is
    // completed by the next.
    quintaval::Separador separador({std::begin(MensajesBAR), std::end(MensajesBAR)});
    std::vector<std::vector<std::string>> vistos;
    for (const std::string& llegada : GetParam().llegadas) {
        // Added before cutting, so an arrival that completes nothing still shows as an empty list
        // and the comparison also checks when a message is handed over.
        vistos.emplace_back();
        for (const quintaval::Mensaje& m : separador.Cortar(llegada).Mensajes) vistos.back().push_back(m.Texto());
    }
    EXPECT_EQ(vistos, GetParam().mensajes);
}

const std::string FlotaTexto = "Datos|" + quintaval::bar::pruebas::Grupos(quintaval::bar::pruebas::GruposNormales());

// "Listo|" and "Haganado|" come out ahead of a fleet or report of the same text, while several
// reports keep their order. An unfinished key such as "Lis" or "J" is held for the next arrival,
// but text that starts no key is dropped. In the last case the fleet takes 35 of the 70 x, and the
// rest goes, including the "Jug|" behind it.
INSTANTIATE_TEST_SUITE_P(
    Mensajes, CorteNaval,
    testing::Values(CasoCorte{"FlotaEnteraPasa", {FlotaTexto}, {{FlotaTexto}}},
                    CasoCorte{"FlotaPartida", {FlotaTexto.substr(0, 20), FlotaTexto.substr(20)}, {{}, {FlotaTexto}}},
                    CasoCorte{"ListoDelanteDeUnaFlotaPartida",
                              {"Listo|" + FlotaTexto.substr(0, 30), FlotaTexto.substr(30)},
                              {{"Listo|"}, {FlotaTexto}}},
                    CasoCorte{"FlotaYListoPartidoEnLaClave", {FlotaTexto + "Lis", "to|"}, {{FlotaTexto}, {"Listo|"}}},
                    CasoCorte{"ListoAntesQueLaFlotaDelMismoTexto", {FlotaTexto + "Listo|"}, {{"Listo|", FlotaTexto}}},
                    CasoCorte{"InformePartido", {"Jug|)", "*I"}, {{}, {"Jug|)*I"}}},
                    CasoCorte{"ClaveDeInformePartida", {"J", "ug|)*IHaganado|"}, {{}, {"Haganado|", "Jug|)*I"}}},
                    CasoCorte{
                        "HaganadoAntesQueElInformeDelMismoTexto", {"Jug|)*IHaganado|"}, {{"Haganado|", "Jug|)*I"}}},
                    CasoCorte{"VariosInformesEnOrden", {"Jug|))IJug|*)A"}, {{"Jug|))I", "Jug|*)A"}}},
                    CasoCorte{"TextoSinClavesNoSeRetiene", {"Seguir|Si", "Jug|))A"}, {{}, {"Jug|))A"}}},
                    CasoCorte{"NadaTrasLaFlotaSeEntrega",
                              {"Datos|" + std::string(70, 'x') + "Jug|"},
                              {{"Datos|" + std::string(35, 'x')}}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// A hundred fleet keys without a fleet would pile up to 600 characters if nothing were dropped, so
// the bound is checked after each arrival.
TEST(CorteNaval, LoRetenidoNuncaPasaDelLimite) {
    quintaval::Separador separador({std::begin(MensajesBAR), std::end(MensajesBAR)});
    for (int i = 0; i < 100; ++i) {
        separador.Cortar("Datos|");
        EXPECT_LE(separador.Retenido().size(), separador.RetencionMaxima());
    }
    EXPECT_LE(separador.RetencionMaxima(), 64u);
}

// The other player's messages on one side that has placed the normal fleet.
class Despacho : public testing::Test {
protected:
    // With true, the one call leaves both sides ready; tests that pass false bring the other
    // player's fleet and readiness through Llegar. The firing starts on the other player's turn.
    // Log and boxes are emptied so that tests see just what their own messages cause.
    void EmpezarADisparar() {
        p.ColocarYEnviar(true);
        ASSERT_TRUE(p.Reglas().AmbosListos());
        ASSERT_EQ(p.Reglas().FaseActual(), Fase::Disparando);
        p.interfaz.OlvidarRegistro();
        p.interfaz.OlvidarCajas();
    }
    // Every own ship cell hit but B9.
    void TocarTodoMenosB9() {
        // Sends 21 hits and no water, because a report of water would pass the turn and the
        // following ones would not count.
        for (const Tramo& t : FlotaNormal)
            for (int c = t.c0; c <= t.c1; ++c)
                for (int f = t.r0; f <= t.r1; ++f)
                    if (!(c == 2 && f == 9)) p.Llegar(CodificarDisparo(c, f, true));
        ASSERT_EQ(p.Reglas().CasillasPropiasIntactas(), 1);
    }
    // gtest builds a new fixture for each test, so every test starts with a fresh game.
    PartidaPrueba p;
};

TEST_F(Despacho, ListoSoloCuentaUnaVez) {
    const std::string esperando = "El otro jugador ha terminado de colocar sus barcos y está esperando.";
    p.Llegar(FlotaTexto);
    p.Llegar("Listo|");
    EXPECT_EQ(p.interfaz.Registro(), std::vector<std::string>{esperando});
    p.Llegar("Listo|");
    EXPECT_EQ(p.interfaz.Registro(), std::vector<std::string>{esperando});
    EXPECT_TRUE(p.interfaz.CajasYPreguntas().empty());

    // Sent first: readiness with the fleet in one text makes both ready.
    PartidaPrueba otra;
    otra.ColocarYEnviar(false);
    otra.interfaz.OlvidarCajas();
    // CorteNaval expects "Listo|" to be handed over before the fleet of the same text, so
    // readiness has to wait here for a fleet that follows at once.
    otra.Llegar(FlotaTexto + "Listo|");
    EXPECT_TRUE(otra.Reglas().AmbosListos());
    EXPECT_EQ(otra.interfaz.CajasYPreguntas(),
              std::vector<std::string>{"Ambos jugadores están listos para empezar a disparar, "
                                       " le toca al otro jugador."});
}

// Readiness without a fleet would have this side fire at an empty sea: it
// waits for the fleet, on a side still placing and on one that has sent its own.
TEST_F(Despacho, ListoSinFlotaEsperaALaFlota) {
    const std::string esperando = "El otro jugador ha terminado de colocar sus barcos y está esperando.";
    p.Llegar("Listo|");
    p.Llegar("Listo|");
    EXPECT_TRUE(p.interfaz.Registro().empty());
    EXPECT_FALSE(p.Reglas().Listo()[0]);
    p.Llegar(FlotaTexto);
    EXPECT_TRUE(p.Reglas().Listo()[0]);
    EXPECT_EQ(p.interfaz.Registro(), std::vector<std::string>{esperando});
    p.ColocarYEnviar(false);
    EXPECT_TRUE(p.Reglas().AmbosListos());

    // This side sent its fleet and is on turn: readiness alone keeps it waiting.
    PartidaPrueba otra;
    // On its own turn, so the click below is answered because the fleet is missing and not because
    // of the turn.
    otra.estado.TurnoActual = otra.estado.MiIndice;
    otra.ColocarYEnviar(false);
    otra.interfaz.OlvidarCajas();
    otra.Llegar("Listo|");
    EXPECT_EQ(otra.Reglas().FaseActual(), Fase::Esperando);
    otra.partida.Pulsar(1, 1);
    EXPECT_EQ(otra.interfaz.CajasYPreguntas(),
              std::vector<std::string>{"Por favor, Espere a que el otro jugador coloque sus barcos"});
    EXPECT_EQ(otra.vista.Celda(Mar::Principal, 1, 1), "");
    // A bad fleet does not end the wait; a good one does.
    auto mala = GruposNormales();
    // Four cells, 1,1 to 4,1, for slot 11, which has five.
    mala[0] = {11, 1, 1, 4, 1};
    otra.Llegar("Datos|" + Grupos(mala));
    EXPECT_EQ(otra.Reglas().FaseActual(), Fase::Esperando);
    otra.interfaz.OlvidarCajas();
    // No second "Listo|" is sent: the one that came before the bad fleet still counts.
    otra.Llegar(FlotaTexto);
    EXPECT_EQ(otra.Reglas().FaseActual(), Fase::Disparando);
    EXPECT_EQ(otra.interfaz.CajasYPreguntas(),
              std::vector<std::string>{"Ambos jugadores están listos para empezar a disparar,  es su turno."});
    otra.partida.Pulsar(1, 1);
    EXPECT_EQ(otra.vista.Celda(Mar::Principal, 1, 1), "impacto");
    // A new game forgets a readiness that was waiting.
    PartidaPrueba tercera;
    tercera.Llegar("Listo|");
    tercera.partida.Reiniciar();
    tercera.Llegar(FlotaTexto);
    EXPECT_FALSE(tercera.Reglas().Listo()[0]);
    EXPECT_TRUE(tercera.interfaz.Registro().empty());
}

TEST_F(Despacho, LaSegundaFlotaSeIgnora) {
    p.Llegar(FlotaTexto + "Listo|");
    EXPECT_TRUE(p.Reglas().FlotaRecibida());
    EXPECT_TRUE(p.interfaz.CajasYPreguntas().empty());
    auto otra = GruposNormales();
    // A placement that differs in the last ship alone, so slot 17 tells which of the two fleets
    // was kept.
    otra[6] = {17, 9, 9, 10, 9};
    p.Llegar("Datos|" + Grupos(otra));
    EXPECT_EQ(p.Reglas().Barcos()[17].Coor, (std::array<int, 5>{0, 1, 9, 2, 9}));
    EXPECT_TRUE(p.interfaz.CajasYPreguntas().empty());
}

TEST_F(Despacho, UnaFlotaMalaNoGuardaNada) {
    auto mala = GruposNormales();
    mala[3] = {14, 5, 3, 7, 4};
    // T waits while the error is on screen, also once a further bad fleet
    // came meanwhile and was shown without a box of its own.
    auto otra = mala;
    otra[0] = {11, 1, 1, 4, 1};
    p.interfaz.AlAbrir = [&] {
        p.Llegar("Datos|" + Grupos(otra));
        // The second failure, handled inside the first one's box, must not clear the flag that the
        // first still holds.
        EXPECT_TRUE(p.Reglas().Recibiendo());
    };
    p.Llegar("Datos|" + Grupos(mala));
    // Both reach Avisar here; the frame shows the second in the log.
    ASSERT_EQ(p.interfaz.CajasYPreguntas().size(), 2u);
    EXPECT_EQ(p.interfaz.CajasYPreguntas()[0].rfind("Error. Datos actuales: ", 0), 0u);
    EXPECT_FALSE(p.Reglas().Recibiendo());
    EXPECT_FALSE(p.Reglas().FlotaRecibida());
    // The three groups before the bad one are good, so storing ship by ship while decoding would
    // leave cells here.
    for (const auto& col : p.Reglas().TableroEnemigo())
        for (int v : col) EXPECT_EQ(v, 0);
}

TEST_F(Despacho, VariosInformesDeUnTextoCuentanEnOrden) {
    EmpezarADisparar();
    // Hits at 1,1 and 2,1, water at 10,10, then a hit that arrives after the turn has passed.
    // Three log lines, three sounds and 5 - 2 = 3 untouched cells show that the fourth was
    // dropped.
    p.Llegar("Jug|))IJug|*)IJug|22AJug|))I");
    // The last one came on the local player's turn.
    ASSERT_EQ(p.interfaz.Registro().size(), 3u);
    EXPECT_EQ(p.interfaz.Registro()[2], "Disparo enemigo  en J10: Agua. Le toca disparar.");
    EXPECT_EQ(p.estado.TurnoActual, 1);
    EXPECT_EQ(p.Reglas().Barcos()[1].SinTocar, 3);
    EXPECT_EQ(p.vista.Celda(Mar::Flota, 1, 1), "*");
    EXPECT_EQ(p.vista.sonidos, (std::vector<Sonido>{Sonido::Impacto, Sonido::Impacto, Sonido::Agua}));
}

TEST_F(Despacho, HaganadoSoloCuandoLosImpactosPuedenHundirLaFlota) {
    EmpezarADisparar();
    // With the whole fleet afloat, the claim alone is ignored.
    p.Llegar("Haganado|");
    EXPECT_FALSE(p.estado.PartidaTerminada);
    TocarTodoMenosB9();
    const std::string texto = CodificarDisparo(2, 9, true) + "Haganado|";
    p.estado.TurnoActual = 1;
    p.Llegar(texto);  // on the local player's turn
    EXPECT_FALSE(p.estado.PartidaTerminada);
    EXPECT_EQ(p.Reglas().CasillasPropiasIntactas(), 1);
    p.estado.TurnoActual = 0;
    // The earlier hits wrote to the log; emptying it lets the check below show that the last one
    // wrote nothing.
    p.interfaz.OlvidarRegistro();
    p.Llegar(texto);
    EXPECT_TRUE(p.estado.PartidaTerminada);
    // Points are counted in halves, so a win is 2. Sending the text again further down must not
    // add them twice.
    EXPECT_EQ(p.estado.MediosPuntos, (std::array<int, 2>{2, 0}));
    ASSERT_FALSE(p.interfaz.CajasYPreguntas().empty());
    EXPECT_EQ(p.interfaz.CajasYPreguntas().back(),
              p.estado.Nombre[0] + " ha destruído todos sus barcos.\r\nPulse sobre el tablero para continuar.");
    // The last hit of the same text then changes nothing.
    EXPECT_EQ(p.Reglas().CasillasPropiasIntactas(), 1);
    EXPECT_EQ(p.vista.Celda(Mar::Flota, 2, 9), "D");
    EXPECT_TRUE(p.interfaz.Registro().empty());
    p.Llegar(texto);
    EXPECT_EQ(p.estado.MediosPuntos, (std::array<int, 2>{2, 0}));
}

// A victory is only believed when the reports of its text really sink the
// fleet: not a hit reported on open water, nor one already counted, nor a hit
// after a shot into the water has passed the turn.
TEST_F(Despacho, HaganadoConImpactosQueNoHundenNadaNoSeCree) {
    EmpezarADisparar();
    TocarTodoMenosB9();
    // The order matters: the third text passes the turn to this side, and any text after it would
    // be refused for the turn instead of for its hits.
    for (const std::string& texto :
         {CodificarDisparo(10, 10, true) + "Haganado|", CodificarDisparo(1, 1, true) + "Haganado|",
          CodificarDisparo(6, 6, false) + CodificarDisparo(2, 9, true) + "Haganado|"}) {
        p.Llegar(texto);
        EXPECT_FALSE(p.estado.PartidaTerminada) << texto;
        EXPECT_EQ(p.Reglas().CasillasPropiasIntactas(), 1) << texto;
    }
    EXPECT_EQ(p.estado.MediosPuntos, (std::array<int, 2>{0, 0}));
}

// The last hit and the victory in two texts end the same way.
TEST_F(Despacho, ElUltimoImpactoYHaganadoEnTextosDistintos) {
    EmpezarADisparar();
    for (const Tramo& t : FlotaNormal)
        for (int c = t.c0; c <= t.c1; ++c)
            for (int f = t.r0; f <= t.r1; ++f) p.Llegar(CodificarDisparo(c, f, true));
    // Losing every cell does not end the game on this side; it waits for the other player's
    // "Haganado|".
    EXPECT_FALSE(p.estado.PartidaTerminada);
    // Drawn as hit, unlike when both come in one text, where the victory is handled first and the
    // cell keeps its "D".
    EXPECT_EQ(p.vista.Celda(Mar::Flota, 2, 9), "*");
    p.Llegar("Haganado|");
    EXPECT_TRUE(p.estado.PartidaTerminada);
    EXPECT_EQ(p.estado.MediosPuntos, (std::array<int, 2>{2, 0}));
}

// This side writes the turn and the end of the game from what its shots did:
// out of turn nothing is fired, water hands the turn over, the last hit wins
// once, and after that neither a click nor the other player's messages count.
TEST_F(Despacho, DispararPasaElTurnoOGanaUnaSolaVez) {
    EmpezarADisparar();
    const auto enviadosAntes = p.interfaz.Enviados().size();
    p.partida.Pulsar(10, 10);
    EXPECT_EQ(p.interfaz.EstadoActual(), "No es su turno de jugar.");
    EXPECT_EQ(p.interfaz.Enviados().size(), enviadosAntes);

    // Water from the other player is what hands the turn to this side, here and again before the
    // long run of shots.
    p.Llegar(CodificarDisparo(10, 10, false));
    ASSERT_EQ(p.estado.TurnoActual, 1);
    p.partida.Pulsar(10, 10);
    EXPECT_EQ(p.interfaz.Enviados().back(), "Jug|22A");
    EXPECT_EQ(p.estado.TurnoActual, 0);
    p.Llegar(CodificarDisparo(9, 9, false));
    ASSERT_EQ(p.estado.TurnoActual, 1);

    // The other fleet has the same layout, so every shot hits and the turn stays here until the
    // last ship sinks.
    for (const Tramo& t : FlotaNormal)
        for (int c = t.c0; c <= t.c1; ++c)
            for (int f = t.r0; f <= t.r1; ++f) p.partida.Pulsar(c, f);
    EXPECT_TRUE(p.estado.PartidaTerminada);
    EXPECT_EQ(p.estado.MediosPuntos, (std::array<int, 2>{0, 2}));
    EXPECT_EQ(p.estado.TurnoActual, 1);
    const std::vector<std::string> enviados = p.interfaz.Enviados();
    ASSERT_GE(enviados.size(), 2u);
    // The final shot, at 2,9, is reported before the victory, and the other side needs that hit to
    // believe it.
    EXPECT_EQ(enviados[enviados.size() - 2], CodificarDisparo(2, 9, true));
    EXPECT_EQ(enviados.back(), "Haganado|");
    EXPECT_EQ(p.interfaz.CajasYPreguntas(),
              std::vector<std::string>{"¡Enhorabuena, ha conseguido destruir todos los barcos enemigos!"});
    EXPECT_EQ(p.interfaz.Registro().back(), "Haga click en el tablero para continuar");

    // After the end a click asks for another game instead of firing.
    p.partida.Pulsar(5, 5);
    EXPECT_EQ(p.interfaz.Cuantos(quintaval::pruebas::Dicho::Tipo::OtraPartida), 1);
    p.Llegar(CodificarDisparo(1, 1, true) + "Haganado|");
    EXPECT_EQ(p.interfaz.Enviados(), enviados);
    EXPECT_EQ(p.Reglas().CasillasPropiasIntactas(), 22);
    EXPECT_EQ(p.estado.MediosPuntos, (std::array<int, 2>{0, 2}));
    EXPECT_EQ(p.interfaz.CajasYPreguntas().size(), 1u);
}
