/*
 * Checks shooting between two copies of the naval battle rules that are joined only by the encoded
 * report. The Combate fixture lets one copy fire, turns the outcome into text, decodes it and
 * hands it to the other copy, so the coding is tested along with the rules. The rules say when the
 * turn passes, but the fixture applies it to each side's EstadoPartida, and both states must agree
 * on the turn for a shot to be accepted and its report taken. Outside the fixture, a table
 * delivers reports that do not fit the moment, and the last test fires before the rival is ready.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>

#include "ayudas.h"

using namespace quintaval::bar;
using namespace quintaval::bar::pruebas;

namespace {

// Two copies of the rules with the same fleets exchanged: player 0 fires at player 1.
class Combate : public testing::Test {
protected:
    void SetUp() override {
        // Each copy keeps its own ready marks for both players, and firing needs the two of them.
        for (ReglasBAR* r : {&tirador, &objetivo}) {
            ColocarFlota(*r, FlotaNormal);
            r->TerminarColocacion();
            r->MarcarListo(0);
            r->MarcarListo(1);
        }
        const std::string flota = CodificarFlota(objetivo);
        // The six characters of "Datos|" and seven groups of five make 41. The decoder takes the
        // text without its prefix, hence substr(6) below.
        ASSERT_EQ(flota.size(), 41u);
        // Only the shooter is given the other fleet; the target judges each report against its own
        // ships.
        tirador.GuardarFlota(std::get<FlotaRival>(DecodificarFlota(flota.substr(6))));
        partidaTirador.MiIndice = 0;
        partidaObjetivo.MiIndice = 1;
    }

    // Fires and delivers the report; the other side's outcome is in recibido.
    // Each side's state is written as PartidaBAR writes it, from what the rules said.
    Disparo Tiro(int c, int r) {
        // Disparar has to run before the turn is touched, because it looks at whose turn it is.
        Disparo d = tirador.Disparar(c, r, partidaTirador);
        if (d.PasaTurno) partidaTirador.PasarTurno();
        if (d.Resultado == ResultadoDisparo::Victoria) partidaTirador.Terminar(partidaTirador.MiIndice);
        // Cleared first, so that a shot that sends nothing leaves `recibido` empty instead of
        // holding the previous outcome.
        recibido.reset();
        // A repeated shot is neither of these two, so it is still reported to the other side.
        if (d.Resultado != ResultadoDisparo::Ignorado && d.Resultado != ResultadoDisparo::Espere) {
            const std::string enviado = Enviado(d);
            EXPECT_EQ(enviado.substr(0, 4), "Jug|");
            const auto informe = DecodificarDisparo(std::string_view(enviado).substr(4));
            // ASSERT_TRUE needs a function that returns void, so this is an EXPECT and the `if`
            // below guards the dereference.
            EXPECT_TRUE(informe.has_value());
            if (informe) recibido = objetivo.RecibirDisparo(*informe, partidaObjetivo);
            if (recibido && recibido->PasaTurno) partidaObjetivo.PasarTurno();
        }
        return d;
    }

    // The report as it goes on the wire.
    static std::string Enviado(const Disparo& d) {
        return CodificarDisparo(d.Informe.Col, d.Informe.Fila, d.Informe.Impacto);
    }

    // `ultimo` counts from 0, so 6 spares A9-B9, the ship in slot 7. Ships are told apart by their
    // first cell, which no two of them share. All the shots hit, so player 0 keeps the turn
    // throughout and none is ignored.
    void HundirTodoMenos(int ultimo) {
        for (const Tramo& t : FlotaNormal)
            for (int c = t.c0; c <= t.c1; ++c)
                for (int f = t.r0; f <= t.r1; ++f)
                    if (!(t.c0 == FlotaNormal[size_t(ultimo)].c0 && t.r0 == FlotaNormal[size_t(ultimo)].r0)) Tiro(c, f);
    }

    ReglasBAR tirador, objetivo;
    quintaval::EstadoPartida partidaTirador, partidaObjetivo;
    std::optional<Recepcion> recibido;
};

// Picks changes by their text, since a hit cell carries "*" and guard water "Agua".
std::set<std::pair<int, int>> Celdas(const std::vector<Celda>& cambios, const std::string& texto) {
    std::set<std::pair<int, int>> s;
    for (const Celda& c : cambios)
        if (c.Texto == texto) s.insert({c.Col, c.Fila});
    return s;
}

}  // namespace

TEST_F(Combate, ElAguaPasaElTurnoEnLosDosLados) {
    const Disparo d = Tiro(10, 10);
    EXPECT_EQ(d.Resultado, ResultadoDisparo::Agua);
    EXPECT_TRUE(d.PasaTurno);
    EXPECT_EQ(d.Estado, "¡Agua! le toca disparar al otro jugador.");
    EXPECT_EQ(Enviado(d), "Jug|22A");
    EXPECT_EQ(d.Sonidos, std::vector<Sonido>{Sonido::Agua});
    EXPECT_EQ(d.Cambios.size(), 1u);
    EXPECT_EQ(d.Cambios[0].Tiro, Marca::Agua);
    EXPECT_EQ(partidaTirador.TurnoActual, 1);
    ASSERT_TRUE(recibido);
    EXPECT_TRUE(recibido->PasaTurno);
    EXPECT_EQ(recibido->Registro, "Disparo enemigo  en J10: Agua. Le toca disparar.");
    EXPECT_EQ(recibido->Sonidos, std::vector<Sonido>{Sonido::Agua});
    // A miss changes no cell on the target's side; only the shooter marks it.
    EXPECT_TRUE(recibido->Cambios.empty());
    EXPECT_EQ(partidaObjetivo.TurnoActual, 1);
    // Now out of turn for player 0.
    EXPECT_EQ(tirador.Disparar(1, 1, partidaTirador).Resultado, ResultadoDisparo::Ignorado);
}

TEST_F(Combate, ElImpactoMantieneElTurnoYSoloSuenaEnElOtroLado) {
    const Disparo d = Tiro(1, 1);
    EXPECT_EQ(d.Resultado, ResultadoDisparo::Tocado);
    EXPECT_FALSE(d.PasaTurno);
    EXPECT_EQ(d.Estado, "¡Impacto!, Barco tocado. Siga disparando.");
    EXPECT_EQ(Enviado(d), "Jug|))I");
    EXPECT_TRUE(d.Sonidos.empty());
    EXPECT_EQ(partidaTirador.TurnoActual, 0);
    ASSERT_TRUE(recibido);
    EXPECT_FALSE(recibido->PasaTurno);
    EXPECT_EQ(recibido->Registro, "Disparo enemigo  en A1: Impacto en un Portaaviones, barco tocado.");
    EXPECT_EQ(recibido->Sonidos, std::vector<Sonido>{Sonido::Impacto});
    EXPECT_EQ(Celdas(recibido->Cambios, "*"), (std::set<std::pair<int, int>>{{1, 1}}));
    // The same carrier is ship 1 in its owner's list and ship 11 in the shooter's, and both
    // records must move together.
    EXPECT_EQ(objetivo.Barcos()[1].Estado, "Tocado");
    EXPECT_EQ(tirador.Barcos()[11].Estado, "Tocado");
    EXPECT_EQ(partidaObjetivo.TurnoActual, 0);
}

TEST_F(Combate, ElImpactoRepetidoNoCambiaLasFlotas) {
    Tiro(1, 1);
    const auto antes = tirador.Barcos();
    const Disparo d = Tiro(1, 1);
    EXPECT_EQ(d.Resultado, ResultadoDisparo::Repetido);
    EXPECT_EQ(Enviado(d), "Jug|))I");
    EXPECT_EQ(tirador.Barcos()[11].SinTocar, antes[11].SinTocar);
    ASSERT_TRUE(recibido);
    EXPECT_EQ(recibido->Registro, "Disparo enemigo  en A1: Impacto en un Portaaviones");
    EXPECT_EQ(recibido->Sonidos, std::vector<Sonido>{Sonido::Impacto});
    // Five cells less the first hit. Counting the repeat as well would give 3 and have the ship
    // sunk too early.
    EXPECT_EQ(objetivo.Barcos()[1].SinTocar, 4);
    EXPECT_EQ(partidaTirador.TurnoActual, 0);
}

TEST_F(Combate, ElHundimientoRodeaElBarcoDeAgua) {
    Tiro(3, 7);
    Tiro(2, 7);  // water already next to the wreck-to-be: not marked twice
    // The miss on B7 passed the turn on both sides; unless it is put back by hand, the shot at D7
    // would be ignored.
    partidaTirador.TurnoActual = 0;
    partidaObjetivo.TurnoActual = 0;
    const Disparo d = Tiro(4, 7);
    EXPECT_EQ(d.Resultado, ResultadoDisparo::Hundido);
    EXPECT_EQ(d.Estado, "¡Impacto!, Barco hundido. Siga disparando.");
    EXPECT_TRUE(d.EstadoBarcos);
    // The block B6-E8 has twelve cells. Less the two of the ship and B7, already marked, nine
    // remain.
    EXPECT_EQ(Celdas(d.Cambios, "Agua"),
              (std::set<std::pair<int, int>>{{3, 6}, {4, 6}, {5, 6}, {5, 7}, {2, 6}, {2, 8}, {3, 8}, {4, 8}, {5, 8}}));
    EXPECT_EQ(tirador.Disparos()[3][7], CodigoImpacto);
    EXPECT_EQ(tirador.BarcosEnemigos(), 6);
    ASSERT_TRUE(recibido);
    EXPECT_EQ(recibido->Registro, "Disparo enemigo  en D7: Impacto en un Destructor, barco hundido.");
    EXPECT_EQ(recibido->Sonidos, (std::vector<Sonido>{Sonido::Impacto, Sonido::Hundido}));
    EXPECT_EQ(objetivo.Barcos()[6].Estado, "Hundido");
}

TEST_F(Combate, ElUltimoHundimientoGanaLaPartida) {
    HundirTodoMenos(6);
    EXPECT_EQ(tirador.BarcosEnemigos(), 1);
    // One cell of the last ship is still intact after A9, so this is an ordinary hit.
    EXPECT_EQ(Tiro(1, 9).Estado, "¡Impacto!, Barco tocado. Siga disparando.");
    const Disparo d = Tiro(2, 9);
    EXPECT_EQ(d.Resultado, ResultadoDisparo::Victoria);
    EXPECT_FALSE(d.PasaTurno);
    // The usual invitation to go on firing is dropped, as the game ends with this shot.
    EXPECT_EQ(d.Estado, "¡Impacto!, Barco hundido.");
    EXPECT_TRUE(partidaTirador.PartidaTerminada);
    EXPECT_EQ(partidaTirador.MediosPuntos, (std::array<int, 2>{2, 0}));
    EXPECT_EQ(partidaTirador.TurnoActual, 0);
    EXPECT_EQ(objetivo.CasillasPropiasIntactas(), 0);
    EXPECT_EQ(tirador.Disparar(5, 5, partidaTirador).Resultado, ResultadoDisparo::Ignorado);
}

TEST_F(Combate, LaTablaDeEstadoSoloDesvelaLosHundidos) {
    Tiro(1, 1);
    Tiro(3, 7);
    Tiro(4, 7);
    const std::string esperado =
        "Estado de los barcos\r\n"
        "Barcos propios | Barcos enemigos \r\n"
        "Portaaviones I |Portaaviones ?\r\n"
        "Acorazado    I |Acorazado    ?\r\n"
        "Submarino    I |Submarino    ?\r\n"
        "Submarino    I |Submarino    ?\r\n"
        "Submarino    I |Submarino    ?\r\n"
        "Destructor   I |Destructor   H\r\n"
        "Destructor   I |Destructor   ?\r\n";
    // The enemy carrier has been hit and still shows ?, just like an untouched ship; only the sunk
    // destroyer turns to H.
    EXPECT_EQ(tirador.MostrarEstadoBarcos(), esperado);
    const std::string propio = objetivo.MostrarEstadoBarcos();
    // The owner does see the damage, so a hit ship reads T in the own column. The enemy column
    // stays at ? because this side has fired nothing.
    EXPECT_NE(propio.find("Portaaviones T |Portaaviones ?\r\n"), std::string::npos);
    EXPECT_NE(propio.find("Destructor   H |Destructor   ?\r\n"), std::string::npos);
}

// The receiver is player 1, so a report can only be in place with `turno` at 0. With `colocando`
// set, the placing is not ended.
struct CasoInforme {
    const char* nombre;
    bool colocando;
    bool listos;
    int turno;
    bool terminada;
    InformeDisparo informe;
};

class InformeFueraDeLugar : public testing::TestWithParam<CasoInforme> {};

TEST_P(InformeFueraDeLugar, NoTocaNiTablerosNiTurno) {
    const CasoInforme& caso = GetParam();
    ReglasBAR r;
    ColocarFlota(r, FlotaNormal);
    if (!caso.colocando) r.TerminarColocacion();
    if (caso.listos) {
        r.MarcarListo(0);
        r.MarcarListo(1);
    }
    quintaval::EstadoPartida partida;
    partida.MiIndice = 1;
    partida.TurnoActual = caso.turno;
    partida.PartidaTerminada = caso.terminada;
    const auto barcos = r.Barcos();
    // An empty optional means that the report was dropped whole.
    EXPECT_FALSE(r.RecibirDisparo(caso.informe, partida).has_value());
    EXPECT_EQ(partida.TurnoActual, caso.turno);
    EXPECT_EQ(r.Barcos()[1].SinTocar, barcos[1].SinTocar);
    // 5 + 4 + 3 + 3 + 3 + 2 + 2 = 22 cells, all still intact.
    EXPECT_EQ(r.CasillasPropiasIntactas(), 22);
}

// J10 is empty in the normal fleet, so a hit claimed there cannot be true even with turn and phase
// right. The reports on A1 would be true hits, and fail only on readiness or on the game being
// over.
INSTANTIATE_TEST_SUITE_P(Disparos, InformeFueraDeLugar,
                         testing::Values(CasoInforme{"EnSuPropioTurno", false, true, 1, false, {10, 10, false}},
                                         CasoInforme{"MientrasColoca", true, false, 0, false, {10, 10, false}},
                                         CasoInforme{"AntesDeEstarListos", false, false, 0, false, {1, 1, true}},
                                         CasoInforme{"PartidaTerminada", false, true, 0, true, {1, 1, true}},
                                         CasoInforme{"ImpactoSinBarcoPropio", false, true, 0, false, {10, 10, true}},
                                         CasoInforme{"FueraDelTablero", false, true, 0, false, {11, 1, false}}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Disparar, EsperaAlOtroJugadorMientrasNoEstaListo) {
    ReglasBAR r;
    ColocarFlota(r, FlotaNormal);
    r.TerminarColocacion();
    r.MarcarListo(0);
    r.EstablecerEsperando(true);
    quintaval::EstadoPartida partida;
    // The answer is Espere, not Ignorado, so the player can be told to wait, and the cell stays
    // unmarked.
    EXPECT_EQ(r.Disparar(1, 1, partida).Resultado, ResultadoDisparo::Espere);
    EXPECT_EQ(r.Disparos()[1][1], 0);
}
