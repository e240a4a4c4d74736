// Resident memory of the program's role window next to a blank Qt window of
// the same size: each program is started in turn, left to show its window and
// settle, and read from outside (/proc/PID/status, maps and smaps).
// Usage: banco_memoria [ROUNDS [SECONDS [PROGRAM...]]]   (default 5, 2, the build's quintaval)
// Each PROGRAM is compared with the blank window; several side by side, such
// as two builds of quintaval, take turns within every round.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Muestra {
    double rss = 0, anonima = 0, ficheros = 0;  // MB
    double propio = 0;                          // KB of the program's own file
    int bibliotecas = 0;                        // shared objects mapped
};

// A "VmRSS:   1234 kB" line's value, in MB.
double Campo(const std::string& estado, const std::string& nombre) {
    const std::size_t i = estado.find("\n" + nombre + ":");
    return i == std::string::npos ? 0 : std::strtod(estado.c_str() + i + nombre.size() + 2, nullptr) / 1024;
}

// What is resident of the mappings of the program's own file.
double PropioKB(pid_t pid, const std::string& programa) {
    char ruta[PATH_MAX];
    if (!realpath(programa.c_str(), ruta)) return 0;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    double kb = 0;
    bool suyo = false;
    for (std::string linea; std::getline(smaps, linea);) {
        if (linea.compare(0, 4, "Rss:") == 0) {
            if (suyo) kb += std::strtod(linea.c_str() + 4, nullptr);
        } else if (!linea.empty() && std::isxdigit(static_cast<unsigned char>(linea[0])) &&
                   linea.find('-') < linea.find(' ')) {
            const std::size_t barra = linea.find(" /");
            suyo = barra != std::string::npos && linea.compare(barra + 1, std::string::npos, ruta) == 0;
        }
    }
    return kb;
}

bool Medir(pid_t pid, const std::string& programa, Muestra& m) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::stringstream texto;
    texto << "\n" << status.rdbuf();
    const std::string estado = texto.str();
    m.rss = Campo(estado, "VmRSS");
    m.anonima = Campo(estado, "RssAnon");
    m.ficheros = Campo(estado, "RssFile");
    std::ifstream mapas("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> objetos;
    for (std::string linea; std::getline(mapas, linea);) {
        const std::size_t barra = linea.find(" /");
        if (barra != std::string::npos && linea.find(".so", barra) != std::string::npos)
            objetos.insert(linea.substr(barra + 1));
    }
    m.bibliotecas = int(objetos.size());
    m.propio = PropioKB(pid, programa);
    return m.rss > 0;
}

// Out of the page cache, as after a boot: the kernel maps the cached pages
// around each one touched, and a file just written or copied is cached in
// large blocks, so its own figure would depend on how it got there.
void SacarDeLaCache(const std::string& programa) {
    const int fd = open(programa.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

bool Ejecutar(const std::string& programa, int segundos, Muestra& m) {
    SacarDeLaCache(programa);
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(programa.c_str()), nullptr};
    // Qt's own warnings would bury the figures.
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int error = posix_spawn(&pid, programa.c_str(), &acciones, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&acciones);
    if (error != 0) {
        std::fprintf(stderr, "no se puede ejecutar %s\n", programa.c_str());
        return false;
    }
    std::this_thread::sleep_for(std::chrono::seconds(segundos));
    int estado = 0;
    const bool vivo = waitpid(pid, &estado, WNOHANG) == 0;
    const bool medido = vivo && Medir(pid, programa, m);
    if (vivo) {
        kill(pid, SIGTERM);
        // A program that does not go when asked is ended by force.
        bool ido = false;
        for (int i = 0; i < 100 && !ido; ++i) {
            ido = waitpid(pid, &estado, WNOHANG) == pid;
            if (!ido) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!ido) {
            kill(pid, SIGKILL);
            waitpid(pid, &estado, 0);
        }
    }
    if (!medido) std::fprintf(stderr, "%s no sigue abierto tras %d s\n", programa.c_str(), segundos);
    return medido;
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int rondas = argc > 1 ? std::atoi(argv[1]) : 5;
    const int segundos = argc > 2 ? std::atoi(argv[2]) : 2;
    if (rondas < 1 || rondas > 100 || segundos < 1 || segundos > 60) {
        std::fprintf(stderr, "Uso: %s [rondas [segundos [programa...]]]\n", argv[0]);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<std::string> programas{QUINTAVAL_VENTANA_VACIA};
    for (int i = 3; i < argc; ++i) programas.emplace_back(argv[i]);
    if (programas.size() == 1) programas.emplace_back(QUINTAVAL_EJECUTABLE);

    // muestras[p][ronda]
    std::vector<std::vector<Muestra>> muestras(programas.size());
    for (int r = 0; r < rondas; ++r) {
        for (std::size_t p = 0; p < programas.size(); ++p) {
            Muestra m;
            if (!Ejecutar(programas[p], segundos, m)) return 1;
            muestras[p].push_back(m);
        }
    }
    std::printf("%d rondas, %d s cada arranque, QT_QPA_PLATFORM=%s; medianas:\n", rondas, segundos,
                std::getenv("QT_QPA_PLATFORM"));
    std::printf("%-10s %-10s %-10s %-10s %-11s %-13s %s\n", "RSS MB", "anónima", "ficheros", "propio KB", "bibliotecas",
                "RSS/vacía", "programa");
    for (std::size_t p = 0; p < programas.size(); ++p) {
        std::vector<double> rss, anonima, ficheros, propio, bibliotecas, razon;
        for (int r = 0; r < rondas; ++r) {
            const Muestra& m = muestras[p][std::size_t(r)];
            rss.push_back(m.rss);
            anonima.push_back(m.anonima);
            ficheros.push_back(m.ficheros);
            propio.push_back(m.propio);
            bibliotecas.push_back(m.bibliotecas);
            // Pair by pair: a round's figures were taken close together.
            razon.push_back(m.rss / muestras[0][std::size_t(r)].rss);
        }
        std::printf("%-10.1f %-10.1f %-10.1f %-10.0f %-11.0f %-13.3f %s\n", Mediana(rss), Mediana(anonima),
                    Mediana(ficheros), Mediana(propio), Mediana(bibliotecas), Mediana(razon), programas[p].c_str());
    }
    return 0;
}
