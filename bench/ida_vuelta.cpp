// Round trip of one message between two game windows over loopback, through the
// whole send and dispatch path, next to a bare QTcpSocket ping-pong.
#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "banco_comun.h"
#include "platform/red_enlazada.h"

using namespace quintaval;

namespace {

constexpr int Rondas = 3000;

struct Cifras {
    double mediana = 0;
    double p99 = 0;
};

// Takes its own copy, so sorting leaves the caller's samples in order of arrival. It needs at
// least one sample; main checks for that first.
Cifras Imprimir(const char* que, std::vector<double> us) {
    std::sort(us.begin(), us.end());
    // With 3000 sorted samples the median is the one at index 1500, the upper of the middle two,
    // and p99 the one at index 2970.
    const Cifras c{us[us.size() / 2], us[size_t(double(us.size()) * 0.99)]};
    std::printf("%-34s mediana %8.1f us   p99 %8.1f us   (%zu idas y vueltas)\n", que, c.mediana, c.p99, us.size());
    return c;
}

std::vector<double> Ventanas() {
    QTcpServer sonda;
    sonda.listen(QHostAddress::LocalHost, 0);
    const int puerto = sonda.serverPort();
    // The probe only finds a free port number; it has to let go of it before the server window can
    // listen there.
    sonda.close();
    banco::DialogosAutomaticos dialogos;
    Programa ps{true, puerto, {}}, pc{false, puerto, {}};
    banco::VentanaEco servidor(ps, dialogos), cliente(pc, dialogos);
    cliente.ConectarCliente(true);
    if (!QTest::qWaitFor([&] {
            return servidor.Winsock1.EstadoActual() == Conexion::Estado::Conectado && !cliente.FrJuego->isHidden();
        }))
        return {};
    QTest::qWait(200);  // let the handshake messages drain
    std::vector<double> us;
    QElapsedTimer reloj;
    for (int i = 0; i < Rondas; ++i) {
        // Both windows live in this thread, so the loop below delivers the Ping to the client and
        // the Pong back to the server. A change in the counter marks the end of the round.
        const int antes = servidor.Pongs;
        reloj.start();
        servidor.EnviarMensaje(QStringLiteral("Ping|"));
        while (servidor.Pongs == antes) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        us.push_back(double(reloj.nsecsElapsed()) / 1000.0);
    }
    return us;
}

std::vector<double> SocketDesnudo() {
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    QTcpSocket cliente;
    cliente.connectToHost(QHostAddress::LocalHost, servidor.serverPort());
    if (!QTest::qWaitFor([&] { return servidor.hasPendingConnections(); })) return {};
    QTcpSocket* eco = servidor.nextPendingConnection();
    // The echo runs in the same event loop as the client, as the two windows do, which keeps the
    // comparison even.
    QObject::connect(eco, &QTcpSocket::readyRead, eco, [eco] { eco->write(eco->readAll()); });
    if (!QTest::qWaitFor([&] { return cliente.state() == QAbstractSocket::ConnectedState; })) return {};
    std::vector<double> us;
    QElapsedTimer reloj;
    for (int i = 0; i < Rondas; ++i) {
        reloj.start();
        cliente.write("Ping|");
        while (cliente.bytesAvailable() < 5) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Empties the buffer; five bytes left over would end the next round before its reply came.
        cliente.readAll();
        us.push_back(double(reloj.nsecsElapsed()) / 1000.0);
    }
    return us;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to precede QApplication, which picks its platform plugin when constructed. A value
    // already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quintaval::UsarRedEnlazada();
    const auto ventanas = Ventanas();
    // Ventanas returns no samples when the connection was not made in time.
    if (ventanas.empty()) {
        std::fprintf(stderr, "no se pudo conectar las dos ventanas\n");
        return 1;
    }
    const Cifras v = Imprimir("ventana a ventana (envío y reparto)", ventanas);
    const auto desnudo = SocketDesnudo();
    if (desnudo.empty()) return 1;
    const Cifras d = Imprimir("QTcpSocket desnudo", desnudo);
    std::printf("%-34s mediana %8.2f x    p99 %8.2f x\n", "ventanas / desnudo", v.mediana / d.mediana, v.p99 / d.p99);
    return 0;
}
