/*
 * Answers shots from a committed fleet and checks the other player's answers against his
 * commitments. On the answering side FlotaSecreta::De turns the rules' board into salted cells,
 * Compromisos derives the commitments from them, and ResponderTiro opens one of those cells per
 * shot. On the checking side Guardar has to come first, since Respuesta and Auditar refuse to work
 * without commitments. Respuesta judges one answer by what is known so far and stores it; Auditar
 * replays the stored answers once the whole sea is open.
 */
#include "games/batalla_naval/juego_limpio_bar.h"

#include <algorithm>
#include <numeric>

#include "comun/texto_vb.h"

namespace quintaval::bar {

namespace {

// Also feeds ContextoCasilla, so changing this format changes what the commitments are bound to.
std::string Nombre(int c, int r) { return LetraColumna(c) + std::to_string(r); }

int CeldasDeFlota() {
    int n = 0;
    for (int i = 1; i <= NumBarcos; ++i) n += LargoBarco(i);
    return n;
}

// A sunk ship's ends: ordered, straight, inside the sea, of its slot's length.
bool SegmentoDe(int barco, const std::array<int, 5>& coor) {
    // Coor holds column and row of one end in 1 and 2, of the other in 3 and 4; 0 is unused. The
    // range test also protects Respuesta, which indexes abiertas_ with these values.
    for (int j = 1; j <= 4; ++j)
        if (coor[size_t(j)] < 1 || coor[size_t(j)] > Lado) return false;
    const bool recto = coor[1] == coor[3] || coor[2] == coor[4];
    const bool ordenado = coor[1] <= coor[3] && coor[2] <= coor[4];
    // In a straight ship one difference is zero, so the sum plus one is the cell count: (2, 3) to
    // (2, 6) gives 0 + 3 + 1 = 4.
    return recto && ordenado && (coor[3] - coor[1]) + (coor[4] - coor[2]) + 1 == LargoBarco(barco);
}

// A box test is enough for a straight ship, but the ends must be ordered, so Respuesta calls
// SegmentoDe first.
bool Contiene(const std::array<int, 5>& coor, int c, int r) {
    return c >= coor[1] && c <= coor[3] && r >= coor[2] && r <= coor[4];
}

// The ships of a sea, each the cells that touch one another, even at a corner:
// by cell, the ship's number (from 0), -1 for water.
struct Componentes {
    std::array<int, NumCasillas> De{};
    std::vector<std::vector<int>> Celdas;
};

// Flood fill over the eight neighbours. Numbers follow each ship's lowest cell index, and each
// list ends up sorted.
Componentes Agrupar(const std::array<bool, NumCasillas>& barcos) {
    Componentes g;
    g.De.fill(-1);
    for (int inicio = 0; inicio < NumCasillas; ++inicio) {
        if (!barcos[size_t(inicio)] || g.De[size_t(inicio)] >= 0) continue;
        const int id = int(g.Celdas.size());
        std::vector<int> celdas{inicio};
        // A cell is numbered before it is queued, here and below, so it can enter the list just
        // once.
        g.De[size_t(inicio)] = id;
        // The list doubles as the queue and grows inside the loop; an index survives the
        // reallocations of push_back, an iterator would not.
        for (std::size_t k = 0; k < celdas.size(); ++k) {
            // The inverse of IndiceCasilla: index Lado + 2 is column 2, row 3.
            const int c = celdas[k] / Lado + 1;
            const int r = celdas[k] % Lado + 1;
            for (int x = c - 1; x <= c + 1; ++x)
                for (int y = r - 1; y <= r + 1; ++y) {
                    if (!ReglasBAR::EnTablero(x, y)) continue;
                    const int i = IndiceCasilla(x, y);
                    if (!barcos[size_t(i)] || g.De[size_t(i)] >= 0) continue;
                    g.De[size_t(i)] = id;
                    celdas.push_back(i);
                }
        }
        // Sorted by column, then row, which puts a straight ship's ends at front and back;
        // ComprobarFlota and Auditar compare these lists directly.
        std::sort(celdas.begin(), celdas.end());
        g.Celdas.push_back(std::move(celdas));
    }
    return g;
}

}  // namespace

std::string ContextoCasilla(int c, int r) { return "BAR " + Nombre(c, r); }

FlotaSecreta FlotaSecreta::De(const ReglasBAR& reglas) {
    FlotaSecreta f;
    for (int c = 1; c <= Lado; ++c)
        for (int r = 1; r <= Lado; ++r) {
            const int codigo = reglas.Tablero()[size_t(c)][size_t(r)];
            // Board codes outside 1 to NumBarcos count as water. Water gets a salt too: with just
            // two possible values, an unsalted commitment could be read by trying both.
            f.Casillas[size_t(IndiceCasilla(c, r))] = {codigo >= 1 && codigo <= NumBarcos, NuevaSal()};
        }
    return f;
}

std::array<std::string, NumCasillas> FlotaSecreta::Compromisos() const {
    std::array<std::string, NumCasillas> compromisos;
    for (int c = 1; c <= Lado; ++c)
        for (int r = 1; r <= Lado; ++r) {
            const CasillaAbierta& a = En(c, r);
            compromisos[size_t(IndiceCasilla(c, r))] =
                Compromiso(ContextoCasilla(c, r), ValorCasilla(a.Barco), a.SalCasilla);
        }
    return compromisos;
}

// The board and the secret must describe the same fleet, or the result would contradict the
// opening and the other side's Respuesta would reject it.
RespuestaTiro ResponderTiro(const ReglasBAR& reglas, const FlotaSecreta& secreto, int c, int r, bool hundio) {
    RespuestaTiro t;
    t.Col = c;
    t.Fila = r;
    t.Abierta = secreto.En(c, r);
    const int k = reglas.Tablero()[size_t(c)][size_t(r)];
    if (k < 1 || k > NumBarcos) return t;
    t.Resultado = hundio ? ResultadoTiro::Hundido : ResultadoTiro::Tocado;
    // Which ship it was and where it lies is told on sinking alone; a plain hit reveals one cell.
    if (hundio) {
        t.Barco = k;
        t.Coor = reglas.Barcos()[size_t(k)].Coor;
    }
    return t;
}

std::optional<std::string> ComprobarFlota(const std::array<bool, NumCasillas>& barcos) {
    const Componentes g = Agrupar(barcos);
    // Each ship placed as a player would, so that the placing rules judge it.
    ReglasBAR reglas;
    for (const std::vector<int>& celdas : g.Celdas) {
        const int c0 = celdas.front() / Lado + 1, r0 = celdas.front() % Lado + 1;
        const int c1 = celdas.back() / Lado + 1, r1 = celdas.back() % Lado + 1;
        const std::string donde = Nombre(c0, r0);
        std::vector<int> recta;
        // Out of line, recta stays empty and cannot match. In line it lists every cell between the
        // ends, so (1, 1), (2, 2), (3, 1) fails too: the line between its ends holds (2, 1).
        if (c0 == c1 || r0 == r1)
            for (int x = c0; x <= c1; ++x)
                for (int y = std::min(r0, r1); y <= std::max(r0, r1); ++y) recta.push_back(IndiceCasilla(x, y));
        if (recta != celdas)
            return "su flota no es válida: hay barcos que se tocan o que no están en línea en " + donde;
        // Tested before placing, because both ends would be the same cell.
        if (celdas.size() == 1) return "su flota no es válida: hay un barco de una sola casilla en " + donde;
        (void)reglas.Colocar(c0, r0);
        // The second end completes the ship, so this result is the verdict.
        const Colocacion puesto = reglas.Colocar(c1, r1);
        switch (puesto.Resultado) {
        case ResultadoColocar::Colocado: break;
        case ResultadoColocar::DemasiadoLargo:
            return "su flota no es válida: hay un barco de más de 5 casillas en " + donde;
        case ResultadoColocar::SinHueco:
            return "su flota no es válida: tiene más barcos de " + std::to_string(celdas.size()) +
                   " casillas de los que hay, el de " + donde;
        default: return "su flota no es válida: hay barcos que se tocan en " + donde;
        }
    }
    // Catches a fleet whose ships are all legal but too few, including an empty sea.
    if (reglas.PorColocar() > 0)
        return "su flota no es válida: solo tiene " + std::to_string(NumBarcos - reglas.PorColocar()) + " de los " +
               std::to_string(NumBarcos) + " barcos";
    return std::nullopt;
}

// Replaces the commitments alone; openings, sunk ships and stored answers stay until Reiniciar.
void ComprobadorFlota::Guardar(const std::array<std::string, NumCasillas>& compromisos) {
    compromisos_ = compromisos;
    comprometida_ = true;
}

// Counts cells, not answers, so a cell shot at twice counts once.
int ComprobadorFlota::CasillasConBarco() const { return int(std::count(abiertas_.begin(), abiertas_.end(), 1)); }

// Goes from the cheapest facts to the derived ones: right cell, opening against commitment, result
// against opening, then the claim of a sinking. For a sinking t.Barco must be 1 to NumBarcos, as
// DecodificarRespuesta ensures, since it indexes hundidos_.
std::optional<std::string> ComprobadorFlota::Respuesta(int c, int r, const RespuestaTiro& t) {
    if (!comprometida_) return "respondió a un disparo sin haber comprometido su flota";
    const std::string donde = Nombre(c, r);
    if (t.Col != c || t.Fila != r)
        return "respondió por la casilla " + Nombre(t.Col, t.Fila) + " al disparo en " + donde;
    const std::size_t i = std::size_t(IndiceCasilla(c, r));
    if (!Abre(compromisos_[i], ContextoCasilla(c, r), ValorCasilla(t.Abierta.Barco), t.Abierta.SalCasilla))
        return "la casilla " + donde + " no se abre con lo que comprometió";
    if (t.Resultado == ResultadoTiro::Agua && t.Abierta.Barco)
        return "la casilla " + donde + ", que dijo agua, tenía un barco";
    if (t.Resultado != ResultadoTiro::Agua && !t.Abierta.Barco)
        return "la casilla " + donde +
               std::string(t.Resultado == ResultadoTiro::Hundido ? ", que dijo hundida" : ", que dijo tocada") +
               ", era agua";
    if (t.Resultado == ResultadoTiro::Hundido) {
        const std::string barco(NombreBarco(t.Barco));
        // A ship sinks on its last intact cell, so a cell already hit cannot be the one that sinks
        // it.
        if (abiertas_[i] == 1) return "dijo hundido en " + donde + ", que ya estaba tocada";
        if (hundidos_[size_t(t.Barco)]) return "dijo hundido en " + donde + " un " + barco + " que ya estaba hundido";
        if (!SegmentoDe(t.Barco, t.Coor) || !Contiene(t.Coor, c, r))
            return "el barco que dijo hundido en " + donde + " no es un " + barco + " que pase por esa casilla";
        // Every other cell of the claimed ship must already be a known hit; the current one is
        // left out because it is recorded further down.
        for (int x = t.Coor[1]; x <= t.Coor[3]; ++x)
            for (int y = t.Coor[2]; y <= t.Coor[4]; ++y)
                if ((x != c || y != r) && abiertas_[size_t(IndiceCasilla(x, y))] != 1)
                    return "dijo hundido un " + barco + " en " + donde +
                           " sin que estuvieran tocadas todas sus casillas";
        hundidos_[size_t(t.Barco)] = true;
    }
    abiertas_[i] = t.Abierta.Barco ? 1 : 0;
    respuestas_.push_back(t);
    // The totals need the new cell and the new sinking, so they come after the recording.
    const int conBarco = CasillasConBarco();
    if (conBarco > CeldasDeFlota()) return "tiene más casillas con barco de las que tiene una flota";
    const int hundidos = int(std::count(hundidos_.begin(), hundidos_.end(), true));
    // With every ship cell hit no later shot could sink anything, so a withheld sinking shows here
    // without waiting for the audit.
    if (conBarco == CeldasDeFlota() && hundidos < NumBarcos)
        return "todas las casillas de su flota están tocadas sin que haya dicho hundidos todos sus barcos";
    return std::nullopt;
}

std::optional<std::string> ComprobadorFlota::Auditar(const std::array<CasillaAbierta, NumCasillas>& apertura) const {
    if (!comprometida_) return "no comprometió su flota";
    std::array<bool, NumCasillas> barcos{};
    for (int c = 1; c <= Lado; ++c)
        for (int r = 1; r <= Lado; ++r) {
            const std::size_t i = std::size_t(IndiceCasilla(c, r));
            const CasillaAbierta& a = apertura[i];
            if (!Abre(compromisos_[i], ContextoCasilla(c, r), ValorCasilla(a.Barco), a.SalCasilla))
                return "la casilla " + Nombre(c, r) + " no se abre con lo que comprometió";
            // Cells never shot at are still -1 and have nothing to be compared with.
            if (abiertas_[i] >= 0 && abiertas_[i] != (a.Barco ? 1 : 0))
                return "la casilla " + Nombre(c, r) + " se abre ahora distinta que durante la partida";
            barcos[i] = a.Barco;
        }
    if (auto falta = ComprobarFlota(barcos)) return falta;
    // Every answer again, in order, against the fleet now known.
    const Componentes g = Agrupar(barcos);
    // Distinct cells hit so far, by ship number in g.
    std::vector<int> tocadas(g.Celdas.size(), 0);
    std::array<bool, NumCasillas> vista{};
    for (const RespuestaTiro& t : respuestas_) {
        const std::size_t i = std::size_t(IndiceCasilla(t.Col, t.Fila));
        const int id = g.De[i];
        if (id < 0) continue;  // water, checked as it came
        const bool nueva = !vista[i];
        vista[i] = true;
        if (nueva) ++tocadas[size_t(id)];
        // True just for the hit that takes the last intact cell: in a ship of three, the third new
        // cell. A repeated shot is not new, so answering it with a plain hit is accepted.
        const bool completo = nueva && tocadas[size_t(id)] == int(g.Celdas[size_t(id)].size());
        const std::string donde = Nombre(t.Col, t.Fila);
        if (t.Resultado == ResultadoTiro::Tocado && completo)
            return "dijo tocado en " + donde + " cuando el barco quedaba hundido";
        if (t.Resultado == ResultadoTiro::Hundido) {
            std::vector<int> segmento;
            for (int x = t.Coor[1]; x <= t.Coor[3]; ++x)
                for (int y = t.Coor[2]; y <= t.Coor[4]; ++y) segmento.push_back(IndiceCasilla(x, y));
            std::sort(segmento.begin(), segmento.end());
            // No test of completo is needed for a sinking: Respuesta already required all the
            // claimed cells to be hit, so a claim equal to the real ship is complete.
            if (segmento != g.Celdas[size_t(id)])
                return "el " + std::string(NombreBarco(t.Barco)) + " que dijo hundido en " + donde +
                       " no es el barco que había allí";
        }
    }
    return std::nullopt;
}

}  // namespace quintaval::bar
