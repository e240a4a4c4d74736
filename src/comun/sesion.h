// The session two copies of Quintaval keep when both agreed to reconnect: each
// side switches its stream, at a mark that carries its half of the session's
// secret, from the plain protocol to numbered envelopes, and keeps what it sent
// until the other side says it has it. After a drop the client calls again and
// the two prove to each other that they hold the secret (HMAC over fresh
// challenges, so the secret never travels again), say how far they got, and
// each sends again only what the other lacks: nothing twice, nothing lost, in
// order. Plain C++: the HMAC and the random texts come from the caller.
//
// On the wire, after the mark "\x02Sesion|" + 32 hex digits:
//   "D" seq(8 hex) ack(8 hex) length(4 hex) + that many bytes: one piece of the game's text
//   "A" ack(8 hex): what was received, when nothing goes the other way
//   "F": the other side closes on purpose; a drop then is no reason to wait
// (an "A" also goes out every few seconds while nothing else does: a sign of life)
// On a new link, before any envelope:
//   client "\x02Reanudar|" nonce(32) ack(8); server "\x02Reto|" challenge(32);
//   client "\x02Prueba|" hmac(64); server "\x02Reanudada|" hmac(64) ack(8).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace quintaval {

inline constexpr char MarcaSesion = '\x02';
// The hex digits of a half of the secret, a nonce or a challenge (128 bits).
inline constexpr std::size_t LargoAzar = 32;
// The hex digits of an HMAC-SHA256.
inline constexpr std::size_t LargoHmac = 64;
// The most one envelope carries; a longer text goes in several.
inline constexpr std::size_t MaximaCarga = 0xFFFF;

class Sesion {
public:
    // Lowercase hex of HMAC-SHA256(clave, mensaje).
    using FuncionHmac = std::function<std::string(std::string_view clave, std::string_view mensaje)>;
    // LargoAzar fresh lowercase hex digits from a secure generator.
    using FuncionAzar = std::function<std::string()>;

    Sesion(bool servidor, FuncionHmac hmac, FuncionAzar azar);

    // What one reading of the other side's bytes gives.
    struct Llegada {
        // Plain protocol text that came before the other side's mark.
        std::string Llano;
        // The game's text newly received, in order, never twice.
        std::string Cargas;
        // Bytes to write back at once (a step of the reconnection, an ack, what is sent again).
        std::string Responder;
        bool Reanudada = false;  // the reconnection is complete
        bool Extrano = false;    // the server examined a caller that did not open as a reconnection
        bool Rechazo = false;    // a caller (or a server) failed to prove it holds the secret
        bool Fin = false;        // the other side said it closes on purpose
        bool Error = false;      // malformed bytes: the link is to be dropped
    };

    // ---- The link of the start ----

    // The mark this side sends at its switch, with a fresh half of the secret.
    std::string Marca();
    bool MarcaEnviada() const { return marcaEnviada_; }
    // Both halves known: a dropped link can be taken up again.
    bool Reanudable() const { return marcaEnviada_ && !mitadOtra_.empty(); }

    // ---- Every link ----

    Llegada Recibir(std::string_view bytes);
    // The envelopes of a text; kept until the other side has it.
    std::string Envolver(std::string_view carga);
    // Whether envelopes may be written now (not while a reconnection is proved).
    bool Enlazada() const { return fase_ == Fase::Enmarcada || fase_ == Fase::Llana; }
    // The server read a caller's hello and waits for its proof.
    bool EsperaPrueba() const { return fase_ == Fase::EsperaPrueba; }
    std::string Despedida() const { return "F"; }
    // What this side sends while it has nothing to say, so that the other side
    // hears it is still there: how far it got, as an ack does. Empty when
    // envelopes may not be written now.
    std::string Latido() const;
    // The link went: whatever was half read is forgotten, and sent again by the other side.
    void Perdida();

    // ---- A new link ----

    // Client: the first bytes on its new link.
    std::string Reanudar();
    // Server: the next bytes come from a caller that must open as a reconnection.
    void Examinar();

    std::uint32_t Enviados() const { return enviados_; }
    std::uint32_t Recibidos() const { return recibidos_; }
    std::size_t SinConfirmar() const { return pendientes_.size(); }

private:
    enum class Fase { Llana, Enmarcada, EsperaHola, EsperaReto, EsperaPrueba, EsperaReanudada, Parada };
    struct Pendiente {
        std::uint32_t Numero;
        std::string Sobre;
    };

    std::string Secreto() const;
    std::string SobreDatos(std::uint32_t numero, std::string_view carga) const;
    void Confirmado(std::uint32_t hasta);
    // Everything the other side lacks, past what it says it has.
    std::string PendientesTras(std::uint32_t confirmado);
    // One step of a reading; false when it needs more bytes.
    bool Paso(Llegada& l);
    bool LeerMarca(Llegada& l);
    bool LeerSobre(Llegada& l);
    bool LeerHola(Llegada& l);
    bool LeerReto(Llegada& l);
    bool LeerPrueba(Llegada& l);
    bool LeerReanudada(Llegada& l);

    bool servidor_;
    FuncionHmac hmac_;
    FuncionAzar azar_;
    Fase fase_ = Fase::Llana;
    std::string mitadPropia_;
    std::string mitadOtra_;
    bool marcaEnviada_ = false;
    std::string entrada_;
    std::uint32_t enviados_ = 0;
    std::uint32_t recibidos_ = 0;
    // Received since this side last said how far it got.
    int sinAvisar_ = 0;
    std::deque<Pendiente> pendientes_;
    // The reconnection in course: the client's nonce and the server's challenge.
    std::string nonce_;
    std::string reto_;
};

}  // namespace quintaval
