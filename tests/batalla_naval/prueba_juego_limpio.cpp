// Fair play in the naval battle without windows: the commitments, the checks
// of every answer and of the whole fleet at the end, and two sides playing
// through their messages, one of them lying in each way it could.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ayudas.h"
#include "comun/compromiso.h"
#include "games/batalla_naval/juego_limpio_bar.h"

using namespace quintaval;
using namespace quintaval::bar;
using namespace quintaval::bar::pruebas;

namespace {

// A vector instead of the fixed array, so that a case can replace, add or take out ships.
std::vector<Tramo> Normal() { return {FlotaNormal.begin(), FlotaNormal.end()}; }

// Takes the fleet by value and returns the changed copy. `i` counts from 0 and must be in range;
// with no `otro`, the ship is erased and the ones after it move down a place.
std::vector<Tramo> Cambiada(std::vector<Tramo> flota, std::size_t i, std::optional<Tramo> otro) {
    if (otro)
        flota[i] = *otro;
    else
        flota.erase(flota.begin() + std::ptrdiff_t(i));
    return flota;
}

// Keeps only which cells are occupied, with no trace of which ship each belongs to, so ships that
// touch run together. The first corner of a Tramo must not lie beyond the second, or the loops
// mark nothing.
std::array<bool, NumCasillas> Mar(const std::vector<Tramo>& flota) {
    std::array<bool, NumCasillas> mar{};
    for (const Tramo& t : flota)
        for (int c = t.c0; c <= t.c1; ++c)
            for (int r = t.r0; r <= t.r1; ++r) mar[size_t(IndiceCasilla(c, r))] = true;
    return mar;
}

// Every cell gets a new salt of its own, so two secrets made from the same sea have different
// openings.
FlotaSecreta Secreto(const std::array<bool, NumCasillas>& mar) {
    FlotaSecreta f;
    for (std::size_t i = 0; i < mar.size(); ++i) f.Casillas[i] = {mar[i], NuevaSal()};
    return f;
}

const std::string Motivo = "El otro jugador no ha jugado limpio: ";
// The whole text of the box, built around the reason; a test compares it exactly, final full stop
// included.
std::string Caja(const std::string& motivo) { return Motivo + motivo + ". La partida cuenta como perdida para él."; }

// ---- The fleet as the placing rules see it ----

TEST(JuegoLimpioBAR, LasReglasDeColocarJuzganLaFlotaComprometida) {
    // The check gets bare cells and has to rebuild the ships from them. C7-D7 with C8-D8 below it
    // is one block of four cells, and with E8-F8 it is joined at the corner of D7; either way the
    // group is named by C7, its first cell. An added H9-I9 leaves every ship legal by itself but
    // makes three of two cells where the rules have two.
    const struct {
        const char* caso;
        std::vector<Tramo> flota;
        std::optional<std::string> falta;
    } casos[] = {
        {"normal", Normal(), std::nullopt},
        {"le falta un barco", Cambiada(Normal(), 6, std::nullopt),
         "su flota no es válida: solo tiene 6 de los 7 barcos"},
        {"dos que se tocan de lado", Cambiada(Normal(), 6, Tramo{3, 8, 4, 8}),
         "su flota no es válida: hay barcos que se tocan o que no están en línea en C7"},
        {"dos que se tocan en una esquina", Cambiada(Normal(), 6, Tramo{5, 8, 6, 8}),
         "su flota no es válida: hay barcos que se tocan o que no están en línea en C7"},
        {"un barco de más",
         [] {
             auto f = Normal();
             f.push_back({8, 9, 9, 9});
             return f;
         }(),
         "su flota no es válida: tiene más barcos de 2 casillas de los que hay, el de H9"},
        {"de una casilla", Cambiada(Normal(), 6, Tramo{6, 9, 6, 9}),
         "su flota no es válida: hay un barco de una sola casilla en F9"},
        // Carrier and battleship in one row, end to end: one ship of ten.
        {"demasiado largo", Cambiada(Normal(), 0, Tramo{1, 1, 6, 1}),
         "su flota no es válida: hay un barco de más de 5 casillas en A1"},
    };
    for (const auto& caso : casos) EXPECT_EQ(ComprobarFlota(Mar(caso.flota)), caso.falta) << caso.caso;
    // Three cells that zigzag cover a straight line's span, and are still no ship.
    std::array<bool, NumCasillas> zigzag = Mar(Cambiada(Normal(), 6, std::nullopt));
    // F8, G9 and H8 join only by their corners. F8 is two columns away from D7, so the group at
    // fault is this one and not the destroyer beside it.
    for (auto [c, r] : {std::pair{6, 8}, {7, 9}, {8, 8}}) zigzag[size_t(IndiceCasilla(c, r))] = true;
    EXPECT_EQ(ComprobarFlota(zigzag), "su flota no es válida: hay barcos que se tocan o que no están en línea en F8");
}

// ---- Each answer as it comes ----

RespuestaTiro Verdadera(const FlotaSecreta& s, int c, int r, ResultadoTiro resultado, int barco = 0,
                        std::array<int, 5> coor = {}) {
    // The opening is the true one for that cell, whatever `resultado` claims, so a test can pair
    // an honest opening with a false result. `barco` and `coor` matter only for a sunk ship; index
    // 0 of `coor` is unused, as in Coor.
    return {c, r, resultado, s.En(c, r), barco, coor};
}

TEST(JuegoLimpioBAR, CadaRespuestaFalsaSeNombraAlLlegar) {
    const FlotaSecreta s = Secreto(Mar(Normal()));
    // The salt of A1 with a single bit flipped, the smallest change that must stop the cell from
    // opening.
    Sal otra = s.En(1, 1).SalCasilla;
    otra[0] ^= 0x40;
    const auto I = ResultadoTiro::Tocado;
    const auto H = ResultadoTiro::Hundido;
    struct Tiro {
        int c, r;
        RespuestaTiro respuesta;
    };
    // In each case only the last answer is false. Calling C7-D7 sunk from C7 alone fails because
    // D7 has not been hit. In "hundido dos veces", slot 6 is sunk at D7 and named again at B9,
    // where the ship is the one in slot 7. In the last case A9 is already hit, so firing at it
    // again can sink nothing.
    const struct {
        const char* caso;
        std::vector<Tiro> antes;  // answered truly
        Tiro falso;
        std::string falta;
    } casos[] = {
        {"agua sobre un barco",
         {},
         {1, 1, Verdadera(s, 1, 1, ResultadoTiro::Agua)},
         "la casilla A1, que dijo agua, tenía un barco"},
        {"agua abierta con otra sal",
         {},
         {1, 1, {1, 1, ResultadoTiro::Agua, {false, otra}}},
         "la casilla A1 no se abre con lo que comprometió"},
        // The salt of a water cell opens no other water cell: the context binds it.
        {"la apertura de otra casilla",
         {},
         {2, 2, {2, 2, ResultadoTiro::Agua, s.En(2, 3)}},
         "la casilla B2 no se abre con lo que comprometió"},
        {"tocado en el agua", {}, {2, 2, Verdadera(s, 2, 2, I)}, "la casilla B2, que dijo tocada, era agua"},
        {"la respuesta de otra casilla",
         {},
         {1, 1, Verdadera(s, 2, 1, I)},
         "respondió por la casilla B1 al disparo en A1"},
        {"hundido sin tocarlo entero",
         {},
         {3, 7, Verdadera(s, 3, 7, H, 6, {0, 3, 7, 4, 7})},
         "dijo hundido un Destructor en C7 sin que estuvieran tocadas todas sus casillas"},
        {"hundido un barco que no pasa por allí",
         {{4, 7, Verdadera(s, 4, 7, I)}},
         {3, 7, Verdadera(s, 3, 7, H, 6, {0, 5, 5, 6, 5})},
         "el barco que dijo hundido en C7 no es un Destructor que pase por esa casilla"},
        {"hundido dos veces",
         {{3, 7, Verdadera(s, 3, 7, I)},
          {4, 7, Verdadera(s, 4, 7, H, 6, {0, 3, 7, 4, 7})},
          {1, 9, Verdadera(s, 1, 9, I)}},
         {2, 9, Verdadera(s, 2, 9, H, 6, {0, 1, 9, 2, 9})},
         "dijo hundido en B9 un Destructor que ya estaba hundido"},
        {"hundido lo ya tocado",
         {{1, 9, Verdadera(s, 1, 9, I)}},
         {1, 9, Verdadera(s, 1, 9, H, 7, {0, 1, 9, 2, 9})},
         "dijo hundido en A9, que ya estaba tocada"},
    };
    for (const auto& caso : casos) {
        // A new checker for each case, since it remembers hits and sunk ships from one answer to
        // the next.
        ComprobadorFlota comprobador;
        // The commitments go in before any answer, because each opening is checked against them.
        comprobador.Guardar(s.Compromisos());
        // The true answers must pass, or the fault found afterwards could come from the set-up.
        for (const Tiro& t : caso.antes)
            ASSERT_EQ(comprobador.Respuesta(t.c, t.r, t.respuesta), std::nullopt) << caso.caso;
        EXPECT_EQ(comprobador.Respuesta(caso.falso.c, caso.falso.r, caso.falso.respuesta), caso.falta) << caso.caso;
    }
}

// Every ship cell hit and some ship never said sunk: no fleet of the rules is left.
TEST(JuegoLimpioBAR, TodoTocadoSinHundirSeNombraEnLaUltimaCasilla) {
    const FlotaSecreta s = Secreto(Mar(Normal()));
    ComprobadorFlota comprobador;
    comprobador.Guardar(s.Compromisos());
    std::optional<std::string> falta;
    for (const Tramo& t : FlotaNormal)
        for (int c = t.c0; c <= t.c1; ++c)
            for (int r = t.r0; r <= t.r1; ++r) {
                // Looks at the answer from the previous turn of the loop, so the first 21 hits
                // must pass and only the last of the 22 may bring the fault. Until then, some cell
                // not yet hit could explain why a ship was not called sunk.
                ASSERT_EQ(falta, std::nullopt);
                falta = comprobador.Respuesta(c, r, Verdadera(s, c, r, ResultadoTiro::Tocado));
            }
    EXPECT_EQ(falta, "todas las casillas de su flota están tocadas sin que haya dicho hundidos todos sus barcos");
}

// ---- The whole fleet at the end ----

TEST(JuegoLimpioBAR, LaAuditoriaFinalNombraLaPrimeraDiscrepancia) {
    // The normal fleet with its second submarine moved to C7-E7 and a destroyer to I3-I4.
    std::vector<Tramo> otra = Normal();
    // These are indexes from 0: 4 is the submarine of I3-I5 and 5 the destroyer of C7-D7. They
    // trade places, so C7 and D7 now belong to a ship of three cells.
    otra[4] = {3, 7, 5, 7};
    otra[5] = {9, 3, 9, 4};
    // The changed fleet must be legal by itself, or the audit would stop at that instead of at the
    // false answer.
    ASSERT_EQ(ComprobarFlota(Mar(otra)), std::nullopt);
    const FlotaSecreta normal = Secreto(Mar(Normal()));
    const FlotaSecreta cambiada = Secreto(Mar(otra));
    const FlotaSecreta ilegal = Secreto(Mar(Cambiada(Normal(), 6, std::nullopt)));
    const auto I = ResultadoTiro::Tocado;
    const auto H = ResultadoTiro::Hundido;
    struct Tiro {
        int c, r;
        ResultadoTiro resultado;
        int barco = 0;
        std::array<int, 5> coor{};
    };
    // These lies cannot be seen when they arrive. Hits on C7 and D7 open correctly, and only the
    // full fleet shows that D7 finished the ship. In the same way, a destroyer called sunk on
    // C7-D7 fits the two hits until the opening shows a ship that goes on to E7.
    const struct {
        const char* caso;
        const FlotaSecreta* secreto;
        std::vector<Tiro> tiros;
        int salFalsa;  // a cell whose final opening has another salt; -1 none
        std::optional<std::string> falta;
    } casos[] = {
        {"limpia", &normal, {{3, 7, I}, {4, 7, H, 6, {0, 3, 7, 4, 7}}, {5, 5, ResultadoTiro::Agua}}, -1, std::nullopt},
        {"una sal falsa al final", &normal, {}, IndiceCasilla(5, 5), "la casilla E5 no se abre con lo que comprometió"},
        {"una flota ilegal", &ilegal, {{3, 7, I}}, -1, "su flota no es válida: solo tiene 6 de los 7 barcos"},
        {"tocado cuando quedaba hundido",
         &normal,
         {{3, 7, I}, {4, 7, I}},
         -1,
         "dijo tocado en D7 cuando el barco quedaba hundido"},
        {"hundido un barco más corto que el que había",
         &cambiada,
         {{3, 7, I}, {4, 7, H, 6, {0, 3, 7, 4, 7}}},
         -1,
         "el Destructor que dijo hundido en D7 no es el barco que había allí"},
    };
    for (const auto& caso : casos) {
        ComprobadorFlota comprobador;
        comprobador.Guardar(caso.secreto->Compromisos());
        // Each answer must be accepted as it comes, which shows that the fault is left for the
        // audit to find.
        for (const Tiro& t : caso.tiros)
            ASSERT_EQ(
                comprobador.Respuesta(t.c, t.r, {t.c, t.r, t.resultado, caso.secreto->En(t.c, t.r), t.barco, t.coor}),
                std::nullopt)
                << caso.caso;
        // A copy, because several cases share the same secret and one of them spoils a salt.
        std::array<CasillaAbierta, NumCasillas> apertura = caso.secreto->Casillas;
        if (caso.salFalsa >= 0) apertura[size_t(caso.salFalsa)].SalCasilla[3] ^= 1;
        // The audit works on the full opening together with the commitments and answers this
        // checker has kept.
        EXPECT_EQ(comprobador.Auditar(apertura), caso.falta) << caso.caso;
    }
}

// ---- Two sides through their messages ----

struct Lado {
    // One player with the fair play agreement in force. `empieza` is the index of whoever fires
    // first and must be the same on both sides of a game, since each side keeps its own
    // EstadoPartida.
    explicit Lado(int yo, int empieza = 0) {
        estado.MiIndice = yo;
        estado.TurnoActual = empieza;
        estado.PrimerTurnoResuelto = true;
        estado.Nombre = {"Ana            ", "Luis           "};
        // This is what stands for the agreement. Turning on the negotiated messages is not enough,
        // as the last test shows by doing that alone.
        interfaz.Limpio = true;
        separador.ActivarNegociados();
        partida.Reiniciar();
    }
    // One text may hold several messages. Each is received in order, along with the full list it
    // came in.
    void Llegar(std::string_view texto) {
        const Separador::Corte corte = separador.Cortar(texto);
        for (const Mensaje& m : corte.Mensajes) partida.Recibir(m, corte.Mensajes);
    }
    // Two clicks for each ship. The last click completes the fleet, and what has to be sent goes
    // out without a further call.
    void Colocar() {
        for (const Tramo& t : FlotaNormal) {
            partida.Pulsar(t.c0, t.r0);
            partida.Pulsar(t.c1, t.r1);
        }
    }
    // What it sent since the last call.
    std::vector<std::string> Nuevos() {
        // `leidos` marks how far the list of sent texts has been read, which relies on that list
        // only growing. A text is therefore handed over once, and a test that calls this itself
        // takes the text away from Entregar.
        const std::vector<std::string> todos = interfaz.Enviados();
        std::vector<std::string> nuevos(todos.begin() + std::ptrdiff_t(leidos), todos.end());
        leidos = todos.size();
        return nuevos;
    }
    bool VioCaja(const std::string& texto) const {
        const auto cajas = interfaz.Cajas();
        return std::find(cajas.begin(), cajas.end(), texto) != cajas.end();
    }
    bool Registro(std::string_view linea) const {
        const auto lineas = interfaz.Lineas();
        return std::find(lineas.begin(), lineas.end(), linea) != lineas.end();
    }

