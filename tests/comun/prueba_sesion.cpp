// The session layer between two copies that agreed to reconnect: the switch to
// envelopes, what is sent again after a drop wherever the bytes were cut, and
// the proof that keeps anyone without the secret out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comun/sesion.h"

using namespace quintaval;

namespace {

// Not an HMAC, but keyed and deterministic: a wrong key gives another text.
std::string HmacDePrueba(std::string_view clave, std::string_view mensaje) {
    std::uint64_t h = 1469598103934665603ULL;
    std::string t;
    for (int ronda = 0; ronda < 4; ++ronda) {
        for (const char c : std::string(clave) + "|" + std::string(mensaje) + char('0' + ronda))
            h = (h ^ std::uint8_t(c)) * 1099511628211ULL;
        for (int i = 0; i < 16; ++i) t.push_back("0123456789abcdef"[(h >> (4 * i)) & 0xF]);
    }
    return t;
}

Sesion::FuncionAzar AzarDePrueba(char semilla) {
    return [semilla, n = 0]() mutable {
        std::string t(LargoAzar, semilla);
        t.back() = "0123456789abcdef"[n++ & 0xF];
        return t;
    };
}

struct Par {
    explicit Par(char semillaServidor = 'a', char semillaCliente = 'b')
        : servidor(true, HmacDePrueba, AzarDePrueba(semillaServidor)),
          cliente(false, HmacDePrueba, AzarDePrueba(semillaCliente)) {}
    Sesion servidor;
    Sesion cliente;
    // What each has received of the game, all readings joined.
    std::string alServidor, alCliente;

    // Hands `bytes` to one side and takes what it answers to the other, until quiet.
    void Entregar(bool aServidor, std::string bytes) {
        while (!bytes.empty()) {
            Sesion& s = aServidor ? servidor : cliente;
            const Sesion::Llegada l = s.Recibir(bytes);
            ASSERT_FALSE(l.Error || l.Rechazo || l.Extrano) << (aServidor ? "servidor" : "cliente");
            (aServidor ? alServidor : alCliente) += l.Cargas;
            bytes = l.Responder;
            aServidor = !aServidor;
        }
    }

    // Both marks exchanged, as on the link of the start.
    void Empezar() {
        const std::string ms = servidor.Marca();
        const std::string mc = cliente.Marca();
        Entregar(false, ms);
        Entregar(true, mc);
        ASSERT_TRUE(servidor.Reanudable() && cliente.Reanudable());
    }

