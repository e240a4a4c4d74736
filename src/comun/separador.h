#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quintaval {

// How far a message reaches after its keyword.
enum class FormaMensaje {
    Fija,          // exactly Largo characters
    Campos,        // Largo fields (separated by "|" unless told), the last one up to the next keyword
    HastaElFinal,  // up to the next keyword or the end of the text
};

// Where a message of one text goes among the others of that text: the frame's
// handshake first, then a game's messages before the replay answers, the
// replay answers, and a game's messages after them.
inline constexpr int OrdenAntesDeSeguir = 40;
inline constexpr int OrdenSeguir = 50;
inline constexpr int OrdenTrasSeguir = 60;

// One kind of message of a game's table: "Jug|" with its shape.
struct TipoMensaje {
    std::string_view Clave;
    FormaMensaje Forma = FormaMensaje::HastaElFinal;
    int Largo = 0;
    // Messages of one text are handed over by this, then in the order they came.
    int Orden = OrdenTrasSeguir;
    // Only read where a message may begin: at the start of a text or right after
    // another message, never inside other text.
    bool AlPrincipio = false;
    // Its handling may put a question to the player: it waits while another
    // question that the other player caused is open.
    bool Pregunta = false;
    // What stands between the fields of a Campos message.
    char SeparadorCampos = '|';
    // A HastaElFinal message that may carry nothing: its bare keyword at the end
    // of a text is whole, not a start to wait on.
    bool PuedeIrVacio = false;
    // Handed to the game even before both sides know who starts (a deployment
    // the other player sent while this one was still answering the handshake).
    bool AntesDelPrimerTurno = false;
    // Keywords of the messages that may come right behind a HastaElFinal one in
    // the same text (a name, then the first-turn answer). One read only where a
    // message begins also ends this one's data, when a digit or the end of the
    // text follows it; and data that ends in the start of one of them is held
    // until the next arrival, in case the rest of that keyword comes in it.
    std::array<std::string_view, 3> LeSiguen{};
    // Part of an extension two copies of the program agreed on: not looked for
    // at all until the splitter is told the extension is on, so that a peer
    // speaking the plain protocol has its texts cut exactly as before.
    bool Negociado = false;
};

// A whole message: its kind and what follows the keyword.
struct Mensaje {
    const TipoMensaje* Tipo = nullptr;
    std::string Datos;

    std::string_view Clave() const { return Tipo ? Tipo->Clave : std::string_view{}; }
    bool Es(std::string_view clave) const { return Clave() == clave; }
    // The message as it was sent, keyword included.
    std::string Texto() const { return std::string(Clave()) + Datos; }
};

// Cuts the texts that arrive over the link, where TCP may have split or joined
// messages, into whole messages, in the order of their kinds' Orden and then
// in the order they came. What lies between
// messages is dropped; an incomplete message at the end (or the start of a
// keyword) is held back, up to a bound, and put in front of the next arrival,
// unless that arrival starts with a keyword: a new message then drops the
// fragment, so that a fragment never spoils a whole message. A whole message
// held because the next arrival may continue it (see LeSiguen) is handed over
// then instead.
class Separador {
public:
    explicit Separador(std::vector<TipoMensaje> tabla);

    struct Corte {
        std::vector<Mensaje> Mensajes;
        // Held fragments given up: dropped before a new message, or too long.
        std::vector<std::string> Descartados;
    };
    Corte Cortar(std::string_view llegada);

    // From now on the Negociado kinds are read too.
    void ActivarNegociados();
    bool NegociadosActivos() const { return negociados_; }

    const std::string& Retenido() const { return retenido_; }
    std::size_t RetencionMaxima() const { return retencionMaxima_; }

private:
    struct Hallazgo {
        std::size_t Posicion;
        const TipoMensaje* Tipo;
    };
    bool Activo(const TipoMensaje& t) const { return negociados_ || !t.Negociado; }
    void CalcularRetencion();
    // The keywords that may follow `t` whose kinds are read now.
    std::array<std::string_view, 3> SiguenActivos(const TipoMensaje& t) const;
    bool EmpiezaConClave(std::string_view texto) const;
    std::size_t PrefijoDeClaveAlFinal(std::string_view texto) const;
    // Gives up what is held: a whole message is handed over, a fragment dropped.
    void SoltarRetenido(Corte& corte);

    std::vector<TipoMensaje> tabla_;
    std::size_t retencionMaxima_ = 0;
    std::string retenido_;
    const TipoMensaje* tipoRetenido_ = nullptr;
    bool negociados_ = false;
};

}  // namespace quintaval
