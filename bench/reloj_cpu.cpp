// CPU a chess window uses while its clocks run and nothing else happens,
// measured from outside the process: a child process plays one window, the
// client, against a bare peer that has made White's first move, so Black's
// clock runs and its display turns every second; once the threads Qt started
// for the first paint have ended, the parent reads the child's CPU time at the
// start and at the end of the run: /proc/PID/stat, each thread's schedstat and
// the process's CPU clock, which also counts threads that end in between.
// Beside it, over the same seconds, two yardsticks: a blank window with a timer
// that fires every second and does nothing, and a window whose label shows a
// clock's text, changed once a second through Qt: the least any window woken
// each second, and any text redrawn each second, costs on this machine and
// display. Each window is moved to the first free place beside those before it,
// none covering another: under a display with no window manager nothing else
// would place them.
// Usage: banco_reloj_cpu [SECONDS] [--puerto N]   (default 30; the bare peer's
// port, also QUINTAVAL_PUERTO_BANCO, by default any free one)
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "banco_comun.h"
#include "games/ajedrez/form_aje.h"
#include "games/ajedrez/reloj.h"
#include "marco/controles.h"
#include "platform/programa.h"

using namespace quintaval;

namespace {

// A window's frame on the screen, as a child tells the parent once it is ready.
struct Marco {
    int32_t x = 0, y = 0, ancho = 0, alto = 0;
};
using Ocupados = std::vector<QRect>;  // the frames of the windows already shown

pid_t Padre = 0;

// A child's application. It ends with the parent: a parent killed outright would
// otherwise leave it running its event loop for ever.
int Aplicacion(const std::function<int(QApplication&)>& cuerpo) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != Padre) return 1;
    int argc = 1;
    char nombre[] = "banco_reloj_cpu";
    char* argv[] = {nombre, nullptr};
    QApplication app(argc, argv);
    return cuerpo(app);
}

bool Libre(const QRect& sitio, const QRect& pantalla, const Ocupados& ocupados) {
    if (!pantalla.contains(sitio)) return false;
    for (const QRect& otro : ocupados)
        if (otro.intersects(sitio)) return false;
    return true;
}

// The first place, top to bottom and then left to right, where a frame of this
// size fits on the screen beside the others: at its top left corner, right of
// another window or below one.
std::optional<QPoint> Sitio(QSize tamano, const QRect& pantalla, const Ocupados& ocupados) {
    std::vector<QPoint> esquinas{pantalla.topLeft()};
    for (const QRect& otro : ocupados) {
        esquinas.emplace_back(otro.right() + 1, otro.top());
        esquinas.emplace_back(otro.left(), otro.bottom() + 1);
    }
    std::sort(esquinas.begin(), esquinas.end(),
              [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    for (const QPoint esquina : esquinas)
        if (Libre(QRect(esquina, tamano), pantalla, ocupados)) return esquina;
    return std::nullopt;
}

// Shows the window beside the others and waits until it is on the screen; false
// once the reason is on stderr. Offscreen, each window draws into memory of its
// own and nothing covers anything, but the windows are placed all the same.
bool Mostrar(QWidget& ventana, const Ocupados& ocupados, const char* que) {
    const bool pantallaReal = QGuiApplication::platformName() != QLatin1String("offscreen");
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    if (!ventana.testAttribute(Qt::WA_Resized)) ventana.adjustSize();  // as show() would
    const std::optional<QPoint> sitio = Sitio(ventana.size(), pantalla, ocupados);
    if (!sitio && pantallaReal) {
        std::fprintf(stderr, "%s (%d x %d) no cabe en la pantalla (%d x %d) junto a las otras\n", que, ventana.width(),
                     ventana.height(), pantalla.width(), pantalla.height());
        return false;
    }
    if (sitio) ventana.move(*sitio);
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana, banco::PlazoMs)) {
        std::fprintf(stderr, "%s no se ha mostrado en %d s\n", que, banco::PlazoMs / 1000);
        return false;
    }
    // A window manager may add a frame or place it elsewhere.
    const QRect marco = ventana.frameGeometry();
    if (pantallaReal && !Libre(marco, pantalla, ocupados)) {
        std::fprintf(stderr, "%s (%d x %d en %d,%d) tapa otra ventana o se sale de la pantalla (%d x %d)\n", que,
                     marco.width(), marco.height(), marco.x(), marco.y(), pantalla.width(), pantalla.height());
        return false;
    }
    return true;
}

