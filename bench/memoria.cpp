// Resident memory of the program's role window next to a blank Qt window of
// the same size: each program is started in turn, left to show its window and
// settle, and read from outside (/proc/PID/status and /proc/PID/maps).
// Usage: banco_memoria [ROUNDS [SECONDS [PROGRAM...]]]   (default 5, 2, the build's quintaval)
// Each PROGRAM is compared with the blank window; several side by side, such
// as two builds of quintaval, take turns within every round.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
    int bibliotecas = 0;                        // shared objects mapped
};

// A "VmRSS:   1234 kB" line's value, in MB.
double Campo(const std::string& estado, const std::string& nombre) {
    const std::size_t i = estado.find("\n" + nombre + ":");
    return i == std::string::npos ? 0 : std::strtod(estado.c_str() + i + nombre.size() + 2, nullptr) / 1024;
}

bool Medir(pid_t pid, Muestra& m) {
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
    return m.rss > 0;
}

bool Ejecutar(const std::string& programa, int segundos, Muestra& m) {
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
    const bool medido = vivo && Medir(pid, m);
    if (vivo) {
        kill(pid, SIGTERM);
        waitpid(pid, &estado, 0);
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
    std::printf("%-10s %-10s %-10s %-11s %-13s %s\n", "RSS MB", "anónima", "ficheros", "bibliotecas", "RSS/vacía",
                "programa");
    for (std::size_t p = 0; p < programas.size(); ++p) {
        std::vector<double> rss, anonima, ficheros, bibliotecas, razon;
        for (int r = 0; r < rondas; ++r) {
            const Muestra& m = muestras[p][std::size_t(r)];
            rss.push_back(m.rss);
            anonima.push_back(m.anonima);
            ficheros.push_back(m.ficheros);
            bibliotecas.push_back(m.bibliotecas);
            // Pair by pair: a round's figures were taken close together.
            razon.push_back(m.rss / muestras[0][std::size_t(r)].rss);
        }
        std::printf("%-10.1f %-10.1f %-10.1f %-11.0f %-13.3f %s\n", Mediana(rss), Mediana(anonima), Mediana(ficheros),
                    Mediana(bibliotecas), Mediana(razon), programas[p].c_str());
    }
    return 0;
}
