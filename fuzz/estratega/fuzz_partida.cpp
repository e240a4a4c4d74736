// Local actions and arbitrary peer texts, interleaved, on one strategy game,
// the player's answers to menus and questions taken from the input too; after
// every step the cells it redrew must hold what a board of this edition holds,
// with the pieces counted, and whatever the game sent must be a well-formed
// message. At the end the whole board is checked, and it must be the board
// the window was told to draw. With fair play agreed (a bit of the first byte)
// the other army comes as commitments, and its attacks, defences and the
// army shown at the end come opened by a side that keeps its salts, or as
// bytes of the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "comun/separador.h"
#include "exigir.h"
#include "games/estratega/partida_estratega.h"
#include "interfaz_fuzz.h"
#include "lector.h"

using namespace quintaval;
using namespace quintaval::estratega;

namespace {

// The frame as the rules see it: the rank menu answered from the fuzzer's bytes,
// every text sent checked.
class InterfazEstratega : public InterfazFuzz {
public:
    InterfazEstratega(LectorBytes& lector, const EstadoPartida& estado, const Edicion& ed, bool limpio = false)
        : InterfazFuzz(lector), l_(lector), estado_(estado), ed_(ed), limpio_(limpio) {}

    bool JuegoLimpio() const override { return limpio_; }

    std::optional<int> Menu(const std::vector<OpcionMenu>& opciones, LugarMenu) override {
        if (opciones.size() != 12) std::abort();
        // One past the last item as well, and sometimes nothing chosen.
        const int i = l_.Byte() % 14 - 1;
        if (i < 0) return std::nullopt;
        return i;
    }

protected:
    void Enviado(std::string_view t) override {
        if (t.starts_with("Jug|") && t.size() != 19) std::abort();
        if (t.starts_with("Datos|") && (limpio_ || int(t.size()) != ed_.LargoEjercito() ||
                                        !DecodificarEjercito(t.substr(6), ed_, estado_.MiIndice)))
            std::abort();
        // Fair play: commitments and openings in their shape, each opened piece one of this side's.
        const auto propia = [&](const FichaAbierta& f) {
            return Dueno(f.valor) == estado_.MiIndice && Rango(f.valor) >= 1 && Rango(f.valor) <= 12;
        };
        if (t.starts_with("Compromisos|") && (!limpio_ || !DecodificarCompromisos(t.substr(12), ed_))) std::abort();
        if (t.starts_with("Ataque|")) {
            const auto a = DecodificarAtaque(t.substr(7));
            if (!limpio_ || int(t.size()) != 7 + LargoAtaque || !a || !propia(a->atacante)) std::abort();
        }
        if (t.starts_with("Defensa|")) {
            const auto f = DecodificarFicha(t.substr(8));
            if (!limpio_ || int(t.size()) != 8 + LargoFichaAbierta || !f || !propia(*f)) std::abort();
        }
        if (t.starts_with("Apertura|") && (!limpio_ || !DecodificarApertura(t.substr(9), ed_))) std::abort();
    }

private:
    LectorBytes& l_;
    const EstadoPartida& estado_;
    const Edicion& ed_;
    bool limpio_;
};

class VistaMuda : public VistaEstratega {
public:
    void DibujarTablero() override {}
    void DibujarCasillas(int, int, int, int) override {}
};

// Water exactly where the edition has it; elsewhere nothing, or a piece of
// either player; with fair play, one of the other's not shown yet.
SIN_COBERTURA void ComprobarCasilla(const Edicion& ed, int c, int r, int v, int miIndice, bool limpio) {
    Exigir(ed.EsAgua(c, r) == (v == Agua));
    if (v == Agua || v == 0) return;
    if (limpio && Rango(v) == RangoOculto) {
        Exigir(Dueno(v) == 1 - miIndice);
        return;
    }
    Exigir(v > 0 && Dueno(v) <= 1 && Rango(v) >= 1 && Rango(v) <= RangoMaximo);
}

// The whole board.
SIN_COBERTURA void Comprobar(const PartidaEstratega& p, const EstadoPartida& estado, const Separador& separador) {
    const Edicion& ed = p.Ed();
    std::array<std::array<int, RangoOculto + 1>, 2> cuenta{};
    for (int c = 1; c <= ed.NumColumnas; ++c)
        for (int r = 1; r <= ed.NumFilas; ++r) {
            const int v = p.Valor(c, r);
            ComprobarCasilla(ed, c, r, v, estado.MiIndice, p.Limpio());
            if (v == Agua || v == 0) continue;
            ++cuenta[size_t(Dueno(v))][size_t(Rango(v))];
        }
    for (int j = 0; j < 2; ++j) {
        for (int k = 1; k <= 12; ++k) {
            const int hay = cuenta[size_t(j)][size_t(k)] + (k == 2 ? cuenta[size_t(j)][13] : 0);
            Exigir(hay <= ed.Cantidad[size_t(k)]);
        }
    }
    if (p.Colocando()) {
        int suma = 0;
        for (int k = 1; k <= 12; ++k) {
            const int r = p.Restantes(k);
            Exigir(r >= 0 && r + cuenta[size_t(estado.MiIndice)][size_t(k)] == ed.Cantidad[size_t(k)]);
            suma += r;
        }
        Exigir(suma == p.PorColocar());
    }
    Exigir(estado.TurnoActual == 0 || estado.TurnoActual == 1);
    Exigir(separador.Retenido().size() <= separador.RetencionMaxima());
}

// The window as the rules draw on it: it keeps the board it was told to show
// and the pieces on it, so that after a step only the cells drawn again are
// read and checked.
class VistaEspejo : public VistaEstratega {
public:
    explicit VistaEspejo(const Edicion& ed) : ed_(ed) {}