    // The link dropped and the client came back.
    void Reanudar() {
        servidor.Perdida();
        cliente.Perdida();
        servidor.Examinar();
        Entregar(true, cliente.Reanudar());
        ASSERT_TRUE(servidor.Enlazada() && cliente.Enlazada());
    }
};

TEST(Sesion, LoLlanoAntesDeLaMarcaPasaYLoDemasLlegaEnOrdenEnCualquierCorte) {
    Par p;
    const std::string marca = p.servidor.Marca();
    std::string flujo = "Nombre|AnaExtensiones|010003" + marca;
    const std::vector<std::string> textos{"Jug|0 4", "", "Haganado|", std::string(70000, 'x') + "ñ"};
    for (const std::string& t : textos) flujo += p.servidor.Envolver(t);
    for (std::size_t corte = 0; corte <= flujo.size(); corte += (corte < 200 ? 1 : 997)) {
        Sesion c{false, HmacDePrueba, AzarDePrueba('b')};
        Sesion::Llegada a = c.Recibir(flujo.substr(0, corte));
        const Sesion::Llegada b = c.Recibir(flujo.substr(corte));
        ASSERT_FALSE(a.Error || b.Error) << corte;
        EXPECT_EQ(a.Llano + b.Llano, "Nombre|AnaExtensiones|010003") << corte;
        EXPECT_EQ(a.Cargas + b.Cargas, textos[0] + textos[2] + textos[3]) << corte;
        EXPECT_EQ(c.Recibidos(), p.servidor.Enviados()) << corte;
    }
}

// The link goes after any byte of what one side sent: the other gets every
// text exactly once, in order, and what went the other way is not doubled.
TEST(Sesion, TrasUnaCaidaEnCualquierByteSoloSeMandaLoQueFalta) {
    const std::vector<std::string> delServidor{"Jug|0 4", "Datos|ABC", "Seguir|Si"};
    const std::vector<std::string> delCliente{"Jug|4 8", "Seguir|No"};
    std::string todoServidor, todoCliente;
    for (const auto& t : delServidor) todoServidor += t;
    for (const auto& t : delCliente) todoCliente += t;
    std::size_t largo = 0;
    {
        Par p;
        p.Empezar();
        for (const auto& t : delServidor) largo += p.servidor.Envolver(t).size();
    }
    for (std::size_t corte = 0; corte <= largo; ++corte) {
        Par p;
        p.Empezar();
        // The client's first text arrives whole; then the server's, cut short.
        p.Entregar(true, p.cliente.Envolver(delCliente[0]));
        std::string enCamino;
        for (const auto& t : delServidor) enCamino += p.servidor.Envolver(t);
        // Sent while the link was already down: never arrives on it.
        (void)p.cliente.Envolver(delCliente[1]);
        const Sesion::Llegada parte = p.cliente.Recibir(enCamino.substr(0, corte));
        ASSERT_FALSE(parte.Error) << corte;
        p.alCliente += parte.Cargas;
        p.Reanudar();
        EXPECT_EQ(p.alCliente, todoServidor) << corte;
        EXPECT_EQ(p.alServidor, todoCliente) << corte;
        // Going on afterwards, and again after a second drop with nothing in flight.
        p.Entregar(true, p.cliente.Envolver("Jug|1 2"));
        p.Reanudar();
        EXPECT_EQ(p.alServidor, todoCliente + "Jug|1 2") << corte;
        EXPECT_EQ(p.alCliente, todoServidor) << corte;
    }
}

TEST(Sesion, QuienNoRecibeNadaDiceHastaDondeLlegoYLoGuardadoSeSuelta) {
    Par p;
    p.Empezar();
    std::string llegada;
    for (int i = 0; i < 8; ++i) llegada += p.servidor.Envolver("Jug|" + std::to_string(i));
    EXPECT_EQ(p.servidor.SinConfirmar(), 8u);
    const Sesion::Llegada l = p.cliente.Recibir(llegada);
    ASSERT_EQ(l.Responder, "A00000008");
    (void)p.servidor.Recibir(l.Responder);
    EXPECT_EQ(p.servidor.SinConfirmar(), 0u);
}

// A sign of life is an ack the other side reads as one: nothing for the game, no
// error, and what it confirms is let go. None before the switch to envelopes.
TEST(Sesion, UnaSenalDeVidaEsUnAcuseQueNoTraeNada) {
    Par p;
    EXPECT_EQ(p.cliente.Latido(), "");
    p.Empezar();
    (void)p.cliente.Recibir(p.servidor.Envolver("Jug|1"));
    const std::string latido = p.cliente.Latido();
    EXPECT_EQ(latido, "A00000001");
    const Sesion::Llegada l = p.servidor.Recibir(latido + latido);
    EXPECT_FALSE(l.Error);
    EXPECT_TRUE(l.Cargas.empty());
    EXPECT_EQ(p.servidor.SinConfirmar(), 0u);
    p.cliente.Perdida();
    EXPECT_EQ(p.cliente.Latido(), "");
}

TEST(Sesion, SinElSecretoNoSeEntra) {
    Par p;
    p.Empezar();
    p.servidor.Perdida();
    p.cliente.Perdida();

    // A caller that says nothing of a reconnection, or something else.
    for (const std::string inicio : {"Nombre|X", "\x02Sesion|", "x"}) {
        p.servidor.Examinar();
        EXPECT_TRUE(p.servidor.Recibir(inicio).Extrano) << inicio;
    }
    // One that opens right but holds another secret.
    Par otro('c', 'd');
    otro.Empezar();
    otro.cliente.Perdida();
    p.servidor.Examinar();
    Sesion::Llegada reto = p.servidor.Recibir(otro.cliente.Reanudar());
    // Only a challenge goes to a caller not yet proved: nothing of the game.
    EXPECT_EQ(reto.Responder.size(), std::string("\x02Reto|").size() + LargoAzar);
    const Sesion::Llegada prueba = otro.cliente.Recibir(reto.Responder);
    const Sesion::Llegada fuera = p.servidor.Recibir(prueba.Responder);
    EXPECT_TRUE(fuera.Rechazo);
    EXPECT_FALSE(fuera.Reanudada);
    EXPECT_FALSE(p.servidor.Enlazada());
    // The real client still gets in afterwards.
    p.servidor.Examinar();
    p.Entregar(true, p.cliente.Reanudar());
    EXPECT_TRUE(p.servidor.Enlazada());

    // A server that cannot prove it is the one: the client does not go on.
    Par q;
    q.Empezar();
    q.cliente.Perdida();
    (void)q.cliente.Reanudar();
    (void)q.cliente.Recibir("\x02Reto|" + std::string(LargoAzar, 'c'));
    EXPECT_TRUE(q.cliente.Recibir("\x02Reanudada|" + std::string(LargoHmac, '0') + "00000000").Rechazo);
    EXPECT_FALSE(q.cliente.Enlazada());
}

TEST(Sesion, UnSobreMalFormadoCortaElEnlace) {
    const struct {
        const char* caso;
        std::string bytes;
    } casos[] = {
        {"salta un número", "D00000002000000000001x"},
        {"el número cero", "D00000000000000000001x"},
        {"confirma lo no enviado", "D00000001000000050001x"},
        {"hexadecimal mayúscula", "D0000000A000000000001x"},
        {"clase desconocida", "Z"},
        {"aviso de más", "A00000009"},
        {"marca rota", "\x02Sesion|zz"},
    };
    for (const auto& caso : casos) {
        Par p;
        p.Empezar();
        EXPECT_TRUE(p.cliente.Recibir(caso.bytes).Error) << caso.caso;
        // Nothing more is read from that link.
        EXPECT_TRUE(p.cliente.Recibir(p.servidor.Envolver("Jug|1")).Cargas.empty()) << caso.caso;
    }
    // A repeated envelope is not an error: it is simply not handed over twice.
    Par p;
    p.Empezar();
    const std::string sobre = p.servidor.Envolver("Jug|1");
    EXPECT_EQ(p.cliente.Recibir(sobre + sobre).Cargas, "Jug|1");
}

TEST(Sesion, LaDespedidaSeDistingueDeUnaCaida) {
    Par p;
    p.Empezar();
    const Sesion::Llegada l = p.cliente.Recibir(p.servidor.Envolver("Seguir|No") + p.servidor.Despedida());
    EXPECT_EQ(l.Cargas, "Seguir|No");
    EXPECT_TRUE(l.Fin);
}

}  // namespace
