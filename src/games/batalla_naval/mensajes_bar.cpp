#include "games/batalla_naval/mensajes_bar.h"

#include <algorithm>

namespace quintaval::bar {

namespace {

// Every number on the wire is a character 40 above it.
int Codigo(char caracter) { return static_cast<unsigned char>(caracter) - 40; }

char Caracter(int valor) { return static_cast<char>(valor + 40); }

}  // namespace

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
    if (p.size() < LargoInforme) return {};
    const InformeDisparo informe{Codigo(p[0]), Codigo(p[1]), p[2] == 'I'};
    if (!ReglasBAR::EnTablero(informe.Col, informe.Fila) || (p[2] != 'A' && p[2] != 'I')) return {};
    return informe;
}

std::variant<FlotaRival, std::string> DecodificarFlota(std::string_view d) {
    FlotaRival flota;
    std::array<bool, NumBarcos + 1> visto{};
    std::array<std::array<int, Lado + 1>, Lado + 1> ocupada{};
    int numbarco = 0;
    int k = 0;
    int j = 0;
    std::array<int, 5> coor{};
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
        j = 4;
        const int propio = numbarco - 10;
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
