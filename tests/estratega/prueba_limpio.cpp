// Fair play without windows: the codecs of the committed army and its
// openings, and short small-edition games between two sides whose texts go
// straight to each other, the blue side cheating in one way at a time.
#include <gtest/gtest.h>

#include <functional>

#include "ayudas.h"
#include "games/estratega/limpio_estratega.h"

using namespace quintaval;
using namespace quintaval::estratega;
using namespace quintaval::estratega::pruebas;
using T = quintaval::pruebas::Dicho::Tipo;
using I = Mesa::Inicio;

namespace {

std::pair<int, int> Celda(std::string_view n) { return {n[0] - 'A' + 1, std::stoi(std::string(n.substr(1)))}; }

// Two sides of one game with fair play agreed, each in rank order from its A1
// (then arranged by the case), red on turn. What a side sends reaches the other
// once the step that sent it is over, unless `cambiar` drops it (false) or rewrites it.
class Partida {
public:
    Partida() {
        for (Mesa* m : {&rojo, &azul}) {
            m->g.Limpio = true;
            m->separador.ActivarNegociados();
            m->estado.Nombre = {NombreRojo, NombreAzul};
            m->estado.TurnoActual = 0;
        }
    }

    Mesa& Lado(int i) { return i == 0 ? rojo : azul; }
    // Swaps two pieces of a side, in its own view.
    void Cambiar(int lado, std::string_view a, std::string_view b) {
        auto& p = Lado(lado).p;
        const auto [c1, r1] = Celda(a);
        const auto [c2, r2] = Celda(b);
        const int v = p.Valor(c1, r1);
        p.PonerValor(c1, r1, p.Valor(c2, r2));
        p.PonerValor(c2, r2, v);
    }
    void Comprometer(int lado) {
        Lado(lado).p.TerminarDespliegue();
        Lado(lado).p.EnviarEjercito();
        Entregar();
    }
    // A click on each cell, in the side's own view.
    void Jugar(int lado, std::string_view de, std::string_view a) {
        if (Lado(lado).estado.PartidaTerminada) return;
        const auto [c1, r1] = Celda(de);
        const auto [c2, r2] = Celda(a);
        Lado(lado).p.Pulsar(c1, r1, LugarMenu::Raton);
        Lado(lado).p.Pulsar(c2, r2, LugarMenu::Raton);
        Entregar();
    }
    void Entregar() {
        for (bool algo = true; algo;) {
            algo = false;
            for (int i : {0, 1}) {
                auto& dichos = Lado(i).g.Dichos;
                while (enviados_[size_t(i)] < dichos.size()) {
                    const auto d = dichos[enviados_[size_t(i)]++];
                    if (d.tipo != T::Envio) continue;
                    std::string texto = d.texto;
                    if (cambiar && !cambiar(i, texto)) continue;
                    algo = true;
                    for (const Mensaje& m : Lado(1 - i).separador.Cortar(texto).Mensajes) Lado(1 - i).p.Recibir(m);
                }
            }
        }
    }
    // Texts of one kind that red was shown.
    std::vector<std::string> Cajas(int lado, std::string_view titulo) const {
        std::vector<std::string> t;
        for (const auto& d : (lado == 0 ? rojo : azul).g.Dichos)
            if (d.tipo == T::Caja && d.titulo == titulo) t.push_back(d.texto);
        return t;
    }

