/*
 * Turns chess moves, turn assignments and file names into tagged text and back, and rejoins
 * messages that arrive cut. Recomponer puts the remainder held from the last call before the new
 * text and returns what can be handled now; an unfinished tail stays in retenido_, so pieces must
 * be passed in the order they arrive. DatosDe gives the data behind a tag, and the move and turn
 * decoders split such data at spaces, check each value they use and return nullopt when one is
 * missing or out of range.
 */
#include "games/ajedrez/mensajes.h"

#include <vector>

#include "comun/texto_vb.h"

namespace quintaval::ajedrez {

namespace {

constexpr std::size_t kLargoFichero = 255;

// The fields are views into texto, so that text must outlive them. Two spaces in a row give an
// empty field, and an empty text gives one empty field rather than none, so the count alone does
// not show that data came.
std::vector<std::string_view> PartirEnEspacios(std::string_view texto) {
    std::vector<std::string_view> campos;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t espacio = texto.find(' ', inicio);
        if (espacio == std::string_view::npos) {
            campos.push_back(texto.substr(inicio));
            return campos;
        }
        campos.push_back(texto.substr(inicio, espacio - inicio));
        inicio = espacio + 1;
    }
}

// A whole number at the start of the field within [minimo, maximo]; fractions are refused.
std::optional<int16_t> Entero(std::string_view campo, int minimo, int maximo) {
    const std::optional<double> numero = LeerNumeroInicial(campo);
    // The range is tested before the conversion to int, which would be undefined for a number too
    // large for it. With limits 1 and 8, 9 stops here, while 2.5 passes and is refused below
    // because its whole part, 2, differs from it.
    if (!numero || *numero < minimo || *numero > maximo) return std::nullopt;
    const int valor = static_cast<int>(*numero);
    if (valor != *numero) return std::nullopt;
    return static_cast<int16_t>(valor);
}

}  // namespace

// The result is a view that runs to the end of texto, so it may include later messages. It is
// empty both when the tag is absent and when nothing follows it.
std::string_view DatosDe(std::string_view texto, EtiquetaAjedrez e) {
    // After the tag where it stands: a tag joined behind another message keeps its data.
    const std::string_view etiqueta = TextoEtiqueta(e);
    const std::size_t donde = texto.find(etiqueta);
    if (donde == std::string_view::npos) return {};
    return texto.substr(donde + etiqueta.size());
}

std::optional<JugadaRecibida> DecodificarJugada(std::string_view datos) {
    const std::vector<std::string_view> campos = PartirEnEspacios(datos);
    // Fields beyond the sixth are ignored, not refused.
    if (campos.size() < 6) return std::nullopt;
    int16_t coordenadas[4]{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<int16_t> valor = Entero(campos[i], 1, 8);
        if (!valor) return std::nullopt;
        coordenadas[i] = *valor;
    }
    const std::optional<int16_t> promocion = Entero(campos[5], 0, 5);
    // 0 stands for no promotion and 2 to 5 for rook, knight, bishop and queen; 1 is the pawn's own
    // code.
    if (!promocion || *promocion == 1) return std::nullopt;
    JugadaRecibida jugada;
    jugada.Origen = {coordenadas[0], coordenadas[1]};
    jugada.Destino = {coordenadas[2], coordenadas[3]};
    jugada.Promocion = *promocion;
    return jugada;
}

std::string CodificarJugada(Casilla origen, Casilla destino, bool alPaso, int promocion) {
    return std::string(TextoEtiqueta(EtiquetaAjedrez::Jugada)) + std::to_string(origen.Col) + " " +
           std::to_string(origen.Fila) + " " + std::to_string(destino.Col) + " " + std::to_string(destino.Fila) +
           " " + (alPaso ? "True" : "False") + " " + std::to_string(promocion);
}

// Checks each value by itself; whether the three agree with one another is left to the caller.
std::optional<TurnosRecibidos> DecodificarTurnos(std::string_view datos) {
    const std::vector<std::string_view> campos = PartirEnEspacios(datos);
    if (campos.size() < 3) return std::nullopt;
    int16_t valores[3]{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<int16_t> valor = Entero(campos[i], 0, 1);
        if (!valor) return std::nullopt;
        valores[i] = *valor;
    }
    return TurnosRecibidos{valores[0], valores[1], valores[2]};
}

