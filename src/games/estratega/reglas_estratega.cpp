/*
 * Models the board as one side sees it and applies the rules: deployment, attack outcomes, legal
 * moves and the texts that describe them. A cell is one integer, 0 when empty, and a piece is 100
 * * player index + rank, so the value carries both owner and rank. Vaciar starts a deployment,
 * Colocar, Retirar and ColocarAlAzar fill the zone, and Ejercito lists it in the order
 * PonerEjercitoRival lays it out on the opposite board. In play, ResolverAtaque yields a result
 * code that AplicarResultado carries onto the board, while JugadaDelOtro checks and words the
 * other player's move without applying it.
 */
#include "games/estratega/reglas_estratega.h"

#include <cstdlib>

#include "comun/texto_vb.h"

namespace quintaval::estratega {

namespace {

std::string Nom(int rango) { return std::string(NombreRango(rango)); }

}  // namespace

// Result codes: 0 the attacker dies, 1 it wins, 2 both go, 3 the flag is taken. The order of the
// tests matters, because the special ranks must be settled before ranks are compared: a 7 against
// bomb 2 would otherwise win by 7 > 2.
Ataque ResolverAtaque(int a, int d) {
    const std::string A = Nom(a);
    if (d == 1) return {3, "El " + A + " ha capturado la bandera!!!"};
    if (a == d) return {2, "El " + A + " se encuentra con un enemigo de su mismo rango y ambos son destruidos"};
    if ((d == 2 || d == BombaExplotada) && a != 5) return {0, "El " + A + " encuentra una bomba y muere."};
    if (d == 2 || d == BombaExplotada) return {1, "El " + A + " desactiva la bomba y sigue su camino"};
    // Rank 3 stays out of the comparison: it beats a 12 and loses to the other ranks that get this
    // far, even though 3 < 12.
    if (a != 3 && a < d) return {0, "El " + A + " se enfrenta a un " + Nom(d) + " y muere en el intento."};
    if (a != 3 && a > d) return {1, "El " + A + " se enfrenta a un " + Nom(d) + " y sale vencedor."};
    if (d == 12) return {1, "El " + A + " ha conseguido su objetivo, matar al mariscal!!!"};
    return {0, "El " + A + " se enfrenta a un " + Nom(d) + " y muere"};
}

std::string ListaRangos() {
    std::string t = "Lista de rangos\r\n";
    for (int k = 12; k >= 1; --k) t += std::to_string(k) + " " + Nom(k) + ". \r\n";
    t += "Aunque el espía y las bombas funcionan de manera especial.";
    return t;
}

std::string NombreCasilla(int c, int r) { return LetraColumna(c) + std::to_string(r); }

// Reads four characters per piece; with 40 pieces the text needs at least 160, and anything beyond
// that is ignored. An empty cell, a piece of another owner or one piece too many of a rank rejects
// the whole army.
std::optional<std::vector<int>> DecodificarEjercito(std::string_view campos, const Edicion& ed, int dueno) {
    const size_t total = size_t(ed.TotalPiezas);
    if (campos.size() < total * 4) return std::nullopt;
    std::array<int, RangoMaximo + 1> cuenta{};
    std::vector<int> valores;
    valores.reserve(total);
    for (size_t k = 0; k < total; ++k) {
        const auto v = EnteroDeCampo(campos.substr(4 * k, 4));
        if (!v || *v <= 0 || Dueno(*v) != dueno) return std::nullopt;
        const int rango = Rango(*v);
        // Must come before the count below, which uses the rank as an index.
        if (rango < 1 || rango > 12) return std::nullopt;
        if (++cuenta[size_t(rango)] > ed.Cantidad[size_t(rango)]) return std::nullopt;
        valores.push_back(*v);
    }
    // Every count is at most the edition's and the sum is the total, so all match.
    return valores;
}

// ---- The board ----

ReglasEstratega::ReglasEstratega(const Edicion& edicion, const EstadoPartida& estado) : ed_(&edicion), estado_(estado) {
    // The edition is held by address, so it has to outlive this object.
    Vaciar(false);
}

// Saves the enemy rows if asked, wipes the board, lays the water and puts the saved rows back. The
// counters then restart as if no own piece were placed.
void ReglasEstratega::Vaciar(bool conservarRival) {
    // Only the other army's pieces stay: an own piece that had advanced into
    // its rows goes with the rest of the own army.
    std::vector<int> rival;
    // With 10 rows and a zone of 4, the enemy zone starts at row 7.
    const int primeraRival = ed_->NumFilas - ed_->FilasZona + 1;
    if (conservarRival)
        for (int r = primeraRival; r <= ed_->NumFilas; ++r)
            for (int c = 1; c <= ed_->NumColumnas; ++c) {
                const int v = Valor(c, r);
                rival.push_back(v > 0 && EsPropia(v) ? 0 : v);
            }
    for (auto& columna : tablero_) columna.fill(0);
    for (const auto& [c, r] : ed_->Agua) PonerValor(c, r, Agua);
    if (conservarRival) {
        // Rows and columns must run in the same order as when they were saved, since rival holds
        // values without coordinates.
        size_t i = 0;
        for (int r = primeraRival; r <= ed_->NumFilas; ++r)
            for (int c = 1; c <= ed_->NumColumnas; ++c) PonerValor(c, r, rival[i++]);
    }
    restantes_.fill(0);
    for (int k = 1; k <= 12; ++k) restantes_[size_t(k)] = ed_->Cantidad[size_t(k)];
    porColocar_ = ed_->TotalPiezas;
}

bool ReglasEstratega::Colocar(int c, int r, int rango) {
    // The rank is checked first because it indexes restantes_, and the cell is checked before it
    // is read.
    if (rango < 1 || rango > 12 || !EnTablero(c, r) || r > ed_->FilasZona || Valor(c, r) != 0 ||
        restantes_[size_t(rango)] < 1)
        return false;
    // With MiIndice 1, rank 7 is stored as 107; with 0, as 7.
    PonerValor(c, r, 100 * estado_.MiIndice + rango);
    --restantes_[size_t(rango)];
    --porColocar_;
    return true;
}

// Reverses Colocar: restantes_ and porColocar_ must move together, so that porColocar_ stays the
// sum of the ranks left.
bool ReglasEstratega::Retirar(int c, int r) {
    const int v = Valor(c, r);
    if (v <= 0 || !EsPropia(v)) return false;
    ++restantes_[size_t(Rango(v))];
    PonerValor(c, r, 0);
    ++porColocar_;
    return true;
}

// Discards whatever the zone held and deals the full army again, so the counters go straight to
// zero.
void ReglasEstratega::ColocarAlAzar(const std::function<double()>& azar) {
    for (int r = 1; r <= ed_->FilasZona; ++r)
        for (int c = 1; c <= ed_->NumColumnas; ++c) PonerValor(c, r, 0);
    const auto indice = [&](int n) {
        const double x = azar();
        // For n = 10, 0.37 gives 4. A value outside [0, 1), NaN included, gives 1, and the next
        // line catches a product that rounds up to n.
        const int i = x >= 0.0 && x < 1.0 ? int(x * n) + 1 : 1;
        return i > n ? n : i;
    };
    for (int k = 1; k <= 12; ++k) {
        restantes_[size_t(k)] = 0;
        for (int n = 0; n < ed_->Cantidad[size_t(k)]; ++n) {
            int c = 0, r = 0;
            // Drawn again until the cell is empty; a generator that never finds one
            // (it cannot happen with a uniform one) falls back to the first free cell.
            for (int intento = 0; intento < 1000; ++intento) {
                c = indice(ed_->NumColumnas);
                r = indice(ed_->FilasZona);
                if (Valor(c, r) == 0) break;
            }
            // The break leaves just the inner loop; the outer one then stops because (c, r) is now
            // empty.
            for (int rr = 1; Valor(c, r) != 0 && rr <= ed_->FilasZona; ++rr)
                for (int cc = 1; cc <= ed_->NumColumnas; ++cc)
                    if (Valor(cc, rr) == 0) {
                        c = cc;
                        r = rr;
                        break;
                    }
            PonerValor(c, r, 100 * estado_.MiIndice + k);
        }
    }
    porColocar_ = 0;
}

// Runs from the top right cell to A1: (10, 4) first on a zone of 10 by 4. Empty cells come out as
// 0, which DecodificarEjercito refuses, so the zone has to be full before sending.
std::vector<int> ReglasEstratega::Ejercito() const {
    std::vector<int> valores;
    valores.reserve(size_t(ed_->FilasZona * ed_->NumColumnas));
    for (int r = ed_->FilasZona; r >= 1; --r)
        for (int c = ed_->NumColumnas; c >= 1; --c) valores.push_back(Valor(c, r));
    return valores;
}

void ReglasEstratega::PonerEjercitoRival(const std::vector<int>& valores) {
    // The sender wrote its zone from its top right cell; seen from here that is
    // the left end of the first enemy row.
    const int primera = ed_->NumFilas - ed_->FilasZona + 1;
    // On a 10 by 10 board with zones of 4, k = 13 lands on (4, 8), which is the sender's (7, 3)
    // after a half turn. The list must not be longer than the zone.
    for (size_t k = 0; k < valores.size(); ++k) {
        const int c = int(k) % ed_->NumColumnas + 1;
        const int r = primera + int(k) / ed_->NumColumnas;
        PonerValor(c, r, valores[k]);
    }
}

// ---- Play ----

std::optional<std::string> ReglasEstratega::MotivoNoMueve(int c1, int r1, int c2, int r2, int rango) const {
    // No value means the path is allowed. Ownership and what stands on the target cell are not
    // examined here.
    const int dc = c2 - c1, dr = r2 - r1;
    if (rango != 4) {
        if (std::abs(dc) + std::abs(dr) <= 1) return std::nullopt;
        return "Un " + Nom(rango) + " no puede moverse más de una casilla en un turno ni mover en diagonal.";
    }
    // Has to precede the walk below: with steps on both axes, a move of 2 by 1 would pass the
    // target and never stop.
    if (dc != 0 && dr != 0) return "No se puede mover en diagonal.";
    const int pc = dc > 0 ? 1 : dc < 0 ? -1 : 0, pr = dr > 0 ? 1 : dr < 0 ? -1 : 0;
    // Stops short of the target, so an enemy there can be attacked: from (3, 2) to (3, 6) it looks
    // at rows 3, 4 and 5.
    for (int x = c1 + pc, y = r1 + pr; x != c2 || y != r2; x += pc, y += pr)
        if (Valor(x, y) != 0) return "Hay algún obstáculo en el camino a recorrer que impide llegar hasta ahí";
    return std::nullopt;
}

// Neighbouring cells are enough even for rank 4, since a longer move also needs its first cell
// free.
ReglasEstratega::Busqueda ReglasEstratega::BuscarMovimiento() const {
    for (int c = 1; c <= ed_->NumColumnas; ++c)
        for (int r = 1; r <= ed_->NumFilas; ++r) {
            const int v = Valor(c, r);
            if (v <= 0 || !EsPropia(v) || !Movil(Rango(v))) continue;
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr) {
                    if ((dc == 0) == (dr == 0)) continue;  // the cell itself and the diagonals
                    if (!EnTablero(c + dc, r + dr)) continue;
                    const int w = Valor(c + dc, r + dr);
                    if (w == 0 || (w > 0 && !EsPropia(w))) return {true, c, r};
                }
        }
    return {};
}