    SIN_COBERTURA void DibujarTablero() override { todo_ = true; }
    SIN_COBERTURA void DibujarCasillas(int c1, int r1, int c2, int r2) override {
        Exigir(EnTablero(c1, r1) && (c2 == 0 || EnTablero(c2, r2)));
        pendientes_.push_back({c1, r1});
        if (c2 != 0) pendientes_.push_back({c2, r2});
    }

    SIN_COBERTURA void ComprobarPaso(const PartidaEstratega& p, const EstadoPartida& estado,
                                     const Separador& separador) {
        if (todo_) {
            for (auto& cuenta : cuenta_)
                for (int& n : cuenta) n = 0;
            for (int c = 1; c <= ed_.NumColumnas; ++c)
                for (int r = 1; r <= ed_.NumFilas; ++r) {
                    espejo_[c][r] = 0;
                    Tomar(p, c, r);
                }
        } else {
            for (const auto& [c, r] : pendientes_) Tomar(p, c, r);
        }
        todo_ = false;
        pendientes_.clear();
        for (const auto& cuenta : cuenta_)
            for (int k = 1; k <= 12; ++k) Exigir(cuenta[k] + (k == 2 ? cuenta[13] : 0) <= ed_.Cantidad[size_t(k)]);
        if (p.Colocando()) {
            int suma = 0;
            for (int k = 1; k <= 12; ++k) {
                const int r = p.Restantes(k);
                Exigir(r >= 0 && r + cuenta_[estado.MiIndice & 1][k] == ed_.Cantidad[size_t(k)]);
                suma += r;
            }
            Exigir(suma == p.PorColocar());
        }
        Exigir(estado.TurnoActual == 0 || estado.TurnoActual == 1);
        Exigir(separador.Retenido().size() <= separador.RetencionMaxima());
    }

    // Every change reached the window.
    SIN_COBERTURA void ComprobarDibujado(const PartidaEstratega& p) const {
        for (int c = 1; c <= ed_.NumColumnas; ++c)
            for (int r = 1; r <= ed_.NumFilas; ++r) Exigir(espejo_[c][r] == p.Valor(c, r));
    }

private:
    struct Celda {
        int c, r;
    };

    SIN_COBERTURA bool EnTablero(int c, int r) const {
        return c >= 1 && c <= ed_.NumColumnas && r >= 1 && r <= ed_.NumFilas;
    }
    SIN_COBERTURA void Contar(int v, int cuanto) {
        if (v > 0) cuenta_[Dueno(v)][Rango(v)] += cuanto;
    }
    // The cell as it is now, in place of what the window showed there.
    SIN_COBERTURA void Tomar(const PartidaEstratega& p, int c, int r) {
        const int v = p.Valor(c, r);
        ComprobarCasilla(ed_, c, r, v, p.Reglas().MiIndice(), p.Limpio());
        Contar(espejo_[c][r], -1);
        Contar(v, 1);
        espejo_[c][r] = v;
    }