std::string CodificarTurnos(const TurnosRecibidos& t) {
    return std::string(TextoEtiqueta(EtiquetaAjedrez::CargPTurnos)) + std::to_string(t.JugadorBlancas) + " " +
           std::to_string(t.ColorMueve) + " " + std::to_string(t.TurnoActual);
}

std::string DecodificarFichero(std::string_view datos) {
    if (datos.size() <= kLargoFichero) return std::string(datos);
    std::size_t corte = kLargoFichero;
    // Never split a UTF-8 sequence: back up over continuation bytes.
    while (corte > 0 && (static_cast<unsigned char>(datos[corte]) & 0xC0) == 0x80) --corte;
    return std::string(datos.substr(0, corte));
}

namespace {

// Whether the data of a message with `campos` space-separated fields is all there.
bool CamposCompletos(std::string_view datos, std::size_t campos) {
    const std::vector<std::string_view> partes = PartirEnEspacios(datos);
    // The count is tested first so that the index is valid. "5 2 5 4 False " already splits into
    // six fields, but the last is empty: the promotion has not arrived yet.
    return partes.size() >= campos && !partes[campos - 1].empty();
}

}  // namespace

std::string RecomposicionAjedrez::Recomponer(std::string_view recibido) {
    std::string texto = std::move(retenido_);
    // A moved-from string has an unspecified value, so it is emptied explicitly; otherwise old
    // text could be joined again on the next call.
    retenido_.clear();
    texto += recibido;
    // Past the limit everything is handed on and nothing is held, so a message that never
    // completes cannot make the held text grow without end.
    if (texto.size() > kMaximo) return texto;

    // The last tag of the text decides whether its message may still be incomplete.
    std::size_t ultimo = std::string_view::npos;
    EtiquetaAjedrez cual = EtiquetaAjedrez::Jugada;
    for (std::size_t i = 0; i < kEtiquetasAjedrez.size(); ++i) {
        const std::size_t donde = texto.rfind(kEtiquetasAjedrez[i]);
        if (donde != std::string::npos && (ultimo == std::string::npos || donde > ultimo)) {
            ultimo = donde;
            // The index is used as the enum value, so the tag list must keep the order of
            // EtiquetaAjedrez.
            cual = static_cast<EtiquetaAjedrez>(i);
        }
    }
    std::size_t finMensaje = 0;
    if (ultimo != std::string::npos) {
        const std::size_t datos = ultimo + TextoEtiqueta(cual).size();
        const std::string_view resto = std::string_view(texto).substr(datos);
        std::size_t campos = 0;
        if (cual == EtiquetaAjedrez::Jugada) campos = 6;
        if (cual == EtiquetaAjedrez::CargPTurnos) campos = 3;
        if (campos > 0 && !CamposCompletos(resto, campos)) {
            // Held from its tag on, so the next piece completes it: "JUG|5 2 5" waits here, and "
            // 4 False 0" then makes the full move. Messages before it are returned at once.
            retenido_ = texto.substr(ultimo);
            return texto.substr(0, ultimo);
        }
        // A file name or a position runs to the end of the text: nothing after it is a tag.
        if (cual == EtiquetaAjedrez::CargPartida || cual == EtiquetaAjedrez::DatosPartida) return texto;
        // This is where the last tag's data starts, so the search for a cut tag below cannot reach
        // back into a tag already recognised.
        finMensaje = datos;
    }
    // A tag cut at the very end of the text.
    for (std::size_t largo = 12; largo >= 1; --largo) {
        if (largo > texto.size() - finMensaje) continue;
        const std::string_view cola = std::string_view(texto).substr(texto.size() - largo);
        for (const std::string_view etiqueta : kEtiquetasAjedrez) {
            // Longer tails are tried first so that the whole fragment is held: for "SolTablasS",
            // trying one letter first would match "S" and let "SolTablas" through. Complete tags
            // are excluded by the size test.
            if (etiqueta.size() > largo && etiqueta.substr(0, largo) == cola) {
                // cola views texto, so it is copied before texto is shortened.
                retenido_ = std::string(cola);
                texto.resize(texto.size() - largo);
                return texto;
            }
        }
    }
    return texto;
}

}  // namespace quintaval::ajedrez
