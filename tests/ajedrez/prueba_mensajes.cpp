// Decoding the chess messages and cutting them from what arrives, the clock display
// and answers, the score text and the texts of the board view.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>

#include "ayudas.h"
#include "comun/estado_partida.h"
#include "comun/separador.h"
#include "games/ajedrez/mensajes_aje.h"
#include "games/ajedrez/partida_aje.h"
#include "games/ajedrez/reloj.h"

namespace quintaval::ajedrez::pruebas {
namespace {

// Checks the text side of the chess game: moves and turns coded as messages and decoded again, the
// received stream cut into whole messages, the clock, and the strings and cells of the board view.
// Decoders of moves, turns and times answer with an empty optional when they refuse the input.
// Separador keeps an unfinished message between calls to Cortar, and RelojAjedrez adds up time
// from a source handed to it, so for both the order of calls matters. A coded move gives origin
// column and row, target column and row, the en-passant flag and the promotion piece.
TEST(MensajeJugada, ElPeonDeReySeEscribeCampoACampo) {
    EXPECT_EQ(CodificarJugada(C("e2"), C("e4"), false, 0), "JUG|5 2 5 4 False 0");
    EXPECT_EQ(CodificarJugada(C("e5"), C("d6"), true, 0), "JUG|5 5 4 6 True 0");
    EXPECT_EQ(CodificarJugada(C("a7"), C("a8"), false, 3), "JUG|1 7 1 8 False 3");
}

struct CasoJugada {
    const char* datos;
    bool valida;
    int promocion = 0;
};

std::ostream& operator<<(std::ostream& os, const CasoJugada& c) { return os << '"' << c.datos << '"'; }

class DatosDeJugada : public testing::TestWithParam<CasoJugada> {};

TEST_P(DatosDeJugada, SoloSeAceptanCuatroCasillasYUnaPromocionValidas) {
    const std::optional<JugadaRecibida> j = DecodificarJugada(GetParam().datos);
    ASSERT_EQ(j.has_value(), GetParam().valida);
    if (j) {
        EXPECT_EQ(j->Promocion, GetParam().promocion);
    }
}

// Columns and rows must be whole numbers from 1 to 8, and the promotion 0 or 2 to 5: 1 and 6 would
// be a pawn and a king. A double space refuses the move. The fifth field is not held to True or
// False, as x and Falso pass, and a number too long to store is refused instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Campos, DatosDeJugada,
    testing::Values(CasoJugada{"5 2 5 4 False 0", true}, CasoJugada{"1 7 1 8 False 5", true, 5},
                    CasoJugada{"1 7 1 8 Falso 2", true, 2},
                    // A message joined behind the move leaves the number at the start of the field.
                    CasoJugada{"5 2 5 4 False 0SolTablas|", true}, CasoJugada{"8 8 1 1 x 4", true, 4},
                    CasoJugada{"0 2 5 4 False 0", false}, CasoJugada{"5 9 5 4 False 0", false},
                    CasoJugada{"5 2 -5 4 False 0", false}, CasoJugada{"5 2 5 4.5 False 0", false},
                    CasoJugada{"5 2 5 4 False 1", false}, CasoJugada{"5 2 5 4 False 6", false},
                    CasoJugada{"5 2 5 4 False", false}, CasoJugada{"5  2 5 4 False 0", false}, CasoJugada{"", false},
                    CasoJugada{"a b c d e f", false}, CasoJugada{"99999999999999999999 2 5 4 False 0", false}));

struct CasoTurnos {
    const char* datos;
    // Empty when the data must be refused; otherwise JugadorBlancas, ColorMueve and TurnoActual,
    // in the order of the message.
    std::optional<std::array<int, 3>> valores;
};

class DatosDeTurnos : public testing::TestWithParam<CasoTurnos> {};

TEST_P(DatosDeTurnos, SonTresNumerosCeroOUno) {
    const auto t = DecodificarTurnos(GetParam().datos);
    ASSERT_EQ(t.has_value(), GetParam().valores.has_value()) << GetParam().datos;
    if (t) {
        EXPECT_EQ((std::array<int, 3>{t->JugadorBlancas, t->ColorMueve, t->TurnoActual}), *GetParam().valores);
    }
}

INSTANTIATE_TEST_SUITE_P(Campos, DatosDeTurnos,
                         testing::Values(CasoTurnos{"0 1 1", std::array<int, 3>{0, 1, 1}},
                                         CasoTurnos{"1 0 1", std::array<int, 3>{1, 0, 1}},
                                         CasoTurnos{"1 0 2", std::nullopt}, CasoTurnos{"-1 0 0", std::nullopt},
                                         CasoTurnos{"1 0", std::nullopt}, CasoTurnos{"", std::nullopt},
                                         CasoTurnos{"0.5 0 0", std::nullopt}, CasoTurnos{"1 x 0", std::nullopt}));

TEST(MensajeTurnos, SeEscribeSeparadoPorEspacios) { EXPECT_EQ(CodificarTurnos({1, 0, 1}), "cargpturnos|1 0 1"); }

TEST(MensajeFichero, UnNombreEnormeSeCortaSinPartirUnaLetra) {
    // In UTF-8 ñ takes two bytes, so the name is 260 bytes long and the first ñ fills bytes 255
    // and 256. A cut after byte 255 would keep half a letter; the result goes back to the 254
    // whole ones.
    const std::string largo = std::string(254, 'a') + "ñññ";
    const std::string cortado = DecodificarFichero(largo);
    EXPECT_EQ(cortado, std::string(254, 'a'));
    EXPECT_EQ(DecodificarFichero("partida.fen"), "partida.fen");
}

// The chess table as the frame's splitter uses it, with the frame's replay answer beside it.
std::vector<TipoMensaje> TablaConSeguir() {
    std::vector<TipoMensaje> tabla(std::begin(MensajesAjedrez), std::end(MensajesAjedrez));
    // Fixed form with 2 characters of data, so Seguir|Si ends after Si and whatever is joined
    // behind it starts a new message.
    tabla.push_back({"Seguir|", FormaMensaje::Fija, 2, OrdenSeguir});
    return tabla;
}

TEST(CorteDeMensajes, UnaJugadaPartidaEnCualquierPuntoLlegaEntera) {
    const std::string jugada = "JUG|5 2 5 4 False 0";
    // The text has 19 characters, so the cut falls at 1 to 18 and both pieces hold something.
    for (std::size_t corte = 1; corte < jugada.size(); ++corte) {
        // A new Separador for each cut, because it carries held text from one call to the next.
        Separador s(TablaConSeguir());
        // The first piece gives nothing that could be misread as a move; the second the whole move.
        EXPECT_TRUE(s.Cortar(jugada.substr(0, corte)).Mensajes.empty()) << corte;
        const std::vector<Mensaje> mensajes = s.Cortar(jugada.substr(corte)).Mensajes;
        ASSERT_EQ(mensajes.size(), 1u) << corte;
        EXPECT_EQ(mensajes[0].Texto(), jugada) << corte;
        EXPECT_EQ(EtiquetaDe(mensajes[0]), EtiquetaAjedrez::Jugada);
        EXPECT_TRUE(s.Retenido().empty());
    }
}

struct CasoCorte {
    std::vector<std::string> trozos;
    std::vector<std::string> mensajes;
    std::string retenido;
};

std::ostream& operator<<(std::ostream& os, const CasoCorte& c) { return os << '"' << c.trozos.front() << '"'; }

class CortarMensajes : public testing::TestWithParam<CasoCorte> {};

TEST_P(CortarMensajes, EnterosEnSuOrdenYRetieneSoloLoQueAunPuedeCompletarse) {
    // One object takes all the pieces, so that a later one can complete what an earlier one left
    // held.
    Separador s(TablaConSeguir());
    std::vector<std::string> mensajes;
    for (const std::string& t : GetParam().trozos)
        for (const Mensaje& m : s.Cortar(t).Mensajes) mensajes.push_back(m.Texto());
    EXPECT_EQ(mensajes, GetParam().mensajes);
    EXPECT_EQ(s.Retenido(), GetParam().retenido);
}

// The expected order is not plain arrival order: a move comes out before a SolTablas| that arrived
// ahead of it, and Seguir|Si before the move it followed, while JMate| stays ahead of Seguir|Si.
// What is held depends on the kind of message: JUG|1 2 lacks fields and waits, while
// cargpartida|Sol is given out at once, though Sol could begin SolTablas|.
INSTANTIATE_TEST_SUITE_P(
    Trozos, CortarMensajes,
    testing::Values(CasoCorte{{"JUG|5 2 5 4 False 0SolTa", "blas|"}, {"JUG|5 2 5 4 False 0", "SolTablas|"}, ""},
                    CasoCorte{{"cargpturnos|1 0", " 1"}, {"cargpturnos|1 0 1"}, ""},
                    CasoCorte{{"Abandona|"}, {"Abandona|"}, ""},
                    // The data of a message goes up to the next one, wherever it stands.
                    CasoCorte{{"SolTablas|JUG|1 2 1 3 False 0"}, {"JUG|1 2 1 3 False 0", "SolTablas|"}, ""},
                    // A file name or a position may end in anything, or be empty: never held.
                    CasoCorte{{"cargpartida|Sol"}, {"cargpartida|Sol"}, ""},
                    CasoCorte{
                        {"datospartida|8/8/8/8/8/8/8/8/B - - 0 1JU"}, {"datospartida|8/8/8/8/8/8/8/8/B - - 0 1JU"}, ""},
                    CasoCorte{{"datospartida|"}, {"datospartida|"}, ""}, CasoCorte{{"Seguir|Si"}, {"Seguir|Si"}, ""},
                    CasoCorte{{"JUG|1 2"}, {}, "JUG|1 2"},
                    // A cut move is dropped by a whole one that follows, not glued in front of it.
                    CasoCorte{{"JUG|5 7 ", "JUG|5 7 5 5 False 0"}, {"JUG|5 7 5 5 False 0"}, ""},
                    // A game's end and the replay answer in the order they came: the answer
                    // counts only for a game that is over.
                    CasoCorte{{"JMate|Seguir|Si"}, {"JMate|", "Seguir|Si"}, ""},
                    CasoCorte{{"Seguir|SiAbandona|"}, {"Seguir|Si", "Abandona|"}, ""},
                    CasoCorte{{"JUG|5 7 5 5 False 0Seguir|Si"}, {"Seguir|Si", "JUG|5 7 5 5 False 0"}, ""},
                    // A held text that would grow without end is given up.
                    CasoCorte{{"JUG|1 ", std::string(5000, 'x')}, {}, ""}));

struct CasoTiempo {
    int32_t segundos;
    const char* texto;
};

class TextoDeReloj : public testing::TestWithParam<CasoTiempo> {};

TEST_P(TextoDeReloj, MuestraMinutosYSegundosConDosCifras) {
    EXPECT_EQ(TextoTiempo(GetParam().segundos), GetParam().texto);
}

// Minutes are not turned into hours, and past 99 they take a third digit: 32767 is 546 minutes, or
// 32760 s, and 7 seconds.
INSTANTIATE_TEST_SUITE_P(Valores, TextoDeReloj,
                         testing::Values(CasoTiempo{0, "00:00"}, CasoTiempo{307, "05:07"}, CasoTiempo{3660, "61:00"},
                                         CasoTiempo{6000, "100:00"}, CasoTiempo{32767, "546:07"}));

struct CasoRespuestaTiempo {
    const char* respuesta;
    std::optional<int32_t> segundos;
};

std::ostream& operator<<(std::ostream& os, const CasoRespuestaTiempo& c) { return os << '"' << c.respuesta << '"'; }

class RespuestaDeTiempo : public testing::TestWithParam<CasoRespuestaTiempo> {};

TEST_P(RespuestaDeTiempo, SeLeeComoMinutosDosPuntosSegundos) {
    EXPECT_EQ(LeerTiempo(GetParam().respuesta), GetParam().segundos);
}

// 2:59 is 2 x 60 + 59 = 179. Seconds stop at 59 and the total at 32767, so 546:7 passes and 546:8
// is refused. The colon is required: 300 alone is no time. Letters in place of a number count as
// 0, so abc:xyz gives 0 and is not refused.
INSTANTIATE_TEST_SUITE_P(
    Respuestas, RespuestaDeTiempo,
    testing::Values(CasoRespuestaTiempo{"2:59", 179}, CasoRespuestaTiempo{"0:0", 0}, CasoRespuestaTiempo{"5:7", 307},
                    CasoRespuestaTiempo{" 5 : 30", 330}, CasoRespuestaTiempo{"2:75", std::nullopt},
                    CasoRespuestaTiempo{"2:60", std::nullopt}, CasoRespuestaTiempo{"", std::nullopt},
                    CasoRespuestaTiempo{"300", std::nullopt}, CasoRespuestaTiempo{"546:7", 32767},
                    CasoRespuestaTiempo{"546:8", std::nullopt}, CasoRespuestaTiempo{"-1:0", std::nullopt},
                    CasoRespuestaTiempo{"0:-5", std::nullopt}, CasoRespuestaTiempo{"99999999999:0", std::nullopt},
                    CasoRespuestaTiempo{"abc:xyz", 0}));

class RelojPrueba : public testing::Test {
protected:
    // In milliseconds. Declared before reloj_, so it already has its value while the clock is
    // being built.
    int64_t ahora_ = 1000;
    // Captures this and not a copy of the time, so adding to ahora_ moves the clock on without
    // waiting.
    RelojAjedrez reloj_{[this] { return ahora_; }};
};

TEST_F(RelojPrueba, CorreElDelColorQueMueveYNoPierdeSegundos) {
    reloj_.Encender();
    ahora_ += 5400;  // a long modal box: no tick counted, still 5 s
    EXPECT_EQ(reloj_.Texto(), "00:05 / 00:00");
    // Closes White's turn at 5400 ms; the 400 beyond the whole seconds must be kept for White's
    // next turn.
    reloj_.Mover(1);
    ahora_ += 61000;
    EXPECT_EQ(reloj_.Texto(), "00:05 / 01:01");
    reloj_.Mover(0);
    EXPECT_EQ(reloj_.HastaSiguienteSegundo(), 600);
    ahora_ += 600;  // White's 5.4 s and 0.6 s make 6
    EXPECT_EQ(reloj_.Segundos(0), 6);
    // Exactly on a second, the wait is a full one and not 0, which would make a timer fire again
    // at once.
    EXPECT_EQ(reloj_.HastaSiguienteSegundo(), 1000);
    reloj_.Parar();
    ahora_ += 100000;
    EXPECT_EQ(reloj_.Texto(), "00:06 / 01:01");
    reloj_.Establecer(179, 0);
    EXPECT_EQ(reloj_.Texto(), "02:59 / 00:00");
    reloj_.Reiniciar();
    EXPECT_EQ(reloj_.Texto(), "00:00 / 00:00");
    EXPECT_FALSE(reloj_.Encendido());
}

// A link noticed gone some time after its last sign of life: that time counts for
// neither colour, but what the running colour used since its turn began stays.
TEST_F(RelojPrueba, AlPararHaceUnRatoNoCuentaLoQuePasoDesdeEntonces) {
    struct Caso {
        // Both in milliseconds, while blancas is in seconds.
        int64_t usadoEnElTurno, hace;
        int32_t blancas;
    };
    // The time taken back stays within the turn: 40000 - 30000 leaves 10 s, 55000 is more than the
    // turn lasted and leaves 0, and a negative value takes back nothing, leaving 40.
    for (const Caso& c : {Caso{40000, 30000, 10}, Caso{40000, 0, 40}, Caso{40000, 55000, 0}, Caso{40000, -5000, 40}}) {
        SCOPED_TRACE(c.hace);
        // The cases share the fixture's clock, so the time of the one before has to be cleared
        // first.
        reloj_.Reiniciar();
        reloj_.Encender();
        ahora_ += c.usadoEnElTurno;
        reloj_.PararHace(c.hace);
        EXPECT_FALSE(reloj_.Encendido());
        ahora_ += 60000;
        EXPECT_EQ(reloj_.Segundos(0), c.blancas);
        EXPECT_EQ(reloj_.Segundos(1), 0);
    }
    // Not before the turn began: Black's earlier time is Black's.
    reloj_.Reiniciar();
    reloj_.Encender();
    reloj_.Mover(1);
    ahora_ += 8000;
    reloj_.Mover(0);
    ahora_ += 2000;
    // White's turn has lasted 2000 ms, less than the 6000 asked for, so White drops to 0, while
    // Black's 8 s, closed by Mover(0), stay.
    reloj_.PararHace(6000);
    EXPECT_EQ(reloj_.Texto(), "00:00 / 00:08");
}

struct CasoPuntos {
    // Points counted in halves, so a draw's half point fits in a whole number: 3 reads 1,5.
    int medios;
    const char* texto;
};

class TextoDePuntos : public testing::TestWithParam<CasoPuntos> {};

TEST_P(TextoDePuntos, LasTablasGuardanMedioPunto) { EXPECT_EQ(TextoPuntos(GetParam().medios), GetParam().texto); }

INSTANTIATE_TEST_SUITE_P(Valores, TextoDePuntos,
                         testing::Values(CasoPuntos{0, "0"}, CasoPuntos{1, "0,5"}, CasoPuntos{2, "1"},
                                         CasoPuntos{3, "1,5"}, CasoPuntos{20, "10"}));

TEST(MenuInsertar, CadaFichaLlevaSuNombreYSuGenero) {
    // Codes 1 to 6 are white, and the same plus 10 black. The adjective agrees with the noun,
    // Torre blanca but Peón blanco, so one fixed word for each colour would not do. The order of
    // the entries counts in the comparison too.
    const std::vector<std::pair<int, std::string>> esperado = {
        {1, "&Peón blanco"},   {2, "Torre blanca"}, {3, "Caballo blanco"}, {4, "Alfil blanco"},
        {5, "Dama blanca"},    {6, "Rey blanco"},   {11, "Peón negro"},    {12, "Torre negra"},
        {13, "Caballo negro"}, {14, "Alfil negro"}, {15, "Dama negra"},    {16, "Rey negro"}};
    EXPECT_EQ(OpcionesInsertar(), esperado);
}

TEST(VistaDelTablero, CadaFichaSeMuestraConDosLetras) {
    // Capitals ending in B are white, small letters ending in n black. 10 and -3 are no piece and
    // give an empty text, as 0 does.
    const std::vector<std::pair<int, std::string>> casos = {{0, ""},    {1, "PB"},  {2, "TB"},  {3, "CB"},  {4, "AB"},
                                                            {5, "DB"},  {6, "RB"},  {11, "pn"}, {12, "tn"}, {13, "cn"},
                                                            {14, "an"}, {15, "dn"}, {16, "rn"}, {10, ""},   {-3, ""}};
    for (const auto& [codigo, texto] : casos) EXPECT_EQ(TextoCasilla(codigo), texto) << codigo;
}

TEST(VistaDelTablero, CasillaYCeldaSeCorrespondenEnAmbosSentidos) {
    for (const bool girado : {false, true}) {
        for (int16_t col = 1; col <= 8; ++col) {
            for (int16_t fila = 1; fila <= 8; ++fila) {
                const Casilla c{col, fila};
                EXPECT_EQ(CasillaDeCelda(CeldaDeCasilla(c, girado), girado), c);
            }
        }
    }
    // Grid rows count from the top, and row 0 and column 0 are headers, so a1 is at the bottom
    // left; with the board turned, h8 takes that corner.
    EXPECT_EQ(CeldaDeCasilla(C("a1"), false).Fila, 8);
    EXPECT_EQ(CeldaDeCasilla(C("a1"), false).Columna, 1);
    EXPECT_EQ(CeldaDeCasilla(C("h8"), true).Fila, 8);
    EXPECT_EQ(CeldaDeCasilla(C("h8"), true).Columna, 1);
    // Header cells stand for the nearest square.
    EXPECT_EQ(CasillaDeCelda({0, 0}, true), C("h1"));
    // Cell 0,0 is pulled in to 1,1, the top left square: a8 normally and h1 when turned.
    EXPECT_EQ(CasillaDeCelda({0, 0}, false), C("a8"));
}

}  // namespace
}  // namespace quintaval::ajedrez::pruebas
