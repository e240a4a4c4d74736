// A game of three in a row without its window, through the recording Interfaz:
// the player's clicks, what they send, and the other player's messages checked
// against whose turn it is and whether the game is over.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "comun/separador.h"
#include "games/tres_en_raya/partida_ter.h"
#include "support/interfaz_grabada.h"

using namespace quintaval;
using namespace quintaval::ter;
using quintaval::pruebas::Dicho;
using quintaval::pruebas::InterfazGrabada;

namespace {

class VistaGrabada : public VistaTER {
public:
    void PintarCasilla(int casilla) override { pintadas.push_back(casilla); }
    std::vector<int> pintadas;
};

const std::string TextoGanado =
    "¡Ha ganado! Consiguió hacer tres en raya antes que su rival.\r\nPulse sobre el tablero para continuar.";
const std::string TextoPerdido =
    "Luis            ha conseguido tres en raya antes que usted.\r\nPulse sobre el tablero para continuar.";

// Ana (the server, X) on turn against Luis (O), whose texts are cut as the frame cuts them.
class SinVentanaTER : public testing::Test {
protected:
    void SetUp() override {
        estado.Nombre = {"Ana            ", "Luis           "};
        estado.PrimerTurnoResuelto = true;
        partida.Reiniciar();
    }
    void Llegar(std::string_view texto) {
        for (const Mensaje& m : separador.Cortar(texto).Mensajes) partida.Recibir(m);
    }
    // Ana puts a mark on `mia`, Luis a new one on `suya`.
    void Ronda(int mia, int suya) {
        partida.Pulsar(mia);
        Llegar("Jug|-1|" + std::to_string(suya));
    }
    std::string TituloUltimaCaja() const {
        std::string t;
        for (const Dicho& d : interfaz.Dichos)
            if (d.tipo == Dicho::Tipo::Caja) t = d.titulo;
        return t;
    }
    std::string Dibujo() const {
        std::string s;
        for (int i = 0; i < NumCasillas; ++i) s += partida.Reglas().CasillaEn(i);
        return s;
    }

    EstadoPartida estado;
    InterfazGrabada interfaz;
    VistaGrabada vista;
    PartidaTER partida{estado, interfaz, vista};
    Separador separador{{std::begin(MensajesTER), std::end(MensajesTER)}};
};

}  // namespace

TEST_F(SinVentanaTER, PonerEnviaLaJugadaYPasaElTurno) {
    partida.Pulsar(4);
    EXPECT_EQ(Dibujo(), "****X****");
    EXPECT_EQ(vista.pintadas, std::vector<int>{4});
    EXPECT_EQ(interfaz.Enviados(), std::vector<std::string>{"Jug|-1|4"});
    EXPECT_EQ(estado.TurnoActual, 1);
    EXPECT_EQ(interfaz.Lineas(), std::vector<std::string>{"Turno de jugar para Luis           "});
    // Out of turn only the status line answers.
    partida.Pulsar(0);
    EXPECT_EQ(interfaz.EstadoActual(), "No es su turno de jugar.");
    EXPECT_EQ(Dibujo(), "****X****");
    EXPECT_EQ(interfaz.Enviados().size(), 1u);
}

TEST_F(SinVentanaTER, MoverEnviaDeDondeVieneLaFicha) {
    Ronda(0, 3);
    Ronda(1, 4);
    Ronda(8, 6);
    ASSERT_EQ(Dibujo(), "XX*OO*O*X");
    EXPECT_EQ(interfaz.EstadoActual(), "Mueva una ficha del tablero");
    partida.Pulsar(8);
    EXPECT_EQ(interfaz.EstadoActual(), "Coloque la ficha quitada en un sitio diferente");
    EXPECT_EQ(interfaz.Enviados().size(), 3u);  // lifting sends nothing
    partida.Pulsar(5);
    EXPECT_EQ(interfaz.Enviados().back(), "Jug|8|5");
    EXPECT_EQ(Dibujo(), "XX*OOXO**");
    EXPECT_EQ(estado.TurnoActual, 1);
    // Luis moves too: both cells are drawn again.
    vista.pintadas.clear();
    Llegar("Jug|6|7");
    EXPECT_EQ(Dibujo(), "XX*OOX*O*");
    EXPECT_EQ(vista.pintadas, (std::vector<int>{6, 7}));
    EXPECT_EQ(estado.TurnoActual, 0);
    EXPECT_EQ(interfaz.EstadoActual(), "Mueva una ficha del tablero");
}