    // The state, the interface and the view come before `partida` because its initializer takes
    // them, and members are built in the order they are declared.
    EstadoPartida estado;
    InterfazPrueba interfaz;
    VistaPrueba vista;
    PartidaBAR partida{estado, interfaz, vista};
    Separador separador{{std::begin(MensajesBAR), std::end(MensajesBAR)}};
    std::size_t leidos = 0;
};

using Filtro = std::function<std::string(const std::string&)>;

// Hands over what `de` sent, each text as it went, through `filtro` when given.
void Entregar(Lado& de, Lado& a, const Filtro& filtro = {}) {
    // Moves texts in one direction only. Whatever `a` sends in reply waits until a call the other
    // way, so a shot and its answer need two calls.
    for (const std::string& t : de.Nuevos()) a.Llegar(filtro ? filtro(t) : t);
}

TEST(JuegoLimpioBAR, UnaPartidaEnteraSinQueViajeNingunaFlota) {
    Lado s(0), c(1);
    s.Colocar();
    c.Colocar();
    // Both deliveries are needed before firing: each side has to hold the other's commitments and
    // know that it is ready.
    Entregar(s, c);
    Entregar(c, s);
    ASSERT_EQ(s.partida.Reglas().FaseActual(), Fase::Disparando);
    ASSERT_EQ(c.partida.Reglas().FaseActual(), Fase::Disparando);
    // The server misses once, the client misses back, then the server sinks everything.
    s.partida.Pulsar(10, 10);
    Entregar(s, c);
    // The shooter learns the outcome from this answer; without it, it cannot tell whether it hit
    // water.
    Entregar(c, s);
    EXPECT_EQ(s.interfaz.EstadoActual(), "¡Agua! le toca disparar al otro jugador.");
    ASSERT_EQ(c.estado.TurnoActual, 1);
    c.partida.Pulsar(10, 10);
    Entregar(c, s);
    Entregar(s, c);
    for (const Tramo& t : FlotaNormal)
        for (int x = t.c0; x <= t.c1; ++x)
            for (int y = t.r0; y <= t.r1; ++y) {
                // Each hit keeps the turn with the server, so it can fire at all 22 cells in a
                // row, as long as every answer is back before the next shot.
                s.partida.Pulsar(x, y);
                Entregar(s, c);
                Entregar(c, s);
            }
    // The victory with the server's opening, then the client's.
    Entregar(s, c);
    Entregar(c, s);
    EXPECT_TRUE(s.estado.PartidaTerminada);
    EXPECT_TRUE(c.estado.PartidaTerminada);
    EXPECT_EQ(s.partida.Reglas().Disparos()[2][6], CodigoAgua);  // around the carrier
    EXPECT_EQ(s.partida.Reglas().Barcos()[15].Estado, "Hundido");
    // With no fleet sent, the position of the enemy's third submarine can only have come from the
    // answer that called it sunk.
    EXPECT_EQ(s.partida.Reglas().Barcos()[15].Coor, (std::array<int, 5>{0, 9, 3, 9, 5}));
    for (Lado* l : {&s, &c}) {
        EXPECT_TRUE(l->Registro(PartidaBAR::TextoFlotaComprobada)) << l->estado.MiIndice;
        // Both sides must hold the same score, with the two going to player 0.
        EXPECT_EQ(l->estado.MediosPuntos, (std::array<int, 2>{2, 0}));
        // Looks through everything sent in the game: neither the open fleet nor the plain shot
        // report may appear when the agreement holds.
        for (const std::string& t : l->interfaz.Enviados()) {
            EXPECT_FALSE(t.starts_with("Datos|")) << t;
            EXPECT_FALSE(t.starts_with("Jug|")) << t;
        }
    }
    EXPECT_TRUE(c.VioCaja("Ana             ha destruído todos sus barcos.\r\nPulse sobre el tablero para continuar."));
    // A new game starts clean.
    s.partida.Reiniciar();
    // The client's opening came before the restart, so Reiniciar has nothing to object to and the
    // score stays.
    EXPECT_EQ(s.estado.MediosPuntos, (std::array<int, 2>{2, 0}));
}

// The client lies about the first shot's answer, in each way the wire allows.
TEST(JuegoLimpioBAR, UnaRespuestaFalsaTerminaLaPartidaYCuentaComoPerdida) {
    // Positions in the answer's text: "Resultado|" takes 0 to 9 and the two coordinates 10 and 11.
    // At 12 is the letter of the result, at 13 whether the cell is occupied, and from 14 on the
    // salt. Changing only 12 to A contradicts the opening, while changing 12 and 13 to "A0" agrees
    // with itself but no longer matches the commitment.
    const struct {
        const char* caso;
        Filtro cambiar;  // of the answer's text
        std::string falta;
    } casos[] = {
        {"dice agua", [](const std::string& t) { return std::string(t).replace(12, 1, "A"); },
         "la casilla A1, que dijo agua, tenía un barco"},
        {"otra sal",
         [](const std::string& t) {
             std::string otra = t;
             // The salt is new in each run, so a fixed digit could match the one already there;
             // choosing by the current digit always makes a change.
             otra[14] = t[14] == '0' ? '1' : '0';
             return otra;
         },
         "la casilla A1 no se abre con lo que comprometió"},
        {"agua con otra sal", [](const std::string& t) { return std::string(t).replace(12, 2, "A0"); },
         "la casilla A1 no se abre con lo que comprometió"},
        {"ilegible", [](const std::string& t) { return std::string(t).replace(12, 1, "X"); },
         "su respuesta al disparo en A1 no se entiende"},
    };
    for (const auto& caso : casos) {
        Lado s(0), c(1);
        s.Colocar();
        c.Colocar();
        Entregar(s, c);
        Entregar(c, s);
        s.partida.Pulsar(1, 1);
        Entregar(s, c);
        // Taken by hand and not through Entregar, so that the server does not see the true answer
        // first.
        const std::vector<std::string> respuesta = c.Nuevos();
        ASSERT_EQ(respuesta.size(), 1u) << caso.caso;
        ASSERT_TRUE(respuesta[0].starts_with("Resultado|")) << caso.caso;
        s.Llegar(caso.cambiar(respuesta[0]));
        EXPECT_TRUE(s.VioCaja(Caja(caso.falta))) << caso.caso;
        EXPECT_TRUE(s.estado.PartidaTerminada) << caso.caso;
        // The server, player 0, gets the win although it has fired a single shot.
        EXPECT_EQ(s.estado.MediosPuntos, (std::array<int, 2>{2, 0})) << caso.caso;
        // The true answer, late, changes nothing now.
        s.Llegar(respuesta[0]);
        // The shot was never marked: the false answer was not applied, and the true one comes
        // after the end of the game.
        EXPECT_EQ(s.partida.Reglas().Disparos()[1][1], 0) << caso.caso;
    }
}

// A cheater with six ships wins, then opens his fleet, or never opens it.
TEST(JuegoLimpioBAR, UnaFlotaIlegalOEscondidaSeDescubreAlFinal) {
    for (const bool abre : {true, false}) {
        // The cheater, player 1, fires first and hits every time, so the turn never comes to the
        // server and it finds out nothing about his fleet.
        Lado s(0, 1);
        s.Colocar();
        // The commitments are honest about the cells; the fleet itself lacks A9-B9. No single
        // answer could show that, only the opening of the whole board.
        const FlotaSecreta trampa = Secreto(Mar(Cambiada(Normal(), 6, std::nullopt)));
        s.Llegar(CodificarCompromisos(trampa.Compromisos()));
        s.Llegar("Listo|");
        ASSERT_EQ(s.partida.Reglas().FaseActual(), Fase::Disparando);
        // He knows where the server's ships are, and fires at them alone.
        for (const Tramo& t : FlotaNormal)
            for (int x = t.c0; x <= t.c1; ++x)
                for (int y = t.r0; y <= t.r1; ++y) s.Llegar(CodificarTiro(x, y));
        s.Llegar("Haganado|");
        ASSERT_TRUE(s.estado.PartidaTerminada);
        // The win is his for the moment, until his fleet has been checked.
        EXPECT_EQ(s.estado.MediosPuntos, (std::array<int, 2>{0, 2}));
        // The loser opens its own fleet at once, without waiting for the winner's.
        EXPECT_TRUE(s.Nuevos().back().starts_with("Apertura|"));
        if (abre) {
            s.Llegar(CodificarApertura(trampa.Casillas));
            EXPECT_TRUE(s.VioCaja(Caja("su flota no es válida: solo tiene 6 de los 7 barcos")));
        } else {
            // The replay comes with no opening before it.
            s.partida.Reiniciar();
            // Here the complaint goes to the log and not to a box, and it is the restart that
            // brings it out.
            EXPECT_TRUE(s.Registro(
                "El otro jugador no ha jugado limpio: no ha mostrado su flota al terminar la partida. La partida "
                "cuenta como perdida para él."));
        }
        // In both cases the two already given to the cheater are taken back and go to the server,
        // not added on top.
        EXPECT_EQ(s.estado.MediosPuntos, (std::array<int, 2>{2, 0})) << abre;
    }
}

// Without the agreement nothing of it counts, and the fleet goes as always.
TEST(JuegoLimpioBAR, SinAcuerdoLosMensajesDelJuegoLimpioNoCuentan) {
    PartidaPrueba p(1);
    // The separator can cut the new messages, so if they have no effect it is the game that turns
    // them down.
    p.separador.ActivarNegociados();
    p.ColocarYEnviar(false);
    // A copy of what has gone out so far, to compare the count with at the end.
    const auto enviados = p.interfaz.Enviados();
    ASSERT_FALSE(enviados.empty());
    EXPECT_TRUE(enviados.front().starts_with("Datos|"));
    const FlotaSecreta otra = Secreto(Mar(Normal()));
    p.Llegar(CodificarCompromisos(otra.Compromisos()));
    // Commitments do not stand in for the fleet here; the open "Datos|" text that follows is still
    // needed to start firing.
    EXPECT_FALSE(p.Reglas().FlotaRecibida());
    p.Llegar("Datos|" + Grupos(GruposNormales()) + "Listo|");
    ASSERT_EQ(p.Reglas().FaseActual(), Fase::Disparando);
    // The rival is player 0 and has the turn, so neither turn nor phase explains why the shot is
    // ignored: no answer goes out and the carrier on A1 stays whole.
    p.Llegar(CodificarTiro(1, 1));
    EXPECT_EQ(p.interfaz.Enviados().size(), enviados.size());
    EXPECT_EQ(p.Reglas().CasillasPropiasIntactas(), 22);
}

}  // namespace
