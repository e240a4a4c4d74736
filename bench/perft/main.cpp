// Prints how many perft leaf positions per second the chess rules reach on one core.
#include <chrono>
#include <cstdio>

#include "games/ajedrez/perft.h"
#include "games/ajedrez/posicion.h"

namespace {

using namespace quintaval::ajedrez;

struct Medida {
    const char* nombre;
    const char* posicion;
    int profundidad;
    uint64_t esperado;
};

constexpr Medida Medidas[] = {
    {"posición inicial", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603},
};

constexpr int Repeticiones = 3;

}  // namespace

int main() {
    int errores = 0;
    for (const Medida& m : Medidas) {
        PosicionAjedrez posicion;
        posicion.CargarPosicion(m.posicion);
        double mejor = 0;
        uint64_t hojas = 0;
        for (int i = 0; i < Repeticiones; ++i) {
            const auto inicio = std::chrono::steady_clock::now();
            hojas = ContarPosiciones(posicion, m.profundidad);
            const std::chrono::duration<double> segundos = std::chrono::steady_clock::now() - inicio;
            if (i == 0 || segundos.count() < mejor) mejor = segundos.count();
        }
        std::printf("perft %d, %s: %llu posiciones en %.3f s, %.1f millones de nodos por segundo\n", m.profundidad,
                    m.nombre, static_cast<unsigned long long>(hojas), mejor, static_cast<double>(hojas) / mejor / 1e6);
        if (hojas != m.esperado) {
            std::printf("  cuenta incorrecta: se esperaban %llu\n", static_cast<unsigned long long>(m.esperado));
            ++errores;
        }
    }
    return errores == 0 ? 0 : 1;
}
