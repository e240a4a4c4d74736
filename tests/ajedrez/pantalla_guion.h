// A window stand-in for the chess session: records what the session shows and sends,
// and answers its questions from a script.
#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "games/ajedrez/sesion.h"

namespace quintaval::ajedrez::pruebas {

// Each answer queue is used from the front, one entry per question. When one runs dry, a Yes/No
// question is answered No, while a text or a promotion question closes the window, so that a
// session asking again and again comes to an end.
class PantallaGuion : public Pantalla {
public:
    std::vector<std::string> Avisos;
    std::vector<std::string> Enviados;
    std::vector<std::string> Lineas;
    std::vector<std::string> Preguntas;
    std::string Estado_;
    std::string Jugadas_;
    std::deque<bool> RespuestasSiNo;
    std::deque<std::string> Textos;
    std::deque<int> Promociones;
    // Returned by LeerFichero whatever name is asked for; while it is empty, the read fails.
    std::optional<std::string> Fichero;
    std::vector<Casilla> Cursores;
    int Pitidos = 0;
    int OtrasPartidas = 0;
    // A test can set it too, to play a window closed by the user.
    bool Cerrada_ = false;

    bool Cerrada() const override { return Cerrada_; }
    void Avisar(const std::string& texto) override { Avisos.push_back(texto); }
    // Runs while a Yes/No question is open, as the peer's messages do.
    std::function<void()> AlPreguntar;

    bool PreguntarSiNo(const std::string& texto, const std::string& titulo) override {
        Preguntas.push_back(titulo + ": " + texto);
        // The hook is emptied before it runs, so it fires for one question; a question asked from
        // inside it does not start it again.
        if (AlPreguntar) std::exchange(AlPreguntar, nullptr)();
        if (RespuestasSiNo.empty()) return false;
        const bool r = RespuestasSiNo.front();
        RespuestasSiNo.pop_front();
        return r;
    }
    std::string PedirTexto(const std::string& pregunta, const std::string& titulo,
                           const std::string& porDefecto) override {
        // The default text is recorded in brackets after the question, so a test can check what
        // was offered.
        Preguntas.push_back(titulo + ": " + pregunta + " [" + porDefecto + "]");
        if (Textos.empty()) {
            Cerrada_ = true;  // an unscripted question ends the test's window
            return {};
        }
        std::string r = Textos.front();
        Textos.pop_front();
        return r;
    }
    // Gives the scripted number back unchecked, so a script can also hand the session a value that
    // is no piece.
    int ElegirPromocion() override {
        if (Promociones.empty()) {
            Cerrada_ = true;
            return 0;
        }
        const int r = Promociones.front();
        Promociones.pop_front();
        return r;
    }
    // The flag is dropped: both ways of sending land in the same list, in order.
    void Enviar(const std::string& texto, bool) override { Enviados.push_back(texto); }
    void AgregarMensaje(const std::string& linea) override { Lineas.push_back(linea); }
    void Estado(const std::string& texto) override { Estado_ = texto; }
    void Pitido() override { ++Pitidos; }
    // Text adds up from call to call unless vaciar is set, so Jugadas_ holds what a move list
    // would show.
    void Jugadas(const std::string& texto, bool vaciar) override {
        if (vaciar) Jugadas_.clear();
        Jugadas_ += texto;
    }
    void DibujarTablero() override {}
    void PonerCursor(Casilla c) override { Cursores.push_back(c); }
    void MostrarEntorno() override {}
    void MostrarMarcador() override {}
    void OtraPartida() override { ++OtrasPartidas; }
    std::optional<std::string> LeerFichero(const std::string&) override { return Fichero; }
};

}  // namespace quintaval::ajedrez::pruebas
