#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comun/mensajes_marco.h"
#include "comun/separador.h"

using namespace quintaval;

namespace {

// Within one arrival, Nombre| and turno| come out ahead of the other messages even when sent after
// them; the others keep the order of the text. Row position does not decide this:
// Jug|0|1yyySeguir|No gives Jug first although Seguir| stands higher here.
const std::vector<TipoMensaje> Tabla = {
    {"Nombre|", FormaMensaje::HastaElFinal, 0, 10},
    {.Clave = "turno|", .Forma = FormaMensaje::HastaElFinal, .Orden = 20, .AlPrincipio = true},
    {"Turnodef|", FormaMensaje::Fija, 2},
    {"Seguir|", FormaMensaje::Fija, 2},
    {"Jug|", FormaMensaje::Campos, 2},
    {"Haganado|", FormaMensaje::Fija, 1},
};

// Every message cut from the arrivals, written back as sent, in order.
std::vector<std::string> Cortar(const std::vector<std::string>& llegadas, Separador* s = nullptr) {
    // One splitter serves the whole list, so that a piece held from one arrival can be completed
    // by the next. A fresh one for each call keeps the cases apart.
    Separador propio(Tabla);
    Separador& separador = s ? *s : propio;
    std::vector<std::string> salida;
    for (const std::string& llegada : llegadas)
        for (const Mensaje& m : separador.Cortar(llegada).Mensajes) salida.push_back(m.Texto());
    return salida;
}

// The arrivals are fed one after another and the messages are those of the whole list together.
// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct CasoCorte {
    const char* nombre;
    std::vector<std::string> llegadas;
    std::vector<std::string> mensajes;
};

class SeparadorMensajes : public testing::TestWithParam<CasoCorte> {};

TEST_P(SeparadorMensajes, CortaEnMensajesEnteros) { EXPECT_EQ(Cortar(GetParam().llegadas), GetParam().mensajes); }

// Jug| is complete once its second field has some text, so "Jug|-1|" waits for "4". A trailing
// start of a keyword, such as Hag, is kept out of that last field. In Seguir|Siturno|1 the fixed
// length takes "Si", which leaves turno| at a beginning, while in Pasaturno|1 it stands inside
// other text and is not read.
INSTANTIATE_TEST_SUITE_P(
    Marco, SeparadorMensajes,
    testing::Values(CasoCorte{"UnoSolo", {"Jug|-1|4"}, {"Jug|-1|4"}},
                    CasoCorte{"DosJuntos", {"Jug|-1|4Jug|4|8"}, {"Jug|-1|4", "Jug|4|8"}},
                    CasoCorte{"ElOrdenDeLaTablaDentroDeUnTexto", {"Jug|-1|4Nombre|Ana"}, {"Nombre|Ana", "Jug|-1|4"}},
                    CasoCorte{"DeTextoEnTextoSeguidos", {"Jug|-1|4", "Nombre|Ana"}, {"Jug|-1|4", "Nombre|Ana"}},
                    CasoCorte{"UnaClaveAlPrincipioNoSeLeeDentro", {"Pasaturno|1"}, {}},
                    CasoCorte{"UnaClaveAlPrincipioTrasOtroMensaje", {"Seguir|Siturno|1"}, {"turno|1", "Seguir|Si"}},
                    CasoCorte{"CamposPartidos", {"Jug|-1|", "4"}, {"Jug|-1|4"}},
                    CasoCorte{"CampoSinSeparador", {"Jug|-", "1|4"}, {"Jug|-1|4"}},
                    CasoCorte{"ClavePartida", {"Ju", "g|3|4"}, {"Jug|3|4"}},
                    CasoCorte{"ClavePartidaTrasCampos", {"Jug|-1|4Hag", "anado|0"}, {"Jug|-1|4", "Haganado|0"}},
                    CasoCorte{"FijaPartida", {"Turnodef|0", "1"}, {"Turnodef|01"}},
                    CasoCorte{"FijaEntera", {"Turnodef|01Nombre|Ana"}, {"Nombre|Ana", "Turnodef|01"}},
                    CasoCorte{"NombreHastaLaSiguienteClave", {"Nombre|AnaSeguir|Si"}, {"Nombre|Ana", "Seguir|Si"}},
                    CasoCorte{"NombreVacioEspera", {"Nombre|", "Ana"}, {"Nombre|Ana"}},
                    CasoCorte{"LoDeEnMedioSeIgnora", {"xxJug|0|1yyySeguir|No"}, {"Jug|0|1yyy", "Seguir|No"}},
                    CasoCorte{"LaClaveMasLargaGana", {"Nombre|xTurnodef|10"}, {"Nombre|x", "Turnodef|10"}},
                    CasoCorte{"UnaFijaNoSeCortaPorUnaClaveDentro", {"Turnodef|Ju", "g|1|2"}, {"Turnodef|Ju"}},
                    CasoCorte{"NadaQueCortar", {"hola"}, {}}),
    [](const testing::TestParamInfo<CasoCorte>& i) { return std::string(i.param.nombre); });

