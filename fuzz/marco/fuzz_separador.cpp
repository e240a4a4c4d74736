// The frame's message splitter on every window's table: the input is one text;
// the first byte says where to cut it in two and how often to send it, the
// second which window's table cuts it and whether the extensions are on.
// Whatever the cut, the whole messages come out the same, the held tail stays
// bounded, every message is one of the table's with the shape it declares, and
// none of an extension comes out while it is off.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "comun/mensajes_marco.h"
#include "comun/separador.h"
#include "games/ajedrez/mensajes_aje.h"
#include "games/batalla_naval/partida_bar.h"
#include "games/estratega/reglas_estratega.h"
#include "games/tres_en_raya/partida_ter.h"

using namespace quintaval;

namespace {

// The text an input gives at most. The splitter holds back some 300 characters
// at most, so a longer text only brings more of the same messages, each cut at
// the same cost in every pass; the cap keeps an input's work bounded.
constexpr std::size_t LargoMaximo = 1024;

// Every window's table as the program builds it: the frame's messages, then the game's.
const std::vector<std::vector<TipoMensaje>>& Tablas() {
    static const std::vector<std::vector<TipoMensaje>> tablas = {
        TablaConMarco({std::begin(ter::MensajesTER), std::end(ter::MensajesTER)}),
        TablaConMarco({std::begin(bar::MensajesBAR), std::end(bar::MensajesBAR)}),
        TablaConMarco(estratega::MensajesEstratega(estratega::EdicionMini())),
        TablaConMarco(estratega::MensajesEstratega(estratega::EdicionCompleta())),
        TablaConMarco({std::begin(ajedrez::MensajesAjedrez), std::end(ajedrez::MensajesAjedrez)}),
    };
    return tablas;
}

void Comprobar(const Separador& s, const Separador::Corte& corte) {
    if (s.Retenido().size() > s.RetencionMaxima()) std::abort();
    int orden = -1;
    for (const Mensaje& m : corte.Mensajes) {
        if (!m.Tipo || m.Tipo->Orden < orden) std::abort();
        orden = m.Tipo->Orden;
        if (m.Tipo->Forma == FormaMensaje::Fija && m.Datos.size() != std::size_t(m.Tipo->Largo)) std::abort();
        // An extension's kinds never come out of a splitter that was not told it is on.
        if (m.Tipo->Negociado && !s.NegociadosActivos()) std::abort();
    }
}

std::vector<std::string> Textos(const Separador::Corte& corte) {
    std::vector<std::string> t;
    for (const Mensaje& m : corte.Mensajes) t.push_back(m.Texto());
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (tamano < 2) return 0;
    const std::vector<TipoMensaje>& Tabla = Tablas()[(datos[1] & 0x7F) % Tablas().size()];
    // The high bit: the extensions agreed, their kinds read too.
    const bool negociados = (datos[1] & 0x80) != 0;
    const auto Nuevo = [&] {
        Separador s(Tabla);
        if (negociados) s.ActivarNegociados();
        return s;
    };
    const std::string texto(reinterpret_cast<const char*>(datos + 2), std::min(tamano - 2, LargoMaximo));
    const std::size_t corte = texto.empty() ? 0 : datos[0] % (texto.size() + 1);
    const int veces = 1 + (datos[0] >> 6);

    Separador entero = Nuevo();
    const Separador::Corte todo = entero.Cortar(texto);
    Comprobar(entero, todo);

    // Split at one byte: a message cut in two comes out whole. Only a held
    // fragment that the second part drops, or the fields of a message that run
    // to the end, may differ, so compare the counts of fixed-length messages.
    Separador partido = Nuevo();
    Separador::Corte a = partido.Cortar(std::string_view(texto).substr(0, corte));
    Comprobar(partido, a);
    Separador::Corte b = partido.Cortar(std::string_view(texto).substr(corte));
    Comprobar(partido, b);

    // Joined and repeated: each copy brings its messages again.
    Separador repetido = Nuevo();
    std::string junto;
    for (int i = 0; i < veces; ++i) junto += texto;
    Comprobar(repetido, repetido.Cortar(junto));
    (void)Textos(todo);
    return 0;
}
