#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ayudas.h"

using namespace quintaval::bar;
using namespace prueba_bar;

TEST(Flota, ElMensajeLlevaLosSieteHuecosEnOrden) {
    ReglasBAR r;
    ColocarFlota(r, FlotaNormal);
    const std::string flota = r.CodificarFlota();
    ASSERT_EQ(flota.size(), 41u);
    EXPECT_EQ(flota.substr(0, 11), std::string("Datos|") + char(51) + char(41) + char(41) + char(45) + char(41));
    EXPECT_EQ(flota.substr(6), Grupos(GruposNormales()));
    const auto decodificada = DecodificarFlota(flota.substr(6));
    ASSERT_TRUE(std::holds_alternative<FlotaRival>(decodificada));
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(std::get<FlotaRival>(decodificada).Coor[size_t(i)], r.Barcos[size_t(i)].Coor);
}

TEST(Flota, LaFlotaGuardadaLlenaElTableroEnemigo) {
    ReglasBAR r;
    ASSERT_TRUE(r.GuardarFlota(std::get<FlotaRival>(DecodificarFlota(Grupos(GruposNormales())))));
    int casillas = 0;
    for (int c = 1; c <= Lado; ++c)
        for (int f = 1; f <= Lado; ++f) casillas += r.TableroEnemigo[size_t(c)][size_t(f)] != 0;
    EXPECT_EQ(casillas, 22);
    EXPECT_EQ(r.TableroEnemigo[9][5], 15);
    EXPECT_EQ(r.Barcos[16].Coor, (std::array<int, 5>{0, 3, 7, 4, 7}));
    EXPECT_FALSE(r.GuardarFlota(FlotaRival{}));  // once per game
    EXPECT_EQ(r.TableroEnemigo[9][5], 15);
}

struct CasoFlotaMala {
    const char* nombre;
    int grupo;
    std::array<int, 5> cambio;
};

class FlotaMala : public testing::TestWithParam<CasoFlotaMala> {};

