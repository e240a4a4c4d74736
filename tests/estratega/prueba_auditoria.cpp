// The check of a finished game against the army the other player committed
// to: one fair small-edition game, and the same game with one cheat at a time.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "ayudas.h"
#include "games/estratega/auditoria_estratega.h"

using namespace quintaval::estratega;
using namespace quintaval::estratega::pruebas;

namespace {

// "E3" → (5, 3).
std::pair<int, int> Celda(std::string_view n) { return {n[0] - 'A' + 1, std::stoi(std::string(n.substr(1)))}; }

PasoPartida Mueve(bool delOtro, std::string_view de, std::string_view a) {
    const auto [c1, r1] = Celda(de);
    const auto [c2, r2] = Celda(a);
    return {delOtro, c1, r1, c2, r2, 0, 0, 1};
}
PasoPartida Combate(bool delOtro, std::string_view de, std::string_view a, int atacante, int defensor, int resultado) {
    PasoPartida p = Mueve(delOtro, de, a);
    p.rangoAtacante = atacante;
    p.rangoDefensor = defensor;
    p.resultado = resultado;
    return p;
}

constexpr bool Yo = false, El = true;

// Red's view of the small board, both armies in rank order from their owner's A1:
//   8  Exp Exp Esp Bom Bom Bom Ban      (blue)
//   7  Ten Ten Min Min Min Exp Exp
//   6  Mar Gen Cor Com Com Cap Cap
//   3  Cap Cap Com Com Cor Gen Mar      (red)
//   2  Exp Exp Min Min Min Ten Ten
//   1  Ban Bom Bom Bom Esp Exp Exp
//       A   B   C   D   E   F   G
// Plain moves, battles won both ways, a bomb that explodes and is defused
// later, a scout's long run, equal ranks, and the red miner taking the flag.
std::vector<PasoPartida> PartidaLimpia() {
    return {
        Mueve(Yo, "E3", "E4"),
        Mueve(El, "C6", "C5"),
        Mueve(Yo, "E4", "E5"),
        Mueve(El, "C5", "C4"),
        Combate(Yo, "E5", "E6", 10, 9, 1),
        Combate(El, "C4", "C3", 10, 9, 1),
        Combate(Yo, "E6", "E7", 10, 5, 1),
        Combate(El, "C3", "C2", 10, 5, 1),
        Combate(Yo, "E7", "E8", 10, 2, 0),
        Mueve(El, "F7", "E7"),
        Mueve(Yo, "D3", "D4"),
        Mueve(El, "E7", "E3"),
        Mueve(Yo, "D4", "D5"),
        Combate(El, "E3", "E2", 4, 5, 0),
        Combate(Yo, "D5", "D6", 9, 9, 2),
        Combate(El, "C2", "C1", 10, 2, 0),
        Mueve(Yo, "E2", "E3"),
        Mueve(Yo, "E3", "E4"),
        Mueve(Yo, "E4", "E5"),
        Mueve(Yo, "E5", "E6"),
        Mueve(Yo, "E6", "E7"),
        Combate(Yo, "E7", "E8", 5, 2, 1),  // the exploded bomb shows as the bomb it was committed as
        Combate(Yo, "E8", "F8", 5, 2, 1),
        Combate(Yo, "F8", "G8", 5, 1, 3),
    };
}

std::vector<int> Ejercito(int dueno) {
    const Mesa m(EdicionMini(), dueno, Mesa::Inicio::Desplegada);
    return m.p.Reglas().Ejercito();
}

// The field of blue's army that lands on red's cell `n`.
size_t CampoRival(std::string_view n) {
    const quintaval::EstadoPartida azul = [] {
        quintaval::EstadoPartida e;
        e.MiIndice = 1;
        return e;
    }();
    const ReglasEstratega r(EdicionMini(), azul);
    for (int k = 0; k < EdicionMini().TotalPiezas; ++k)
        if (r.Girar(r.CasillaDelCampo(k).first, r.CasillaDelCampo(k).second) == Celda(n)) return size_t(k);
    ADD_FAILURE() << "sin campo para " << n;
    return 0;
}

struct Trampa {
    const char* nombre;
    std::function<void(std::vector<int>& rival, std::vector<PasoPartida>& pasos)> cambiar;
    std::optional<std::string> motivo;
};

class Auditoria : public testing::TestWithParam<Trampa> {};

}  // namespace

