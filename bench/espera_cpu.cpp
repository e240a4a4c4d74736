// CPU a game window uses while it waits: listening for a peer, and inside
// EnviarYEsperar for a peer that never takes the data.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <cstdio>

#include "banco_comun.h"

using namespace quintaval;

namespace {

double SegundosCpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

template <class F>
void Medir(const char* que, F&& esperar) {
    const double cpu0 = SegundosCpu();
    QElapsedTimer reloj;
    reloj.start();
    esperar();
    const double pared = double(reloj.elapsed()) / 1000.0;
    std::printf("%-44s %5.2f %% de un núcleo durante %.1f s\n", que, 100.0 * (SegundosCpu() - cpu0) / pared, pared);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    banco::DialogosAutomaticos dialogos;

    QTcpServer sonda;
    sonda.listen(QHostAddress::LocalHost, 0);
    Programa ps{true, sonda.serverPort(), {}};
    sonda.close();
    {
        banco::VentanaEco servidor(ps, dialogos);
        servidor.show();
        Medir("servidor escuchando", [] { QTest::qWait(5000); });
    }

    // A peer that accepts and never reads: the send can never complete.
    QTcpServer mudo;
    mudo.listen(QHostAddress::LocalHost, 0);
    Programa pc{false, mudo.serverPort(), {}};
    banco::VentanaEco cliente(pc, dialogos);
    cliente.ConectarCliente(true);
    if (!QTest::qWaitFor([&] { return mudo.hasPendingConnections(); })) return 1;
    QTcpSocket* peer = mudo.nextPendingConnection();
    peer->setReadBufferSize(1);
    if (!QTest::qWaitFor([&] { return cliente.Winsock1.EstadoActual() == Conexion::Estado::Conectado; })) return 1;
    cliente.EsperaMaximaMs = 5000;
    const QString enorme(64 << 20, QLatin1Char('a'));
    Medir("dentro de EnviarYEsperar sin respuesta", [&] { cliente.EnviarYEsperar(enorme); });
    std::printf("bytes aún por enviar al terminar la espera: %lld\n",
                static_cast<long long>(cliente.Winsock1.BytesPendientes()));
    return 0;
}
