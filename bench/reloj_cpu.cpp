// CPU a chess window uses while its clocks run and nothing else happens,
// measured from outside the process: a child process plays one window, the
// client, against a bare peer that has made White's first move, so Black's
// clock runs and its display turns every second; once the threads Qt started
// for the first paint have ended, the parent reads the child's CPU time at the
// start and at the end of the run: /proc/PID/stat, each thread's schedstat and
// the process's CPU clock, which also counts threads that end in between.
// Beside it, over the same seconds, two yardsticks: a blank window with a timer
// that fires every second and does nothing, and a window that repaints a box
// the size of a clock's changing digits once a second through Qt: the least any
// window woken each second, and any widget redrawn each second, costs on this
// machine and display.
// Usage: banco_reloj_cpu [SECONDS]   (default 30)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "banco_comun.h"
#include "games/ajedrez/form_aje.h"
#include "platform/programa.h"
#include "platform/red_enlazada.h"

using namespace quintaval;

namespace {

// The child: one chess window whose clocks run; tells the parent through `aviso` once they do.
int Jugar(int aviso) {
    int argc = 1;
    char nombre[] = "banco_reloj_cpu";
    char* argv[] = {nombre, nullptr};
    QApplication app(argc, argv);
    quintaval::UsarRedEnlazada();
    banco::DialogosAutomaticos dialogos;
    banco::PeerCrudo peer;  // the server's side
    if (!peer.Escuchar()) return 1;
    Programa programa{false, peer.Puerto(), {}};
    Servicios servicios;
    servicios.Valores = &programa;
    servicios.Cajas = &dialogos;
    FormAje ventana(servicios);
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana)) return 1;
    ventana.ConectarCliente(true);
    const auto conectada = [&] { return ventana.Winsock1.EstadoActual() == Conexion::Estado::Conectado; };
    if (!QTest::qWaitFor(conectada) || !peer.Aceptar()) {
        std::fprintf(stderr, "la ventana no ha llegado a conectarse\n");
        return 1;
    }
    // The handshake as the server sends it, then White's first move.
    peer.Enviar("Solicitud aceptada|AJE");
    QTest::qWait(300);
    peer.Enviar("Nombre|Rival");
    QTest::qWait(300);
    peer.Enviar("Turnodef|00");
    if (!QTest::qWaitFor([&] { return ventana.PrimerTurnoResuelto(); })) {
        std::fprintf(stderr, "el primer turno no se ha resuelto\n");
        return 1;
    }
    peer.Enviar("JUG|5 2 5 4 False 0");
    if (!QTest::qWaitFor([&] { return ventana.Sesion().Relojes.Encendido(); })) {
        std::fprintf(stderr, "los relojes no se han puesto en marcha\n");
        return 1;
    }
    QTest::qWait(1500);  // the first ticks painted, nothing else left to do
    const char listo = 'l';
    if (::write(aviso, &listo, 1) != 1) return 1;
    return app.exec();
}

// The yardsticks' small box: filled anew each time it is repainted.
class Recuadro : public QWidget {
public:
    using QWidget::QWidget;
    bool claro = false;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), claro ? Qt::white : Qt::lightGray); }
};

// A window woken once a second: for nothing, or to repaint a small box
// through Qt's repaint and flush to the display, with nothing else to draw.
int Referencia(int aviso, bool repintar) {
    int argc = 1;
    char nombre[] = "banco_reloj_cpu";
    char* argv[] = {nombre, nullptr};
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.resize(520, 420);
    Recuadro* recuadro = repintar ? new Recuadro(&ventana) : nullptr;
    if (recuadro) recuadro->setGeometry(10, 10, 24, 16);
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana)) return 1;
    QTimer segundero;
    segundero.setTimerType(Qt::PreciseTimer);
    QObject::connect(&segundero, &QTimer::timeout, [recuadro] {
        if (!recuadro) return;
        recuadro->claro = !recuadro->claro;
        recuadro->update();
    });
    segundero.start(1000);
    QTest::qWait(1500);
    const char listo = 'l';
    if (::write(aviso, &listo, 1) != 1) return 1;
    return app.exec();
}

int Esperar(int aviso) { return Referencia(aviso, false); }
int Repintar(int aviso) { return Referencia(aviso, true); }

// Starts `hijo` in a child process and waits until it says it is ready; 0 when it never does.
pid_t Lanzar(int (*hijo)(int aviso)) {
    int tubo[2];
    if (pipe(tubo) != 0) return 0;
    const pid_t pid = fork();
    if (pid < 0) return 0;
    if (pid == 0) {
        ::close(tubo[0]);
        _exit(hijo(tubo[1]));
    }
    ::close(tubo[1]);
    char listo = 0;
    const bool preparado = ::read(tubo[0], &listo, 1) == 1;
    ::close(tubo[0]);
    if (!preparado) {
        waitpid(pid, nullptr, 0);
        return 0;
    }
    return pid;
}

struct Consumo {
    double stat = 0;  // utime + stime of /proc/PID/stat, seconds (clock ticks)
    // Time on a processor of each thread, /proc/PID/task/*/schedstat, seconds by thread id.
    std::map<std::string, double> hilos;
    double proceso = 0;  // the process's CPU clock, every thread, ended ones too, seconds
};

