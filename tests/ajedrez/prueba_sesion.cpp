// The chess game (PartidaAje) without its window: the click handler, received
// messages and their state checks, game end, draws, resuming, free mode.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "ayudas.h"
#include "comun/separador.h"
#include "games/ajedrez/partida_aje.h"
#include "interfaz_guion.h"

namespace quintaval::ajedrez::pruebas {
namespace {

// The client's session (index 1) playing White against the server, on turn.
class Sesion : public testing::Test {
protected:
    Sesion() {
        e_.MiIndice = 1;
        e_.TurnoActual = 1;
        e_.PrimerTurnoResuelto = true;
        e_.Nombre = {"Ana            ", "Luis           "};
        s_.DarBlancas(1);
    }
    // A received text, cut into its messages as the frame cuts it.
    void Recibir(std::string_view texto) {
        Separador separador({std::begin(MensajesAjedrez), std::end(MensajesAjedrez)});
        for (const Mensaje& m : separador.Cortar(texto).Mensajes) s_.Recibir(m);
    }
    void Clic(const char* casilla) { s_.Pulsar(C(casilla)); }
    void Jugar(const char* desde, const char* hasta) {
        Clic(desde);
        Clic(hasta);
    }
    std::string Tablero() const { return s_.Posicion().GuardarPosicion(); }

