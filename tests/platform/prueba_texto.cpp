/*
 * Checks the helpers that read a number off the front of a text, round it and fit names to a fixed
 * width. The readings that fall back to 0 run as a table, one test per row; the others keep their
 * inputs in line.
 */
#include <gtest/gtest.h>

#include "platform/texto.h"

using namespace quintaval;

struct CasoNumero {
    const char* texto;
    double valor;
};

class NumeroInicialTexto : public testing::TestWithParam<CasoNumero> {};

TEST_P(NumeroInicialTexto, LeeElNumeroDelPrincipio) {
    EXPECT_DOUBLE_EQ(NumeroInicial(QString::fromUtf8(GetParam().texto)), GetParam().valor) << GetParam().texto;
}

// Reading skips leading blanks and stops where the number does, so "  7|3" gives 7; with no ASCII
// number in front the result is 0.
INSTANTIATE_TEST_SUITE_P(Texto, NumeroInicialTexto,
                         testing::Values(CasoNumero{"42", 42}, CasoNumero{"  7|3", 7}, CasoNumero{"-1|4", -1},
                                         CasoNumero{"2.5 y más", 2.5}, CasoNumero{"abc", 0}, CasoNumero{"", 0},
                                         CasoNumero{"|5", 0}, CasoNumero{"+3", 3}, CasoNumero{"-", 0},
                                         CasoNumero{".5", 0.5}, CasoNumero{"١٢", 0}));

TEST(Texto, RedondeaLasMitadesAlPar) {
    for (auto [v, r] : {std::pair{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4, 2}, {2.6, 3}})
        EXPECT_EQ(RedondearPar(v), r) << v;
    // Too large for an int: the result tests false.
    EXPECT_FALSE(RedondearPar(1e30));
}

TEST(Texto, EnteroInicialRechazaLoQueNoEsUnNumeroEnRango) {
    EXPECT_EQ(EnteroInicial(u"8", 0, 8), 8);
    EXPECT_EQ(EnteroInicial(u"-1|4", -1, 8), -1);
    EXPECT_FALSE(EnteroInicial(u"9", 0, 8));
    EXPECT_FALSE(EnteroInicial(u"", 0, 8));
    EXPECT_FALSE(EnteroInicial(u"x", 0, 8));
    EXPECT_FALSE(EnteroInicial(u"99999999999999999999999", 0, 8));
}

TEST(Texto, LosNombresOcupanQuinceCaracteres) {
    EXPECT_EQ(NombreFijo(QStringLiteral("Ana")), QStringLiteral("Ana            "));
    EXPECT_EQ(NombreFijo(QStringLiteral("Bartolomé de las Casas")), QStringLiteral("Bartolomé de la"));
    // Only spaces are trimmed, so the tab stays and shields the space before it.
    EXPECT_EQ(QuitarEspacios(QStringLiteral("  Ana María \t ")), QStringLiteral("Ana María \t"));
}