// A message split at every byte, and several joined, come out whole and in order.
TEST(SeparadorMensajes, CadaCorteDeUnTextoDaLosMismosMensajes) {
    const std::string texto = "Nombre|AnaTurnodef|01Jug|-1|4Jug|4|8Seguir|Si";
    const std::vector<std::string> esperados = Cortar({texto});
    // The expected list comes from the splitter itself, so the count stops two equally empty or
    // short lists from passing as equal.
    ASSERT_EQ(esperados.size(), 5u);
    for (std::size_t i = 1; i < texto.size(); ++i) {
        // A name reaches to the next whole keyword: a cut inside the name or that
        // keyword cannot be told from a longer name.
        if (i < std::string("Nombre|AnaTurnodef|").size()) continue;
        // The first cut compared is at 19, just after "Nombre|AnaTurnodef|": the name is already
        // closed by the whole keyword, and Turnodef| waits for its "01".
        EXPECT_EQ(Cortar({texto.substr(0, i), texto.substr(i)}), esperados) << "cortado en " << i;
    }
}

// A name with the first-turn answer sent right behind it, in the frame's own
// table: wherever TCP cuts the pair but inside the name itself, both come out
// whole. A cut inside the name ends it there, as it ends any name: the text
// after the cut cannot be told from other text that merely holds the keyword.
struct CasoNombreYTurno {
    const char* nombre;
    std::string nombreEnviado;
    std::string siguiente;
};

class NombreYTurno : public testing::TestWithParam<CasoNombreYTurno> {};

TEST_P(NombreYTurno, LaRespuestaTrasElNombreSaleEnteraEnCadaCorte) {
    const std::vector<TipoMensaje> marco(std::begin(MensajesMarco), std::end(MensajesMarco));
    const CasoNombreYTurno& caso = GetParam();
    const std::string nombre = "Nombre|" + caso.nombreEnviado;
    const std::string texto = nombre + caso.siguiente;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (i > std::string("Nombre|").size() && i < nombre.size()) continue;
        Separador s(marco);
        EXPECT_EQ(Cortar({texto.substr(0, i), texto.substr(i)}, &s), (std::vector<std::string>{nombre, caso.siguiente}))
            << "cortado en " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Saludo, NombreYTurno,
                         testing::Values(CasoNombreYTurno{"ClienteYTurno", "Cliente", "turno|3"},
                                         CasoNombreYTurno{"ServidorYTurnoDefinitivo", "Servidor", "Turnodef|01"},
                                         // Names that end in the start of the keyword behind them.
                                         CasoNombreYTurno{"NombreQueAcabaEnT", "Albert", "turno|1"},
                                         CasoNombreYTurno{"NombreQueAcabaEnTurn", "Ana Turn", "Turnodef|10"},
                                         CasoNombreYTurno{"NombreConBarra", "Ana|Luis", "turno|2"}),
                         [](const testing::TestParamInfo<CasoNombreYTurno>& i) { return std::string(i.param.nombre); });

TEST(SeparadorMensajes, UnNombreSoloAcabaAnteLaRespuestaQueLoSigue) {
    const std::vector<TipoMensaje> marco(std::begin(MensajesMarco), std::end(MensajesMarco));
    const struct {
        std::vector<std::string> llegadas;
        std::vector<std::string> mensajes;
    } casos[] = {
        // "turno|" without its number is part of the name.
        {{"Nombre|yo turno|x"}, {"Nombre|yo turno|x"}},
        {{"Nombre|Ana|Seguir"}, {"Nombre|Ana|Seguir"}},
        // Its keyword at the very end waits for the number.
        {{"Nombre|Anaturno|", "2"}, {"Nombre|Ana", "turno|2"}},
        // A name held in case it went on is handed over as it was when a message comes.
        {{"Nombre|Robert", "Seguir|Si"}, {"Nombre|Robert", "Seguir|Si"}},
        // or taken on, when it did go on.
        {{"Nombre|Robert", "o"}, {"Nombre|Roberto"}},
    };
    for (const auto& caso : casos) {
        Separador s(marco);
        EXPECT_EQ(Cortar(caso.llegadas, &s), caso.mensajes) << caso.llegadas[0];
        EXPECT_LE(s.Retenido().size(), s.RetencionMaxima());
    }
}

