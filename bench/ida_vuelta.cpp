// Round trip of one message between two game windows over loopback, through the
// whole send and dispatch path, next to a bare QTcpSocket ping-pong.
// Usage: banco_ida_vuelta [--puerto N]   (or QUINTAVAL_PUERTO_BANCO; default: any free port)
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "banco_comun.h"
#include "marco/controles.h"

using namespace quintaval;

namespace {

constexpr int Rondas = 3000;

struct Cifras {
    double mediana = 0;
    double p99 = 0;
};

// Takes its own copy to sort, leaving the caller's samples in order of arrival. The samples must
// not be empty, as both figures are read by index: with 3000 of them the median is element 1500
// and the p99 element 2970, which leaves 29 slower ones above it.
Cifras Imprimir(const char* que, std::vector<double> us) {
    std::sort(us.begin(), us.end());
    const Cifras c{us[us.size() / 2], us[size_t(double(us.size()) * 0.99)]};
    std::printf("%-34s mediana %8.1f us   p99 %8.1f us   (%zu idas y vueltas)\n", que, c.mediana, c.p99, us.size());
    return c;
}

// Nothing, once it has said why on stderr, when it cannot measure.
std::optional<std::vector<double>> Ventanas(int elegido) {
    // Both windows need the same number before they are built, so a 0 has to become a real port
    // here.
    const int puerto = banco::PuertoParaVentana(elegido);
    if (puerto == 0) return std::nullopt;
    banco::DialogosAutomaticos dialogos;
    Programa ps{true, puerto, {}}, pc{false, puerto, {}};
    // The server is declared first so that it is already listening when the client is told to
    // connect.
    banco::VentanaEco servidor(ps, dialogos), cliente(pc, dialogos);
    if (Controles(&servidor).Winsock1.EstadoActual() != Conexion::Estado::Escuchando) {
        std::fprintf(stderr, "la ventana servidor no escucha en el puerto %d: %s\n", puerto,
                     qPrintable(Controles(&servidor).TbServ1->toPlainText()));
        return std::nullopt;
    }
    Controles(&cliente).CBConLocal->click();
    // The two ends reach the connected state in separate events, so one alone is not enough.
    const auto conectadas = [&] {
        return Controles(&servidor).Winsock1.EstadoActual() == Conexion::Estado::Conectado &&
               Controles(&cliente).Winsock1.EstadoActual() == Conexion::Estado::Conectado;
    };
    if (!QTest::qWaitFor(conectadas, banco::PlazoMs)) {
        std::fprintf(stderr, "las dos ventanas no se han conectado en %d s (puerto %d)\n", banco::PlazoMs / 1000,
                     puerto);
        return std::nullopt;
    }
    // Until both know who starts, a game message is not handed to the game, and no "Pong|" would come.
    if (!QTest::qWaitFor(
            [&] { return servidor.Partida().PrimerTurnoResuelto && cliente.Partida().PrimerTurnoResuelto; },
            banco::PlazoMs)) {
        // If one window has settled the first turn, the other is the one holding things up, hence
        // the crossed names.
        std::fprintf(stderr,
                     "el saludo no ha terminado en %d s: el primer turno sigue sin resolverse en %s; "
                     "no se puede medir\n",
                     banco::PlazoMs / 1000,
                     servidor.Partida().PrimerTurnoResuelto  ? "el cliente"
                     : cliente.Partida().PrimerTurnoResuelto ? "el servidor"
                                                             : "ninguna de las dos ventanas");
        return std::nullopt;
    }
    QTest::qWait(200);  // let the handshake messages drain
    std::vector<double> us;
    banco::Espera espera;
    QElapsedTimer reloj;
    for (int i = 0; i < Rondas; ++i) {
        // Read before sending, so that any change afterwards is this round's answer.
        const int antes = servidor.Pongs;
        reloj.start();
        try {
            Controles(&servidor).EnviarMensaje(QStringLiteral("Ping|"));
        } catch (const ErrorEnvio&) {
            std::fprintf(stderr, "la conexión entre las ventanas se ha perdido en la ida %d de %d\n", i + 1, Rondas);
            return std::nullopt;
        }
        // Both windows live in this thread: turning the loop here lets the client receive the
        // "Ping|" and answer, and then the server count the "Pong|".
        if (!espera.Hasta([&] { return servidor.Pongs != antes; })) {
            std::fprintf(stderr, "la respuesta a la ida %d de %d no ha llegado en %d s\n", i + 1, Rondas,
                         espera.Segundos());
            return std::nullopt;
        }
        // Nanoseconds to microseconds: 45000 becomes 45.0. A failed round returns before this, so
        // a result always holds Rondas samples.
        us.push_back(double(reloj.nsecsElapsed()) / 1000.0);
    }
    return us;
}

// The baseline: the same five bytes, event loop and wait as between the windows, but no game code.
// A port of 0 can go straight to listen, because the client asks the server for the real number.
std::optional<std::vector<double>> SocketDesnudo(int elegido) {
    QTcpServer servidor;
    if (!servidor.listen(QHostAddress::LocalHost, quint16(elegido))) {
        std::fprintf(stderr, "no se puede escuchar en el puerto %d de loopback: %s\n", elegido,
                     qPrintable(servidor.errorString()));
        return std::nullopt;
    }
    QTcpSocket cliente;
    cliente.connectToHost(QHostAddress::LocalHost, servidor.serverPort());
    if (!QTest::qWaitFor([&] { return servidor.hasPendingConnections(); }, banco::PlazoMs) ||
        !QTest::qWaitFor([&] { return cliente.state() == QAbstractSocket::ConnectedState; }, banco::PlazoMs)) {
        std::fprintf(stderr, "los dos sockets desnudos no se han conectado en %d s\n", banco::PlazoMs / 1000);
        return std::nullopt;
    }
    // The server owns this socket, so it is not deleted here.
    QTcpSocket* eco = servidor.nextPendingConnection();
    // Echoes whatever has arrived, whole message or not, since TCP keeps no message boundaries.
    QObject::connect(eco, &QTcpSocket::readyRead, eco, [eco] { eco->write(eco->readAll()); });
    std::vector<double> us;
    banco::Espera espera;
    QElapsedTimer reloj;
    for (int i = 0; i < Rondas; ++i) {
        reloj.start();
        cliente.write("Ping|");
        // "Ping|" is 5 bytes and may come back in pieces, so the round ends only when all of them
        // are there.
        if (!espera.Hasta([&] { return cliente.bytesAvailable() >= 5; })) {
            std::fprintf(stderr, "el eco de la ida %d de %d no ha llegado en %d s\n", i + 1, Rondas, espera.Segundos());
            return std::nullopt;
        }
        // Empties the buffer, or the next round would find 5 bytes waiting and end at once.
        cliente.readAll();
        us.push_back(double(reloj.nsecsElapsed()) / 1000.0);
    }
    return us;
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform when built; a value set by the user is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::optional<int> puerto = banco::PuertoElegido(argc, argv);
    if (!puerto) return 2;
    QApplication app(argc, argv);
    // PuertoElegido and QApplication have each removed the options they know, so whatever is left
    // is unknown. Exit code 2 means bad usage, 1 a measurement that failed.
    if (argc > 1) {
        std::fprintf(stderr, "Uso: %s [--puerto N]\n", argv[0]);
        return 2;
    }
    const auto ventanas = Ventanas(*puerto);
    if (!ventanas) return 1;
    const Cifras v = Imprimir("ventana a ventana (envío y reparto)", *ventanas);
    // Runs after the windows are gone, so a port chosen by hand can serve both measurements in
    // turn.
    const auto desnudo = SocketDesnudo(*puerto);
    if (!desnudo) return 1;
    const Cifras d = Imprimir("QTcpSocket desnudo", *desnudo);
    // Divides figure by figure: medians of 50 us and 20 us print 2.50 x.
    std::printf("%-34s mediana %8.2f x    p99 %8.2f x\n", "ventanas / desnudo", v.mediana / d.mediana, v.p99 / d.p99);
    return 0;
}
