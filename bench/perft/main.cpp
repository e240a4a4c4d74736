// Perft speed on one core on the five usual positions, beside Stockfish when it is installed and,
// given one, the perft program of another build: rounds taken in turn, the best time of each kept.
//
// banco_perft [--rondas N] [--menos N] [--antes PROGRAMA] [--stockfish PROGRAMA | --sin-stockfish] [--plazo S]
//   --rondas N     rounds (3)
//   --menos N      every depth N plies shallower, for a quick look
//   --antes        a `perft` program, run as `PROGRAMA PROFUNDIDAD "posición"`
//   --stockfish    Stockfish's program; by default `stockfish` on the PATH or in /usr/games
//   --plazo S      seconds a reference has for one count (300); one that takes longer is ended
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "games/ajedrez/perft.h"
#include "games/ajedrez/posicion.h"

namespace {

using namespace quintaval::ajedrez;
using Reloj = std::chrono::steady_clock;

// One position and its known results. The count for depth d is hojas[d - 1], and profundidad
// equals the size of hojas, so the full depth uses the last entry.
struct Medida {
    const char* nombre;
    const char* posicion;
    int profundidad;
    // Leaves by depth, from 1.
    std::vector<uint64_t> hojas;
};

// The shallowest entry has depth 5 and --menos is limited to 4, so at least depth 1 remains. A new
// entry with less depth would need that limit lowered.
const std::vector<Medida> Medidas = {
    {"posición inicial",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     6,
     {20, 400, 8902, 197281, 4865609, 119060324}},
    {"Kiwipete",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     5,
     {48, 2039, 97862, 4085603, 193690690}},
    {"posición 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 7, {14, 191, 2812, 43238, 674624, 11030083, 178633661}},
    {"posición 4",
     "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     6,
     {6, 264, 9467, 422333, 15833292, 706045033}},
    {"posición 5",
     "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
     5,
     {44, 1486, 62379, 2103487, 89941194}},
};

double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

// What a reference has to start and say it is ready; its counts get `--plazo`.
constexpr int PlazoArranqueMs = 10000;

// A child process with its standard input and output on pipes.
class Proceso {
public:
    // Success means the fork worked, not that the program was found: a failed exec shows up later
    // as output that ends at once and exit code 127.
    bool Lanzar(const std::vector<std::string>& argumentos) {
        int entrada[2];
        int salida[2];
        if (pipe(entrada) != 0) return false;
        if (pipe(salida) != 0) {
            close(entrada[0]);
            close(entrada[1]);
            return false;
        }
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            dup2(entrada[0], 0);
            dup2(salida[1], 1);
            // The originals are redundant after dup2. If the child kept its copy of entrada[1], it
            // would never see the end of its own input.
            close(entrada[0]);
            close(entrada[1]);
            close(salida[0]);
            close(salida[1]);
            std::vector<char*> argv;
            for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            // Leaves without running the exit handlers or flushing the stdio buffers copied from
            // the parent, which could print pending text twice.
            _exit(127);
        }
        // The parent drops the child's ends. With salida[1] still open here, read would never
        // report the end of the output.
        close(entrada[0]);
        close(salida[1]);
        escribir_ = entrada[1];
        leer_ = salida[0];
        return true;
    }
    ~Proceso() { Esperar(); }

    void Escribir(std::string_view texto) {
        while (!texto.empty() && escribir_ >= 0) {
            const ssize_t n = write(escribir_, texto.data(), texto.size());
            if (n <= 0) return;
            texto.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    // The next line without its end, by `fin`; nothing once the process has closed its
    // output or the time is up (then `Agotado`), and the process is ended.
    std::optional<std::string> Linea(Reloj::time_point fin) {
        for (;;) {
            if (const std::size_t corte = pendiente_.find('\n'); corte != std::string::npos) {
                std::string linea = pendiente_.substr(0, corte);
                pendiente_.erase(0, corte + 1);
                return linea;
            }
            const auto quedan = std::chrono::duration_cast<std::chrono::milliseconds>(fin - Reloj::now()).count();
            pollfd espera{leer_, POLLIN, 0};
            if (leer_ < 0 || quedan <= 0 || poll(&espera, 1, static_cast<int>(quedan)) != 1) {
                Agotado = leer_ >= 0;
                Matar();
                return std::nullopt;
            }
            char bloque[4096];
            const ssize_t n = read(leer_, bloque, sizeof bloque);
            if (n <= 0) {
                if (pendiente_.empty()) return std::nullopt;
                return std::exchange(pendiente_, std::string());
            }
            pendiente_.append(bloque, static_cast<std::size_t>(n));
        }
    }
    // The first line that starts with `inicio`, or nothing when the output ends or the time is up first.
    std::optional<std::string> Hasta(std::string_view inicio, Reloj::time_point fin) {
        while (std::optional<std::string> linea = Linea(fin)) {
            if (linea->rfind(inicio, 0) == 0) return linea;
        }
        return std::nullopt;
    }
    // Its exit status; -1 when it did not exit of itself within five seconds (it is then ended) or was killed.
    int Esperar() {
        if (escribir_ >= 0) close(escribir_);
        if (leer_ >= 0) close(leer_);
        escribir_ = leer_ = -1;
        int estado = 0;
        for (int i = 0; i < 100 && pid_ > 0; ++i) {
            if (waitpid(pid_, &estado, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Matar();
        return -1;
    }
    bool Agotado = false;

private:
    void Matar() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        if (escribir_ >= 0) close(escribir_);
        if (leer_ >= 0) close(leer_);
        escribir_ = leer_ = -1;
    }

    pid_t pid_ = -1;
    int escribir_ = -1;
    int leer_ = -1;
    // Bytes already read from the child but not yet returned as a line.
    std::string pendiente_;
};

struct Tiempo {
    double segundos = 0;
    uint64_t hojas = 0;
    // False until a run succeeds; the table then shows a dash and the count isn't checked.
    bool hecho = false;
};

void Guardar(Tiempo& mejor, double segundos, uint64_t hojas) {
    // Only the time keeps its best value: 1.2 s followed by 1.5 s stays at 1.2 s, while the leaf
    // count comes from the latest run.
    if (!mejor.hecho || segundos < mejor.segundos) mejor.segundos = segundos;
    mejor.hojas = hojas;
    mejor.hecho = true;
}

using Cuenta = std::optional<std::pair<double, uint64_t>>;  // seconds and leaves

// Stockfish kept open across the whole run, so that loading it is never timed.
class Stockfish {
public:
    bool Abrir(const std::string& programa) {
        if (!proceso_.Lanzar({programa})) return false;
        proceso_.Escribir("uci\n");
        const Reloj::time_point fin = Reloj::now() + std::chrono::milliseconds(PlazoArranqueMs);
        while (std::optional<std::string> linea = proceso_.Linea(fin)) {
            if (linea->rfind("id name ", 0) == 0) Nombre = linea->substr(8);
            if (*linea == "uciok") {
                proceso_.Escribir("setoption name Threads value 1\n");
                return Listo();
            }
        }
        return false;
    }
    // Nothing, with the reason in `motivo`, when it does not count within `plazo` seconds.
    Cuenta Perft(const char* posicion, int profundidad, int plazo, std::string& motivo) {
        if (!Listo()) {
            motivo = proceso_.Agotado ? "no ha dicho que esté listo en " + std::to_string(PlazoArranqueMs / 1000) + " s"
                                      : "ha terminado";
            return std::nullopt;
        }
        const std::string orden =
            "position fen " + std::string(posicion) + "\ngo perft " + std::to_string(profundidad) + "\n";
        const Reloj::time_point inicio = Reloj::now();
        proceso_.Escribir(orden);
        const std::optional<std::string> linea =
            proceso_.Hasta("Nodes searched:", inicio + std::chrono::seconds(plazo));
        const double segundos = Segundos(inicio);
        if (!linea) {
            motivo = proceso_.Agotado ? "no ha contado en " + std::to_string(plazo) + " s" : "ha terminado sin contar";
            return std::nullopt;
        }
        return std::pair{segundos, std::strtoull(linea->c_str() + std::strlen("Nodes searched:"), nullptr, 10)};
    }
    ~Stockfish() { proceso_.Escribir("quit\n"); }
    std::string Nombre = "Stockfish";

private:
    bool Listo() {
        proceso_.Escribir("isready\n");
        return proceso_.Hasta("readyok", Reloj::now() + std::chrono::milliseconds(PlazoArranqueMs)).has_value();
    }
    Proceso proceso_;
};

Cuenta PerftExterno(const std::string& programa, const char* posicion, int profundidad, int plazo,
                    std::string& motivo) {
    Proceso proceso;
    const Reloj::time_point inicio = Reloj::now();
    if (!proceso.Lanzar({programa, std::to_string(profundidad), posicion})) {
        motivo = "no se puede ejecutar";
        return std::nullopt;
    }
    const std::optional<std::string> linea = proceso.Linea(inicio + std::chrono::seconds(plazo));
    const int estado = proceso.Esperar();
    const double segundos = Segundos(inicio);
    if (!linea || estado != 0) {
        motivo = proceso.Agotado ? "no ha contado en " + std::to_string(plazo) + " s"
                 : estado != 0   ? "ha terminado con el estado " + std::to_string(estado)
                                 : "no ha escrito la cuenta";
        return std::nullopt;
    }
    return std::pair{segundos, std::strtoull(linea->c_str(), nullptr, 10)};
}

std::string BuscarStockfish() {
    const char* camino = std::getenv("PATH");
    std::string carpetas = camino != nullptr ? camino : "";
    carpetas += ":/usr/games";
    std::size_t inicio = 0;
    while (inicio <= carpetas.size()) {
        // The last folder has no colon after it, so npos is cut down to the length. With PATH as
        // "/bin" the text is 15 characters long: the folders span 0 to 4 and 5 to 15, and then
        // inicio becomes 16 and ends the loop.
        const std::size_t fin = std::min(carpetas.find(':', inicio), carpetas.size());
        const std::string programa = carpetas.substr(inicio, fin - inicio) + "/stockfish";
        // Empty entries are skipped; they would otherwise turn into "/stockfish" at the root.
        if (fin > inicio && access(programa.c_str(), X_OK) == 0) return programa;
        inicio = fin + 1;
    }
    return "";
}

// Padded to `ancho` characters, not bytes: the names have accents.
std::string Ajustar(std::string_view texto, std::size_t ancho) {
    std::size_t caracteres = 0;
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx and aren't counted.
    // "posición" is 9 bytes but 8 characters, so a width of 18 adds 10 spaces.
    for (const char c : texto) caracteres += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    std::string ajustado(texto);
    if (caracteres < ancho) ajustado.append(ancho - caracteres, ' ');
    return ajustado;
}

int Uso() {
    std::fprintf(stderr,
                 "Uso: banco_perft [--rondas N] [--menos N] [--antes PROGRAMA] "
                 "[--stockfish PROGRAMA | --sin-stockfish] [--plazo SEGUNDOS]\n");
    return 2;
}

// "1.23 s  4.5x": the time and how many times Stockfish's it is.
void Columna(const Tiempo& t, const Tiempo& referencia) {
    if (!t.hecho) {
        std::printf("  %16s", "-");
    } else if (referencia.hecho) {
        // 3 s against a reference of 2 s prints 1.50x. Each branch fills 16 columns after the
        // margin, which keeps the table aligned with its heading.
        std::printf("  %7.3f s %5.2fx", t.segundos, t.segundos / referencia.segundos);
    } else {
        std::printf("  %7.3f s %6s", t.segundos, "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A reference that dies is reported as missing figures, not by ending this program.
    signal(SIGPIPE, SIG_IGN);
    int rondas = 3;
    int menos = 0;
    int plazo = 300;
    std::string antes;
    std::string stockfish = BuscarStockfish();
    for (int i = 1; i < argc; ++i) {
        const std::string_view opcion = argv[i];
        const bool conValor = i + 1 < argc;
        if (opcion == "--rondas" && conValor) {
            rondas = std::atoi(argv[++i]);
        } else if (opcion == "--menos" && conValor) {
            menos = std::atoi(argv[++i]);
        } else if (opcion == "--plazo" && conValor) {
            plazo = std::atoi(argv[++i]);
        } else if (opcion == "--antes" && conValor) {
            antes = argv[++i];
        } else if (opcion == "--stockfish" && conValor) {
            stockfish = argv[++i];
        } else if (opcion == "--sin-stockfish") {
            stockfish.clear();
        } else {
            return Uso();
        }
    }
    if (rondas < 1 || menos < 0 || menos > 4 || plazo < 1 || plazo > 86400) return Uso();

    Stockfish referencia;
    bool conStockfish = !stockfish.empty() && referencia.Abrir(stockfish);
    if (!stockfish.empty() && !conStockfish) std::fprintf(stderr, "No se ha podido abrir %s.\n", stockfish.c_str());
    std::printf("Perft en un núcleo: el mejor tiempo de cada uno en %d %s por turnos.\n", rondas,
                rondas == 1 ? "ronda" : "rondas");
    std::printf("Referencia: %s\n", conStockfish ? (referencia.Nombre + " (" + stockfish + ")").c_str()
                                                 : "sin Stockfish (instálese el paquete stockfish)");
    if (!antes.empty()) std::printf("Antes: %s\n", antes.c_str());

    // The generator fills its tables on first use: not part of any count.
    (void)ContarPosiciones(PosicionAjedrez(), 1);
    const std::size_t cuantas = Medidas.size();
    std::vector<Tiempo> deStockfish(cuantas), deAntes(cuantas), deAhora(cuantas);
    // A reference that fails once is not asked again: it would most likely fail, or take as long, each time.
    int fallos = 0;
    const auto anotarFallo = [&](const char* quien, const Medida& m, int profundidad, const std::string& motivo) {
        std::fprintf(stderr, "%s, perft %d de «%s»: %s; sin más cifras suyas.\n", quien, profundidad, m.nombre,
                     motivo.c_str());
        ++fallos;
    };
    for (int ronda = 0; ronda < rondas; ++ronda) {
        for (std::size_t i = 0; i < cuantas; ++i) {
            const Medida& m = Medidas[i];
            const int profundidad = m.profundidad - menos;
            std::string motivo;
            if (conStockfish) {
                if (const Cuenta r = referencia.Perft(m.posicion, profundidad, plazo, motivo)) {
                    Guardar(deStockfish[i], r->first, r->second);
                } else {
                    anotarFallo(referencia.Nombre.c_str(), m, profundidad, motivo);
                    conStockfish = false;
                }
            }
            if (!antes.empty()) {
                if (const Cuenta r = PerftExterno(antes, m.posicion, profundidad, plazo, motivo)) {
                    Guardar(deAntes[i], r->first, r->second);
                } else {
                    anotarFallo(antes.c_str(), m, profundidad, motivo);
                    antes.clear();
                }
            }
            PosicionAjedrez posicion;
            posicion.CargarPosicion(m.posicion);
            const Reloj::time_point inicio = Reloj::now();
            const uint64_t hojas = ContarPosiciones(posicion, profundidad);
            Guardar(deAhora[i], Segundos(inicio), hojas);
        }
    }

    std::printf("\n%s %5s %12s  %16s  %16s  %16s  %10s\n", Ajustar("posición", 18).c_str(), "prof.", "nodos",
                "Stockfish", "antes", "ahora", "Mnodos/s");
    int errores = 0;
    for (std::size_t i = 0; i < cuantas; ++i) {
        const Medida& m = Medidas[i];
        const int profundidad = m.profundidad - menos;
        const uint64_t esperado = m.hojas[static_cast<std::size_t>(profundidad - 1)];
        std::printf("%s %5d %12llu", Ajustar(m.nombre, 18).c_str(), profundidad,
                    static_cast<unsigned long long>(esperado));
        Columna(deStockfish[i], Tiempo{});
        Columna(deAntes[i], deStockfish[i]);
        Columna(deAhora[i], deStockfish[i]);
        std::printf("  %10.1f\n", static_cast<double>(deAhora[i].hojas) / deAhora[i].segundos / 1e6);
        for (const auto& [quien, t] : {std::pair{"Stockfish", &deStockfish[i]}, std::pair{"antes", &deAntes[i]},
                                       std::pair{"ahora", &deAhora[i]}}) {
            if (t->hecho && t->hojas != esperado) {
                std::printf("  cuenta incorrecta (%s): %llu\n", quien, static_cast<unsigned long long>(t->hojas));
                ++errores;
            }
        }
    }
    return errores == 0 && fallos == 0 ? 0 : 1;
}