    const Edicion& ed_;
    int espejo_[MaxColumnas + 1][MaxFilas + 1]{};
    int cuenta_[2][RangoOculto + 1]{};
    bool todo_ = true;
    std::vector<Celda> pendientes_;
};

// The other side of a game of fair play: its board as deployed, and the salts it
// keeps, so that what it shows may open what it committed to.
struct RivalLimpio {
    RivalLimpio(const Edicion& ed, int indice) : estado(Con(indice)), reglas(ed, estado), control(reglas) {}
    static EstadoPartida Con(int indice) {
        EstadoPartida e;
        e.MiIndice = indice & 1;
        return e;
    }
    EstadoPartida estado;
    ReglasEstratega reglas;
    ControlLimpio control;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    LectorBytes l(datos, n);
    const uint8_t cabecera = l.Byte();
    const Edicion& ed = cabecera & 1 ? EdicionCompleta() : EdicionMini();
    EstadoPartida estado;
    estado.MiIndice = (cabecera >> 1) & 1;
    estado.Nombre = {"Rojo           ", "Azul           "};
    estado.TurnoActual = (cabecera >> 2) & 1;
    estado.PrimerTurnoResuelto = true;
    const bool limpio = (cabecera >> 3) & 1;
    InterfazEstratega interfaz(l, estado, ed, limpio);
    VistaEspejo vista(ed);
    PartidaEstratega p(ed, estado, interfaz, vista);
    Separador separador(MensajesEstratega(ed));
    if (limpio) separador.ActivarNegociados();
    std::unique_ptr<RivalLimpio> rival;
    // A piece the other side shows: opened from its salts when it has them, else bytes.
    const auto ficha = [&](int c, int r) {
        std::optional<FichaAbierta> f = rival ? rival->control.Abrir(c, r) : std::nullopt;
        if (!f || l.Byte() % 8 == 0) {
            FichaAbierta hecha;
            hecha.valor = l.Byte() % 2 ? 100 * estado.Otro() + l.Byte() % 15 : l.Byte() * 4;
            for (auto& b : hecha.sal) b = l.Byte();
            return hecha;
        }
        return *f;
    };
    const auto recibir = [&](std::string_view texto) {
        for (const Mensaje& m : separador.Cortar(texto).Mensajes) p.Recibir(m);
    };
    const auto azar = [&] { return double(l.Byte()) / 256.0; };
    // The board as the window first shows it.
    vista.ComprobarPaso(p, estado, separador);
    int pasos = 0;
    while (l.Quedan() && ++pasos < 400) {
        switch (l.Byte() % 8) {
        case 0: {
            const int c = l.Byte() % 12, r = l.Byte() % 12;
            p.Pulsar(c, r, LugarMenu::CeldaActual);
            break;
        }
        case 1: p.AlAzar(azar); break;
        case 2:
            if (p.TerminarDespliegue()) p.EnviarEjercito();
            break;
        case 3: p.Escape(); break;
        case 4: recibir(l.Trozo(l.Byte())); break;
        case 5: {
            if (limpio) {
                // Its commitments and readiness, possibly cut short.
                rival = std::make_unique<RivalLimpio>(ed, estado.Otro());
                rival->reglas.ColocarAlAzar(azar);
                const std::string m = rival->control.Comprometer(rival->reglas.Ejercito()) + "Listo|";
                recibir(m.substr(0, m.size() - l.Byte() % 8));
                break;
            }
            // A well-formed army of the other player, possibly cut short.
            EstadoPartida otro;
            otro.MiIndice = estado.Otro();
            InterfazEstratega callada(l, otro, ed);
            VistaMuda muda;
            PartidaEstratega rival(ed, otro, callada, muda);
            rival.ColocarAlAzar(azar);
            const std::string m = rival.MensajeEjercito() + "Listo|";
            recibir(m.substr(0, m.size() - l.Byte() % 8));
            break;
        }
        case 6:
            // The frame's reset: after a finished game, a replay.
            if (estado.PartidaTerminada) {
                estado.PrimerTurno = estado.TurnoActual = p.EmpiezaLaSiguiente() & 1;
                estado.PartidaTerminada = false;
                estado.Seguir = {false, false};
            }
            p.Reiniciar();
            break;
        case 7: {
            if (limpio && l.Byte() % 2) {
                // An attack, a defence or the army shown at the end, in his orientation.
                const int c1 = l.Byte() % 12, r1 = l.Byte() % 12, c2 = l.Byte() % 12, r2 = l.Byte() % 12;
                switch (l.Byte() % 3) {
                case 0: recibir(CodificarAtaque({c1, r1, c2, r2, 1}, ficha(c1, r1))); break;
                case 1: recibir(CodificarDefensa(ficha(c2, r2))); break;
                default:
                    if (rival) {
                        const std::string m = rival->control.MensajeApertura();
                        recibir(m.substr(0, m.size() - (l.Byte() % 4 == 0 ? l.Byte() % 40 : 0)));
                    }
                    break;
                }
                break;
            }
            // A move message with small fields.
            char buf[32];
            std::snprintf(buf, sizeof buf, "Jug|%02d,%02d,%02d,%02d,%02d,", l.Byte() % 12, l.Byte() % 12, l.Byte() % 12,
                          l.Byte() % 12, l.Byte() % 5);
            recibir(buf);
            break;
        }
        }
        vista.ComprobarPaso(p, estado, separador);
    }
    Comprobar(p, estado, separador);
    vista.ComprobarDibujado(p);
    return 0;
}
