/*
 * Keeps one process-wide list of games by address: the caller's descriptors must stay alive, and
 * readers get a sorted copy.
 */
#include "marco/juego.h"

#include <algorithm>

namespace quintaval {

namespace {
std::vector<const DescriptorJuego*>& Registro() {
    static std::vector<const DescriptorJuego*> registro;
    return registro;
}
}  // namespace

void RegistrarJuego(const DescriptorJuego& juego) {
    auto& registro = Registro();
    if (std::find(registro.begin(), registro.end(), &juego) == registro.end()) registro.push_back(&juego);
}

std::vector<const DescriptorJuego*> JuegosRegistrados() {
    std::vector<const DescriptorJuego*> juegos = Registro();
    // Stable, so games with equal Orden keep the order they were registered in.
    std::stable_sort(juegos.begin(), juegos.end(),
                     [](const DescriptorJuego* a, const DescriptorJuego* b) { return a->Orden < b->Orden; });
    return juegos;
}

}  // namespace quintaval
