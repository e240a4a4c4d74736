/*
 * Checks that a commitment opens only with the context, value and salt it was made from, and that
 * malformed commitments and salt texts are refused. The first three tests use fixed salts from
 * SalFija, so their inputs repeat on each run; the last one draws new salts and compares them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "comun/compromiso.h"

using namespace quintaval;

namespace {

// Byte i is base + i, wrapping past 255, so different bases give different salts.
Sal SalFija(std::uint8_t base) {
    Sal s{};
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::uint8_t(base + i);
    return s;
}

TEST(Compromiso, SoloLaAperturaVerdaderaLoAbre) {
    const Sal sal = SalFija(7);
    const std::string c = Compromiso("C7", "3", sal);
    EXPECT_TRUE(EsCompromiso(c));
    EXPECT_TRUE(Abre(c, "C7", "3", sal));
    Sal otra = sal;
    // Flips one bit: byte 15 goes from 7 + 15 = 22 to 23.
    otra[15] ^= 1;
    const struct {
        const char* caso;
        std::string contexto, valor;
        Sal sal;
    } falsas[] = {
        {"otro valor", "C7", "4", sal},
        {"otra casilla", "C8", "3", sal},
        {"otra sal", "C7", "3", otra},
        // The fields are length-prefixed: moving a character across them changes the hash.
        {"campos desplazados", "C", "73", sal},
        {"valor vacío", "C7", "", sal},
    };
    for (const auto& f : falsas) EXPECT_FALSE(Abre(c, f.contexto, f.valor, f.sal)) << f.caso;
}

TEST(Compromiso, RechazaLoQueNoTieneSuForma) {
    const Sal sal = SalFija(1);
    const std::string c = Compromiso("A1", "0", sal);
    std::string mayusculas = c;
    for (char& ch : mayusculas) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // A commitment without letters would be unchanged in upper case and still valid, so an extra
    // character replaces that case.
    for (const std::string& malo : {std::string(), c.substr(1), c + "0", mayusculas == c ? c + "x" : mayusculas,
                                    std::string(64, 'g'), c.substr(0, 63) + " "})
        EXPECT_FALSE(Abre(malo, "A1", "0", sal)) << malo;
}

TEST(Compromiso, LasSalesVanYVuelvenYLasMalasSeRechazan) {
    const Sal sal = SalFija(0xF0);
    const std::string texto = TextoSal(sal);
    EXPECT_EQ(texto.size(), LargoTextoSal);
    EXPECT_EQ(texto.substr(0, 4), "f0f1");
    EXPECT_EQ(LeerSal(texto), sal);
    for (const std::string& malo :
         {std::string(), texto.substr(1), texto + "0", std::string("F0") + texto.substr(2), std::string(32, 'z')})
        EXPECT_FALSE(LeerSal(malo)) << malo;
}

TEST(Compromiso, CadaSalNuevaEsOtra) {
    std::set<Sal> vistas;
    for (int i = 0; i < 64; ++i) vistas.insert(NuevaSal());
    // A set drops duplicates, so one repeated salt would leave fewer than 64.
    EXPECT_EQ(vistas.size(), 64u);
}

}  // namespace