bool Avisar(int aviso, const QWidget& ventana) {
    const QRect r = ventana.frameGeometry();
    const Marco marco{r.x(), r.y(), r.width(), r.height()};
    return ::write(aviso, &marco, sizeof marco) == sizeof marco;
}

// The child: one chess window whose clocks run; tells the parent through `aviso` once they do.
int Jugar(int aviso, const Ocupados& ocupados, int puerto) {
    return Aplicacion([&](QApplication& app) {
        banco::DialogosAutomaticos dialogos;
        banco::PeerCrudo peer;  // the server's side
        if (const std::string motivo = peer.Escuchar(puerto); !motivo.empty()) {
            std::fprintf(stderr, "%s\n", motivo.c_str());
            return 1;
        }
        Programa programa{false, peer.Puerto(), {}};
        FormAje ventana(banco::ServiciosDe(programa, dialogos));
        if (!Mostrar(ventana, ocupados, "la ventana de ajedrez")) return 1;
        Controles(&ventana).CBConLocal->click();
        const auto conectada = [&] {
            return Controles(&ventana).Winsock1.EstadoActual() == Conexion::Estado::Conectado;
        };
        if (!QTest::qWaitFor(conectada, banco::PlazoMs) || !peer.Aceptar()) {
            std::fprintf(stderr, "la ventana de ajedrez no se ha conectado al puerto %d en %d s\n", peer.Puerto(),
                         banco::PlazoMs / 1000);
            return 1;
        }
        // The handshake as the server sends it, then White's first move.
        peer.Enviar("Solicitud aceptada|AJE");
        QTest::qWait(300);
        peer.Enviar("Nombre|Rival");
        QTest::qWait(300);
        peer.Enviar("Turnodef|00");
        if (!QTest::qWaitFor([&] { return ventana.Partida().PrimerTurnoResuelto; }, banco::PlazoMs)) {
            std::fprintf(stderr, "el primer turno de la ventana de ajedrez no se ha resuelto en %d s\n",
                         banco::PlazoMs / 1000);
            return 1;
        }
        peer.Enviar("JUG|5 2 5 4 False 0");
        if (!QTest::qWaitFor([&] { return ventana.Reglas().Relojes().Encendido(); }, banco::PlazoMs)) {
            std::fprintf(stderr, "los relojes no se han puesto en marcha en %d s\n", banco::PlazoMs / 1000);
            return 1;
        }
        QTest::qWait(1500);  // the first ticks painted, nothing else left to do
        if (!Avisar(aviso, ventana)) return 1;
        return app.exec();
    });
}

// A window woken once a second: for nothing, or to show the next second in a
// label as the clocks' box does, with nothing else to draw.
int Referencia(int aviso, const Ocupados& ocupados, bool conTexto) {
    return Aplicacion([&](QApplication& app) {
        QWidget ventana;
        ventana.resize(520, 420);
        QLabel* texto = conTexto ? new QLabel(&ventana) : nullptr;
        int segundos = 0;
        const auto mostrar = [&] { texto->setText(QString::fromStdString(ajedrez::TextoRelojes(0, segundos))); };
        if (texto) {
            texto->setAlignment(Qt::AlignCenter);
            mostrar();
            texto->setGeometry(10, 10, 220, texto->sizeHint().height());  // as wide as the clocks' box
        }
        if (!Mostrar(ventana, ocupados, conTexto ? "la ventana de la etiqueta" : "la ventana vacía")) return 1;
        QTimer segundero;
        segundero.setTimerType(Qt::PreciseTimer);
        QObject::connect(&segundero, &QTimer::timeout, [&] {
            if (!texto) return;
            ++segundos;
            mostrar();
        });
        segundero.start(1000);
        QTest::qWait(1500);
        if (!Avisar(aviso, ventana)) return 1;
        return app.exec();
    });
}

// Longer than all of a child's own waits together, so that the child says first what went wrong.
constexpr int PlazoHijoMs = 6 * banco::PlazoMs;

