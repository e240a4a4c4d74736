// A window stand-in for the chess game: the frame's Interfaz and the chess view
// in one. What the game shows and sends is written down by the shared recording
// Interfaz; on top of it, the chess view, and the chess scripting of its
// questions, its promotion pop-up and the position file it reads.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "games/ajedrez/partida_aje.h"
#include "support/interfaz_grabada.h"

namespace quintaval::ajedrez::pruebas {

using quintaval::pruebas::Dicho;

class InterfazGuion : public quintaval::pruebas::InterfazGrabada, public VistaAjedrez {
public:
    // Yes/No questions take the next answer; No once they run out.
    std::deque<bool> RespuestasSiNo;
    // Piece codes 2..5 chosen on the promotion pop-up; anything else closes it without a choice.
    // Once they run out the window closes.
    std::deque<int> Promociones;
    std::optional<std::string> Fichero;
    // Runs while the next Yes/No question is open, as the peer's messages do.
    std::function<void()> AlPreguntar;

    // What the view was told: the cursor's squares, and the move record as it stands.
    std::vector<Casilla> Cursores;
    std::string Jugadas_;

    // What the session reads as a file: the scripted one.
    LectorFichero Lector() {
        return [this](const std::string&) { return Fichero; };
    }

    // The questions and input boxes, in order: "title: text", an input box's with its default in brackets.
    std::vector<std::string> Preguntas() const {
        std::vector<std::string> t;
        for (const Dicho& d : Dichos)
            if (d.tipo == Dicho::Tipo::Pregunta || d.tipo == Dicho::Tipo::Entrada)
                t.push_back(d.titulo + ": " + d.texto);
        return t;
    }

    Respuesta Preguntar(std::string_view texto, Botones, std::string_view titulo) override {
        Anotar(Dicho::Tipo::Pregunta, texto, titulo);
        if (AlPreguntar) std::exchange(AlPreguntar, nullptr)();
        if (Cerrada_) return Respuesta::Cerrada;
        if (RespuestasSiNo.empty()) return Respuesta::No;
        const bool r = RespuestasSiNo.front();
        RespuestasSiNo.pop_front();
        return r ? Respuesta::Si : Respuesta::No;
    }
    std::optional<int> Menu(const std::vector<OpcionMenu>&, LugarMenu) override {
        Anotar(Dicho::Tipo::Menu, {});
        if (Promociones.empty()) {
            Cerrada_ = true;
            return std::nullopt;
        }
        const int pieza = Promociones.front();
        Promociones.pop_front();
        if (pieza < 2 || pieza > 5) return std::nullopt;
        return pieza - 2;
    }

    void DibujarTablero() override {}
    void PonerCursor(Casilla c) override { Cursores.push_back(c); }
    void MostrarEntorno() override {}
    void Jugadas(std::string_view texto, bool vaciar) override {
        if (vaciar) Jugadas_.clear();
        Jugadas_ += texto;
    }
};

}  // namespace quintaval::ajedrez::pruebas
