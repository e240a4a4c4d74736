/*
 * Writes chess messages as a keyword followed by data, and reads them back into typed values.
 * EtiquetaDe identifies a message by its place in MensajesAjedrez, and the matching decoder then
 * works on the data alone, without the keyword. Moves and turns are rebuilt field by field and
 * give nullopt if a needed value is missing or out of range, while a file name is accepted as it
 * comes and merely shortened. No state is kept between calls.
 */
#include "games/ajedrez/mensajes_aje.h"

#include <iterator>
#include <vector>

#include "comun/texto_vb.h"

namespace quintaval::ajedrez {

namespace {

constexpr std::size_t LargoFichero = 255;

std::vector<std::string_view> PartirEnEspacios(std::string_view texto) {
    std::vector<std::string_view> campos;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t espacio = texto.find(' ', inicio);
        if (espacio == std::string_view::npos) {
            // The text after the last space is a field even when empty, so "0 1 " gives three
            // fields, as "0 1 1" does.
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
    if (!numero || *numero < minimo || *numero > maximo) return std::nullopt;
    const int valor = static_cast<int>(*numero);
    // Comparing with the original number catches a lost fraction: 1.5 becomes 1 and is refused,
    // while 3.0 stays equal and passes.
    if (valor != *numero) return std::nullopt;
    return static_cast<int16_t>(valor);
}

}  // namespace

std::optional<EtiquetaAjedrez> EtiquetaDe(const Mensaje& mensaje) {
    // The position in the table becomes the enum value. The static_assert beside the table
    // compares only the sizes, so a reordering must be made in both places.
    for (std::size_t i = 0; i < std::size(MensajesAjedrez); ++i)
        if (mensaje.Es(MensajesAjedrez[i].Clave)) return static_cast<EtiquetaAjedrez>(i);
    return std::nullopt;
}

// The data is appended unchanged, with no separator or end mark added; without data the result is
// the bare keyword, which is the full form of messages such as "JMate|".
std::string Codificar(EtiquetaAjedrez etiqueta, std::string_view datos) {
    std::string texto(TextoEtiqueta(etiqueta));
    texto += datos;
    return texto;
}

// Only the form and ranges are checked here. Whether the piece may make the move is decided later
// against the board, in PartidaAje::RecibirJugada.
std::optional<JugadaRecibida> DecodificarJugada(std::string_view datos) {
    const std::vector<std::string_view> campos = PartirEnEspacios(datos);
    if (campos.size() < 6) return std::nullopt;
    int16_t coordenadas[4]{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<int16_t> valor = Entero(campos[i], 1, 8);
        if (!valor) return std::nullopt;
        coordenadas[i] = *valor;
    }
    const std::optional<int16_t> promocion = Entero(campos[5], 0, 5);
    if (!promocion || *promocion == 1) return std::nullopt;
    JugadaRecibida jugada;
    jugada.Origen = {coordenadas[0], coordenadas[1]};
    jugada.Destino = {coordenadas[2], coordenadas[3]};
    jugada.Promocion = *promocion;
    return jugada;
}

std::string CodificarJugada(Casilla origen, Casilla destino, bool alPaso, int promocion) {
    // The order of the fields must match the indexes DecodificarJugada reads: origin column and
    // row, target column and row, the en-passant word, then the promotion at index 5.
    return Codificar(EtiquetaAjedrez::Jugada, std::to_string(origen.Col) + " " + std::to_string(origen.Fila) + " " +
                                                  std::to_string(destino.Col) + " " + std::to_string(destino.Fila) +
                                                  " " + (alPaso ? "True" : "False") + " " + std::to_string(promocion));
}

std::optional<TurnosRecibidos> DecodificarTurnos(std::string_view datos) {
    const std::vector<std::string_view> campos = PartirEnEspacios(datos);
    // A short message is refused before the loop indexes the fields; extra fields are ignored.
    if (campos.size() < 3) return std::nullopt;
    int16_t valores[3]{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<int16_t> valor = Entero(campos[i], 0, 1);
        if (!valor) return std::nullopt;
        valores[i] = *valor;
    }
    return TurnosRecibidos{valores[0], valores[1], valores[2]};
}

// White held by player 1, Black to move and player 0 on turn gives "cargpturnos|1 1 0".
std::string CodificarTurnos(const TurnosRecibidos& t) {
    return Codificar(
        EtiquetaAjedrez::CargPTurnos,
        std::to_string(t.JugadorBlancas) + " " + std::to_string(t.ColorMueve) + " " + std::to_string(t.TurnoActual));
}

std::string DecodificarFichero(std::string_view datos) {
    if (datos.size() <= LargoFichero) return std::string(datos);
    // The limit counts bytes, not characters. If a two-byte letter occupies bytes 254 and 255,
    // byte 255 is a continuation, so the cut moves to 254 and the name keeps 254 bytes.
    std::size_t corte = LargoFichero;
    // Never split a UTF-8 sequence: back up over continuation bytes.
    while (corte > 0 && (static_cast<unsigned char>(datos[corte]) & 0xC0) == 0x80) --corte;
    return std::string(datos.substr(0, corte));
}

}  // namespace quintaval::ajedrez
