// The session layer's reading of the other side's bytes. Part of the input is
// read by a session in whichever phase its first byte picks (start, linked,
// a server examining a caller, a client reconnecting); it must never fail, hand
// over more than was sent, or keep more than one envelope's worth. The rest
// plays a true pair: texts from the input sent, the link cut after a byte the
// input picks, taken up again; the receiver then has every text once, in order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comun/sesion.h"
#include "exigir.h"
#include "lector.h"

using namespace quintaval;

namespace {

// Keyed and deterministic; the target checks the layer, not the cryptography.
std::string Hmac(std::string_view clave, std::string_view mensaje) {
    std::uint64_t h = 1469598103934665603ULL;
    std::string t;
    for (int ronda = 0; ronda < 4; ++ronda) {
        for (const char c : clave) h = (h ^ std::uint8_t(c)) * 1099511628211ULL;
        for (const char c : mensaje) h = (h ^ std::uint8_t(c)) * 1099511628211ULL;
        h = (h ^ std::uint8_t(ronda)) * 1099511628211ULL;
        for (int i = 0; i < 16; ++i) t.push_back("0123456789abcdef"[(h >> (4 * i)) & 0xF]);
    }
    return t;
}

Sesion::FuncionAzar Azar(char semilla) {
    return [semilla, n = 0]() mutable {
        std::string t(LargoAzar, semilla);
        t.back() = "0123456789abcdef"[n++ & 0xF];
        return t;
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    LectorBytes l(datos, tamano);

    // ---- Bytes from anyone ----
    {
        Sesion servidor(true, Hmac, Azar('a'));
        Sesion cliente(false, Hmac, Azar('b'));
        (void)servidor.Recibir(cliente.Marca());
        (void)cliente.Recibir(servidor.Marca());
        const int fase = l.Byte() % 4;
        Sesion& lector = fase == 1 || fase == 2 ? servidor : cliente;
        if (fase == 2) servidor.Examinar();
        if (fase == 3) (void)cliente.Reanudar();
        Sesion nueva(fase == 0, Hmac, Azar('c'));
        Sesion& s = fase == 0 ? nueva : lector;
        (void)s.Marca();
        std::size_t cargas = 0;
        for (int i = 0; i < 4; ++i) {
            const Sesion::Llegada r = s.Recibir(l.Trozo(l.Byte() * 4));
            cargas += r.Cargas.size();
        }
        // Nobody sent anything on this link: at most what the input held.
        Exigir(cargas <= tamano);
    }

    // ---- A true pair, cut and taken up again ----
    Sesion servidor(true, Hmac, Azar('a'));
    Sesion cliente(false, Hmac, Azar('b'));
    (void)servidor.Recibir(cliente.Marca());
    (void)cliente.Recibir(servidor.Marca());
    std::string enviado, enCamino;
    const int textos = 1 + l.Byte() % 6;
    for (int i = 0; i < textos; ++i) {
        const std::string t(l.Trozo(l.Byte()));
        enviado += t;
        enCamino += servidor.Envolver(t);
    }
    const std::size_t corte = enCamino.empty() ? 0 : (l.Byte() * 256u + l.Byte()) % (enCamino.size() + 1);
    std::string recibido = cliente.Recibir(enCamino.substr(0, corte)).Cargas;
    servidor.Perdida();
    cliente.Perdida();
    servidor.Examinar();
    std::string bytes = cliente.Reanudar();
    for (bool aServidor = true; !bytes.empty(); aServidor = !aServidor) {
        const Sesion::Llegada r = (aServidor ? servidor : cliente).Recibir(bytes);
        Exigir(!r.Error && !r.Rechazo && !r.Extrano);
        if (!aServidor) recibido += r.Cargas;
        bytes = r.Responder;
    }
    Exigir(servidor.Enlazada() && cliente.Enlazada());
    Exigir(recibido == enviado);
    return 0;
}
