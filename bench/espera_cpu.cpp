// CPU a game window uses while it only waits: listening for a peer, and inside
// EnviarYEsperar for a peer that never takes the data. Only the wait itself is
// measured, with the event loop blocked as the program's is: the window is
// shown and painted and the text to send is built before the clock starts, and
// nothing of this program polls while it runs.
// Usage: banco_espera_cpu [SECONDS_PER_WAIT]   (default 5)

#include <QApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "banco_comun.h"
#include "platform/red_enlazada.h"

using namespace quintaval;

namespace {

struct Instante {
    double cpu = 0;  // CPU of the whole process, every thread
    double pared = 0;
};

Instante Ahora() {
    timespec cpu{}, pared{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    clock_gettime(CLOCK_MONOTONIC, &pared);
    return {double(cpu.tv_sec) + double(cpu.tv_nsec) / 1e9, double(pared.tv_sec) + double(pared.tv_nsec) / 1e9};
}

void Imprimir(const char* que, Instante desde, Instante hasta) {
    const double cpu = hasta.cpu - desde.cpu, pared = hasta.pared - desde.pared;
    std::printf("%-48s %9.5f %% de un núcleo  (%8.3f ms de CPU en %.2f s)\n", que, 100.0 * cpu / pared, cpu * 1e3,
                pared);
}

// Shown, exposed and given time to paint and settle, none of it measured.
bool MostrarYPintar(QWidget& ventana) {
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana)) return false;
    QTest::qWait(300);
    return true;
}

int PuertoLibre() {
    QTcpServer sonda;
    sonda.listen(QHostAddress::LocalHost, 0);
    return sonda.serverPort();
}

bool MedirEscucha(Dialogos& dialogos, int ms) {
    Programa ps{true, PuertoLibre(), {}};
    banco::VentanaEco servidor(ps, dialogos);
    if (!MostrarYPintar(servidor) || servidor.Winsock1.EstadoActual() != Conexion::Estado::Escuchando) {
        std::fprintf(stderr, "el servidor no se ha quedado escuchando\n");
        return false;
    }
    // The program's own loop is QApplication::exec(); a nested loop blocks the same way.
    QEventLoop bucle;
    QTimer fin;
    fin.setSingleShot(true);
    QObject::connect(&fin, &QTimer::timeout, &bucle, &QEventLoop::quit);
    fin.start(ms);
    const Instante desde = Ahora();
    bucle.exec();
    const Instante hasta = Ahora();
    Imprimir("servidor escuchando", desde, hasta);
    return true;
}

bool MedirEnvioSinRespuesta(Dialogos& dialogos, int ms) {
    banco::PeerCrudo mudo;  // accepts and never reads
    if (!mudo.Escuchar(4096)) return false;
    Programa pc{false, mudo.Puerto(), {}};
    banco::VentanaEco cliente(pc, dialogos);
    if (!MostrarYPintar(cliente)) return false;
    cliente.ConectarCliente(true);
    if (!QTest::qWaitFor([&] { return cliente.Winsock1.EstadoActual() == Conexion::Estado::Conectado; }) ||
        !mudo.Aceptar()) {
        std::fprintf(stderr, "el cliente no ha llegado a conectarse\n");
        return false;
    }
    QTest::qWait(300);  // whatever the connection changed on screen is painted now
    const QString enorme(64 << 20, QLatin1Char('a'));

    // The first moments queue the text and fill the kernel buffers: that is
    // sending, not waiting, so the clock starts once they are over.
    constexpr int Arranque = 500;
    cliente.EsperaMaximaMs = Arranque + ms;
    bool empezada = false;
    Instante llamada{}, desde{};
    QTimer marca;
    marca.setSingleShot(true);
    QObject::connect(&marca, &QTimer::timeout, [&] {
        desde = Ahora();
        empezada = true;
    });
    marca.start(Arranque);
    llamada = Ahora();
    cliente.EnviarYEsperar(enorme);
    const Instante hasta = Ahora();
    if (!empezada || cliente.Winsock1.BytesPendientes() == 0) {
        std::fprintf(stderr, "la espera ha terminado antes de tiempo\n");
        return false;
    }
    Imprimir("arranque del envío (poner en cola, no es espera)", llamada, desde);
    Imprimir("dentro de EnviarYEsperar sin respuesta", desde, hasta);
    std::printf("bytes aún por enviar al terminar la espera: %lld\n",
                static_cast<long long>(cliente.Winsock1.BytesPendientes()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int segundos = argc > 1 ? std::atoi(argv[1]) : 5;
    if (segundos < 1 || segundos > 3600) {
        std::fprintf(stderr, "Uso: %s [segundos por espera]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    quintaval::UsarRedEnlazada();
    banco::DialogosAutomaticos dialogos;
    if (!MedirEscucha(dialogos, segundos * 1000)) return 1;
    if (!MedirEnvioSinRespuesta(dialogos, segundos * 1000)) return 1;
    return 0;
}