TEST(SeparadorMensajes, UnaClaveNuevaDescartaElFragmentoRetenido) {
    Separador s(Tabla);
    EXPECT_TRUE(s.Cortar("Turnodef|0").Mensajes.empty());
    // The held piece lacks one character, but the new arrival opens with a keyword of its own.
    // Joining them would give "Turnodef|0T", so the old piece is dropped and reported instead.
    const Separador::Corte corte = s.Cortar("Turnodef|10");
    ASSERT_EQ(corte.Mensajes.size(), 1u);
    EXPECT_EQ(corte.Mensajes[0].Texto(), "Turnodef|10");
    EXPECT_EQ(corte.Descartados, std::vector<std::string>{"Turnodef|0"});
}

// Fields apart by blanks, and a message that may carry nothing.
TEST(SeparadorMensajes, OtroSeparadorDeCamposYMensajesQuePuedenIrVacios) {
    const std::vector<TipoMensaje> tabla = {
        {.Clave = "Mov|", .Forma = FormaMensaje::Campos, .Largo = 3, .SeparadorCampos = ' '},
        {.Clave = "Datos|", .Forma = FormaMensaje::HastaElFinal, .PuedeIrVacio = true},
    };
    // With a blank as separator, "Mov|1|2|3" is a single field out of three and yields nothing.
    // Datos| may be empty, so it comes out at once, where Nombre| in the other table would wait.
    const struct {
        std::vector<std::string> llegadas;
        std::vector<std::string> mensajes;
    } casos[] = {
        {{"Mov|1 2", " 3"}, {"Mov|1 2 3"}},
        {{"Mov|1 2 ", "3"}, {"Mov|1 2 3"}},
        {{"Mov|1|2|3"}, {}},
        {{"Datos|"}, {"Datos|"}},
        {{"Datos|Mov|1 2 3"}, {"Datos|", "Mov|1 2 3"}},
    };
    for (const auto& caso : casos) {
        // A new splitter for each case, so that text left unfinished by one cannot join the next.
        Separador s(tabla);
        std::vector<std::string> salida;
        for (const std::string& llegada : caso.llegadas)
            for (const Mensaje& m : s.Cortar(llegada).Mensajes) salida.push_back(m.Texto());
        EXPECT_EQ(salida, caso.mensajes) << caso.llegadas[0];
    }
}

TEST(SeparadorMensajes, LoRetenidoTieneUnLimite) {
    Separador s(Tabla);
    const Separador::Corte corte = s.Cortar("Jug|" + std::string(100000, '7'));
    // Fields that never end are dropped rather than held for ever.
    EXPECT_TRUE(corte.Mensajes.empty() || corte.Mensajes.size() == 1u);
    EXPECT_LE(s.Retenido().size(), s.RetencionMaxima());
    Separador t(Tabla);
    // The opposite extreme to one endless field: separators alone, so that every field is empty.
    std::string largo = "Jug|" + std::string(100000, '|');
    t.Cortar(largo);
    EXPECT_LE(t.Retenido().size(), t.RetencionMaxima());
}

}  // namespace

namespace {

// The kinds of an extension are not looked for until it is on: what a peer
// speaking the plain protocol sends is cut as it always was.
TEST(SeparadorMensajes, LasClavesNegociadasSoloCuentanActivadas) {
    const std::vector<TipoMensaje> marco(std::begin(MensajesMarco), std::end(MensajesMarco));
    const struct {
        std::vector<std::string> llegadas;
        std::vector<std::string> apagadas;
        std::vector<std::string> activadas;
    } casos[] = {
        {{"Nombre|ServidorExtensiones|010001"},
         {"Nombre|ServidorExtensiones|010001"},
         {"Extensiones|010001", "Nombre|Servidor"}},
        // A name ending in the keyword's start is handed over at once while it is off.
        {{"Nombre|JOSE"}, {"Nombre|JOSE"}, {}},
        {{"Nombre|Ana", "Extensiones|01", "0001Turnodef|01"},
         {"Nombre|Ana", "Turnodef|01"},
         {"Nombre|Ana", "Extensiones|010001", "Turnodef|01"}},
        // It goes before the decision it must precede.
        {{"Turnodef|01Extensiones|010001"}, {"Turnodef|01"}, {"Extensiones|010001", "Turnodef|01"}},
    };
    for (const auto& caso : casos) {
        Separador apagado(marco);
        EXPECT_EQ(Cortar(caso.llegadas, &apagado), caso.apagadas) << caso.llegadas[0];
        Separador activado(marco);
        activado.ActivarNegociados();
        EXPECT_EQ(Cortar(caso.llegadas, &activado), caso.activadas) << caso.llegadas[0];
    }
}

}  // namespace