void ReglasEstratega::AplicarResultado(const Jugada& j) {
    // Read before the switch, because the cells are overwritten there.
    const int origen = Valor(j.c1, j.r1);
    switch (j.resultado) {
    case 0:
        // The bomb survives and is marked as exploded: 102 becomes 113, keeping its owner. One
        // already marked no longer has rank 2 and is not raised again.
        if (Rango(Valor(j.c2, j.r2)) == 2) PonerValor(j.c2, j.r2, Valor(j.c2, j.r2) + 11);
        PonerValor(j.c1, j.r1, 0);
        break;
    // Covers both a plain move and a won attack; a beaten piece is simply overwritten.
    case 1:
        PonerValor(j.c2, j.r2, origen);
        PonerValor(j.c1, j.r1, 0);
        break;
    case 2:
        PonerValor(j.c1, j.r1, 0);
        PonerValor(j.c2, j.r2, 0);
        break;
    // A captured flag, result 3, leaves the board as it is.
    default: break;
    }
}

std::optional<JugadaRival> ReglasEstratega::JugadaDelOtro(const Jugada& enviada, std::string_view quien) const {
    const int otro = estado_.Otro();
    // The sender's coordinates are from his side, so they are turned before any cell is read, and
    // the returned move keeps the turned ones.
    auto [c1, r1] = Girar(enviada.c1, enviada.r1);
    auto [c2, r2] = Girar(enviada.c2, enviada.r2);
    if (!EnTablero(c1, r1) || !EnTablero(c2, r2)) return std::nullopt;
    const int v1 = Valor(c1, r1), v2 = Valor(c2, r2);
    // A hidden piece is accepted as mover because its rank is not known here.
    if (v1 <= 0 || Dueno(v1) != otro || !(Movil(Rango(v1)) || Rango(v1) == RangoOculto)) return std::nullopt;
    if (v2 == Agua || (v2 > 0 && Dueno(v2) == otro)) return std::nullopt;
    // Moving to an empty cell can only succeed, so any other result contradicts this board.
    if (v2 == 0 && enviada.resultado != 1) return std::nullopt;

    const std::string q(quien);
    const std::string a = Nom(Rango(v1)), d = v2 > 0 ? Nom(Rango(v2)) : std::string();
    const std::string de = NombreCasilla(c1, r1), a2 = NombreCasilla(c2, r2);
    JugadaRival j{{c1, r1, c2, r2, enviada.resultado}, {}};
    switch (enviada.resultado) {
    case 1:
        if (v2 == 0)
            j.caja = q + " mueve una ficha de " + de + " a " + a2 + ". Es su turno.";
        else
            j.caja = q + " ataca con un " + a + " de " + de + " al " + d + " de " + a2 + " y le vence. Es su turno.";
        break;
    case 0:
        if (Rango(v2) == 2)
            j.caja = q + " avanza con un " + a + " de " + de + " contra la bomba de " + a2 +
                     " y resulta muerto. Es su turno.";
        else
            j.caja =
                q + " ataca con un " + a + " de " + de + " al " + d + " de " + a2 + " pero es derrotado. Es su turno.";
        break;
    case 2:
        j.caja = q + " ataca con un " + a + " de " + de + " contra otro  " + d + " de " + a2 +
                 " y ambos son destruídos. Es su turno.";
        break;
    // Other results, such as 3, leave the box text empty.
    default: break;
    }
    return j;
}

