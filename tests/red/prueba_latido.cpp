/*
 * Asks the kernel itself whether both ends of a loopback TCP link carry the module's keep-alive
 * and timeout values. The fixture may change the setting, which holds for the whole process,
 * before the link is made, and puts the old one back afterwards. The test then finds each end's
 * descriptor by its pair of ports and reads the options from it.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "red/modulo/transporte_tcp.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using quintaval::pruebas::EsperarHasta;
using quintaval::pruebas::PuertoLibre;

namespace {

// The port of a socket's own end (or its peer's), IPv4 or IPv6 alike.
std::optional<int> PuertoDe(int fd, bool propio) {
    sockaddr_storage direccion{};
    socklen_t largo = sizeof direccion;
    auto* d = reinterpret_cast<sockaddr*>(&direccion);
    // A listening socket has no peer, so getpeername fails on it, and the empty result never
    // compares equal to a port number.
    if ((propio ? getsockname(fd, d, &largo) : getpeername(fd, d, &largo)) != 0) return std::nullopt;
    if (direccion.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(d)->sin_port);
    if (direccion.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(d)->sin6_port);
    return std::nullopt;
}

// The descriptor of this process's TCP link from local port `local` to `remoto`,
// whichever object holds it: the stream interface shows none.
int DescriptorDelEnlace(int local, int remoto) {
    // Both ends live in this process, so the order of the ports tells them apart: a client on port
    // 40000 calling 5000 matches (40000, 5000), the accepted socket (5000, 40000). The listener
    // shares port 5000 but is passed over for want of a peer.
    for (const auto& entrada : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entrada.path().filename().string());
        int tipo = 0;
        socklen_t largo = sizeof tipo;
        // The folder also lists plain files and the descriptor of this very walk; getsockopt fails
        // on those.
        if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &tipo, &largo) != 0 || tipo != SOCK_STREAM) continue;
        if (PuertoDe(fd, true) == local && PuertoDe(fd, false) == remoto) return fd;
    }
    return -1;
}

int Opcion(int fd, int nivel, int nombre) {
    int valor = -1;
    socklen_t largo = sizeof valor;
    EXPECT_EQ(getsockopt(fd, nivel, nombre, &valor, &largo), 0);
    return valor;
}

struct CasoLatido {
    const char* nombre;
    // Set before the link is made; otherwise what the module ships with.
    bool fijar;
    // Applied only when `fijar` is set, but in both cases what the sockets are expected to carry.
    LatidoTcp latido;
};

class LatidoEnAmbosLados : public testing::TestWithParam<CasoLatido> {
protected:
    void SetUp() override {
        anterior = LatidoTcpActual();
        if (GetParam().fijar) EstablecerLatidoTcp(GetParam().latido);
    }
    void TearDown() override { EstablecerLatidoTcp(anterior); }

    void ComprobarOpciones(int fd, const char* lado) {
        SCOPED_TRACE(lado);
        ASSERT_GE(fd, 0) << "no se encuentra el socket";
        const LatidoTcp& l = GetParam().latido;
        EXPECT_NE(Opcion(fd, SOL_SOCKET, SO_KEEPALIVE), 0);
        EXPECT_EQ(Opcion(fd, IPPROTO_TCP, TCP_KEEPIDLE), l.Inactivo);
        EXPECT_EQ(Opcion(fd, IPPROTO_TCP, TCP_KEEPINTVL), l.Intervalo);
        EXPECT_EQ(Opcion(fd, IPPROTO_TCP, TCP_KEEPCNT), l.Sondeos);
        EXPECT_EQ(Opcion(fd, IPPROTO_TCP, TCP_USER_TIMEOUT), l.LimiteMs);
    }

    LatidoTcp anterior;
};

TEST_P(LatidoEnAmbosLados, ElSocketAceptadoYElQueLlamaLlevanKeepAliveYLimiteDeEspera) {
    const int puerto = PuertoLibre();
    std::unique_ptr<Escucha> escucha = NuevaEscuchaTcp();
    ASSERT_EQ(escucha->Escuchar(puerto), QString());
    std::unique_ptr<Flujo> cliente = NuevoFlujoTcp();
    cliente->ConectarA(QStringLiteral("127.0.0.1"), puerto);
    std::unique_ptr<Flujo> aceptado;
    ASSERT_TRUE(EsperarHasta([&] {
        if (!aceptado) aceptado = escucha->SiguientePendiente();
        return aceptado && cliente->EstadoActual() == Flujo::Estado::Conectado;
    }));
    const int local = cliente->PuertoLocal();
    ComprobarOpciones(DescriptorDelEnlace(local, puerto), "cliente");
    ComprobarOpciones(DescriptorDelEnlace(puerto, local), "servidor");
}

// Idle time and interval are in seconds, the limit in milliseconds. By default 20 + 4 × 5 = 40 s
// of silence use up the probes, within the limit of 45 s; shortened, 2 + 3 × 1 = 5 s, within 7 s.
INSTANTIATE_TEST_SUITE_P(Latidos, LatidoEnAmbosLados,
                         testing::Values(CasoLatido{"PorDefecto", false, {20, 5, 4, 45000}},
                                         CasoLatido{"Acortado", true, {2, 1, 3, 7000}}),
                         [](const testing::TestParamInfo<CasoLatido>& c) { return std::string(c.param.nombre); });

}  // namespace
