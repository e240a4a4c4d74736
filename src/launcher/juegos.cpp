/*
 * Pairs each game's name in the list with a function that builds its window.
 */
#include "launcher/juegos.h"

#include "games/ajedrez/form_aje.h"
#include "games/batalla_naval/form_bar.h"
#include "games/estratega/form_estratega.h"
#include "games/tres_en_raya/form_ter.h"

namespace quintaval {

namespace {
// Every instance has the same signature, so windows of different classes fit in one table.
template <typename Ventana>
VentanaJuego* Crear(Programa& programa, Dialogos& dialogos, VentanaJuego::AlCerrar alCerrar) {
    return new Ventana(programa, dialogos, std::move(alCerrar));
}
}  // namespace

const std::vector<Juego>& TablaJuegos() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Juego> tabla = {
        {QStringLiteral("TRES EN RAYA"), Crear<FormTER>},
        {QStringLiteral("BATALLA NAVAL"), Crear<FormBAR>},
        {QStringLiteral("Mini-Estratega"), Crear<FormMES>},
        {QStringLiteral("Estratega"), Crear<FormEST>},
        {QStringLiteral("Ajedrez"), Crear<FormAje>},
    };
    return tabla;
}

}  // namespace quintaval