// Ends a child, by force if it does not go when asked.
void Terminar(pid_t hijo) {
    kill(hijo, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(hijo, nullptr, WNOHANG) == hijo) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(hijo, SIGKILL);
    waitpid(hijo, nullptr, 0);
}

struct Hijo {
    pid_t pid = 0;
    QRect marco;  // its window's
};

// Starts `cuerpo` in a child process and waits, at most PlazoHijoMs, until it says
// it is ready; nothing, once the reason is on stderr, when it does not.
std::optional<Hijo> Lanzar(const char* que, const std::function<int(int aviso)>& cuerpo) {
    int tubo[2];
    if (pipe(tubo) != 0) {
        std::fprintf(stderr, "no se puede abrir un tubo hacia %s (%s)\n", que, std::strerror(errno));
        return std::nullopt;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        std::fprintf(stderr, "no se puede lanzar el proceso de %s (%s)\n", que, std::strerror(errno));
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(tubo[0]);
        _exit(cuerpo(tubo[1]));
    }
    ::close(tubo[1]);
    Marco marco;
    pollfd espera{tubo[0], POLLIN, 0};
    const bool llega = ::poll(&espera, 1, PlazoHijoMs) == 1;
    const bool preparado = llega && ::read(tubo[0], &marco, sizeof marco) == sizeof marco;
    ::close(tubo[0]);
    if (!preparado) {
        if (llega)
            std::fprintf(stderr, "%s ha terminado sin llegar a medirse\n", que);
        else
            std::fprintf(stderr, "%s no ha estado lista en %d s\n", que, PlazoHijoMs / 1000);
        Terminar(pid);
        return std::nullopt;
    }
    return Hijo{pid, QRect(marco.x, marco.y, marco.ancho, marco.alto)};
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
    const std::optional<int> puerto = banco::PuertoElegido(argc, argv);
    if (!puerto) return 2;
    const int segundos = argc > 1 ? std::atoi(argv[1]) : 30;
    if (segundos < 1 || segundos > 3600 || argc > 2) {
        std::fprintf(stderr, "Uso: %s [segundos] [--puerto N]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Padre = getpid();
    // Each window beside those before it, where the first free place is.
    const auto ajedrez = Lanzar("la ventana de ajedrez", [&](int aviso) { return Jugar(aviso, {}, *puerto); });
    if (!ajedrez) return 1;
    const auto vacia =
        Lanzar("la ventana vacía", [&](int aviso) { return Referencia(aviso, {ajedrez->marco}, false); });
    const auto etiqueta = vacia ? Lanzar("la ventana de la etiqueta",
                                         [&](int aviso) {
                                             return Referencia(aviso, {ajedrez->marco, vacia->marco}, true);
                                         })
                                : std::nullopt;
    if (!vacia || !etiqueta) {
        for (const auto& hijo : {ajedrez, vacia})
            if (hijo) Terminar(hijo->pid);
        return 1;
    }
    const pid_t hijos[3] = {ajedrez->pid, vacia->pid, etiqueta->pid};
    const char* const nombres[3] = {"ventana de ajedrez con los relojes en marcha",
                                    "ventana vacía con un temporizador de 1 s",
                                    "ventana con una etiqueta cuyo texto cambia cada segundo"};
    const double espera = EsperarHilosDeQt(hijos[0], 45);
    const auto desde = std::chrono::steady_clock::now();
    const Consumo antes[3] = {Leer(hijos[0]), Leer(hijos[1]), Leer(hijos[2])};
    std::this_thread::sleep_for(std::chrono::seconds(segundos));
    const Consumo despues[3] = {Leer(hijos[0]), Leer(hijos[1]), Leer(hijos[2])};
    const double pared = std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
    int terminadas = 0;
    for (int i = 0; i < 3; ++i) {
        // One that ended in between was read as nothing at the end.
        if (waitpid(hijos[i], nullptr, WNOHANG) == hijos[i]) {
            std::fprintf(stderr, "la %s ha terminado durante la medida\n", nombres[i]);
            ++terminadas;
        } else {
            Terminar(hijos[i]);
        }
    }
    if (terminadas > 0) return 1;

    std::printf("%.1f s medidos desde fuera, a la vez, tras %.1f s de espera a que acaben los hilos de dibujo de Qt:\n",
                pared, espera);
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
