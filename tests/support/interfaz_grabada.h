// The frame's Interfaz without a window, for the games' rules: it writes down
// everything the rules show, ask and send, in order, and answers their
// questions from a script. Plain C++, so the rules' tests need no Qt.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comun/interfaz.h"

namespace quintaval::pruebas {

// Something the rules did through the interface.
struct Dicho {
    enum class Tipo { Caja, Pregunta, Entrada, Registro, LimpiarRegistro, Estado, Menu, Envio, OtraPartida, Pitido };
    Tipo tipo;
    std::string texto;
    std::string titulo;
};

class InterfazGrabada : public Interfaz {
public:
    std::vector<Dicho> Dichos;
    // Yes/No and OK/Cancel questions take the next answer; Sí once they run out.
    std::deque<Respuesta> Respuestas;
    // Input boxes take the next text; once they run out the window closes.
    std::deque<std::string> Textos;
    // Menus take the next index (a negative one chooses nothing); once they run
    // out nothing is chosen.
    std::deque<int> Elecciones;
    bool Cerrada_ = false;
    // Both copies agreed on fair play.
    bool Limpio = false;
    // Runs once, while the next box or question is open, as another event would.
    std::function<void()> AlAbrir;

    // What was recorded of one kind, texts only, in order.
    std::vector<std::string> De(Dicho::Tipo tipo) const {
        std::vector<std::string> t;
        for (const Dicho& d : Dichos)
            if (d.tipo == tipo) t.push_back(d.texto);
        return t;
    }
    std::vector<std::string> Cajas() const { return De(Dicho::Tipo::Caja); }
    std::vector<std::string> Enviados() const { return De(Dicho::Tipo::Envio); }
    std::vector<std::string> Lineas() const {
        // The log as it stands: a clearing drops what came before it.
        std::vector<std::string> t;
        for (const Dicho& d : Dichos) {
            if (d.tipo == Dicho::Tipo::LimpiarRegistro) t.clear();
            if (d.tipo == Dicho::Tipo::Registro) t.push_back(d.texto);
        }
        return t;
    }
    std::string EstadoActual() const {
        std::string t;
        for (const Dicho& d : Dichos)
            if (d.tipo == Dicho::Tipo::Estado) t = d.texto;
        return t;
    }
    int Cuantos(Dicho::Tipo tipo) const { return int(De(tipo).size()); }

    bool Cerrada() const override { return Cerrada_; }
    void Estado(std::string_view t) override { Anotar(Dicho::Tipo::Estado, t); }
    void Registrar(std::string_view t) override { Anotar(Dicho::Tipo::Registro, t); }
    void LimpiarRegistro() override { Anotar(Dicho::Tipo::LimpiarRegistro, {}); }
    void Pitido() override { Anotar(Dicho::Tipo::Pitido, {}); }
    bool Avisar(std::string_view t, std::string_view titulo) override {
        Anotar(Dicho::Tipo::Caja, t, titulo);
        Abierta();
        return !Cerrada_;
    }
    Respuesta Preguntar(std::string_view t, Botones botones, std::string_view titulo) override {
        if (botones == Botones::Aceptar) return Avisar(t, titulo) ? Respuesta::Aceptar : Respuesta::Cerrada;
        Anotar(Dicho::Tipo::Pregunta, t, titulo);
        Abierta();
        if (Cerrada_) return Respuesta::Cerrada;
        if (Respuestas.empty()) return Respuesta::Si;
        const Respuesta r = Respuestas.front();
        Respuestas.pop_front();
        return r;
    }
    std::optional<std::string> PedirTexto(std::string_view pregunta, std::string_view titulo,
                                          std::string_view porDefecto) override {
        Anotar(Dicho::Tipo::Entrada, std::string(pregunta) + " [" + std::string(porDefecto) + "]", titulo);
        if (Textos.empty()) Cerrada_ = true;
        if (Cerrada_) return std::nullopt;
        std::string r = std::move(Textos.front());
        Textos.pop_front();
        return r;
    }
    std::optional<int> Menu(const std::vector<OpcionMenu>&, LugarMenu) override {
        Anotar(Dicho::Tipo::Menu, {});
        if (Elecciones.empty()) return std::nullopt;
        const int e = Elecciones.front();
        Elecciones.pop_front();
        if (e < 0) return std::nullopt;
        return e;
    }
    void Enviar(std::string_view t) override { Anotar(Dicho::Tipo::Envio, t); }
    void EnviarYEsperar(std::string_view t) override { Anotar(Dicho::Tipo::Envio, t); }
    void OtraPartida() override { Anotar(Dicho::Tipo::OtraPartida, {}); }
    bool JuegoLimpio() const override { return Limpio; }

protected:
    void Anotar(Dicho::Tipo tipo, std::string_view texto, std::string_view titulo = {}) {
        Dichos.push_back({tipo, std::string(texto), std::string(titulo)});
    }

private:
    void Abierta() {
        if (AlAbrir) std::exchange(AlAbrir, nullptr)();
    }
};

}  // namespace quintaval::pruebas