// Over before the box opens, so that nothing arriving meanwhile plays on; then
// a click asks for another game, and the other player's messages change nothing.
TEST_F(SinVentanaTER, GanarTerminaLaPartidaUnaSolaVez) {
    Ronda(0, 3);
    Ronda(1, 4);
    interfaz.AlAbrir = [this] { EXPECT_TRUE(estado.PartidaTerminada); };
    partida.Pulsar(2);
    EXPECT_EQ(interfaz.Enviados(), (std::vector<std::string>{"Jug|-1|0", "Jug|-1|1", "Jug|-1|2", "Haganado|0"}));
    ASSERT_EQ(interfaz.Cajas(), std::vector<std::string>{TextoGanado});
    EXPECT_EQ(TituloUltimaCaja(), "Enhorabuena");
    EXPECT_EQ(estado.MediosPuntos, (std::array<int, 2>{2, 0}));
    EXPECT_EQ(estado.TurnoActual, 0);

    partida.Pulsar(5);
    EXPECT_EQ(interfaz.Cuantos(Dicho::Tipo::OtraPartida), 1);
    Llegar("Jug|-1|5");
    Llegar("Haganado|1");
    EXPECT_EQ(Dibujo(), "XXXOO****");
    EXPECT_EQ(interfaz.Enviados().size(), 4u);
    EXPECT_EQ(interfaz.Cajas().size(), 1u);
    EXPECT_EQ(estado.MediosPuntos, (std::array<int, 2>{2, 0}));
}

// The victory sent with the winning move counts first; the move is drawn after
// the box, and a second victory is not counted again.
TEST_F(SinVentanaTER, LaVictoriaDelOtroConSuJugadaCuentaUnaVez) {
    Ronda(0, 3);
    Ronda(1, 4);
    partida.Pulsar(8);
    interfaz.AlAbrir = [this] {
        EXPECT_TRUE(estado.PartidaTerminada);
        EXPECT_EQ(partida.Reglas().CasillaEn(5), CasillaVacia);
    };
    Llegar("Jug|-1|5Haganado|1");
    ASSERT_EQ(interfaz.Cajas(), std::vector<std::string>{TextoPerdido});
    EXPECT_EQ(TituloUltimaCaja(), "Ha perdido");
    EXPECT_EQ(Dibujo(), "XX*OOO**X");
    EXPECT_EQ(estado.MediosPuntos, (std::array<int, 2>{0, 2}));
    // Over: the move does not hand the turn back.
    EXPECT_EQ(estado.TurnoActual, 1);
    Llegar("Haganado|1");
    EXPECT_EQ(interfaz.Cajas().size(), 1u);
    EXPECT_EQ(estado.MediosPuntos, (std::array<int, 2>{0, 2}));
}

struct CasoRecibida {
    const char* nombre;
    bool anaPoneAntes;  // Ana's mark on the centre first, so that Luis is on turn
    const char* texto;
    const char* dibujo;
    int turno;
};

class JugadaRecibidaTER : public SinVentanaTER, public testing::WithParamInterface<CasoRecibida> {};

TEST_P(JugadaRecibidaTER, SoloCuentaEnSuTurnoYSobreUnaCasillaPosible) {
    const CasoRecibida& c = GetParam();
    if (c.anaPoneAntes) partida.Pulsar(4);
    const std::string estadoAntes = interfaz.EstadoActual();
    Llegar(c.texto);
    EXPECT_EQ(Dibujo(), c.dibujo);
    EXPECT_EQ(estado.TurnoActual, c.turno);
    const bool aplicada = c.anaPoneAntes && c.turno == 0;
    EXPECT_EQ(interfaz.EstadoActual(), aplicada ? "Coloque una ficha en el tablero" : estadoAntes);
    if (aplicada) {
        EXPECT_EQ(interfaz.Lineas().back(), " Turno de Ana para jugar.");
    }
}

INSTANTIATE_TEST_SUITE_P(SinVentanaTER, JugadaRecibidaTER,
                         testing::Values(CasoRecibida{"EnSuTurno", true, "Jug|-1|0", "O***X****", 0},
                                         CasoRecibida{"FueraDeTurno", false, "Jug|-1|0", "*********", 0},
                                         CasoRecibida{"SobreOtraFicha", true, "Jug|-1|4", "****X****", 1},
                                         CasoRecibida{"MoviendoUnaFichaAjena", true, "Jug|4|0", "****X****", 1},
                                         CasoRecibida{"DosSeguidasSoloLaPrimera", true, "Jug|-1|0Jug|-1|1", "O***X****",
                                                      0}),
                         [](const testing::TestParamInfo<CasoRecibida>& i) { return std::string(i.param.nombre); });