// ---- Display texts ----

namespace {

// The colour word after a name, as the status line agrees it.
std::string PalabraColor(int v, const std::string& nombre) {
    if (v == 0 || v == Agua) return {};
    if (v >= 100) return " azul";
    return nombre.front() == 'B' && nombre.back() == 'a' ? " roja" : " rojo";
}

}  // namespace

// Returns an empty name for an enemy piece, so its rank never reaches the screen; an exploded bomb
// is named whoever owns it.
std::string ReglasEstratega::NombreEnCasilla(int c, int r) const {
    const int v = Valor(c, r);
    if (v == Agua) return "Agua";
    if (v != 0 && (EsPropia(v) || Rango(v) == BombaExplotada)) return std::string(Nom(Rango(v)));
    return {};
}

std::string ReglasEstratega::TextoCasilla(int c, int r) const {
    const std::string nombre = NombreEnCasilla(c, r);
    // PalabraColor reads the first and last letters, so an empty name is replaced by "?". A hidden
    // enemy 7 on A7 gives " rojo . A7".
    std::string color = PalabraColor(Valor(c, r), nombre.empty() ? "?" : nombre);
    if (!color.empty()) color += " . ";
    return nombre + color + NombreCasilla(c, r);
}

std::string ReglasEstratega::DescripcionCasilla(int c, int r) const {
    const int v = Valor(c, r);
    std::string nombre = NombreEnCasilla(c, r);
    std::string color = PalabraColor(v, nombre.empty() ? "?" : nombre);
    // A hidden piece says only that one is there.
    if (nombre.empty() && v != 0) {
        nombre = "Pieza";
        // "Pieza" is feminine, so the "rojo" obtained from "?" is replaced.
        color = v >= 100 ? " azul" : " roja";
    }
    return CasillaHablada(NombreCasilla(c, r), nombre + color);
}

}  // namespace quintaval::estratega
