#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comun/separador.h"
#include "games/estratega/partida_estratega.h"
#include "support/interfaz_grabada.h"

namespace quintaval::estratega::pruebas {

inline const std::string NombreRojo = "Rojo           ";  // stored 15-character forms
inline const std::string NombreAzul = "Azul           ";

// Something the rules said, sent or drew, in the order they did it.
struct Dicho {
    enum class Tipo {
        Caja,
        Pregunta,
        Entrada,
        Registro,
        LimpiarRegistro,
        Estado,
        Menu,
        Envio,
        OtraPartida,
        Pitido,
        Dibujo
    };
    Tipo tipo;
    std::string texto;
    std::string titulo;
};
using Dichos = std::vector<Dicho>;

// The shared recording interface, and the window's view, writing down what
// the game draws in its place among what it said. Questions take the next of
// `Respuestas` (Sí once they run out), menus the next of `Elecciones` (none
// chosen once they run out).
class Grabadora : public quintaval::pruebas::InterfazGrabada, public VistaEstratega {
public:
    void DibujarTablero() override { Dibujar("tablero"); }
    void DibujarCasillas(int c1, int r1, int c2, int r2) override {
        Dibujar(std::to_string(c1) + "," + std::to_string(r1) + " " + std::to_string(c2) + "," + std::to_string(r2));
    }

    // Everything since the last call, in order, and forgotten.
    std::vector<Dicho> Tomar() {
        std::vector<Dicho> todo;
        size_t d = 0;
        for (size_t i = 0; i <= Dichos.size(); ++i) {
            for (; d < dibujos_.size() && dibujos_[d].antesDe == i; ++d)
                todo.push_back({Dicho::Tipo::Dibujo, dibujos_[d].texto, {}});
            if (i < Dichos.size()) todo.push_back({Convertir(Dichos[i].tipo), Dichos[i].texto, Dichos[i].titulo});
        }
        Dichos.clear();
        dibujos_.clear();
        return todo;
    }

private:
    struct Dibujo {
        size_t antesDe;  // how many of the interface's records came before it
        std::string texto;
    };
    void Dibujar(std::string texto) { dibujos_.push_back({Dichos.size(), std::move(texto)}); }

    static Dicho::Tipo Convertir(quintaval::pruebas::Dicho::Tipo t) {
        using C = quintaval::pruebas::Dicho::Tipo;
        switch (t) {
        case C::Caja: return Dicho::Tipo::Caja;
        case C::Pregunta: return Dicho::Tipo::Pregunta;
        case C::Entrada: return Dicho::Tipo::Entrada;
        case C::Registro: return Dicho::Tipo::Registro;
        case C::LimpiarRegistro: return Dicho::Tipo::LimpiarRegistro;
        case C::Estado: return Dicho::Tipo::Estado;
        case C::Menu: return Dicho::Tipo::Menu;
        case C::Envio: return Dicho::Tipo::Envio;
        case C::OtraPartida: return Dicho::Tipo::OtraPartida;
        case C::Pitido: return Dicho::Tipo::Pitido;
        }
        return Dicho::Tipo::Pitido;
    }

    std::vector<Dibujo> dibujos_;
};

// One side of a game without its window: the shared state, what the rules
// said, the rules, and the frame's cutting of what arrives into messages.
class Mesa {
public:
    enum class Inicio {
        Despliegue,  // a new deployment
        Desplegada,  // a deterministic army: ranks in order from the owner's A1 onwards
        EnCombate,   // in combat on an empty board (water only), the local player on turn
    };

    Mesa(const Edicion& ed, int miIndice, Inicio inicio = Inicio::Despliegue)
        : estado(ConIndice(miIndice)), p(ed, estado, g, g), separador(Tabla(ed)) {
        if (inicio == Inicio::Desplegada) {
            Desplegar(p);
        } else if (inicio == Inicio::EnCombate) {
            // Both armies in through the game's own steps, then every piece taken away.
            Desplegar(p);
            p.TerminarDespliegue();
            p.EnviarEjercito();
            EstadoPartida otro = ConIndice(1 - miIndice);
            Grabadora callada;
            PartidaEstratega rival(ed, otro, callada, callada);
            Desplegar(rival);
            for (const Mensaje& m : separador.Cortar(rival.MensajeEjercito() + "Listo|").Mensajes) p.Recibir(m);
            for (int c = 1; c <= ed.NumColumnas; ++c)
                for (int r = 1; r <= ed.NumFilas; ++r)
                    if (p.Valor(c, r) != Agua) p.PonerValor(c, r, 0);
            estado.TurnoActual = miIndice;
            estado.Nombre = {NombreRojo, NombreAzul};
            Tomar();
        }
    }
    Mesa(const Mesa&) = delete;
    Mesa& operator=(const Mesa&) = delete;

    // What was said since the last call.
    Dichos Tomar() { return g.Tomar(); }
    // A text as it arrives over the link; what the rules said of it.
    Dichos Recibir(std::string_view texto) {
        for (const Mensaje& m : separador.Cortar(texto).Mensajes) p.Recibir(m);
        return Tomar();
    }
    // A click with the mouse.
    Dichos Pulsar(int c, int r) {
        p.Pulsar(c, r, LugarMenu::Raton);
        return Tomar();
    }
    // The board's values, column by column.
    std::vector<int> Tablero() const {
        std::vector<int> v;
        for (int c = 1; c <= p.Ed().NumColumnas; ++c)
            for (int r = 1; r <= p.Ed().NumFilas; ++r) v.push_back(p.Valor(c, r));
        return v;
    }

    EstadoPartida estado;
    Grabadora g;
    PartidaEstratega p;
    Separador separador;

private:
    // Ranks in order from the owner's A1 onwards.
    static void Desplegar(PartidaEstratega& partida) {
        const Edicion& ed = partida.Ed();
        int c = 1, r = 1;
        for (int k = 1; k <= 12; ++k)
            for (int n = 0; n < ed.Cantidad[size_t(k)]; ++n) {
                partida.Colocar(c, r, k - 1);
                if (++c > ed.NumColumnas) c = 1, ++r;
            }
    }
    static EstadoPartida ConIndice(int miIndice) {
        EstadoPartida e;
        e.MiIndice = miIndice;
        e.PrimerTurnoResuelto = true;
        return e;
    }
    // The game's messages, and one of the frame's standing in for the rest.
    static std::vector<TipoMensaje> Tabla(const Edicion& ed) {
        std::vector<TipoMensaje> t = MensajesEstratega(ed);
        t.push_back({"Nombre|", FormaMensaje::HastaElFinal, 0, 10});
        return t;
    }
};

// The army message of the deterministic army of `dueno`.
inline std::string EjercitoDe(const Edicion& ed, int dueno) {
    return Mesa(ed, dueno, Mesa::Inicio::Desplegada).p.MensajeEjercito();
}

// The first text of a kind, the last one, and how many there are.
inline std::string Texto(const Dichos& d, Dicho::Tipo tipo) {
    for (const auto& x : d)
        if (x.tipo == tipo) return x.texto;
    return "(ninguno)";
}
inline std::string Ultimo(const Dichos& d, Dicho::Tipo tipo) {
    for (auto x = d.rbegin(); x != d.rend(); ++x)
        if (x->tipo == tipo) return x->texto;
    return "(ninguno)";
}
inline int Cuenta(const Dichos& d, Dicho::Tipo tipo) {
    int n = 0;
    for (const auto& x : d) n += x.tipo == tipo;
    return n;
}

}  // namespace quintaval::estratega::pruebas
