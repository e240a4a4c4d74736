#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comun/separador.h"
#include "games/estratega/reglas_estratega.h"

namespace quintaval::estratega::pruebas {

inline const std::string NombreRojo = "Rojo           ";  // stored 15-character forms
inline const std::string NombreAzul = "Azul           ";

// Something the rules said, sent or drew, in the order they did it.
struct Dicho {
    enum class Tipo { Caja, Pregunta, Registro, LimpiarRegistro, Estado, Menu, Envio, OtraPartida, Dibujo };
    Tipo tipo;
    std::string texto;
    std::string titulo;
};
using Dichos = std::vector<Dicho>;

// The frame's interface and the window's view, writing down all the rules do.
// Questions take the next of `respuestas` (Sí once they run out), menus the
// next of `elecciones` (none chosen once they run out).
class Grabadora : public Interfaz, public VistaEstratega {
public:
    Dichos dichos;
    std::deque<Respuesta> respuestas;
    std::deque<int> elecciones;

    bool Cerrada() const override { return false; }
    void Estado(std::string_view t) override { Anotar(Dicho::Tipo::Estado, t); }
    void Registrar(std::string_view t) override { Anotar(Dicho::Tipo::Registro, t); }
    void LimpiarRegistro() override { Anotar(Dicho::Tipo::LimpiarRegistro, {}); }
    void Pitido() override {}
    bool Avisar(std::string_view t, std::string_view titulo) override {
        Anotar(Dicho::Tipo::Caja, t, titulo);
        return true;
    }
    Respuesta Preguntar(std::string_view t, Botones, std::string_view titulo) override {
        Anotar(Dicho::Tipo::Pregunta, t, titulo);
        if (respuestas.empty()) return Respuesta::Si;
        const Respuesta r = respuestas.front();
        respuestas.pop_front();
        return r;
    }
    std::optional<std::string> PedirTexto(std::string_view, std::string_view, std::string_view) override {
        return std::string();
    }
    std::optional<int> Menu(const std::vector<OpcionMenu>&, LugarMenu) override {
        Anotar(Dicho::Tipo::Menu, {});
        if (elecciones.empty()) return std::nullopt;
        const int e = elecciones.front();
        elecciones.pop_front();
        return e;
    }
    void Enviar(std::string_view t) override { Anotar(Dicho::Tipo::Envio, t); }
    void EnviarYEsperar(std::string_view t) override { Anotar(Dicho::Tipo::Envio, t); }
    void OtraPartida() override { Anotar(Dicho::Tipo::OtraPartida, {}); }

    void DibujarTablero() override { Anotar(Dicho::Tipo::Dibujo, "tablero"); }
    void DibujarCasillas(int c1, int r1, int c2, int r2) override {
        Anotar(Dicho::Tipo::Dibujo,
               std::to_string(c1) + "," + std::to_string(r1) + " " + std::to_string(c2) + "," + std::to_string(r2));
    }

private:
    void Anotar(Dicho::Tipo tipo, std::string_view texto, std::string_view titulo = {}) {
        dichos.push_back({tipo, std::string(texto), std::string(titulo)});
    }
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
            int c = 1, r = 1;
            for (int k = 1; k <= 12; ++k)
                for (int n = 0; n < ed.Cantidad[size_t(k)]; ++n) {
                    p.Colocar(c, r, k - 1);
                    if (++c > ed.NumColumnas) c = 1, ++r;
                }
        } else if (inicio == Inicio::EnCombate) {
            for (int c = 1; c <= ed.NumColumnas; ++c)
                for (int r = 1; r <= ed.NumFilas; ++r)
                    if (p.Valor(c, r) != Agua) p.PonerValor(c, r, 0);
            p.Colocando = false;
            p.PorColocar = 0;
            p.Listo = {true, true};
            p.EjercitoRecibido = p.ListoRecibido = true;
            estado.TurnoActual = miIndice;
            estado.Nombre = {NombreRojo, NombreAzul};
        }
    }
    Mesa(const Mesa&) = delete;
    Mesa& operator=(const Mesa&) = delete;

    // What was said since the last call.
    Dichos Tomar() {
        Dichos d = std::move(g.dichos);
        g.dichos.clear();
        return d;
    }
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
    Partida p;
    Separador separador;

private:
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
