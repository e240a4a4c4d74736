#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quintaval {

// Raised by a send when there is no open connection.
class ErrorEnvio : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Botones { Aceptar, AceptarCancelar, SiNo };
// Cerrada: the window that asked went away while the question was open; the
// caller must not go on with what it was doing.
enum class Respuesta { Aceptar, Cancelar, Si, No, Cerrada };

// One item of a pop-up menu.
struct OpcionMenu {
    std::string Texto;
    bool Habilitado = true;
    bool Visible = true;
    bool Marcado = false;
};

// Where a pop-up menu opens: at the board cell last acted on, or at the mouse.
enum class LugarMenu { CeldaActual, Raton };

// How the rules of a game speak to the player and to the other copy: the frame
// implements it once for every game. Texts are UTF-8. Boxes, questions and
// menus let other events run while they are open; each says when the window
// closed meanwhile (false, Respuesta::Cerrada or nullopt), and the step must
// stop there.
class Interfaz {
public:
    virtual ~Interfaz() = default;

    virtual bool Cerrada() const = 0;

    // The status line, and the log of messages.
    virtual void Estado(std::string_view texto) = 0;
    virtual void Registrar(std::string_view linea) = 0;
    virtual void LimpiarRegistro() = 0;
    virtual void Pitido() = 0;

    // An OK box; the application's title when `titulo` is empty.
    [[nodiscard]] virtual bool Avisar(std::string_view texto, std::string_view titulo) = 0;
    [[nodiscard]] virtual Respuesta Preguntar(std::string_view texto, Botones botones, std::string_view titulo) = 0;
    // A cancelled box gives the empty text.
    [[nodiscard]] virtual std::optional<std::string> PedirTexto(std::string_view pregunta, std::string_view titulo,
                                                                std::string_view porDefecto) = 0;
    // The index of the chosen item; nullopt when none was chosen.
    [[nodiscard]] virtual std::optional<int> Menu(const std::vector<OpcionMenu>& opciones, LugarMenu lugar) = 0;

    // Both throw ErrorEnvio when the link is gone; the second returns once the
    // text has left, the link dropped, the window closed or a time-out passed.
    virtual void Enviar(std::string_view texto) = 0;
    virtual void EnviarYEsperar(std::string_view texto) = 0;

    // "¿Desea jugar otra partida?" and the replay steps of a finished game.
    virtual void OtraPartida() = 0;

    // Both copies agreed on this connection to commit to hidden pieces instead
    // of sending them in the clear; false with a peer that speaks only the
    // documented protocol.
    virtual bool JuegoLimpio() const { return false; }
};

}  // namespace quintaval
