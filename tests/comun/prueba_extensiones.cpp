#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comun/extensiones.h"

using namespace quintaval;

namespace {

TEST(Extensiones, ElTextoVaYVuelve) {
    EXPECT_EQ(TextoExtensiones(ExtensionesPropias), "010003");
    EXPECT_EQ(LeerExtensiones("010003"), ExtensionesPropias);
    EXPECT_EQ(LeerExtensiones("99ffff"), (Extensiones{99, 0xFFFF}));
    for (const char* malo : {"", "01000", "0100011", "000001", "x10001", "01000G", "0100 1", "01FFFF"})
        EXPECT_FALSE(LeerExtensiones(malo)) << malo;
}

TEST(Extensiones, ElAcuerdoEsLoQueAmbosOfrecen) {
    const Extensiones futuro{3, 0x0007};
    EXPECT_EQ(Acordar(ExtensionesPropias, futuro), (Extensiones{1, 0x0003}));
    EXPECT_EQ(Acordar(ExtensionesPropias, Extensiones{1, 0x0004}), (Extensiones{1, 0}));
    EXPECT_FALSE(Acordar(ExtensionesPropias, Extensiones{1, 0x0004}).Tiene(Extension::JuegoLimpio));
    EXPECT_TRUE(Acordar(ExtensionesPropias, futuro).Tiene(Extension::JuegoLimpio));
    // An older copy that knows only fair play: no reconnecting with it.
    EXPECT_FALSE(Acordar(ExtensionesPropias, Extensiones{1, 0x0001}).Tiene(Extension::Reconexion));
    // A server may not answer with more than was offered.
    EXPECT_TRUE(RespuestaValida(ExtensionesPropias, {1, 0}));
    EXPECT_FALSE(RespuestaValida(ExtensionesPropias, {2, 1}));
    EXPECT_FALSE(RespuestaValida(ExtensionesPropias, {1, 7}));
}

// What the server reads first from its client, however TCP cuts it.
TEST(SaludoCliente, LaOfertaSeQuitaEnCualquierCorteYElRestoPasaIntacto) {
    const std::string oferta = "Extensiones|010001";
    const std::string resto = "Nombre|Anaturno|3";
    const std::string texto = oferta + resto;
    for (std::size_t i = 0; i <= texto.size(); ++i) {
        SaludoCliente s;
        std::string pasa = s.Filtrar(texto.substr(0, i));
        pasa += s.Filtrar(texto.substr(i));
        EXPECT_EQ(pasa, resto) << "cortado en " << i;
        EXPECT_EQ(s.Oferta(), (Extensiones{1, 1})) << "cortado en " << i;
    }
}

TEST(SaludoCliente, UnClienteSinOfertaPasaDesdeSuPrimerByte) {
    const struct {
        std::vector<std::string> llegadas;
        std::string pasa;
    } casos[] = {
        {{"Nombre|Cliente", "turno|3"}, "Nombre|Clienteturno|3"},
        {{"N", "ombre|Ana"}, "Nombre|Ana"},
        // Later, the keyword is just text of the client's.
        {{"Nombre|Extensiones|010001"}, "Nombre|Extensiones|010001"},
        {{"Nombre|Ana", "Extensiones|010001"}, "Nombre|AnaExtensiones|010001"},
        // A start that turns out not to be the keyword goes on whole.
        {{"Ext", "ra|"}, "Extra|"},
    };
    for (const auto& caso : casos) {
        SaludoCliente s;
        std::string pasa;
        for (const std::string& l : caso.llegadas) pasa += s.Filtrar(l);
        EXPECT_EQ(pasa, caso.pasa);
        EXPECT_FALSE(s.Oferta());
        EXPECT_TRUE(s.Decidido());
    }
}

TEST(SaludoCliente, UnaOfertaMalFormadaSeQuitaSinAcuerdo) {
    SaludoCliente s;
    EXPECT_EQ(s.Filtrar("Extensiones|zz0001Nombre|Ana"), "Nombre|Ana");
    EXPECT_TRUE(s.Decidido());
    EXPECT_FALSE(s.Oferta());
}

}  // namespace
