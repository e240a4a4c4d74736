/*
 * Gives the benchmarks their common ground: a port to listen on, a bare game window and a peer on
 * plain sockets. The port comes from the arguments or the environment, and a window given 0 has a
 * free number found for it first. A "Ping|" sent by one echo window comes back from the other as
 * "Pong|" and raises the sender's count. The peer has to listen, then accept, then send, since
 * each step uses the descriptor left by the one before.
 */
#include "banco_comun.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTcpServer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "red/modulo/modulo_tcp_avahi.h"

namespace quintaval::banco {

namespace {
const DescriptorJuego& JuegoEco() {
    static const DescriptorJuego juego = [] {
        DescriptorJuego j;
        j.NombreLista = QStringLiteral("Eco");
        j.Textos = TextosBase(QStringLiteral("ECO"), QStringLiteral("Eco"), QStringLiteral(" - Eco"),
                              QStringLiteral("Eco"), QStringLiteral("Comienza jugando {N}."));
        j.Textos.Pitido = false;  // a beep per message would be measured too
        j.Mensajes = {{"Ping|", FormaMensaje::Fija, 0}, {"Pong|", FormaMensaje::Fija, 0}};
        return j;
    }();
    return juego;
}

// The first character must be a digit because strtol alone would let a blank, a sign or an empty
// text through. "80a" fails since the end pointer stops at the "a", and "70000" fails the upper
// bound.
std::optional<int> LeerPuerto(const char* texto, const char* deDonde) {
    char* fin = nullptr;
    errno = 0;
    const long puerto = std::strtol(texto, &fin, 10);
    if (*texto < '0' || *texto > '9' || *fin != '\0' || errno != 0 || puerto > 65535) {
        std::fprintf(stderr, "%s: «%s» no es un puerto (0 a 65535; 0: cualquiera libre)\n", deDonde, texto);
        return std::nullopt;
    }
    return int(puerto);
}
}  // namespace

Servicios ServiciosDe(Programa& p, Dialogos& d) {
    // Holds pointers to the caller's objects, so both must outlive whatever uses the result.
    Servicios s;
    s.Valores = &p;
    s.Cajas = &d;
    s.Red = &ModuloTcpAvahi();
    return s;
}

// Compacts argv in place as it reads: {prog, 5, --puerto, 4000} becomes {prog, 5} with argc 2, so
// the caller can take the rest by position. A repeated option keeps its last value.
std::optional<int> PuertoElegido(int& argc, char** argv) {
    std::optional<int> puerto;
    int quedan = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--puerto") != 0) {
            argv[quedan++] = argv[i];
            continue;
        }
        if (i + 1 == argc) {
            std::fprintf(stderr, "--puerto: falta el número\n");
            return std::nullopt;
        }
        puerto = LeerPuerto(argv[++i], "--puerto");
        if (!puerto) return std::nullopt;
    }
    argc = quedan;
    argv[argc] = nullptr;
    // An explicit "--puerto 0" also holds a value, so it wins over the variable.
    if (puerto) return puerto;
    const char* variable = std::getenv("QUINTAVAL_PUERTO_BANCO");
    if (variable && *variable) return LeerPuerto(variable, "QUINTAVAL_PUERTO_BANCO");
    return 0;
}

int PuertoParaVentana(int elegido) {
    if (elegido != 0) return elegido;
    QTcpServer sonda;
    if (!sonda.listen(QHostAddress::Any, 0)) {
        std::fprintf(stderr, "el sistema no da ningún puerto libre: %s\n", qPrintable(sonda.errorString()));
        return 0;
    }
    // The probe closes on return, which frees the number for the window to bind.
    return sonda.serverPort();
}

PeerCrudo::~PeerCrudo() {
    if (conexion_ >= 0) ::close(conexion_);
    if (escucha_ >= 0) ::close(escucha_);
}

std::string PeerCrudo::Escuchar(int puerto, int bufferRecepcion) {
    const auto fallo = [puerto](const char* que) {
        // Copied first, as building the message could change errno.
        const std::string motivo = std::strerror(errno);
        return std::string("no se puede ") + que + " en el puerto " + std::to_string(puerto) + " de loopback (" +
               motivo + ")";
    };
    escucha_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (escucha_ < 0) return fallo("abrir un socket");
    // A port chosen by hand may still hold the last run's closed connections.
    const int si = 1;
    setsockopt(escucha_, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    if (bufferRecepcion > 0) setsockopt(escucha_, SOL_SOCKET, SO_RCVBUF, &bufferRecepcion, sizeof bufferRecepcion);
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    direccion.sin_port = htons(static_cast<uint16_t>(puerto));
    socklen_t largo = sizeof direccion;
    // With port 0 the number exists only after bind, so getsockname reads it back for Puerto().
    if (::bind(escucha_, reinterpret_cast<sockaddr*>(&direccion), largo) != 0 || ::listen(escucha_, 1) != 0 ||
        ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&direccion), &largo) != 0)
        return fallo("escuchar");
    puerto_ = ntohs(direccion.sin_port);
    return {};
}

bool PeerCrudo::Aceptar(int plazoMs) {
    pollfd espera{escucha_, POLLIN, 0};
    // Both a time-out (0) and an error (-1) end here.
    if (::poll(&espera, 1, plazoMs) != 1) return false;
    conexion_ = ::accept(escucha_, nullptr, nullptr);
    return conexion_ >= 0;
}

bool PeerCrudo::Enviar(const char* texto) {
    const auto largo = std::strlen(texto);
    // A partial send counts as a failure.
    return ::send(conexion_, texto, largo, 0) == static_cast<ssize_t>(largo);
}

VentanaEco::VentanaEco(Programa& p, Dialogos& d) : VentanaJuego(JuegoEco(), ServiciosDe(p, d)) {}

void VentanaEco::RecibirMensaje(const Mensaje& mensaje) {
    if (mensaje.Es("Ping|")) InterfazJuego().Enviar("Pong|");
    if (mensaje.Es("Pong|")) ++Pongs;
}

}  // namespace quintaval::banco
