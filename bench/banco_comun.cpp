/*
 * Supplies what the benchmarks measure against: a peer on raw sockets and a game window that
 * counts replies. A PeerCrudo keeps its descriptors between calls, so Escuchar comes first, a
 * client then connects to its port, and Aceptar must succeed before Enviar has a socket to write
 * to. Each VentanaEco shares one static descriptor.
 */
#include "banco_comun.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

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

Servicios ServiciosDe(Programa& p, Dialogos& d) {
    Servicios s;
    // Only addresses are stored, so the program and dialogs have to outlive whatever uses these
    // services.
    s.Valores = &p;
    s.Cajas = &d;
    return s;
}
}  // namespace

PeerCrudo::~PeerCrudo() {
    if (conexion_ >= 0) ::close(conexion_);
    if (escucha_ >= 0) ::close(escucha_);
}

bool PeerCrudo::Escuchar(int bufferRecepcion) {
    escucha_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (escucha_ < 0) return false;
    if (bufferRecepcion > 0) setsockopt(escucha_, SOL_SOCKET, SO_RCVBUF, &bufferRecepcion, sizeof bufferRecepcion);
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof direccion;
    // The port is still 0 here, so bind picks a free one and getsockname reads it back.
    if (::bind(escucha_, reinterpret_cast<sockaddr*>(&direccion), largo) != 0 || ::listen(escucha_, 1) != 0 ||
        ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&direccion), &largo) != 0)
        return false;
    puerto_ = ntohs(direccion.sin_port);
    return true;
}

bool PeerCrudo::Aceptar() {
    conexion_ = ::accept(escucha_, nullptr, nullptr);
    return conexion_ >= 0;
}

bool PeerCrudo::Enviar(const char* texto) {
    const auto largo = std::strlen(texto);
    // A partial send counts as failure, since the rest is not retried.
    return ::send(conexion_, texto, largo, 0) == static_cast<ssize_t>(largo);
}

VentanaEco::VentanaEco(Programa& p, Dialogos& d) : VentanaJuego(JuegoEco(), ServiciosDe(p, d)) {}

void VentanaEco::RecibirMensaje(const Mensaje& mensaje) {
    // The Pong raises the counter of the window that sent the Ping.
    if (mensaje.Es("Ping|")) EnviarMensaje(QStringLiteral("Pong|"));
    if (mensaje.Es("Pong|")) ++Pongs;
}

}  // namespace quintaval::banco