    int64_t ahora_ = 0;
    EstadoPartida e_;
    InterfazGuion p_;
    PartidaAje s_{e_, p_, p_, p_.Lector(), [this] { return ahora_; }};
};

TEST_F(Sesion, UnaFichaSeSeleccionaMueveYCancela) {
    Clic("e2");
    EXPECT_EQ(p_.EstadoActual(), "Peón seleccionado");
    EXPECT_EQ(s_.Seleccionada().Origen, C("e2"));
    EXPECT_EQ(s_.Seleccionada().Destinos.Cantidad(), 2);
    Clic("e5");
    EXPECT_EQ(p_.EstadoActual(), "Movimiento incorrecto. ");
    EXPECT_EQ(s_.Seleccionada().Ficha, PeonBlanco);
    Clic("e2");
    EXPECT_EQ(p_.EstadoActual(), "Selección cancelada");
    EXPECT_EQ(s_.Seleccionada().Ficha, 0);
    Clic("e7");
    EXPECT_EQ(p_.Cajas(), (std::vector<std::string>{"Le toca mover a las blancas."}));
    Jugar("e2", "e4");
    EXPECT_EQ(p_.Enviados(), (std::vector<std::string>{"JUG|5 2 5 4 False 0"}));
    EXPECT_EQ(p_.Lineas().back(), "Peón de e2 a e4");
    EXPECT_EQ(p_.Jugadas_, "1. e2-e4");
    EXPECT_EQ(e_.TurnoActual, 0);
    EXPECT_EQ(s_.Posicion().ColorMueve, 1);
    EXPECT_EQ(p_.Cursores.back(), C("e4"));
    EXPECT_EQ(s_.Seleccionada().Ficha, 0);
    EXPECT_EQ(s_.Seleccionada().Destinos.Cantidad(), 0);
    Clic("e7");
    EXPECT_EQ(p_.Cajas().back(), "No es su turno de mover");
}

struct CasoReyEnJaque {
    const char* posicion;
    const char* desde;
    const char* hasta;
};

std::ostream& operator<<(std::ostream& os, const CasoReyEnJaque& c) {
    return os << c.posicion << " " << c.desde << "-" << c.hasta;
}

class SesionReyEnJaque : public Sesion, public testing::WithParamInterface<CasoReyEnJaque> {};

TEST_P(SesionReyEnJaque, SeRechazaDiciendoPorQueYSinFichaSeleccionada) {
    s_.SeguirDesde(Posicion(GetParam().posicion));
    const std::string antes = Tablero();
    Jugar(GetParam().desde, GetParam().hasta);
    EXPECT_EQ(p_.EstadoActual(), "Movimiento incorrecto. El rey quedaría en jaque.");
    EXPECT_EQ(Tablero(), antes);
    EXPECT_EQ(s_.Seleccionada().Ficha, 0);
    EXPECT_EQ(s_.Seleccionada().Destinos.Cantidad(), 0);
    EXPECT_TRUE(p_.Enviados().empty());
    EXPECT_EQ(e_.TurnoActual, 1);
    EXPECT_FALSE(p_.Cerrada()) << "an unscripted question was asked";
}

INSTANTIATE_TEST_SUITE_P(Rechazos, SesionReyEnJaque,
                         testing::Values(CasoReyEnJaque{"4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1", "e2", "d3"},
                                         CasoReyEnJaque{"3rk3/8/8/8/8/8/8/4K3 w - - 0 1", "e1", "d2"},
                                         // A pinned pawn that would promote: refused before the piece is asked for.
                                         CasoReyEnJaque{"nr2k3/1P6/8/8/8/8/8/1K6 w - - 0 1", "b7", "a8"}));

TEST_F(Sesion, ElRelojEmpiezaConLaPrimeraJugadaBlanca) {
    ahora_ = 50000;
    EXPECT_FALSE(s_.Relojes().Encendido());
    Jugar("e2", "e4");
    EXPECT_TRUE(s_.Relojes().Encendido());
    ahora_ += 3000;
    EXPECT_EQ(s_.Relojes().Texto(), "00:00 / 00:03");
    Recibir("JUG|5 7 5 5 False 0");
    ahora_ += 2000;
    EXPECT_EQ(s_.Relojes().Texto(), "00:02 / 00:03");
}

TEST_F(Sesion, LaJugadaRecibidaSeReproduceSoloEnElTurnoDelOtro) {
    const std::string antes = Tablero();
    Recibir("JUG|5 2 5 4 False 0");  // our own pawn, on our own turn
    EXPECT_EQ(Tablero(), antes);
    EXPECT_EQ(e_.TurnoActual, 1);
    Jugar("e2", "e4");
    Recibir("JUG|5 7 5 5 False 0");
    EXPECT_EQ(En(s_.Posicion(), "e5"), PeonNegro);
    EXPECT_EQ(e_.TurnoActual, 1);
    EXPECT_EQ(p_.Jugadas_, "1. e2-e4, e7-e5\r\n");
    EXPECT_EQ(p_.Enviados().size(), 1u);  // a replayed move is not sent back
}

// A received move shows what the two clicks it once was showed: the cursor on its
// origin, the piece's status, the cursor on its target, then the move or the refusal.
TEST_F(Sesion, LaJugadaRecibidaMuestraLoMismoQueSusDosPulsaciones) {
    Jugar("e2", "e4");
    const auto recibir = [this](const char* texto) {
        p_.Cursores.clear();
        p_.Dichos.clear();
        Recibir(texto);
    };
    // Not listed: refused, the turn stays.
    recibir("JUG|4 7 4 4 False 0");
    EXPECT_EQ(p_.Cursores, (std::vector<Casilla>{C("d7"), C("d4")}));
    EXPECT_EQ(p_.De(Dicho::Tipo::Estado), (std::vector<std::string>{"Peón seleccionado", "Movimiento incorrecto. "}));
    // The same square twice.
    recibir("JUG|4 7 4 7 False 0");
    EXPECT_EQ(p_.Cursores, (std::vector<Casilla>{C("d7"), C("d7")}));
    EXPECT_EQ(p_.De(Dicho::Tipo::Estado), (std::vector<std::string>{"Peón seleccionado", "Selección cancelada"}));
    // An empty origin: only the cursor moves.
    recibir("JUG|4 5 4 4 False 0");
    EXPECT_EQ(p_.Cursores, (std::vector<Casilla>{C("d5")}));
    EXPECT_TRUE(p_.Dichos.empty());
    // Played: the cursor ends on the target again, after the board is redrawn.
    recibir("JUG|7 8 6 6 False 0");
    EXPECT_EQ(p_.Cursores, (std::vector<Casilla>{C("g8"), C("f6"), C("f6")}));
    EXPECT_EQ(p_.De(Dicho::Tipo::Estado), (std::vector<std::string>{"Caballo seleccionado"}));
    EXPECT_EQ(p_.Lineas(), (std::vector<std::string>{"Caballo de g8 a f6"}));
    EXPECT_TRUE(p_.Enviados().empty());
    EXPECT_EQ(e_.TurnoActual, 1);
    EXPECT_EQ(s_.Seleccionada().Ficha, 0);
}

// A move that would leave its own king attacked is refused with the reason, after the board is redrawn.
TEST_F(Sesion, LaJugadaRecibidaQueDejaElReyEnJaqueSeRechaza) {
    s_.SeguirDesde(Posicion("4k3/4r3/8/8/8/8/8/4RK2 b - - 0 30"));
    e_.TurnoActual = 0;
    const std::string antes = Tablero();
    Recibir("JUG|5 7 1 7 False 0");
    EXPECT_EQ(Tablero(), antes);
    EXPECT_EQ(p_.EstadoActual(), "Movimiento incorrecto. El rey quedaría en jaque.");
    EXPECT_EQ(p_.Cursores, (std::vector<Casilla>{C("e7"), C("a7")}));
    EXPECT_EQ(e_.TurnoActual, 0);
    EXPECT_EQ(s_.Seleccionada().Ficha, 0);
}

TEST_F(Sesion, UnaJugadaRechazadaNoDejaFichaSeleccionada) {
    Jugar("e2", "e4");
    // d7-d4 is not listed: refused, and the pawn must not stay selected for the next one.
    Recibir("JUG|4 7 4 4 False 0");
    EXPECT_EQ(s_.Seleccionada().Ficha, 0);
    EXPECT_EQ(e_.TurnoActual, 0);
    Recibir("JUG|5 7 5 5 False 0");
    EXPECT_EQ(En(s_.Posicion(), "e5"), PeonNegro);
    EXPECT_EQ(En(s_.Posicion(), "d7"), PeonNegro);
    // After edits the peer may name a piece of the wrong colour: refused with the colour to move.
    e_.TurnoActual = 0;
    Recibir("JUG|4 7 4 5 False 0");
    ASSERT_FALSE(p_.Cajas().empty());
    EXPECT_EQ(p_.Cajas().back(), "Le toca mover a las blancas.");
    EXPECT_EQ(En(s_.Posicion(), "d7"), PeonNegro);
    EXPECT_EQ(s_.Seleccionada().Ficha, 0);
}

TEST_F(Sesion, LaPromocionRecibidaUsaLaPiezaEnviada) {
    s_.SeguirDesde(Posicion("4k3/8/8/8/8/8/p7/4K3 b - - 0 30"));
    e_.TurnoActual = 0;
    Recibir("JUG|1 2 1 1 False 3");
    EXPECT_EQ(En(s_.Posicion(), "a1"), CaballoNegro);
    EXPECT_TRUE(p_.Preguntas().empty());
}

TEST_F(Sesion, UnaPartidaNuevaNoConservaLaSeleccion) {
    Clic("g1");
    ASSERT_EQ(s_.Seleccionada().Ficha, CaballoBlanco);
    s_.NuevaPartida();
    EXPECT_EQ(s_.Seleccionada().Ficha, 0);
    // f3 was open to the knight on g1. Its description without "Disponible" shows that the
    // destinations went away along with the selected piece.
    EXPECT_EQ(s_.DescribirCasilla(C("f3")), " F3");
}

TEST_F(Sesion, LaPromocionPropiaPreguntaHastaQueSeElige) {
    s_.SeguirDesde(Posicion("4k3/P7/8/8/8/8/8/4K3 w - - 0 30"));
    p_.Promociones = {0, 0, 2};
    Jugar("a7", "a8");
    EXPECT_EQ(En(s_.Posicion(), "a8"), TorreBlanca);
    EXPECT_TRUE(p_.Promociones.empty());
    EXPECT_EQ(p_.Enviados().back(), "JUG|1 7 1 8 False 2");
}

TEST_F(Sesion, ElMateSoloSeAceptaConElReyAtacado) {
    s_.AceptarMate();
    EXPECT_EQ(p_.Cajas().back(), "Su rey no está en jaque, por lo que no puede ser jaque mate. ");
    EXPECT_TRUE(p_.Enviados().empty());
    s_.SeguirDesde(Posicion("4k3/8/8/8/8/8/8/r3K3 w - - 0 30"));
    s_.AceptarMate();
    EXPECT_EQ(p_.Enviados(), (std::vector<std::string>{"JMate|"}));
    EXPECT_EQ(p_.Cajas().back(), "Ha perdido la partida. Pulse sobre el tablero para continuar.");
    EXPECT_TRUE(e_.PartidaTerminada);
    EXPECT_EQ(e_.MediosPuntos, (std::array<int, 2>{2, 0}));
    // Once per game.
    s_.AceptarMate();
    EXPECT_EQ(p_.Enviados().size(), 1u);
    Clic("e1");
    EXPECT_EQ(p_.Cuantos(Dicho::Tipo::OtraPartida), 1);
}

TEST_F(Sesion, ElMateYElAbandonoRecibidosSoloEnSuTurnoYUnaVez) {
    Recibir("JMate|");
    Recibir("Abandona|");
    EXPECT_FALSE(e_.PartidaTerminada);
    e_.TurnoActual = 0;
    Recibir("Abandona|");
    EXPECT_TRUE(e_.PartidaTerminada);
    EXPECT_EQ(p_.Jugadas_, " y las negras abandonan.  ");
    EXPECT_EQ(p_.Cajas(), (std::vector<std::string>{"Ana             abandona la partida.",
                                                    "Ha ganado la partida, pulse en el tablero para continuar."}));
    Recibir("JMate|");
    EXPECT_EQ(e_.MediosPuntos, (std::array<int, 2>{0, 2}));
}

TEST_F(Sesion, UnaRespuestaDeTablasSinOfertaSeIgnora) {
    Recibir("SolTablasSi|");
    Recibir("SolTablasNo|");
    EXPECT_FALSE(e_.PartidaTerminada);
    EXPECT_TRUE(p_.Cajas().empty());
    s_.SolicitarTablas();
    s_.SolicitarTablas();  // a second offer while one is pending sends nothing
    EXPECT_EQ(p_.Enviados(), (std::vector<std::string>{"SolTablas|"}));
    Recibir("SolTablasNo|");
    EXPECT_EQ(p_.Cajas().back(), "El otro jugador no ha aceptado su propuesta. Realice su siguiente movimiento.");
    Recibir("SolTablasSi|");  // the offer is answered already
    EXPECT_FALSE(e_.PartidaTerminada);
    s_.SolicitarTablas();
    Recibir("SolTablasSi|");
    EXPECT_TRUE(e_.PartidaTerminada);
    EXPECT_EQ(e_.MediosPuntos, (std::array<int, 2>{1, 1}));
    EXPECT_EQ(p_.Jugadas_, " y los jugadores acuerdan tablas.");
}

TEST_F(Sesion, LaOfertaRecibidaSeAceptaOSeRechaza) {
    Recibir("SolTablas|");  // our turn: the other side may not offer
    EXPECT_TRUE(p_.Preguntas().empty());
    e_.TurnoActual = 0;
    p_.RespuestasSiNo = {false, true};
    Recibir("SolTablas|");
    EXPECT_EQ(p_.Enviados().back(), "SolTablasNo|");
    EXPECT_EQ(p_.Lineas().back(), "Le toca mover al otro jugador.");
    Recibir("SolTablas|");
    EXPECT_EQ(p_.Enviados().back(), "SolTablasSi|");
    EXPECT_EQ(p_.Cajas().back(), "La partida termina en tablas, pulse en el tablero para continuar.");
    EXPECT_EQ(e_.MediosPuntos, (std::array<int, 2>{1, 1}));
    EXPECT_EQ(p_.Preguntas()[0],
              "Quintaval - ajedrez: El otro jugador le propone terminar la partida en tablas. ¿Acepta su propuesta?");
}

TEST_F(Sesion, UnaPreguntaRepetidaNoSeApila) {
    e_.TurnoActual = 0;
    p_.RespuestasSiNo = {true};
    p_.AlPreguntar = [this] { Recibir("SolTablas|"); };
    Recibir("SolTablas|");
    EXPECT_EQ(p_.Preguntas().size(), 1u);
    EXPECT_EQ(p_.Enviados(), (std::vector<std::string>{"SolTablasSi|"}));
    EXPECT_EQ(e_.MediosPuntos, (std::array<int, 2>{1, 1}));
    p_.RespuestasSiNo = {false};
    p_.AlPreguntar = [this] { Recibir("cargpartida|b.fen"); };
    Recibir("cargpartida|a.fen");
    EXPECT_EQ(p_.Preguntas().size(), 2u);
    EXPECT_EQ(p_.Enviados().back(), "cargpno|");
}

TEST_F(Sesion, UnaPreguntaQueCierraLaVentanaNoSeResponde) {
    e_.TurnoActual = 0;
    const std::function<void()> pasos[] = {[this] { Recibir("SolTablas|"); }, [this] { Recibir("cargpartida|a.fen"); },
                                           [this] { s_.AlternarModoLibre(); }};
    for (const auto& paso : pasos) {
        p_.Cerrada_ = false;
        p_.RespuestasSiNo = {true};
        p_.AlPreguntar = [this] { p_.Cerrada_ = true; };
        paso();
    }
    EXPECT_EQ(p_.Preguntas().size(), 3u);
    EXPECT_TRUE(p_.Enviados().empty());
    EXPECT_TRUE(p_.Cajas().empty());
    EXPECT_FALSE(e_.PartidaTerminada);
    EXPECT_FALSE(s_.EsperandoDatos());
    EXPECT_FALSE(s_.ModoLibre());
}

// In the saved form the side to move follows the last row after a slash, N for Black and B for
// White. This board has no kings, so loading must accept that.
constexpr const char* Guardada = "4r3/8/8/8/8/8/4P3/4R3/N - - 0 12";

TEST_F(Sesion, UnaPosicionNoPedidaSeIgnora) {
    const std::string antes = Tablero();
    Recibir(std::string("datospartida|") + Guardada);
    Recibir("cargpturnos|0 0 0");
    Recibir("cargpsi|");
    Recibir("cargpno|");
    EXPECT_EQ(Tablero(), antes);
    EXPECT_EQ(e_.TurnoActual, 1);
    EXPECT_TRUE(p_.Cajas().empty());
    EXPECT_TRUE(p_.Enviados().empty());
}

TEST_F(Sesion, ReanudarConSiCargaUnaSolaVez) {
    p_.RespuestasSiNo = {true};
    Recibir("cargpartida|Ana-Luis _ 1-2-2026.fen");
    EXPECT_EQ(p_.Preguntas()[0],
              "Reanudar partida: Ana             desea reanudar la partida Ana-Luis _ 1-2-2026.fen . "
              "¿Quiere usted también continuar jugando esa partida?");
    EXPECT_EQ(p_.Enviados().back(), "cargpsi|");
    Recibir("cargpturnos|1 1 0");  // before the position: not yet
    EXPECT_EQ(e_.TurnoActual, 1);
    Clic("d2");
    Recibir(std::string("datospartida|") + Guardada);
    EXPECT_EQ(Tablero(), "4r3/8/8/8/8/8/4P3/4R3/N - - 0 12");
    // The old selection no longer belongs to this board.
    EXPECT_EQ(s_.Seleccionada().Ficha, 0);
    EXPECT_EQ(p_.Jugadas_, "12. (...)");
    Recibir("cargpturnos|1 1 0");
    EXPECT_EQ(s_.JugadorBlancas(), 1);
    EXPECT_EQ(e_.TurnoActual, 0);
    EXPECT_EQ(p_.Lineas().back(), "Posición cargada. Usted juega con  blancas. Mueven  negras.");
    // Once per request.
    Recibir("datospartida|8/8/8/8/8/8/8/8/B - - 0 1");
    Recibir("cargpturnos|0 1 1");
    EXPECT_EQ(Tablero(), "4r3/8/8/8/8/8/4P3/4R3/N - - 0 12");
    EXPECT_EQ(e_.TurnoActual, 0);
    EXPECT_EQ(s_.JugadorBlancas(), 1);
}

// The turns that follow a resumed board: who has White, the colour to move and
// who is on turn. This session is player 1 and had Black. Whatever they say, the
// resume ends with a board that the one on turn can play on.
enum class Desenlace {
    Tomados,    // they agree with the board
    Seguidos,   // they agree among themselves, not with the colour read here: the opener's reading is taken
    Rechazados  // they contradict themselves or are malformed: this board, with the colours this side had
};

struct CasoTurnos {
    const char* posicion;
    const char* turnos;
    Desenlace desenlace;
};

std::ostream& operator<<(std::ostream& os, const CasoTurnos& c) { return os << c.posicion << " | " << c.turnos; }

class SesionTurnosReanudados : public Sesion, public testing::WithParamInterface<CasoTurnos> {};

TEST_P(SesionTurnosReanudados, AcabanLaEsperaConUnTableroQueSePuedeJugar) {
    p_.RespuestasSiNo = {true, false};
    Recibir("cargpartida|x.fen");
    Recibir(std::string("datospartida|") + GetParam().posicion);
    ASSERT_TRUE(s_.EsperandoTurnos());
    const std::string cargado = Tablero();
    const int leido = s_.Posicion().ColorMueve;
    e_.TurnoActual = 0;
    s_.DarBlancas(0);
    // The game before had ended; the resumed one is in progress.
    e_.PartidaTerminada = true;
    Recibir(std::string("cargpturnos|") + GetParam().turnos);
    EXPECT_FALSE(s_.EsperandoTurnos());
    EXPECT_FALSE(e_.PartidaTerminada);
    if (GetParam().desenlace == Desenlace::Rechazados) {
        EXPECT_EQ(s_.JugadorBlancas(), 0);
        EXPECT_EQ(s_.Posicion().ColorMueve, leido);
        // Player 0 has White: the one on turn is the colour's number.
        EXPECT_EQ(e_.TurnoActual, leido);
        EXPECT_EQ(Tablero(), cargado);
        EXPECT_EQ(p_.Lineas(), (std::vector<std::string>{
                                   std::string("La asignación de bandos del otro jugador no concuerda con la partida "
                                               "cargada; se sigue jugando en este tablero. Usted juega con negras. "
                                               "Mueven ") +
                                   (leido == 0 ? "blancas." : "negras.")}));
    } else {
        const TurnosRecibidos t = *DecodificarTurnos(GetParam().turnos);
        EXPECT_EQ(s_.JugadorBlancas(), t.JugadorBlancas);
        EXPECT_EQ(e_.TurnoActual, t.TurnoActual);
        EXPECT_EQ(s_.Posicion().ColorMueve, t.ColorMueve);
        // Only the colour to move may change: the pieces are the same text on both sides.
        PosicionAjedrez seguido = Posicion(cargado);
        seguido.PonerColorMueve(t.ColorMueve);
        EXPECT_EQ(Tablero(), seguido.GuardarPosicion());
        std::vector<std::string> lineas;
        if (GetParam().desenlace == Desenlace::Seguidos) {
            lineas.emplace_back("Los dos tableros no coincidían en el color que mueve; se sigue el del otro jugador.");
        }
        lineas.push_back(std::string("Posición cargada. Usted juega con ") +
                         (t.JugadorBlancas == 1 ? " blancas" : " negras") + ". Mueven " +
                         (t.ColorMueve == 0 ? " blancas" : " negras") + ".");
        EXPECT_EQ(p_.Lineas(), lineas);
    }
    // The clocks and the record follow the colour to move.
    const bool blancas = s_.Posicion().ColorMueve == 0;
    EXPECT_EQ(s_.Relojes().Color(), s_.Posicion().ColorMueve);
    EXPECT_EQ(p_.Jugadas_, blancas ? "" : "12. (...)");
    // The one on turn moves, here or on the other side.
    const std::string jugada = blancas ? "JUG|5 2 5 3 False 0" : "JUG|5 7 5 6 False 0";
    if (e_.TurnoActual == e_.MiIndice) {
        Jugar(blancas ? "e2" : "e7", blancas ? "e3" : "e6");
        EXPECT_EQ(p_.Enviados().back(), jugada);
    } else {
        Recibir(jugada);
    }
    EXPECT_EQ(En(s_.Posicion(), blancas ? "e3" : "e6"), blancas ? PeonBlanco : PeonNegro);
    // And the next resume request is asked.
    Recibir("cargpartida|y.fen");
    EXPECT_EQ(p_.Preguntas().size(), 2u);
    EXPECT_EQ(p_.Enviados().back(), "cargpno|");
}

constexpr const char* MuevenBlancas = "4r3/4p3/8/8/8/8/4P3/4R3/B - - 0 12";
constexpr const char* MuevenNegras = "4r3/4p3/8/8/8/8/4P3/4R3/N - - 0 12";
// Black here; White for a peer that reads the side letter as the protocol says.
constexpr const char* BMinuscula = "4k3/4p3/8/8/8/8/4P3/4K3 b - - 0 12";

INSTANTIATE_TEST_SUITE_P(Reanudar, SesionTurnosReanudados,
                         testing::Values(CasoTurnos{MuevenNegras, "0 1 1", Desenlace::Tomados},
                                         CasoTurnos{MuevenNegras, "1 1 0", Desenlace::Tomados},
                                         CasoTurnos{MuevenBlancas, "0 0 0", Desenlace::Tomados},
                                         CasoTurnos{MuevenBlancas, "1 0 1", Desenlace::Tomados},
                                         // In agreement with each other, but not with the board read here.
                                         CasoTurnos{BMinuscula, "0 0 0", Desenlace::Seguidos},
                                         CasoTurnos{BMinuscula, "1 0 1", Desenlace::Seguidos},
                                         CasoTurnos{MuevenNegras, "0 0 0", Desenlace::Seguidos},
                                         CasoTurnos{MuevenNegras, "1 0 1", Desenlace::Seguidos},
                                         CasoTurnos{MuevenBlancas, "0 1 1", Desenlace::Seguidos},
                                         CasoTurnos{MuevenBlancas, "1 1 0", Desenlace::Seguidos},
                                         // On turn is the one without the colour to move.
                                         CasoTurnos{MuevenNegras, "0 1 0", Desenlace::Rechazados},
                                         CasoTurnos{MuevenNegras, "1 1 1", Desenlace::Rechazados},
                                         CasoTurnos{MuevenBlancas, "0 0 1", Desenlace::Rechazados},
                                         CasoTurnos{MuevenBlancas, "1 0 0", Desenlace::Rechazados},
                                         CasoTurnos{BMinuscula, "0 0 1", Desenlace::Rechazados},
                                         // Out of range or not numbers.
                                         CasoTurnos{MuevenNegras, "0 1 2", Desenlace::Rechazados},
                                         CasoTurnos{MuevenBlancas, "1 x 0", Desenlace::Rechazados}));

// Between the resumed board and its turns nobody moves: not the player here, not the other side.
TEST_F(Sesion, NadieMueveHastaQueLleganLosTurnos) {
    p_.RespuestasSiNo = {true};
    Recibir("cargpartida|x.fen");
    Recibir(std::string("datospartida|") + MuevenNegras);
    const std::string cargado = Tablero();
    Jugar("e7", "e6");
    EXPECT_EQ(p_.Cajas().back(), "No es su turno de mover");
    e_.TurnoActual = 0;
    Recibir("JUG|5 7 5 6 False 0");
    EXPECT_EQ(Tablero(), cargado);
    EXPECT_EQ(p_.Enviados(), (std::vector<std::string>{"cargpsi|"}));
    // Once they have come, the one on turn moves.
    Recibir("cargpturnos|0 1 1");
    Jugar("e7", "e6");
    EXPECT_EQ(En(s_.Posicion(), "e6"), PeonNegro);
    EXPECT_EQ(p_.Enviados().back(), "JUG|5 7 5 6 False 0");
}

// The other side's first move on the resumed board, in the same text as the
// board and its turns, is played once they are taken.
TEST_F(Sesion, LaPrimeraJugadaJuntoALaPartidaReanudadaSeJuega) {
    p_.RespuestasSiNo = {true};
    Recibir("cargpartida|a.fen");
    Recibir(std::string("datospartida|") + MuevenNegras + "cargpturnos|1 1 0JUG|5 7 5 6 False 0");
    EXPECT_EQ(En(s_.Posicion(), "e6"), PeonNegro);
    EXPECT_EQ(e_.TurnoActual, 1);
}

// A resume is one exchange, from its question to its turns: another request
// meanwhile is not asked; once it is over, the next one is.
TEST_F(Sesion, OtraPeticionDuranteUnaReanudacionNoSePreguntaYSeDice) {
    p_.RespuestasSiNo = {true};
    // While the question is open, while the board is awaited, and while its turns are.
    p_.AlPreguntar = [this] { Recibir("cargpartida|p.fen"); };
    Recibir("cargpartida|a.fen");
    Recibir("cargpartida|b.fen");
    Recibir(std::string("datospartida|") + Guardada);
    Recibir("cargpartida|c.fen");
    EXPECT_EQ(p_.Preguntas().size(), 1u);
    const auto descartada = [](const char* fichero) {
        return std::string("El otro jugador ha pedido reanudar la partida ") + fichero +
               " mientras se atendía la petición anterior; se ha descartado.";
    };
    EXPECT_EQ(p_.Lineas(), (std::vector<std::string>{descartada("p.fen"), descartada("b.fen"), descartada("c.fen")}));
    Recibir("cargpturnos|1 1 0");
    EXPECT_EQ(Tablero(), Guardada);
    EXPECT_FALSE(s_.EsperandoTurnos());
    p_.RespuestasSiNo = {false};
    Recibir("cargpartida|d.fen");
    EXPECT_EQ(p_.Preguntas().size(), 2u);
    EXPECT_EQ(p_.Enviados(), (std::vector<std::string>{"cargpsi|", "cargpno|"}));
}

// A draw offered for the game a resumed board has replaced while it was being asked gets no answer.
TEST_F(Sesion, LasTablasDeUnaPartidaReemplazadaNoSeContestan) {
    e_.TurnoActual = 0;
    p_.RespuestasSiNo = {true, true};
    Recibir("cargpartida|a.fen");
    p_.AlPreguntar = [this] { Recibir(std::string("datospartida|") + Guardada + "cargpturnos|1 1 0"); };
    Recibir("SolTablas|");
    EXPECT_EQ(p_.Preguntas().size(), 2u);
    EXPECT_EQ(Tablero(), Guardada);
    EXPECT_EQ(p_.Enviados(), (std::vector<std::string>{"cargpsi|"}));
    EXPECT_FALSE(e_.PartidaTerminada);
    EXPECT_EQ(e_.MediosPuntos, (std::array<int, 2>{0, 0}));
}

TEST_F(Sesion, ReanudarConNoNoAceptaLaPosicion) {
    p_.RespuestasSiNo = {false};
    Recibir("cargpartida|x.fen");
    EXPECT_EQ(p_.Enviados().back(), "cargpno|");
    const std::string antes = Tablero();
    Recibir(std::string("datospartida|") + Guardada);
    EXPECT_EQ(Tablero(), antes);
}

TEST_F(Sesion, UnaPosicionMalFormadaSeRechazaConSuMotivo) {
    p_.RespuestasSiNo = {true};
    Recibir("cargpartida|x.fen");
    Clic("e2");
    const std::string antes = Tablero();
    Recibir("datospartida|rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w - - 1 1");
    EXPECT_EQ(Tablero(), antes);
    // The board the selection belongs to is still there.
    EXPECT_EQ(s_.Seleccionada().Ficha, PeonBlanco);
    EXPECT_EQ(p_.Cajas().back(),
              "La posición no describe un tablero completo: la fila 1 tiene menos de ocho casillas. Continúa la "
              "partida actual.");
    Recibir("cargpturnos|0 1 1");
    EXPECT_EQ(s_.JugadorBlancas(), 1);
}

TEST_F(Sesion, UnaPosicionVaciaSeRechazaYAcabaLaEspera) {
    // What the other side sends when its file cannot be read.
    p_.RespuestasSiNo = {true};
    Recibir("cargpartida|x.fen");
    Recibir("datospartida|");
    ASSERT_FALSE(p_.Cajas().empty());
    EXPECT_TRUE(p_.Cajas().back().ends_with(" Continúa la partida actual.")) << p_.Cajas().back();
    EXPECT_FALSE(s_.EsperandoDatos());
    const std::string antes = Tablero();
    Recibir(std::string("datospartida|") + Guardada);
    EXPECT_EQ(Tablero(), antes);
}

TEST_F(Sesion, ElQueAbreCargaPreguntaBandosYEnviaTurnos) {
    s_.OfrecerPartida("/tmp/a.fen", "a.fen");
    EXPECT_EQ(p_.Enviados().back(), "cargpartida|a.fen");
    EXPECT_EQ(p_.Cajas().back(),
              "Se ha enviado a Ana             un mensaje preguntándole si desea continuar jugando contra usted la "
              "partida a.fen. Si responde que sí, se cargará automáticamente la partida.");
    p_.Fichero = Guardada;
    p_.Textos = {"", "7", "1"};
    Recibir("cargpsi|");
    EXPECT_EQ(p_.Lineas().back(), "Se aceptó la solicitud, cargando la partida.");
    ASSERT_GE(p_.Enviados().size(), 3u);
    EXPECT_EQ(p_.Enviados()[1], std::string("datospartida|") + Guardada);
    EXPECT_EQ(p_.Enviados()[2], "cargpturnos|1 1 0");
    EXPECT_EQ(e_.TurnoActual, 0);
    EXPECT_EQ(p_.Preguntas().size(), 3u);
    EXPECT_EQ(p_.Preguntas()[0], "Asignación de bandos: ¿Quién juega con blancas?: 1=Yo, 2=El otro jugador []");
    Recibir("cargpsi|");  // only while a request is pending
    EXPECT_EQ(p_.Enviados().size(), 3u);
}

TEST_F(Sesion, ElRechazoDelOtroYUnFicheroIlegibleDejanLaPartida) {
    s_.OfrecerPartida("/tmp/a.fen", "a.fen");
    Recibir("cargpno|");
    EXPECT_EQ(
        p_.Cajas().back(),
        "Ana             rechazó la solicitud de jugar la partida guardada en el disco. Continúa la partida actual.");
    EXPECT_TRUE(s_.RutaPartida().empty());
    s_.OfrecerPartida("/tmp/b.fen", "b.fen");
    p_.Fichero.reset();
    const std::string antes = Tablero();
    Recibir("cargpsi|");
    EXPECT_EQ(p_.Enviados().back(), "datospartida|");
    EXPECT_EQ(p_.Cajas().back(), "No se ha podido leer el archivo /tmp/b.fen. Continúa la partida actual.");
    EXPECT_EQ(Tablero(), antes);
    // A line that is no board: the same empty position, then its reason.
    s_.OfrecerPartida("/tmp/c.fen", "c.fen");
    p_.Fichero = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w - - 1 1";
    Recibir("cargpsi|");
    EXPECT_EQ(p_.Enviados().back(), "datospartida|");
    EXPECT_EQ(p_.Cajas().back(),
              "La posición no describe un tablero completo: la fila 1 tiene menos de ocho casillas. Continúa la "
              "partida actual.");
    EXPECT_EQ(Tablero(), antes);
    EXPECT_TRUE(p_.Preguntas().empty());
}

// The colour to move as a peer reads it that takes the side letter as the protocol says: "N"
// Black, "W" White, "B" Black beside English piece letters ("K" or "k" in the text) and White
// otherwise, anything else White. The letter ends the board's field or starts the next one.
int ColorQueLeeElOtro(std::string_view texto) {
    const std::size_t blanco = texto.find(' ');
    if (blanco == std::string_view::npos || blanco < 2 || blanco + 1 >= texto.size()) return 0;
    const char letra = texto[blanco - 2] == '/' ? texto[blanco - 1] : texto[blanco + 1];
    if (letra == 'N') return 1;
    if (letra == 'B') return texto.find_first_of("Kk") != std::string_view::npos ? 1 : 0;
    return 0;
}

// What the opener sends is the file's board as this side writes it, so that the other
// side sees the colour to move this side loads, whichever way it reads the side letter.
struct CasoFicheroAbierto {
    const char* linea;
    const char* enviada;
    const char* registro;
};

std::ostream& operator<<(std::ostream& os, const CasoFicheroAbierto& c) { return os << c.linea; }

class SesionAbreFichero : public Sesion, public testing::WithParamInterface<CasoFicheroAbierto> {};

TEST_P(SesionAbreFichero, EnviaElTableroComoLoEscribeYJuegaEse) {
    s_.OfrecerPartida("/tmp/a.fen", "a.fen");
    p_.Fichero = GetParam().linea;
    p_.Textos = {"1"};
    Recibir("cargpsi|");
    ASSERT_EQ(p_.Enviados().size(), 3u);
    EXPECT_EQ(p_.Enviados()[1], std::string("datospartida|") + GetParam().enviada);
    EXPECT_EQ(Tablero(), GetParam().enviada);
    EXPECT_EQ(p_.Jugadas_, GetParam().registro);
    const int mueve = s_.Posicion().ColorMueve;
    EXPECT_EQ(ColorQueLeeElOtro(GetParam().enviada), mueve);
    EXPECT_EQ(p_.Enviados()[2], "cargpturnos|1 " + std::to_string(mueve) + (mueve == 0 ? " 1" : " 0"));
}

INSTANTIATE_TEST_SUITE_P(
    Reanudar, SesionAbreFichero,
    testing::Values(
        // Lower-case "b" with English letters, and "n": Black here, White for a peer that reads the letter strictly.
        CasoFicheroAbierto{BMinuscula, "4r3/4p3/8/8/8/8/4P3/4R3/N - - 0 12", "12. (...)"},
        CasoFicheroAbierto{"4r3/4p3/8/8/8/8/4P3/4R3/n - - 0 12", "4r3/4p3/8/8/8/8/4P3/4R3/N - - 0 12", "12. (...)"},
        // Standard notation with castling and en passant; an upper-case "B" beside English letters.
        CasoFicheroAbierto{"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
                           "tcadract/ppp1pppp/8/3pP3/8/8/PPPP1PPP/TCADRACT/B RDrd d6 0 3", ""},
        CasoFicheroAbierto{"4k3/8/8/8/8/8/8/4K3 B - - 5 40", "4r3/8/8/8/8/8/8/4R3/N - - 5 40", "40. (...)"}));

TEST_F(Sesion, ElModoLibreEditaYAvisaAlOtro) {
    s_.Quitar(C("e2"));
    EXPECT_EQ(p_.Cuantos(Dicho::Tipo::Pitido), 1);
    p_.RespuestasSiNo = {false, true};
    s_.AlternarModoLibre();
    EXPECT_FALSE(s_.ModoLibre());
    s_.AlternarModoLibre();
    EXPECT_TRUE(s_.ModoLibre());
    EXPECT_EQ(p_.Enviados().back(), "modolibre|");
    Clic("d2");
    s_.Quitar(C("e2"));
    EXPECT_EQ(En(s_.Posicion(), "e2"), Vacia);
    EXPECT_EQ(s_.Seleccionada().Ficha, 0);  // the list was made for the board before the edit
    s_.Insertar(C("e4"), DamaNegra);
    EXPECT_EQ(En(s_.Posicion(), "e4"), DamaNegra);
    Jugar("e7", "e5");  // a black piece while White moves
    EXPECT_EQ(En(s_.Posicion(), "e5"), PeonNegro);
    EXPECT_EQ(s_.Posicion().ColorMueve, 1);
    s_.VaciarTablero();
    EXPECT_EQ(Tablero().substr(0, 18), "8/8/8/8/8/8/8/8/N ");
    s_.AlternarModoLibre();  // off: no question, nothing sent
    EXPECT_FALSE(s_.ModoLibre());
    EXPECT_EQ(p_.Enviados().back(), "JUG|5 7 5 5 False 0");
    Recibir("modolibre|");
    EXPECT_EQ(p_.Cajas().back(), "Ana             ha activado el modo libre.");
}

TEST_F(Sesion, LosTiemposYLosDatosSeEstablecenAMano) {
    p_.RespuestasSiNo = {true};
    s_.AlternarModoLibre();
    p_.Textos = {"2:75"};
    s_.EstablecerTiempos();
    EXPECT_EQ(s_.Relojes().Texto(), "00:00 / 00:00");
    p_.Textos = {"2:59", "0:0"};
    s_.EstablecerTiempos();
    EXPECT_EQ(p_.Lineas().back(), "Establecido 02:59 / 00:00");
    EXPECT_EQ(p_.Preguntas().back(), "Establecer tiempos: Establezca el tiempo de las negras(minutos:segundos) [0:0]");
    p_.Textos = {"546:8"};
    s_.EstablecerTiempos();
    EXPECT_EQ(s_.Relojes().Texto(), "02:59 / 00:00");
    p_.Textos = {"0"};
    s_.EstablecerDatos();
    EXPECT_EQ(s_.Posicion().NumeroJugada, 1);
    p_.Textos = {"12", "1", "7"};
    s_.EstablecerDatos();
    EXPECT_EQ(s_.Posicion().NumeroJugada, 12);
    EXPECT_EQ(s_.Posicion().ColorMueve, 1);
    EXPECT_EQ(s_.Posicion().MediosMovimientos, 7);
    EXPECT_EQ(e_.TurnoActual, 1);
    s_.PararEncenderRelojes();
    EXPECT_EQ(p_.EstadoActual(), "Relojes  activados.");
    s_.PararEncenderRelojes();
    EXPECT_EQ(p_.EstadoActual(), "Relojes  parados.");
}

TEST_F(Sesion, LaCasillaSeDescribeConSuFicha) {
    EXPECT_EQ(s_.DescribirCasilla(C("g1")), "Caballo blanco G1");
    EXPECT_EQ(s_.DescribirCasilla(C("d8")), "Dama negra D8");
    Clic("e2");
    // e4 is empty, so the text shows the mark for a destination of the selected pawn in place of a
    // piece.
    EXPECT_EQ(s_.DescribirCasilla(C("e4")), "Disponible  E4");
    // The marks belong to the learning aid, which is on from the start. Switching it off hides
    // them while the pawn stays selected.
    s_.AlternarAprendizaje();
    EXPECT_EQ(s_.DescribirCasilla(C("e4")), " E4");
    EXPECT_EQ(s_.TextoF1(), "jugador: 1 Turno actual:1; mueven: 0");
}

// A pasted standard FEN is offered as a file is, and what the other side receives is
// the program's own text, which a copy that knows only that reads the same.
TEST_F(Sesion, UnaPosicionPegadaViajaEnElTextoPropio) {
    s_.OfrecerTexto("r3k2r/8/8/8/4pP2/8/8/R3K2R b Kq f3 0 30", "pegada del portapapeles");
    EXPECT_EQ(p_.Enviados().back(), "cargpartida|pegada del portapapeles");
    EXPECT_TRUE(s_.SolicitudPropiaPendiente());
    p_.Textos = {"1"};
    Recibir("cargpsi|");
    const std::vector<std::string> enviados = p_.Enviados();
    ASSERT_GE(enviados.size(), 3u);
    EXPECT_EQ(enviados[1], "datospartida|t3r2t/8/8/8/4pP2/8/8/T3R2T/N Rd f3 0 30");
    EXPECT_EQ(enviados[2], "cargpturnos|1 1 0");
    EXPECT_EQ(Tablero(), "t3r2t/8/8/8/4pP2/8/8/T3R2T/N Rd f3 0 30");
    EXPECT_EQ(s_.Posicion().AlPasoNegras, C("f3"));
    // A text that is no position is refused here, before anything is sent.
    p_.Dichos.clear();
    s_.OfrecerTexto("4k3/8/8/8/8/8/8/4K3 w - - 0 0", "pegada del portapapeles");
    EXPECT_TRUE(p_.Enviados().empty());
    EXPECT_EQ(p_.Cajas(), (std::vector<std::string>{"La posición FEN no es válida: los medios movimientos deben ser un "
                                                    "número de 0 a 32767 y la jugada uno de 1 a 32767. Continúa la "
                                                    "partida actual."}));
}

// A board edited in free mode is where the game's record starts from.
TEST_F(Sesion, UnTableroEditadoEsElPrincipioDelPgn) {
    Jugar("e2", "e4");
    EXPECT_EQ(s_.Pgn().Jugadas().size(), 1u);
    p_.Respuestas = {Respuesta::Si};
    p_.RespuestasSiNo = {true};
    s_.AlternarModoLibre();
    ASSERT_TRUE(s_.ModoLibre());
    s_.Quitar(C("a7"));
    EXPECT_TRUE(s_.Pgn().Jugadas().empty());
    const std::string pgn = s_.TextoPgn("2027.01.03");
    EXPECT_NE(pgn.find("[SetUp \"1\"]\n[FEN \"rnbqkbnr/1ppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\"]"),
              std::string::npos)
        << pgn;
    EXPECT_NE(pgn.find("[White \"Luis\"]\n[Black \"Ana\"]"), std::string::npos) << pgn;
}

// The result the game's record ends with, by who has White.
TEST_F(Sesion, ElResultadoDelPgnSigueAlColorDeCadaJugador) {
    s_.Abandonar();  // this side has White
    EXPECT_EQ(s_.Pgn().Resultado(), "0-1");
    s_.NuevaPartida();
    e_.PartidaTerminada = false;
    EXPECT_EQ(s_.Pgn().Resultado(), "*");
    s_.DarBlancas(0);
    s_.Abandonar();  // now Black
    EXPECT_EQ(s_.Pgn().Resultado(), "1-0");
    s_.NuevaPartida();
    e_.PartidaTerminada = false;
    e_.TurnoActual = 1;
    s_.SolicitarTablas();
    Recibir("SolTablasSi|");
    EXPECT_EQ(s_.Pgn().Resultado(), "1/2-1/2");
}

}  // namespace
}  // namespace quintaval::ajedrez::pruebas