    Mesa rojo{EdicionMini(), 0, I::Desplegada};
    Mesa azul{EdicionMini(), 1, I::Desplegada};
    std::function<bool(int de, std::string& texto)> cambiar;

private:
    std::array<size_t, 2> enviados_{};
};

constexpr int R = 0, A = 1;

const std::string Limpia = "El otro jugador jugó con el ejército que comprometió, y sus jugadas cumplen las reglas.";
std::string Perdida(const std::string& motivo) { return motivo + "\r\nLa partida se cuenta como perdida para Azul."; }

// Rewrites the first text that begins with `clave`: `n` characters from `desde` (counted after the keyword).
std::function<bool(int, std::string&)> Reescribir(std::string clave, size_t desde, std::string por) {
    auto hecho = std::make_shared<bool>(false);
    return [=](int de, std::string& t) {
        if (de == A && !*hecho && t.starts_with(clave)) {
            t.replace(clave.size() + desde, por.size(), por);
            *hecho = true;
        }
        return true;
    };
}

struct CasoLimpio {
    const char* nombre;
    // Arranges both armies around the commitments and plays.
    std::function<void(Partida&)> jugar;
    std::function<bool(int, std::string&)> cambiar;
    std::string cajaRoja;  // the red side's "Juego limpio" box; empty: none
    std::array<int, 2> puntosRojo;
};

// Blue's flag in its front row (red's A6); red's captain walks up to it.
void FrenteAzul(Partida& p) { p.Cambiar(A, "A1", "G3"); }
void CapitanRojoALaBandera(Partida& p, std::string_view azul1, std::string_view azul2) {
    p.Jugar(R, "A3", "A4");
    p.Jugar(A, azul1, azul2);
    p.Jugar(R, "A4", "A5");
    p.Jugar(A, azul2, azul1);
    p.Jugar(R, "A5", "A6");
}
// Blue shows its army even where its own board made it miss the end.
void AzulMuestra(Partida& p) {
    if (!p.rojo.p.AperturaRecibida() && !p.rojo.p.TrampaProbada()) {
        for (const Mensaje& m : p.rojo.separador.Cortar(p.azul.p.Control().MensajeApertura()).Mensajes)
            p.rojo.p.Recibir(m);
    }
}

// Both armies committed as they stand, and the captain takes the flag.
void CapitanSinMas(Partida& p) {
    FrenteAzul(p);
    p.Comprometer(R);
    p.Comprometer(A);
    CapitanRojoALaBandera(p, "D3", "D4");
}

class PartidaLimpia : public testing::TestWithParam<CasoLimpio> {};

}  // namespace