// What the threads alive at both readings ran in between, and all that threads started since ran:
// a thread that ends in between (Qt's pool ends its idle threads after 30 s) takes with it the
// time it had run before the first reading, which a plain sum would count against the rest.
double EntreLecturas(const Consumo& antes, const Consumo& despues) {
    double total = 0;
    for (const auto& [hilo, segundos] : despues.hilos) {
        const auto previo = antes.hilos.find(hilo);
        total += segundos - (previo == antes.hilos.end() ? 0 : previo->second);
    }
    return total;
}

Consumo Leer(pid_t pid) {
    Consumo c;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string texto((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const std::size_t fin = texto.rfind(')');
    if (fin != std::string::npos) {
        const char* p = texto.c_str() + fin + 2;
        unsigned long long ticks = 0;
        for (int campo = 3; campo <= 15 && *p; ++campo) {
            char* siguiente = nullptr;
            const unsigned long long valor = std::strtoull(p, &siguiente, 10);
            if (campo >= 14) ticks += valor;
            p = siguiente;
            if (*p == ' ') ++p;
            if (campo == 3) ++p;  // the state is a letter
        }
        c.stat = double(ticks) / double(sysconf(_SC_CLK_TCK));
    }
    const std::string tareas = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* carpeta = opendir(tareas.c_str())) {
        while (const dirent* e = readdir(carpeta)) {
            if (e->d_name[0] == '.') continue;
            std::ifstream sched(tareas + "/" + e->d_name + "/schedstat");
            unsigned long long ns = 0;
            if (sched >> ns) c.hilos[e->d_name] = double(ns) / 1e9;
        }
        closedir(carpeta);
    }
    clockid_t reloj;
    timespec t{};
    if (clock_getcpuclockid(pid, &reloj) == 0 && clock_gettime(reloj, &t) == 0)
        c.proceso = double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    return c;
}

// Qt's pool of threads for drawing, started by the window's first paint, ends its threads
// once they have been idle for 30 s; waits for that, at most `maximo` seconds, so that the
// seconds measured are those of the clocks alone. The seconds waited.
double EsperarHilosDeQt(pid_t pid, int maximo) {
    const auto desde = std::chrono::steady_clock::now();
    const std::string tareas = "/proc/" + std::to_string(pid) + "/task";
    for (;;) {
        const double esperado = std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
        bool quedan = false;
        if (DIR* carpeta = opendir(tareas.c_str())) {
            while (const dirent* e = readdir(carpeta)) {
                if (e->d_name[0] == '.') continue;
                std::ifstream nombre(tareas + "/" + e->d_name + "/comm");
                std::string linea;
                std::getline(nombre, linea);
                quedan = quedan || linea == "Thread (pooled)";
            }
            closedir(carpeta);
        }
        if (!quedan || esperado >= maximo) return esperado;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int segundos = argc > 1 ? std::atoi(argv[1]) : 30;
    if (segundos < 1 || segundos > 3600) {
        std::fprintf(stderr, "Uso: %s [segundos]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const pid_t ajedrez = Lanzar(Jugar);
    if (!ajedrez) {
        std::fprintf(stderr, "la ventana de ajedrez no ha llegado a tener los relojes en marcha\n");
        return 1;
    }
    const pid_t vacia = Lanzar(Esperar);
    const pid_t repintada = vacia ? Lanzar(Repintar) : 0;
    if (!vacia || !repintada) {
        std::fprintf(stderr, "las ventanas de referencia no han llegado a mostrarse\n");
        for (const pid_t hijo : {ajedrez, vacia})
            if (hijo) {
                kill(hijo, SIGTERM);
                waitpid(hijo, nullptr, 0);
            }
        return 1;
    }
    const double espera = EsperarHilosDeQt(ajedrez, 45);
    const auto desde = std::chrono::steady_clock::now();
    const Consumo antes[3] = {Leer(ajedrez), Leer(vacia), Leer(repintada)};
    std::this_thread::sleep_for(std::chrono::seconds(segundos));
    const Consumo despues[3] = {Leer(ajedrez), Leer(vacia), Leer(repintada)};
    const double pared = std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
    for (const pid_t hijo : {ajedrez, vacia, repintada}) {
        kill(hijo, SIGTERM);
        waitpid(hijo, nullptr, 0);
    }

    std::printf("%.1f s medidos desde fuera, a la vez, tras %.1f s de espera a que acaben los hilos de dibujo de Qt:\n",
                pared, espera);
    const char* const nombres[3] = {"ventana de ajedrez con los relojes en marcha",
                                    "ventana vacía con un temporizador de 1 s",
                                    "ventana que repinta un recuadro de 24 x 16 cada segundo"};
    for (int i = 0; i < 3; ++i) {
        const double stat = despues[i].stat - antes[i].stat;
        const double planificador = EntreLecturas(antes[i], despues[i]);
        const double proceso = despues[i].proceso - antes[i].proceso;
        std::printf("%s:\n", nombres[i]);
        std::printf("  /proc/PID/stat (utime+stime): %9.5f %% de un núcleo  (%8.3f ms; resolución %.0f ms)\n",
                    100.0 * stat / pared, stat * 1e3, 1e3 / double(sysconf(_SC_CLK_TCK)));
        std::printf("  /proc/PID/task/*/schedstat:   %9.5f %% de un núcleo  (%8.3f ms, %.3f ms por segundo)\n",
                    100.0 * planificador / pared, planificador * 1e3, planificador * 1e3 / pared);
        std::printf("  reloj de CPU del proceso:     %9.5f %% de un núcleo  (%8.3f ms, %.3f ms por segundo)\n",
                    100.0 * proceso / pared, proceso * 1e3, proceso * 1e3 / pared);
    }
    return 0;
}