TEST_P(FlotaMala, SeRechazaConElTextoDeError) {
    auto grupos = GruposNormales();
    grupos[size_t(GetParam().grupo)] = GetParam().cambio;
    const auto res = DecodificarFlota(Grupos(grupos));
    ASSERT_TRUE(std::holds_alternative<std::string>(res));
    EXPECT_EQ(std::get<std::string>(res).rfind("Error. Datos actuales: ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Mensajes, FlotaMala,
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
    grupos[1] = {12, 7, 1, 10, 2};
    const std::string d = Grupos(grupos);
    const auto res = DecodificarFlota(d + "Listo|");
    EXPECT_EQ(std::get<std::string>(res), "Error. Datos actuales: " + d +
                                              " numbarco = 12 recibidos: 0, colocando = Falso, Limpiando = Falso "
                                              "Contadores: 1; 4; 9. Coor: 7; 1; 10; 2");
}

TEST(Flota, UnaFlotaCortaEstaIncompleta) {
    const std::string d = Grupos(GruposNormales());
    EXPECT_TRUE(std::holds_alternative<std::string>(DecodificarFlota(d.substr(0, 34))));
    EXPECT_TRUE(std::holds_alternative<FlotaRival>(DecodificarFlota(d + "Listo|")));
}

struct CasoDecodificar {
    std::string p;
    bool valido;
    InformeDisparo informe;
};

class DecodificarInforme : public testing::TestWithParam<CasoDecodificar> {};

TEST_P(DecodificarInforme, Comprueba) {
    const auto res = DecodificarDisparo(GetParam().p);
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
    EXPECT_EQ(CodificarDisparo(10, 3, true), "Jug|2+I");
}

// Reassembly: each arrival and what the naval branches see after it.
struct CasoReensamblar {
    const char* nombre;
    std::vector<std::string> llegadas;
    std::vector<std::string> vistos;
};

class Reensamblar : public testing::TestWithParam<CasoReensamblar> {};

TEST_P(Reensamblar, JuntaLoQueLaRedCorto) {
    DespachoBAR despacho;
    std::vector<std::string> vistos;
    for (const std::string& llegada : GetParam().llegadas) vistos.push_back(despacho.Reensamblar(llegada));
    EXPECT_EQ(vistos, GetParam().vistos);
}

const std::string FlotaTexto = "Datos|" + prueba_bar::Grupos(prueba_bar::GruposNormales());

INSTANTIATE_TEST_SUITE_P(
    Mensajes, Reensamblar,
    testing::Values(
        CasoReensamblar{"FlotaEnteraPasa", {FlotaTexto}, {FlotaTexto}},
        CasoReensamblar{"FlotaPartida", {FlotaTexto.substr(0, 20), FlotaTexto.substr(20)}, {"", FlotaTexto}},
        CasoReensamblar{"ListoDelanteDeUnaFlotaPartida",
                        {"Listo|" + FlotaTexto.substr(0, 30), FlotaTexto.substr(30)},
                        {"Listo|", FlotaTexto}},
        CasoReensamblar{"FlotaYListoPartidoEnLaClave",
                        {FlotaTexto + "Lis", "to|"},
                        {FlotaTexto, "Listo|"}},
        CasoReensamblar{"InformePartido", {"Jug|)", "*I"}, {"", "Jug|)*I"}},
        CasoReensamblar{"ClaveDeInformePartida", {"J", "ug|)*IHaganado|"}, {"", "Jug|)*IHaganado|"}},
        CasoReensamblar{"InformeYHaganado", {"Jug|)*IHaganado|"}, {"Jug|)*IHaganado|"}},
        CasoReensamblar{"TextoSinClavesPasa", {"Seguir|Si"}, {"Seguir|Si"}},
        CasoReensamblar{"ColaLargaSeDescarta", {"Datos|" + std::string(70, 'x') + "Jug|"}, {"Datos|" + std::string(70, 'x')}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Reensamblar, LaColaNuncaPasaDelLimite) {
    DespachoBAR despacho;
    for (int i = 0; i < 100; ++i) {
        despacho.Reensamblar("Datos|");
        EXPECT_LE(despacho.Cola().size(), DespachoBAR::ColaMaxima);
    }
}

// The naval branches on a pair of players who both placed the normal fleet.
class Despacho : public testing::Test {
protected:
    void SetUp() override {
        ColocarFlota(reglas, FlotaNormal);
        marco.MiIndice = 1;
        marco.TurnoActual = 0;
    }
    void EmpezarADisparar() {
        reglas.Colocando = false;
        reglas.Listo = {true, true};
        reglas.GuardarFlota(std::get<FlotaRival>(DecodificarFlota(Grupos(GruposNormales()))));
    }
    ReglasBAR reglas;
    EstadoMarco marco;
};

TEST_F(Despacho, ListoSoloCuentaUnaVez) {
    EXPECT_EQ(DespachoBAR::RamaListo("Listo|", reglas, marco), ResultadoListo::OtroEsperando);
    EXPECT_EQ(DespachoBAR::RamaListo("Listo|", reglas, marco), ResultadoListo::NoAplica);
    reglas.Listo = {false, false};
    reglas.Listo[1] = true;
    EXPECT_EQ(DespachoBAR::RamaListo(FlotaTexto + "Listo|", reglas, marco), ResultadoListo::AmbosListos);
}

TEST_F(Despacho, LaSegundaFlotaSeIgnora) {
    EXPECT_EQ(DespachoBAR::RamaDatos(FlotaTexto + "Listo|", reglas, marco), std::string());
    auto otra = GruposNormales();
    otra[6] = {17, 9, 9, 10, 9};
    EXPECT_EQ(DespachoBAR::RamaDatos("Datos|" + Grupos(otra), reglas, marco), std::nullopt);
    EXPECT_EQ(reglas.Barcos[17].Coor, (std::array<int, 5>{0, 1, 9, 2, 9}));
}

TEST_F(Despacho, UnaFlotaMalaNoGuardaNada) {
    auto mala = GruposNormales();
    mala[3] = {14, 5, 3, 7, 4};
    const auto error = DespachoBAR::RamaDatos("Datos|" + Grupos(mala), reglas, marco);
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
    EXPECT_FALSE(reglas.FlotaRecibida());
    for (const auto& col : reglas.TableroEnemigo)
        for (int v : col) EXPECT_EQ(v, 0);
}

TEST_F(Despacho, VariosInformesDeUnTextoCuentanEnOrden) {
    EmpezarADisparar();
    const auto recibidos = DespachoBAR::RamaJug("Jug|))IJug|*)IJug|22AJug|))I", reglas, marco);
    ASSERT_EQ(recibidos.size(), 3u);  // the last one came on the local player's turn
    EXPECT_EQ(recibidos[2].Registro, "Disparo enemigo  en J10: Agua. Le toca disparar.");
    EXPECT_EQ(marco.TurnoActual, 1);
    EXPECT_EQ(reglas.Barcos[1].SinTocar, 3);
}

TEST_F(Despacho, HaganadoSoloCuandoLosImpactosPuedenHundirLaFlota) {
    EmpezarADisparar();
    EXPECT_FALSE(DespachoBAR::RamaHaganado("Haganado|", reglas, marco));
    EXPECT_FALSE(marco.PartidaTerminada);
    for (const Tramo& t : FlotaNormal)
        for (int c = t.c0; c <= t.c1; ++c)
            for (int f = t.r0; f <= t.r1; ++f)
                if (!(c == 2 && f == 9)) DespachoBAR::RamaJug(CodificarDisparo(c, f, true), reglas, marco);
    EXPECT_EQ(reglas.CasillasPropiasIntactas(), 1);
    const std::string texto = CodificarDisparo(2, 9, true) + "Haganado|";
    marco.TurnoActual = 1;
    EXPECT_FALSE(DespachoBAR::RamaHaganado(texto, reglas, marco));  // on the local player's turn
    marco.TurnoActual = 0;
    EXPECT_TRUE(DespachoBAR::RamaHaganado(texto, reglas, marco));
    EXPECT_TRUE(marco.PartidaTerminada);
    EXPECT_EQ(marco.Marcador, (std::array<int, 2>{1, 0}));
    // The last hit of the same text then changes nothing.
    EXPECT_TRUE(DespachoBAR::RamaJug(texto, reglas, marco).empty());
    EXPECT_FALSE(DespachoBAR::RamaHaganado(texto, reglas, marco));
}
