// A window stand-in for the chess session: the frame's Interfaz and the chess view
// in one, recording what the session shows, draws and sends, and answering its
// questions from a script.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comun/interfaz.h"
#include "games/ajedrez/sesion.h"

namespace quintaval::ajedrez::pruebas {

class InterfazGuion : public Interfaz, public VistaAjedrez {
public:
    std::vector<std::string> Avisos;
    std::vector<std::string> Enviados;
    std::vector<std::string> Lineas;
    std::vector<std::string> Preguntas;
    std::string Estado_;
    std::string Jugadas_;
    std::deque<bool> RespuestasSiNo;
    std::deque<std::string> Textos;
    // Piece codes 2..5 chosen on the promotion pop-up; anything else closes it without a choice.
    std::deque<int> Promociones;
    std::optional<std::string> Fichero;
    std::vector<Casilla> Cursores;
    int Pitidos = 0;
    int OtrasPartidas = 0;
    bool Cerrada_ = false;
    // Runs while a Yes/No question is open, as the peer's messages do.
    std::function<void()> AlPreguntar;

    // What the session reads as a file: the scripted one.
    LectorFichero Lector() {
        return [this](const std::string&) { return Fichero; };
    }

    bool Cerrada() const override { return Cerrada_; }
    void Estado(std::string_view texto) override { Estado_ = texto; }
    void Registrar(std::string_view linea) override { Lineas.emplace_back(linea); }
    void LimpiarRegistro() override { Lineas.clear(); }
    void Pitido() override { ++Pitidos; }
    bool Avisar(std::string_view texto, std::string_view) override {
        Avisos.emplace_back(texto);
        return !Cerrada_;
    }
    Respuesta Preguntar(std::string_view texto, Botones, std::string_view titulo) override {
        Preguntas.push_back(std::string(titulo) + ": " + std::string(texto));
        if (AlPreguntar) std::exchange(AlPreguntar, nullptr)();
        if (Cerrada_) return Respuesta::Cerrada;
        if (RespuestasSiNo.empty()) return Respuesta::No;
        const bool r = RespuestasSiNo.front();
        RespuestasSiNo.pop_front();
        return r ? Respuesta::Si : Respuesta::No;
    }
    std::optional<std::string> PedirTexto(std::string_view pregunta, std::string_view titulo,
                                          std::string_view porDefecto) override {
        Preguntas.push_back(std::string(titulo) + ": " + std::string(pregunta) + " [" + std::string(porDefecto) + "]");
        if (Textos.empty()) {
            Cerrada_ = true;  // an unscripted question ends the test's window
            return std::nullopt;
        }
        std::string r = Textos.front();
        Textos.pop_front();
        return r;
    }
    std::optional<int> Menu(const std::vector<OpcionMenu>&, LugarMenu) override {
        if (Promociones.empty()) {
            Cerrada_ = true;
            return std::nullopt;
        }
        const int pieza = Promociones.front();
        Promociones.pop_front();
        if (pieza < 2 || pieza > 5) return std::nullopt;
        return pieza - 2;
    }
    void Enviar(std::string_view texto) override { Enviados.emplace_back(texto); }
    void EnviarYEsperar(std::string_view texto) override { Enviados.emplace_back(texto); }
    void OtraPartida() override { ++OtrasPartidas; }

    void DibujarTablero() override {}
    void PonerCursor(Casilla c) override { Cursores.push_back(c); }
    void MostrarEntorno() override {}
    void Jugadas(std::string_view texto, bool vaciar) override {
        if (vaciar) Jugadas_.clear();
        Jugadas_ += texto;
    }
};

}  // namespace quintaval::ajedrez::pruebas