TEST_P(PartidaLimpia, CadaTrampaSeDescubreYLaPierdeQuienLaHizo) {
    Partida p;
    p.cambiar = GetParam().cambiar;
    GetParam().jugar(p);
    AzulMuestra(p);
    const auto cajas = p.Cajas(R, "Juego limpio");
    if (GetParam().cajaRoja.empty()) {
        EXPECT_TRUE(cajas.empty()) << cajas.front();
        EXPECT_TRUE(p.rojo.p.AperturaRecibida());
        const auto lineas = p.rojo.g.Lineas();
        EXPECT_NE(std::find(lineas.begin(), lineas.end(), Limpia), lineas.end());
    } else {
        ASSERT_EQ(cajas.size(), 1u);
        EXPECT_EQ(cajas.front(), Perdida(GetParam().cajaRoja));
        EXPECT_TRUE(p.rojo.p.TrampaProbada());
    }
    EXPECT_TRUE(p.rojo.estado.PartidaTerminada);
    EXPECT_EQ(p.rojo.estado.MediosPuntos, GetParam().puntosRojo);
    EXPECT_EQ(p.rojo.p.EmpiezaLaSiguiente(), GetParam().puntosRojo[0] > 0 ? R : A);
    // Nothing of the red army travelled in the clear.
    for (const std::string& t : p.rojo.g.Enviados()) EXPECT_FALSE(t.starts_with("Datos|")) << t;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PartidaLimpia,
    testing::Values(
        CasoLimpio{"SinTrampa",
                   [](Partida& p) {
                       CapitanSinMas(p);
                       // Both sides checked each other.
                       const auto lineas = p.azul.g.Lineas();
                       EXPECT_NE(std::find(lineas.begin(), lineas.end(), Limpia), lineas.end());
                   },
                   {},
                   "",
                   {2, 0}},
        // Committed as a bomb on its C3 (red's E6), then walked as the commander there.
        CasoLimpio{"BombaQueSeMueve",
                   [](Partida& p) {
                       FrenteAzul(p);
                       p.Cambiar(A, "C3", "B1");
                       p.Comprometer(R);
                       p.Comprometer(A);
                       p.Cambiar(A, "C3", "B1");
                       CapitanRojoALaBandera(p, "C3", "C4");
                   },
                   {},
                   "El otro jugador movió una Bomba de E6 a E5.",
                   {2, 0}},
        // The flag steps forward onto the captain's way.
        CasoLimpio{"BanderaQueSeMueve",
                   [](Partida& p) {
                       FrenteAzul(p);
                       p.Comprometer(R);
                       p.Comprometer(A);
                       p.Cambiar(A, "G3", "A1");
                       p.Jugar(R, "A3", "A4");
                       p.Jugar(A, "G3", "G4");
                       p.Jugar(R, "A4", "A5");
                   },
                   {},
                   "El otro jugador movió su Bandera de A6 a A5.",
                   {2, 0}},
        CasoLimpio{"DosBanderas",
                   [](Partida& p) {
                       FrenteAzul(p);
                       p.azul.p.PonerValor(2, 1, 101);
                       p.Comprometer(R);
                       p.Comprometer(A);
                       CapitanRojoALaBandera(p, "D3", "D4");
                   },
                   {},
                   "El ejército que comprometió el otro jugador no es válido: tiene más fichas de Bandera de las 1 "
                   "que le corresponden.",
                   {2, 0}},
        CasoLimpio{"SalFalsa",
                   CapitanSinMas,
                   Reescribir("Defensa|", 4, "00000000"),
                   "El otro jugador mostró en A6 una Bandera que no es lo que había comprometido.",
                   {2, 0}},
        CasoLimpio{"RangoCambiadoEnElCombate",
                   CapitanSinMas,
                   Reescribir("Defensa|", 0, "112"),
                   "El otro jugador mostró en A6 un Mariscal que no es lo que había comprometido.",
                   {2, 0}},
        // The flag shown in the battle, another piece at the end.
        CasoLimpio{"RangoCambiadoAlFinal",
                   CapitanSinMas,
                   Reescribir("Apertura|", 0, "104"),
                   "Al terminar, el otro jugador mostró para su ficha que empezó en A6 un Explorador que no es lo "
                   "que había comprometido.",
                   {2, 0}},
        // Blue takes red's flag with a piece committed as a bomb: shown in the attack, caught there.
        CasoLimpio{"AtacaUnaBomba",
                   [](Partida& p) {
                       p.Cambiar(R, "A1", "G3");
                       p.Cambiar(A, "A3", "B1");
                       p.Comprometer(R);
                       p.Comprometer(A);
                       p.Cambiar(A, "A3", "B1");
                       p.Jugar(R, "D3", "D4");
                       p.Jugar(A, "A3", "A4");
                       p.Jugar(R, "D4", "D3");
                       p.Jugar(A, "A4", "A5");
                       p.Jugar(R, "D3", "D4");
                       p.Jugar(A, "A5", "A6");
                       EXPECT_TRUE(p.Cajas(R, "Ha perdido").empty());
                   },
                   {},
                   "El otro jugador movió una Bomba de G4 a G3.",
                   {2, 0}},
        // Blue wins by taking red's flag; the bomb it walked earlier shows at the end and the win is his loss.
        CasoLimpio{"GanaConTrampa",
                   [](Partida& p) {
                       p.Cambiar(R, "A1", "G3");
                       p.Cambiar(A, "C3", "B1");
                       p.Comprometer(R);
                       p.Comprometer(A);
                       p.Cambiar(A, "C3", "B1");
                       p.Jugar(R, "D3", "D4");
                       p.Jugar(A, "C3", "C4");
                       p.Jugar(R, "D4", "D3");
                       p.Jugar(A, "A3", "A4");
                       p.Jugar(R, "D3", "D4");
                       p.Jugar(A, "A4", "A5");
                       p.Jugar(R, "D4", "D3");
                       p.Jugar(A, "A5", "A6");
                       EXPECT_EQ(p.Cajas(R, "Ha perdido").size(), 1u);
                       EXPECT_EQ(p.azul.estado.MediosPuntos, (std::array<int, 2>{0, 2}));
                   },
                   {},
                   "El otro jugador movió una Bomba de E6 a E5.",
                   {2, 0}}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(PartidaLimpia, LosMensajesFueraDeSuMomentoNoCuentan) {
    Partida p;
    // What blue did with a text that came in: nothing at all, for each of these.
    const auto nada = [&](const std::string& t) {
        const auto antes = p.azul.Tablero();
        const size_t dichos = p.azul.g.Dichos.size();
        const int turno = p.azul.estado.TurnoActual;
        for (const Mensaje& m : p.azul.separador.Cortar(t).Mensajes) p.azul.p.Recibir(m);
        EXPECT_EQ(p.azul.g.Dichos.size(), dichos) << t << ": " << p.azul.g.Dichos.back().texto;
        EXPECT_EQ(p.azul.Tablero(), antes) << t;
        EXPECT_EQ(p.azul.estado.TurnoActual, turno) << t;
        EXPECT_FALSE(p.azul.estado.PartidaTerminada) << t;
    };
    const std::string sal(32, 'a');
    p.Comprometer(R);
    // Before his own army is in, nor an attack, nor a defence, nor an opening.
    nada("Ataque|07,03,07,04,105," + sal);
    nada("Defensa|101," + sal);
    nada(p.rojo.p.Control().MensajeApertura());
    p.Comprometer(A);
    ASSERT_TRUE(p.rojo.p.EnCombate());
    ASSERT_TRUE(p.azul.p.EnCombate());
    // In combat, red on turn: an army in the clear, a second commitment, a flag
    // taken without an attack, an attack dressed as a plain move, a defence
    // nobody asked for, an opening before the end.
    nada(EjercitoDe(EdicionMini(), 0));
    nada(p.rojo.p.Control().MensajeApertura().replace(0, 9, "Compromisos|").substr(0, 12 + 21 * 64));
    nada("Haganado|");
    nada("Jug|01,03,01,04,00,");
    nada("Defensa|101," + sal);
    nada(p.rojo.p.Control().MensajeApertura());
    // An attack on a cell without a piece of blue, or from one without a red piece.
    nada("Ataque|01,03,01,04,108," + sal);
    nada("Ataque|01,04,01,05,108," + sal);
    // Off the board.
    nada("Ataque|00,03,09,09,108," + sal);
}

TEST(CodecLimpio, FichasCompromisosYAperturasSoloEnSuForma) {
    const Sal sal = NuevaSal();
    const std::string ficha = CodificarFicha({105, sal});
    ASSERT_EQ(int(ficha.size()), LargoFichaAbierta);
    const auto leida = DecodificarFicha(ficha);
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->valor, 105);
    EXPECT_EQ(leida->sal, sal);
    std::string mayusculas = ficha;
    mayusculas[10] = 'G';
    for (const std::string& malo : {std::string("15,") + TextoSal(sal) + "0", std::string("1050") + TextoSal(sal),
                                    std::string("-05,") + TextoSal(sal), ficha.substr(0, 35), mayusculas})
        EXPECT_FALSE(DecodificarFicha(malo)) << malo;

    const Jugada j{3, 2, 3, 5, 1};
    const std::string ataque = CodificarAtaque(j, {105, sal});
    EXPECT_EQ(ataque.substr(0, 19), "Ataque|03,02,03,05,");
    const auto a = DecodificarAtaque(ataque.substr(7));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->jugada.c2, 3);
    EXPECT_EQ(a->jugada.r2, 5);
    EXPECT_EQ(a->atacante.valor, 105);

    const Edicion& ed = EdicionMini();
    std::vector<std::string> compromisos;
    for (int k = 0; k < ed.TotalPiezas; ++k) compromisos.push_back(Compromiso(ContextoFicha(ed, 1, k), "105", sal));
    const std::string todos = CodificarCompromisos(compromisos);
    EXPECT_EQ(DecodificarCompromisos(todos.substr(12), ed), compromisos);
    EXPECT_FALSE(DecodificarCompromisos(todos.substr(12, todos.size() - 13), ed));
    std::string roto = todos;
    roto[20] = 'Z';
    EXPECT_FALSE(DecodificarCompromisos(roto.substr(12), ed));
    // A commitment binds its field: the same piece opened for another field does not open it.
    EXPECT_TRUE(Abre(compromisos[0], ContextoFicha(ed, 1, 0), "105", sal));
    EXPECT_FALSE(Abre(compromisos[0], ContextoFicha(ed, 1, 1), "105", sal));
    EXPECT_FALSE(Abre(compromisos[0], ContextoFicha(ed, 0, 0), "105", sal));
}

TEST(PartidaLimpia, QuienNoMuestraSuEjercitoAlFinalQuedaSinComprobar) {
    Partida p;
    // Blue loses and keeps its army to itself.
    p.cambiar = [](int de, std::string& t) { return !(de == A && t.starts_with("Apertura|")); };
    CapitanSinMas(p);
    ASSERT_TRUE(p.rojo.estado.PartidaTerminada);
    EXPECT_FALSE(p.rojo.p.AperturaRecibida());
    EXPECT_TRUE(p.Cajas(R, "Juego limpio").empty());
    // The replay says so, once, and the next game starts clean.
    p.rojo.estado.PartidaTerminada = false;
    p.rojo.p.Reiniciar();
    const auto lineas = p.rojo.g.Lineas();
    EXPECT_EQ(std::count(lineas.begin(), lineas.end(),
                         "El otro jugador no mostró su ejército al terminar la partida anterior: no se ha podido "
                         "comprobar."),
              1);
    EXPECT_FALSE(p.rojo.p.Control().Comprometido());
    EXPECT_FALSE(p.rojo.p.Control().CompromisosRecibidos());
    EXPECT_TRUE(p.rojo.p.Control().Pasos().empty());
}
