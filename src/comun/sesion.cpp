/*
 * Carries a text over a link that may drop, by numbering what is sent, keeping it until it is
 * acknowledged and sending the rest again on a new link. The caller does the input and output:
 * Recibir gathers bytes in entrada_ and runs Paso until they run out or a flag stops it, with
 * fase_ choosing the reader. On the first link Marca has to go out before any envelope. After
 * Perdida the client calls Reanudar and the server Examinar, and four messages bring both back to
 * Enmarcada.
 */
#include "comun/sesion.h"

#include <optional>
#include <utility>

namespace quintaval {

namespace {

constexpr std::string_view ClaveMarca = "\x02Sesion|";
constexpr std::string_view ClaveHola = "\x02Reanudar|";
constexpr std::string_view ClaveReto = "\x02Reto|";
constexpr std::string_view ClavePrueba = "\x02Prueba|";
constexpr std::string_view ClaveReanudada = "\x02Reanudada|";
constexpr std::size_t LargoNumero = 8;
// The letter, two numbers of eight digits and a length of four: 1 + 16 + 4 = 21 bytes.
constexpr std::size_t LargoCabecera = 1 + 2 * LargoNumero + 4;
// Every this many envelopes received with nothing going back, an "A" says so.
constexpr int AvisoCada = 8;

bool EsHex(std::string_view t) {
    for (const char c : t)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Lowercase digits only: "001f" gives 31 and "001F" gives nullopt. Eight digits fill the 32 bits
// exactly; with more, the shifts would push the first ones out.
std::optional<std::uint32_t> LeerHex(std::string_view t) {
    if (t.empty() || !EsHex(t)) return std::nullopt;
    std::uint32_t v = 0;
    for (const char c : t) v = v << 4 | std::uint32_t(c <= '9' ? c - '0' : c - 'a' + 10);
    return v;
}

std::string Hex(std::uint32_t v, std::size_t digitos) {
    constexpr char Digitos[] = "0123456789abcdef";
    std::string t(digitos, '0');
    // Filled from the last digit back, four bits at a time: 31 in four digits gives "001f". Bits
    // that need more digits than asked for are dropped.
    for (std::size_t i = digitos; i-- > 0; v >>= 4) t[i] = Digitos[v & 0xF];
    return t;
}

// Equal texts, in a time that does not tell where they differ.
bool Iguales(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char d = 0;
    for (std::size_t i = 0; i < a.size(); ++i) d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

// What is held is still a start of `clave`.
bool PuedeSer(std::string_view tenido, std::string_view clave) {
    // Only the common length is compared: an empty buffer passes, so the reader waits for more,
    // while a wrong byte fails at once without waiting for the whole message.
    const std::size_t n = std::min(tenido.size(), clave.size());
    return tenido.substr(0, n) == clave.substr(0, n);
}

// A cut of at most `maximo` bytes that does not split a UTF-8 character.
std::size_t Corte(std::string_view t, std::size_t maximo) {
    if (t.size() <= maximo) return t.size();
    // t[n] is the first byte left out. While it continues a character the cut moves back: with a
    // two-byte character at positions 65534 and 65535, a limit of 65535 becomes 65534.
    std::size_t n = maximo;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
    // With no character start to fall back on, the cut is made at the limit, because a cut of 0
    // would keep the loop in Envolver from ever advancing.
    return n == 0 ? maximo : n;
}

}  // namespace

Sesion::Sesion(bool servidor, FuncionHmac hmac, FuncionAzar azar)
    : servidor_(servidor), hmac_(std::move(hmac)), azar_(std::move(azar)) {}

std::string Sesion::Marca() {
    mitadPropia_ = azar_();
    marcaEnviada_ = true;
    return std::string(ClaveMarca) + mitadPropia_;
}

// The server's half goes first on both sides, so the two ends build the same key although each
// holds the halves under opposite names.
std::string Sesion::Secreto() const { return servidor_ ? mitadPropia_ + mitadOtra_ : mitadOtra_ + mitadPropia_; }

std::string Sesion::SobreDatos(std::uint32_t numero, std::string_view carga) const {
    std::string sobre(1, 'D');
    sobre.reserve(LargoCabecera + carga.size());
    sobre.append(Hex(numero, LargoNumero)).append(Hex(recibidos_, LargoNumero));
    sobre.append(Hex(std::uint32_t(carga.size()), 4)).append(carga);
    return sobre;
}

// The body runs before the test, so an empty text still makes one envelope, of length 0. Each
// piece is stored with its number before its envelope is built, which is what lets PendientesTras
// repeat it after a drop.
std::string Sesion::Envolver(std::string_view carga) {
    std::string sobres;
    do {
        const std::size_t n = Corte(carga, MaximaCarga);
        pendientes_.push_back({++enviados_, std::string(carga.substr(0, n))});
        sobres += SobreDatos(enviados_, pendientes_.back().Sobre);
        carga.remove_prefix(n);
    } while (!carga.empty());
    // What went back says how far this side got.
    sinAvisar_ = 0;
    return sobres;
}

std::string Sesion::Latido() const {
    // Both directions must have switched: until the other side has read this side's mark, it takes
    // an "A" for plain text.
    if (fase_ != Fase::Enmarcada || !marcaEnviada_) return {};
    return "A" + Hex(recibidos_, LargoNumero);
}

void Sesion::Confirmado(std::uint32_t hasta) {
    while (!pendientes_.empty() && pendientes_.front().Numero <= hasta) pendientes_.pop_front();
}

// Envelopes are rebuilt instead of stored whole: a repeated one keeps its old number but carries
// the present recibidos_ as its ack.
std::string Sesion::PendientesTras(std::uint32_t confirmado) {
    Confirmado(confirmado);
    std::string sobres;
    for (const Pendiente& p : pendientes_) sobres += SobreDatos(p.Numero, p.Sobre);
    sinAvisar_ = 0;
    return sobres;
}

void Sesion::Perdida() {
    // The counters, both halves of the secret and pendientes_ stay, since the reconnection is
    // built from them.
    entrada_.clear();
    nonce_.clear();
    reto_.clear();
    // Nothing is read or linked until a new link proves itself.
    fase_ = Fase::Parada;
}

std::string Sesion::Reanudar() {
    if (!Reanudable()) return {};
    entrada_.clear();
    // A new nonce for each attempt ties the server's proof to this link: a proof made for an
    // earlier nonce does not match.
    nonce_ = azar_();
    fase_ = Fase::EsperaReto;
    return std::string(ClaveHola) + nonce_ + Hex(recibidos_, LargoNumero);
}

void Sesion::Examinar() {
    entrada_.clear();
    nonce_.clear();
    reto_.clear();
    fase_ = Reanudable() ? Fase::EsperaHola : Fase::Parada;
}

Sesion::Llegada Sesion::Recibir(std::string_view bytes) {
    Llegada l;
    if (fase_ == Fase::Parada) return l;
    entrada_.append(bytes);
    // One reading may bring several messages or part of one. A reader returns true once it has
    // consumed a whole message; what is incomplete stays in entrada_ for the next call.
    while (!l.Error && !l.Extrano && !l.Rechazo && !l.Fin && Paso(l)) {
    }
    // Extrano drops the bytes but leaves the phase at EsperaHola; the other three stop all reading
    // until Reanudar or Examinar sets a new phase.
    if (l.Error || l.Extrano || l.Rechazo || l.Fin) entrada_.clear();
    if (l.Error || l.Rechazo || l.Fin) fase_ = Fase::Parada;
    if (fase_ == Fase::Enmarcada && sinAvisar_ >= AvisoCada) {
        l.Responder.push_back('A');
        l.Responder.append(Hex(recibidos_, LargoNumero));
        sinAvisar_ = 0;
    }
    return l;
}

bool Sesion::Paso(Llegada& l) {
    switch (fase_) {
    case Fase::Llana: return LeerMarca(l);
    case Fase::Enmarcada: return LeerSobre(l);
    case Fase::EsperaHola: return LeerHola(l);
    case Fase::EsperaReto: return LeerReto(l);
    case Fase::EsperaPrueba: return LeerPrueba(l);
    case Fase::EsperaReanudada: return LeerReanudada(l);
    case Fase::Parada: break;
    }
    entrada_.clear();
    return false;
}

bool Sesion::LeerMarca(Llegada& l) {
    const std::size_t p = entrada_.find(MarcaSesion);
    // Without a mark p is npos, and substr takes the whole buffer as plain text; with a mark at
    // position 5 it takes the first five bytes.
    l.Llano += entrada_.substr(0, p);
    if (p == std::string::npos) {
        entrada_.clear();
        return false;
    }
    entrada_.erase(0, p);
    if (!PuedeSer(entrada_, ClaveMarca)) {
        l.Error = true;
        return false;
    }
    if (entrada_.size() < ClaveMarca.size() + LargoAzar) return false;
    const std::string mitad = entrada_.substr(ClaveMarca.size(), LargoAzar);
    if (!EsHex(mitad)) {
        l.Error = true;
        return false;
    }
    mitadOtra_ = mitad;
    entrada_.erase(0, ClaveMarca.size() + LargoAzar);
    fase_ = Fase::Enmarcada;
    return true;
}

bool Sesion::LeerSobre(Llegada& l) {
    if (entrada_.empty()) return false;
    const std::string_view e(entrada_);
    switch (e[0]) {
    case 'F': l.Fin = true; return false;
    case 'A': {
        if (e.size() < 1 + LargoNumero) return false;
        const auto ack = LeerHex(e.substr(1, LargoNumero));
        if (!ack || *ack > enviados_) {
            l.Error = true;
            return false;
        }
        Confirmado(*ack);
        entrada_.erase(0, 1 + LargoNumero);
        return true;
    }
    case 'D': {
        if (e.size() < LargoCabecera) return false;
        const auto numero = LeerHex(e.substr(1, LargoNumero));
        const auto ack = LeerHex(e.substr(1 + LargoNumero, LargoNumero));
        const auto largo = LeerHex(e.substr(1 + 2 * LargoNumero, 4));
        // Over TCP nothing is skipped: a gap is not this program's peer.
        if (!numero || !ack || !largo || *ack > enviados_ || *numero == 0 || *numero > recibidos_ + 1) {
            l.Error = true;
            return false;
        }
        // Nothing is consumed until the whole envelope is here, so a later call reads the same
        // header again.
        if (e.size() < LargoCabecera + *largo) return false;
        Confirmado(*ack);
        // With recibidos_ at 5, number 6 is new and 7 was refused above. Number 4 is a repeat: its
        // ack counts and its bytes are consumed, but its text is not delivered again.
        if (*numero == recibidos_ + 1) {
            l.Cargas.append(e.substr(LargoCabecera, *largo));
            ++recibidos_;
            ++sinAvisar_;
        }
        entrada_.erase(0, LargoCabecera + *largo);
        return true;
    }
    default: l.Error = true; return false;
    }
}

bool Sesion::LeerHola(Llegada& l) {
    if (!PuedeSer(entrada_, ClaveHola)) {
        l.Extrano = true;
        return false;
    }
    if (entrada_.size() < ClaveHola.size() + LargoAzar + LargoNumero) return false;
    const std::string nonce = entrada_.substr(ClaveHola.size(), LargoAzar);
    const auto ack = LeerHex(std::string_view(entrada_).substr(ClaveHola.size() + LargoAzar, LargoNumero));
    entrada_.erase(0, ClaveHola.size() + LargoAzar + LargoNumero);
    // One that claims more than was ever sent is not the other player.
    if (!EsHex(nonce) || !ack || *ack > enviados_) {
        l.Rechazo = true;
        return false;
    }
    nonce_ = nonce;
    Confirmado(*ack);
    reto_ = azar_();
    l.Responder += std::string(ClaveReto) + reto_;
    fase_ = Fase::EsperaPrueba;
    return true;
}

bool Sesion::LeerReto(Llegada& l) {
    if (!PuedeSer(entrada_, ClaveReto)) {
        l.Error = true;
        return false;
    }
    if (entrada_.size() < ClaveReto.size() + LargoAzar) return false;
    reto_ = entrada_.substr(ClaveReto.size(), LargoAzar);
    entrada_.erase(0, ClaveReto.size() + LargoAzar);
    if (!EsHex(reto_)) {
        l.Error = true;
        return false;
    }
    // The role's name and the order of the two texts differ from those in the server's proof, so
    // neither proof can stand in for the other.
    l.Responder += std::string(ClavePrueba) + hmac_(Secreto(), "cliente|" + reto_ + "|" + nonce_);
    fase_ = Fase::EsperaReanudada;
    return true;
}

bool Sesion::LeerPrueba(Llegada& l) {
    if (!PuedeSer(entrada_, ClavePrueba)) {
        l.Rechazo = true;
        return false;
    }
    if (entrada_.size() < ClavePrueba.size() + LargoHmac) return false;
    const std::string_view prueba = std::string_view(entrada_).substr(ClavePrueba.size(), LargoHmac);
    if (!Iguales(prueba, hmac_(Secreto(), "cliente|" + reto_ + "|" + nonce_))) {
        l.Rechazo = true;
        return false;
    }
    entrada_.erase(0, ClavePrueba.size() + LargoHmac);
    l.Responder += std::string(ClaveReanudada) + hmac_(Secreto(), "servidor|" + nonce_ + "|" + reto_) +
                   Hex(recibidos_, LargoNumero);
    // The client's ack came with its hello: what it lacks goes right behind.
    fase_ = Fase::Enmarcada;
    // Numbers start at 1, so 0 discards nothing and all that is still held goes out.
    l.Responder += PendientesTras(0);
    l.Reanudada = true;
    return true;
}

bool Sesion::LeerReanudada(Llegada& l) {
    if (!PuedeSer(entrada_, ClaveReanudada)) {
        l.Error = true;
        return false;
    }
    if (entrada_.size() < ClaveReanudada.size() + LargoHmac + LargoNumero) return false;
    const std::string_view e(entrada_);
    const std::string_view prueba = e.substr(ClaveReanudada.size(), LargoHmac);
    const auto ack = LeerHex(e.substr(ClaveReanudada.size() + LargoHmac, LargoNumero));
    // A server that cannot prove it holds the secret is not the one this game was played with.
    if (!Iguales(prueba, hmac_(Secreto(), "servidor|" + nonce_ + "|" + reto_))) {
        l.Rechazo = true;
        return false;
    }
    if (!ack || *ack > enviados_) {
        l.Error = true;
        return false;
    }
    entrada_.erase(0, ClaveReanudada.size() + LargoHmac + LargoNumero);
    // The server's repeated envelopes may already follow in entrada_; with this phase set, the
    // same loop in Recibir reads them next.
    fase_ = Fase::Enmarcada;
    l.Responder += PendientesTras(*ack);
    l.Reanudada = true;
    return true;
}

}  // namespace quintaval
