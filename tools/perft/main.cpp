// perft PROFUNDIDAD ["posición"] [--divide]: counts the leaf positions of the move tree.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "games/ajedrez/perft.h"
#include "games/ajedrez/posicion.h"

namespace {

// Parses the command line, loads an optional position and prints either one leaf count or a count
// per branch followed by their sum. Arguments are read in a single pass: the first one other than
// --divide must be the depth and the next is the position text. The exit status is 2 for bad
// usage, 1 when the position does not load and 0 otherwise.
constexpr int ProfundidadMaxima = 12;

int Uso() {
    std::fprintf(stderr,
                 "Uso: perft PROFUNDIDAD [\"posición FEN o del programa\"] [--divide]\n"
                 "Sin posición se cuenta desde la posición inicial.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quintaval::ajedrez;
    // -1 means no depth read yet; accepted depths start at 0, so the sign alone tells the states
    // apart.
    int profundidad = -1;
    bool desglosar = false;
    std::string texto;
    bool hayTexto = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argumento = argv[i];
        if (argumento == "--divide") {
            desglosar = true;
        } else if (profundidad < 0) {
            char* fin = nullptr;
            const long valor = std::strtol(argv[i], &fin, 10);
            // Rejects text without digits, trailing characters as in "5x", and out-of-range
            // values; strtol saturates on overflow, so huge numbers fail the range test too.
            if (fin == argv[i] || *fin != '\0' || valor < 0 || valor > ProfundidadMaxima) {
                std::fprintf(stderr, "Profundidad no válida: %s (de 0 a %d).\n", argv[i], ProfundidadMaxima);
                return 2;
            }
            profundidad = static_cast<int>(valor);
        } else if (!hayTexto) {
            texto = argumento;
            hayTexto = true;
        } else {
            return Uso();
        }
    }
    if (profundidad < 0) return Uso();

    PosicionAjedrez posicion;
    if (hayTexto) {
        const ResultadoCarga carga = posicion.CargarPosicion(texto);
        if (!carga.Cargada) {
            std::fprintf(stderr, "%s\n", carga.Motivo.c_str());
            return 1;
        }
    }
    if (!desglosar) {
        std::printf("%llu\n", static_cast<unsigned long long>(ContarPosiciones(posicion, profundidad)));
        return 0;
    }
    unsigned long long total = 0;
    for (const RamaPerft& rama : DesglosarPosiciones(posicion, profundidad)) {
        std::printf("%s: %llu\n", rama.Jugada.c_str(), static_cast<unsigned long long>(rama.Posiciones));
        total += rama.Posiciones;
    }
    std::printf("\nJugadas: total %llu\n", total);
    return 0;
}
