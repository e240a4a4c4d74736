/*
 * Turns the naval battle's messages into text and back. Each encoder starts with its label's text
 * and appends fixed-width fields without separators; the decoders take the data without that
 * label, check lengths and ranges, and return an empty optional, or an error text for the fleet,
 * when something does not fit. Board numbers travel as single characters through Caracter and
 * Codigo, which must stay inverse. Whether an answer or an opening is true to the commitments is
 * not judged here.
 */
#include "games/batalla_naval/mensajes_bar.h"

#include <algorithm>

namespace quintaval::bar {

namespace {

// Every number on the wire is a character 40 above it.
int Codigo(char caracter) { return static_cast<unsigned char>(caracter) - 40; }

// Zero becomes '(' and 3 becomes '+'. Codigo reverses it; characters below '(' come out negative
// and fail the decoders' range checks.
char Caracter(int valor) { return static_cast<char>(valor + 40); }

}  // namespace

// The position in MensajesBAR is the label's value, so the table and the enum must keep the same
// order.
std::optional<EtiquetaBAR> EtiquetaDe(const Mensaje& mensaje) {
    for (std::size_t i = 0; i < std::size(MensajesBAR); ++i)
        if (mensaje.Es(MensajesBAR[i].Clave)) return static_cast<EtiquetaBAR>(i);
    return std::nullopt;
}

std::string CodificarListo() { return std::string(TextoEtiqueta(EtiquetaBAR::Listo)); }

std::string CodificarVictoria() { return std::string(TextoEtiqueta(EtiquetaBAR::HaGanado)); }

std::string CodificarFlota(const ReglasBAR& reglas) {
    std::string s(TextoEtiqueta(EtiquetaBAR::Flota));
    for (int i = 1; i <= NumBarcos; ++i) {
        // Ship numbers are sent 10 higher, so ship 1 is 11 and travels as character 51, '3'.
        // DecodificarFlota takes the 10 off again.
        s += Caracter(10 + i);
        for (int j = 1; j <= 4; ++j) s += Caracter(reglas.Barcos()[size_t(i)].Coor[size_t(j)]);
    }
    return s;
}

std::string CodificarDisparo(int c, int r, bool impacto) {
    std::string s(TextoEtiqueta(EtiquetaBAR::Disparo));
    s += Caracter(c);
    s += Caracter(r);
    s += impacto ? 'I' : 'A';
    return s;
}

std::optional<InformeDisparo> DecodificarDisparo(std::string_view p) {
    // A minimum, unlike the exact lengths of the fair play messages: characters after the report
    // are ignored.
    if (p.size() < LargoInforme) return {};
    const InformeDisparo informe{Codigo(p[0]), Codigo(p[1]), p[2] == 'I'};
    if (!ReglasBAR::EnTablero(informe.Col, informe.Fila) || (p[2] != 'A' && p[2] != 'I')) return {};
    return informe;
}

// ---- Fair play ----

namespace {

std::string TextoCasilla(const CasillaAbierta& a) {
    std::string t(1, a.Barco ? '1' : '0');
    t += TextoSal(a.SalCasilla);
    return t;
}

// One character for ship or water, then the salt's text. The length is tested first, so d[0]
// exists.
std::optional<CasillaAbierta> LeerCasilla(std::string_view d) {
    if (d.size() != std::size_t(LargoCasillaAbierta) || (d[0] != '0' && d[0] != '1')) return {};
    const auto sal = LeerSal(d.substr(1));
    if (!sal) return {};
    return CasillaAbierta{d[0] == '1', *sal};
}

}  // namespace

std::string CodificarCompromisos(const std::array<std::string, NumCasillas>& compromisos) {
    std::string s(TextoEtiqueta(EtiquetaBAR::Compromisos));
    // Nothing separates the commitments, so each must have exactly LargoTextoCompromiso
    // characters, and their order is that of IndiceCasilla.
    for (const std::string& c : compromisos) s += c;
    return s;
}

std::optional<std::array<std::string, NumCasillas>> DecodificarCompromisos(std::string_view d) {
    if (d.size() != std::size_t(LargoCompromisos)) return {};
    std::array<std::string, NumCasillas> compromisos;
    for (std::size_t i = 0; i < compromisos.size(); ++i) {
        const std::string_view c = d.substr(i * LargoTextoCompromiso, LargoTextoCompromiso);
        // One malformed commitment rejects the whole message, so no partly filled sea is returned.
        if (!EsCompromiso(c)) return {};
        compromisos[i] = std::string(c);
    }
    return compromisos;
}

std::string CodificarTiro(int c, int r) {
    std::string s(TextoEtiqueta(EtiquetaBAR::Tiro));
    s += Caracter(c);
    s += Caracter(r);
    return s;
}

// Yields column, then row, both already inside the board.
std::optional<std::array<int, 2>> DecodificarTiro(std::string_view d) {
    if (d.size() != std::size_t(LargoTiro)) return {};
    const std::array<int, 2> celda{Codigo(d[0]), Codigo(d[1])};
    if (!ReglasBAR::EnTablero(celda[0], celda[1])) return {};
    return celda;
}

std::string CodificarRespuesta(const RespuestaTiro& r) {
    std::string s(TextoEtiqueta(EtiquetaBAR::Respuesta));
    s += Caracter(r.Col);
    s += Caracter(r.Fila);
    s += static_cast<char>(r.Resultado);
    s += TextoCasilla(r.Abierta);
    const bool hundido = r.Resultado == ResultadoTiro::Hundido;
    // Ship and ends are always written, as zeros unless sunk, so the length does not depend on the
    // result.
    s += static_cast<char>('0' + (hundido ? r.Barco : 0));
    for (int j = 1; j <= 4; ++j) s += Caracter(hundido ? r.Coor[size_t(j)] : 0);
    return s;
}

// Layout: column, row, result, opened cell, ship digit, four coordinates. Whether the ends form a
// ship of the right length is left to ComprobadorFlota::Respuesta.
std::optional<RespuestaTiro> DecodificarRespuesta(std::string_view d) {
    if (d.size() != std::size_t(LargoRespuesta)) return {};
    RespuestaTiro r;
    r.Col = Codigo(d[0]);
    r.Fila = Codigo(d[1]);
    if (!ReglasBAR::EnTablero(r.Col, r.Fila)) return {};
    if (d[2] != 'A' && d[2] != 'I' && d[2] != 'H') return {};
    r.Resultado = static_cast<ResultadoTiro>(d[2]);
    const auto abierta = LeerCasilla(d.substr(3, LargoCasillaAbierta));
    if (!abierta) return {};
    r.Abierta = *abierta;
    const std::size_t resto = 3 + std::size_t(LargoCasillaAbierta);
    const char barco = d[resto];
    if (r.Resultado != ResultadoTiro::Hundido) {
        // Ship 0 and four zero coordinates, as the encoder writes them; anything else would carry
        // ship data with an answer that claims no sinking.
        if (d.substr(resto) != "0((((") return {};
        return r;
    }
    // Keeps the number within 1 to NumBarcos before it is used as an index.
    if (barco < '1' || barco > '0' + NumBarcos) return {};
    r.Barco = barco - '0';
    for (int j = 1; j <= 4; ++j) {
        r.Coor[size_t(j)] = Codigo(d[resto + size_t(j)]);
        if (r.Coor[size_t(j)] < 1 || r.Coor[size_t(j)] > Lado) return {};
    }
    return r;
}

std::string CodificarApertura(const std::array<CasillaAbierta, NumCasillas>& casillas) {
    std::string s(TextoEtiqueta(EtiquetaBAR::Apertura));
    for (const CasillaAbierta& a : casillas) s += TextoCasilla(a);
    return s;
}

// Cells come in IndiceCasilla order, the same as the commitments that Auditar opens them against.
std::optional<std::array<CasillaAbierta, NumCasillas>> DecodificarApertura(std::string_view d) {
    if (d.size() != std::size_t(LargoApertura)) return {};
    std::array<CasillaAbierta, NumCasillas> casillas;
    for (std::size_t i = 0; i < casillas.size(); ++i) {
        const auto a = LeerCasilla(d.substr(i * LargoCasillaAbierta, LargoCasillaAbierta));
        if (!a) return {};
        casillas[i] = *a;
    }
    return casillas;
}

// Reads five characters per ship, its number and both ends, and accepts the ships in any order.
// Each must appear once, straight, ordered and of its own length.
std::variant<FlotaRival, std::string> DecodificarFlota(std::string_view d) {
    FlotaRival flota;
    std::array<bool, NumBarcos + 1> visto{};
    std::array<std::array<int, Lado + 1>, Lado + 1> ocupada{};
    int numbarco = 0;
    int k = 0;
    int j = 0;
    std::array<int, 5> coor{};
    // Captures by reference, so the text shows the counters at the moment of failure. A bad third
    // ship gives k = 2 and j = 4, hence 2 * 5 + 4 = 14.
    auto Error = [&]() {
        const std::string_view mostrado = d.substr(0, std::min<size_t>(d.size(), LargoFlota));
        return "Error. Datos actuales: " + std::string(mostrado) + " numbarco = " + std::to_string(numbarco) +
               " recibidos: 0, colocando = Falso, Limpiando = Falso Contadores: " + std::to_string(k) + "; " +
               std::to_string(j) + "; " + std::to_string(k * 5 + j) + ". Coor: " + std::to_string(coor[1]) + "; " +
               std::to_string(coor[2]) + "; " + std::to_string(coor[3]) + "; " + std::to_string(coor[4]);
    };
    if (d.size() < size_t(LargoFlota)) return Error();
    for (k = 0; k < NumBarcos; ++k) {
        const size_t base = size_t(5 * k);
        j = 0;
        numbarco = Codigo(d[base]);
        coor = {};
        for (j = 1; j <= 4; ++j) coor[size_t(j)] = Codigo(d[base + size_t(j)]);
        // The loop leaves j at 5; this puts it back on the last coordinate read, for the error
        // text.
        j = 4;
        const int propio = numbarco - 10;
        // The range is tested before visto is indexed. NumBarcos records without a repeat also
        // mean that no ship is left out.
        if (propio < 1 || propio > NumBarcos || visto[size_t(propio)]) return Error();
        for (int n = 1; n <= 4; ++n)
            if (coor[size_t(n)] < 1 || coor[size_t(n)] > Lado) return Error();
        const bool recto = coor[1] == coor[3] || coor[2] == coor[4];
        const bool ordenado = coor[1] <= coor[3] && coor[2] <= coor[4];
        if (!recto || !ordenado || (coor[3] - coor[1]) + (coor[4] - coor[2]) + 1 != LargoBarco(propio)) return Error();
        // Ships sharing a cell could never all be sunk.
        for (int x = coor[1]; x <= coor[3]; ++x)
            for (int y = coor[2]; y <= coor[4]; ++y)
                if (ocupada[size_t(x)][size_t(y)]++ != 0) return Error();
        visto[size_t(propio)] = true;
        flota.Coor[size_t(propio)] = coor;
    }
    return flota;
}

}  // namespace quintaval::bar
