#pragma once

#include <QByteArray>
#include <memory>

#include "red/modulo_red.h"

namespace quintaval {

struct RegistroPuertos;

// A network inside the process, for tests, on one thread: a stream that connects
// to a port is paired with the listener on that port of the same network,
// whatever the host. Like a socket, data leaves and arrives from the event loop,
// unread data past the reader's bound waits on the way, and either end may go.
class RedEnProceso : public Transporte {
public:
    RedEnProceso();
    ~RedEnProceso() override;
    RedEnProceso(const RedEnProceso&) = delete;
    RedEnProceso& operator=(const RedEnProceso&) = delete;

    std::unique_ptr<Escucha> NuevaEscucha() override;
    std::unique_ptr<Flujo> NuevoFlujo() override;

    // Each arrival hands over at most this many bytes and the rest comes in later
    // turns of the event loop, as TCP may split a text; 0 hands over all there is.
    void EstablecerTrozo(qsizetype bytes);

    // Every open link goes at once, as a reset would: what was on its way is
    // lost and both ends are told, from the event loop, that the peer closed.
    void Cortar();
    // Every open link goes dead without a word, as a path through a router that
    // vanished: what either end writes is lost and neither is told. Links made
    // later carry data as usual.
    void Callar();
    // Cuts every link once this many more bytes (all links, both ways) have been
    // handed to readers; the delivery that reaches the count stops right there.
    void CortarTras(qint64 bytes);
    // Bytes handed to readers since the network was made.
    qint64 Entregados() const;
    // Every byte that has crossed this network, as written by the listeners'
    // ends (the servers) or by the connectors' (the clients), oldest first.
    QByteArray Grabado(bool deEscucha) const;

private:
    // Shared with the streams and listeners, which may outlive this object.
    std::shared_ptr<RegistroPuertos> registro_;
};

}  // namespace quintaval
