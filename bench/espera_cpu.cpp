// CPU a game window uses while it only waits: listening for a peer, and inside
// EnviarYEsperar for a peer that never takes the data. Only the wait itself is
// measured, with the event loop blocked as the program's is: the window is
// shown and painted and the text to send is built before the clock starts, and
// nothing of this program polls while it runs.
// Usage: banco_espera_cpu [SECONDS_PER_WAIT] [--puerto N]   (default 5; the port, also
// QUINTAVAL_PUERTO_BANCO, is the one both waits listen on, by default any free one)

#include <QApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "banco_comun.h"
#include "marco/controles.h"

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
    if (!QTest::qWaitForWindowExposed(&ventana, banco::PlazoMs)) {
        std::fprintf(stderr, "la ventana no se ha mostrado en %d s\n", banco::PlazoMs / 1000);
        return false;
    }
    QTest::qWait(300);
    return true;
}

bool MedirEscucha(Dialogos& dialogos, int elegido, int ms) {
    const int puerto = banco::PuertoParaVentana(elegido);
    if (puerto == 0) return false;
    Programa ps{true, puerto, {}};
    banco::VentanaEco servidor(ps, dialogos);
    if (Controles(&servidor).Winsock1.EstadoActual() != Conexion::Estado::Escuchando) {
        std::fprintf(stderr, "el servidor no escucha en el puerto %d: %s\n", puerto,
                     qPrintable(Controles(&servidor).TbServ1->toPlainText()));
        return false;
    }
    if (!MostrarYPintar(servidor)) return false;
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

bool MedirEnvioSinRespuesta(Dialogos& dialogos, int elegido, int ms) {
    banco::PeerCrudo mudo;  // accepts and never reads
    if (const std::string motivo = mudo.Escuchar(elegido, 4096); !motivo.empty()) {
        std::fprintf(stderr, "%s\n", motivo.c_str());
        return false;
    }
    Programa pc{false, mudo.Puerto(), {}};
    banco::VentanaEco cliente(pc, dialogos);
    if (!MostrarYPintar(cliente)) return false;
    Controles(&cliente).CBConLocal->click();
    if (!QTest::qWaitFor([&] { return Controles(&cliente).Winsock1.EstadoActual() == Conexion::Estado::Conectado; },
                         banco::PlazoMs) ||
        !mudo.Aceptar()) {
        std::fprintf(stderr, "el cliente no se ha conectado al puerto %d en %d s\n", mudo.Puerto(),
                     banco::PlazoMs / 1000);
        return false;
    }
    QTest::qWait(300);  // whatever the connection changed on screen is painted now
    const QString enorme(64 << 20, QLatin1Char('a'));

    // The first moments queue the text and fill the kernel buffers: that is
    // sending, not waiting, so the clock starts once they are over.
    constexpr int Arranque = 500;
    Controles(&cliente).EsperaMaximaMs = Arranque + ms;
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
    try {
        Controles(&cliente).EnviarYEsperar(enorme);
    } catch (const ErrorEnvio&) {
        std::fprintf(stderr, "la conexión se ha perdido durante la espera\n");
        return false;
    }
    const Instante hasta = Ahora();
    if (!empezada || Controles(&cliente).Winsock1.BytesPendientes() == 0) {
        std::fprintf(stderr, "la espera ha terminado antes de tiempo\n");
        return false;
    }
    Imprimir("arranque del envío (poner en cola, no es espera)", llamada, desde);
    Imprimir("dentro de EnviarYEsperar sin respuesta", desde, hasta);
    std::printf("bytes aún por enviar al terminar la espera: %lld\n",
                static_cast<long long>(Controles(&cliente).Winsock1.BytesPendientes()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::optional<int> puerto = banco::PuertoElegido(argc, argv);
    if (!puerto) return 2;
    QApplication app(argc, argv);
    const int segundos = argc > 1 ? std::atoi(argv[1]) : 5;
    if (segundos < 1 || segundos > 3600 || argc > 2) {
        std::fprintf(stderr, "Uso: %s [segundos por espera] [--puerto N]\n", argv[0]);
        return 2;
    }
    banco::DialogosAutomaticos dialogos;
    if (!MedirEscucha(dialogos, *puerto, segundos * 1000)) return 1;
    if (!MedirEnvioSinRespuesta(dialogos, *puerto, segundos * 1000)) return 1;
    return 0;
}