TEST_P(Auditoria, PrimeraDiscrepancia) {
    std::vector<int> rival = Ejercito(1);
    std::vector<PasoPartida> pasos = PartidaLimpia();
    if (GetParam().cambiar) GetParam().cambiar(rival, pasos);
    EXPECT_EQ(AuditarPartida(EdicionMini(), 0, Ejercito(0), rival, pasos), GetParam().motivo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Auditoria,
    testing::Values(
        Trampa{"PartidaLimpia", {}, std::nullopt},
        Trampa{"DosBanderas", [](auto& e, auto&) { e[CampoRival("E8")] = 101; },
               "El ejército que comprometió el otro jugador no es válido: tiene más fichas de Bandera de las 1 que "
               "le corresponden."},
        Trampa{"FichaAjena", [](auto& e, auto&) { e[CampoRival("D8")] = 2; },
               "El ejército que comprometió el otro jugador no es válido: en D8 no hay una ficha suya."},
        Trampa{"CasillaVacia", [](auto& e, auto&) { e[CampoRival("A7")] = 0; },
               "El ejército que comprometió el otro jugador no es válido: en A7 no hay una ficha suya."},
        Trampa{"CasillasDeMas", [](auto& e, auto&) { e.push_back(104); },
               "El ejército que comprometió el otro jugador no es válido: ocupa 22 casillas en lugar de 21."},
        // The piece is followed from C6 to the battle on C3.
        Trampa{"RangoCambiadoAlAtacar", [](auto&, auto& p) { p[5].rangoAtacante = 12; },
               "El otro jugador mostró un Mariscal en C4, pero había comprometido un Coronel."},
        Trampa{"RangoCambiadoAlDefender", [](auto&, auto& p) { p[4].rangoDefensor = 8; },
               "El otro jugador mostró un Capitán en E6, pero había comprometido un Comandante."},
        Trampa{"BombaExplotadaMostradaComoOtra", [](auto&, auto& p) { p[21].rangoDefensor = 12; },
               "El otro jugador mostró un Mariscal en E8, pero había comprometido una Bomba."},
        Trampa{"ResultadoFalso", [](auto&, auto& p) { p[13].resultado = 1; },
               "El otro jugador dio un resultado falso al combate de su Explorador de E3 contra el Minador de E2."},
        Trampa{"CapturaFalsa", [](auto&, auto& p) { p[5].resultado = 3; },
               "El otro jugador dio un resultado falso al combate de su Coronel de C4 contra el Comandante de C3."},
        Trampa{"BombaMovida", [](auto& e, auto&) { std::swap(e[CampoRival("C6")], e[CampoRival("D8")]); },
               "El otro jugador movió una Bomba de C6 a C5."},
        Trampa{"BanderaMovida", [](auto& e, auto&) { std::swap(e[CampoRival("C6")], e[CampoRival("G8")]); },
               "El otro jugador movió su Bandera de C6 a C5."},
        Trampa{"BombaExplotadaMovida", [](auto&, auto& p) { p.insert(p.begin() + 9, Mueve(El, "E8", "E7")); },
               "El otro jugador movió una Bomba de E8 a E7."},
        Trampa{"DosCasillasSinSerExplorador",
               [](auto&, auto& p) {
                   p[1] = Mueve(El, "C6", "C4");
                   p.erase(p.begin() + 3);
               },
               "El otro jugador movió un Coronel de C6 a C4, y solo un Explorador avanza más de una casilla."},
        Trampa{"ExploradorQueSalta", [](auto&, auto& p) { p[9] = Mueve(El, "G7", "G5"); },
               "El otro jugador movió un Explorador de G7 a G5 por encima de otras fichas o del agua."},
        Trampa{"ExploradorEnDiagonal", [](auto&, auto& p) { p[9] = Mueve(El, "F7", "E6"); },
               "El otro jugador movió un Explorador en diagonal de F7 a E6."},
        Trampa{"AlAgua", [](auto&, auto& p) { p.insert(p.begin() + 9, Mueve(El, "B6", "B5")); },
               "El otro jugador movió su General de B6 a B5, una casilla a la que no se puede ir."},
        Trampa{"DesdeUnaCasillaVacia", [](auto&, auto& p) { p[1] = Mueve(El, "C5", "C4"); },
               "El otro jugador movió una ficha desde C5, donde no tenía ninguna."},
        Trampa{"CombateSinNadie", [](auto&, auto& p) { p[1].resultado = 0; },
               "El otro jugador dio un resultado de combate a su movimiento de C6 a C5, donde no había nadie."}),
    [](const auto& i) { return std::string(i.param.nombre); });
