/*
 * Applies the rules of the naval battle to both seas and answers with values (cells to repaint,
 * texts, sounds, whether the turn passes) that PartidaBAR shows, sends and acts on. The shared
 * EstadoPartida is only read here, so passing the turn or ending the game stays with the caller.
 * Reiniciar sets up ships 1..7 as the own ones and 11..17 as the enemy's; placing fills the own
 * board, and shots count once both sides are ready. Own shots take one of two paths: Disparar
 * looks them up in a fleet stored by GuardarFlota, AplicarRespuesta takes the other player's
 * answer and learns a ship only when it sinks. Both share the steps for water and sinking, while
 * enemy shots wear down the own ships in RecibirDisparo.
 */
#include "games/batalla_naval/reglas_bar.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "comun/texto_vb.h"

namespace quintaval::bar {

namespace {

// Indexed by slot, so entry 0 is an empty filler; Largos runs in the same order and must stay in
// step with it.
constexpr std::array<std::string_view, NumBarcos + 1> Nombres{"",          "Portaaviones", "Acorazado",  "Submarino",
                                                              "Submarino", "Submarino",    "Destructor", "Destructor"};
constexpr std::array<int, NumBarcos + 1> Largos{0, 5, 4, 3, 3, 3, 2, 2};
constexpr int LargoNombre = 13;

// Pads to 13 characters so that the lists line up: "Portaaviones" has 12 and gets one space. Size
// counts bytes, which equals characters here because the names are plain ASCII.
std::string Rellenar(std::string_view nombre) {
    std::string s(nombre);
    if (s.size() < LargoNombre) s.append(LargoNombre - s.size(), ' ');
    return s;
}

}  // namespace

// Any slot outside 1..7 gives an empty name, and LargoBarco gives 0; Reiniciar relies on both for
// the entries that hold no ship.
std::string_view NombreBarco(int slot) { return slot >= 1 && slot <= NumBarcos ? Nombres[size_t(slot)] : ""; }

int LargoBarco(int slot) { return slot >= 1 && slot <= NumBarcos ? Largos[size_t(slot)] : 0; }

std::string Barco::NombreCorto() const { return std::string(QuitarEspacios(Nombre)); }

void ReglasBAR::Reiniciar() {
    for (int n = 1; n <= 17; ++n) {
        Barco& b = barcos_[size_t(n)];
        // Entry 13 maps to slot 3, a Submarino of the enemy; entries 8..10 map to 0 and stay blank
        // with length 0.
        const int propio = n > 10 ? n - 10 : (n <= NumBarcos ? n : 0);
        b = Barco{};
        b.Numero = n;
        b.Nombre = Rellenar(NombreBarco(propio));
        b.Largo = LargoBarco(propio);
        // Positions beyond the ship's length start as not intact, so a Destructor has only 1 and 2
        // set. CasillasPropiasIntactas depends on this, since it adds up all five positions of
        // each ship.
        for (int p = 1; p <= 5; ++p) b.Intactas[size_t(p)] = p <= b.Largo;
        b.SinTocar = b.Largo;
        b.Estado = b.Largo > 0 ? "Intacto" : "";
        huecos_[size_t(n)] = Hueco{b.Largo, 0};
    }
    colocando_ = true;
    porColocar_ = NumBarcos;
    for (auto& fila : tablero_) fila.fill(0);
    for (auto& fila : tableroEnemigo_) fila.fill(0);
    for (auto& fila : disparos_) fila.fill(0);
    // Column 0 is a header, so a zero here means that no start has been chosen.
    posInicio_ = {0, 0};
    barcosEnemigos_ = NumBarcos;
    listo_ = {false, false};
    listoPendiente_ = false;
    flotaRecibida_ = false;
}

// Own placing comes first: even if the other side is ready, the phase stays Colocando until this
// side finishes.
Fase ReglasBAR::FaseActual() const {
    if (colocando_) return Fase::Colocando;
    return AmbosListos() ? Fase::Disparando : Fase::Esperando;
}

// Walks from one end to the other, both included, one cell at a time. Surrounding water counts as
// taken, which is what keeps ships from touching. With equal ends both steps are 0 and the first
// pass decides.
bool ReglasBAR::CasillasLibres(int c0, int r0, int c1, int r1) const {
    if (c0 != c1 && r0 != r1) return true;  // diagonals are refused before
    const int dc = c1 > c0 ? 1 : (c1 < c0 ? -1 : 0);
    const int dr = r1 > r0 ? 1 : (r1 < r0 ? -1 : 0);
    for (int c = c0, r = r0;; c += dc, r += dr) {
        if (!EnTablero(c, r) || tablero_[size_t(c)][size_t(r)] != 0) return false;
        if (c == c1 && r == r1) return true;
    }
}

// Looks at the cell and its eight neighbours, skipping those off the board; water does not count
// as a ship.
bool ReglasBAR::BarcoVecino(int c, int r) const {
    for (int i = c - 1; i <= c + 1; ++i)
        for (int j = r - 1; j <= r + 1; ++j)
            if (EnTablero(i, j) && tablero_[size_t(i)][size_t(j)] > 0 && tablero_[size_t(i)][size_t(j)] < CodigoAgua)
                return true;
    return false;
}

// Two clicks place a ship: the first fixes its start, the second its end. A refused second click
// keeps the start, so the player can try another end; clicking the start again drops it.
Colocacion ReglasBAR::Colocar(int c, int r) {
    Colocacion res;
    if (!colocando_ || !EnTablero(c, r)) return res;
    const int codigo = tablero_[size_t(c)][size_t(r)];
    auto Rechazo = [&](ResultadoColocar resultado, Destino donde, std::string texto) {
        res.Resultado = resultado;
        res.Donde = donde;
        res.Texto = std::move(texto);
        return res;
    };
    if (codigo != 0) {
        // Ship codes lie below CodigoAgua. Nothing is removed yet: the slot goes back in Barco so
        // that the caller can ask first and then call QuitarBarco.
        if (codigo < CodigoAgua) {
            res.Barco = codigo;
            return Rechazo(ResultadoColocar::PreguntarQuitar, Destino::Ninguno, {});
        }
        return Rechazo(ResultadoColocar::NoLibre, Destino::Estado, "Esa posición no está libre");
    }
    if (posInicio_[0] == 0) {
        posInicio_ = {c, r};
        return Rechazo(ResultadoColocar::InicioFijado, Destino::Estado, "posición inicial fijada");
    }
    const int c0 = posInicio_[0];
    const int r0 = posInicio_[1];
    if (c == c0 && r == r0) {
        posInicio_ = {0, 0};
        return Rechazo(ResultadoColocar::InicioEliminado, Destino::Estado, "Posición inicial eliminada.");
    }
    if (c != c0 && r != r0)
        return Rechazo(ResultadoColocar::Diagonal, Destino::Caja,
                       "No se pueden colocar los barcos en diagonal. La posición de inicio del barco es " +
                           LetraColumna(c0) + ", " + std::to_string(r0));
    // Both ends count: from column 2 to column 5 in row 3 gives 3 + 0 + 1 = 4, an Acorazado.
    const int largo = std::abs(c - c0) + std::abs(r - r0) + 1;
    if (largo > 5)
        return Rechazo(ResultadoColocar::DemasiadoLargo, Destino::Caja,
                       "No existen barcos de más de 5 casillas de largo");
    if (!CasillasLibres(c0, r0, c, r))
        return Rechazo(ResultadoColocar::CaminoOcupado, Destino::Caja,
                       "Alguna de las casillas necesarias para colocar el barco no está libre.");
    // Takes the first free slot of that length, so three ships of 3 cells fill slots 3, 4 and 5 in
    // turn.
    int i = 1;
    while (i <= NumBarcos && !(huecos_[size_t(i)].Largo == largo && huecos_[size_t(i)].Ocupado <= 0)) ++i;
    if (i > NumBarcos)
        return Rechazo(ResultadoColocar::SinHueco, Destino::Registro, "No quedan barcos de ese tamaño por colocar");

    huecos_[size_t(i)].Ocupado = 1;
    Barco& b = barcos_[size_t(i)];
    // Index 0 is unused; then column and row of one end, column and row of the other.
    b.Coor = {0, c0, r0, c, r};
    b.Colocado = true;
    // Orders the ends, so that a ship clicked from column 5 to column 2 is stored as 2..5. The
    // loops over its cells count upwards and Posicion measures from the lower end, so both need
    // this.
    if (b.Coor[3] < b.Coor[1]) std::swap(b.Coor[1], b.Coor[3]);
    if (b.Coor[2] > b.Coor[4]) std::swap(b.Coor[2], b.Coor[4]);
    for (int x = b.Coor[1]; x <= b.Coor[3]; ++x)
        for (int y = b.Coor[2]; y <= b.Coor[4]; ++y) {
            tablero_[size_t(x)][size_t(y)] = i;
            res.Cambios.push_back({x, y, b.NombreCorto(), {}});
        }
    // Rings the ship with water, corners included. The ship's own cells are already written and
    // not 0, so the ring leaves them alone.
    for (int x = b.Coor[1] - 1; x <= b.Coor[3] + 1; ++x)
        for (int y = b.Coor[2] - 1; y <= b.Coor[4] + 1; ++y)
            if (EnTablero(x, y) && tablero_[size_t(x)][size_t(y)] == 0) {
                tablero_[size_t(x)][size_t(y)] = CodigoAgua;
                res.Cambios.push_back({x, y, "Agua", {}});
            }
    posInicio_ = {0, 0};
    --porColocar_;
    res.Resultado = ResultadoColocar::Colocado;
    res.Donde = Destino::Estado;
    res.Barco = i;
    res.Texto = "Colocado " + b.NombreCorto() + ", quedan " + std::to_string(porColocar_) + " barcos por colocar.";
    // Placing stays open even with the fleet complete, so ships can still be taken off until
    // TerminarColocacion.
    res.FlotaCompleta = porColocar_ < 1;
    return res;
}

Colocacion ReglasBAR::QuitarBarco(int n) {
    Colocacion res;
    if (!colocando_ || n < 1 || n > NumBarcos || !barcos_[size_t(n)].Colocado) return res;
    Barco& b = barcos_[size_t(n)];
    // The ship's cells must be emptied before the ring is swept; otherwise BarcoVecino would still
    // find this ship and keep its water.
    for (int x = b.Coor[1]; x <= b.Coor[3]; ++x)
        for (int y = b.Coor[2]; y <= b.Coor[4]; ++y) {
            tablero_[size_t(x)][size_t(y)] = 0;
            res.Cambios.push_back({x, y, "", {}});
        }
    // Water shared with another ship stays. With ships ending at column 3 and starting at column 5
    // of one row, removing the first leaves column 4 as water, because the second still touches
    // it.
    for (int x = b.Coor[1] - 1; x <= b.Coor[3] + 1; ++x)
        for (int y = b.Coor[2] - 1; y <= b.Coor[4] + 1; ++y)
            if (EnTablero(x, y) && !BarcoVecino(x, y) && tablero_[size_t(x)][size_t(y)] != 0) {
                tablero_[size_t(x)][size_t(y)] = 0;
                res.Cambios.push_back({x, y, "", {}});
            }
    ++porColocar_;
    b.Colocado = false;
    huecos_[size_t(n)].Ocupado = 0;
    posInicio_ = {0, 0};
    // Cleared only now, since both loops above read the old ends.
    b.Coor = {};
    res.Resultado = ResultadoColocar::Quitado;
    res.Donde = Destino::Estado;
    res.Barco = n;
    res.Texto = "Eliminado " + b.NombreCorto() + ", quedan " + std::to_string(porColocar_) + " barcos por colocar.";
    return res;
}

std::string ReglasBAR::BorrarInicio() {
    posInicio_ = {0, 0};
    return "Posición inicial borrada";
}

std::string ReglasBAR::ListaPorColocar() const {
    std::string s = "Faltan por colocar:\r\n";
    for (int i = 1; i <= NumBarcos; ++i)
        if (huecos_[size_t(i)].Ocupado == 0)
            s += barcos_[size_t(i)].Nombre + " (" + std::to_string(huecos_[size_t(i)].Largo) + " Casillas)\r\n";
    return s;
}

// Own ships show the initial of their state: I, T or H. An enemy ship shows H once sunk and "?"
// otherwise, so a hit does not reveal which ship was touched.
std::string ReglasBAR::MostrarEstadoBarcos() const {
    std::string s = "Estado de los barcos\r\nBarcos propios | Barcos enemigos \r\n";
    for (int i = 1; i <= NumBarcos; ++i) {
        const Barco& propio = barcos_[size_t(i)];
        const Barco& enemigo = barcos_[size_t(10 + i)];
        s += propio.Nombre + propio.Estado.substr(0, 1) + " |" + enemigo.Nombre +
             (enemigo.Estado == "Hundido" ? "H" : "?") + "\r\n";
    }
    return s;
}

std::string ReglasBAR::MostrarCasilla(int c, int r) const {
    if (!EnTablero(c, r)) return {};
    std::string s = LetraColumna(c) + std::to_string(r) + " ";
    // While placing, the own board is read; afterwards the record of own shots, so an untried cell
    // yields only its coordinates.
    const int codigo = colocando_ ? tablero_[size_t(c)][size_t(r)] : disparos_[size_t(c)][size_t(r)];
    if ((codigo >= 1 && codigo <= NumBarcos) || (codigo >= PrimerEnemigo && codigo <= PrimerEnemigo + NumBarcos - 1))
        s += barcos_[size_t(codigo)].NombreCorto();
    else if (codigo == CodigoAgua)
        s += "Agua";
    else if (codigo == CodigoImpacto)
        s += "Impacto";
    return s;
}

// The place of a cell along the ship, 1 at the lower end, or 0 if the ship does not cover it. For
// columns 2..5 in row 3, the cell at column 4 gives 0 + 2 + 1 = 3. One of the two differences is 0
// because ships are straight.
int ReglasBAR::Posicion(int k, int c, int r) const {
    const Barco& b = barcos_[size_t(k)];
    if (c < b.Coor[1] || c > b.Coor[3] || r < b.Coor[2] || r > b.Coor[4]) return 0;
    const int p = std::abs(r - b.Coor[2]) + std::abs(c - b.Coor[1]) + 1;
    return p >= 1 && p <= b.Largo ? p : 0;
}

// An empty optional means that the shot may go ahead. Kept apart from Disparar because in fair
// play the shot must be checked before it is sent, when its result is not yet known.
std::optional<Disparo> ReglasBAR::RechazoDisparo(int c, int r, const EstadoPartida& partida) const {
    Disparo res;
    if (colocando_ || partida.PartidaTerminada || partida.TurnoActual != partida.MiIndice || !EnTablero(c, r))
        return res;
    if (!AmbosListos()) {
        if (esperando_) res.Resultado = ResultadoDisparo::Espere;
        return res;
    }
    return std::nullopt;
}

// Shared by both ways of firing. Firing again at a cell already known as water also passes the
// turn.
Disparo ReglasBAR::DisparoAgua(int c, int r) {
    Disparo res;
    res.Resultado = ResultadoDisparo::Agua;
    res.Sonidos.push_back(Sonido::Agua);
    disparos_[size_t(c)][size_t(r)] = CodigoAgua;
    res.Cambios.push_back({c, r, "Agua", ColorAzul});
    res.Informe = {c, r, false};
    // Fired on the own turn: the water hands it to the other player.
    res.PasaTurno = true;
    res.Estado = "¡Agua! le toca disparar al otro jugador.";
    return res;
}

// Needs the ship's ends in Coor, as the ring of water is drawn from them.
void ReglasBAR::Hundir(int k, Disparo& res) {
    Barco& b = barcos_[size_t(k)];
    // The count still includes this ship, so 1 means it was the last one and there is nothing left
    // to fire at.
    res.Estado = std::string("¡Impacto!, Barco hundido.") + (barcosEnemigos_ > 1 ? " Siga disparando." : "");
    b.Estado = "Hundido";
    for (int x = b.Coor[1] - 1; x <= b.Coor[3] + 1; ++x)
        for (int y = b.Coor[2] - 1; y <= b.Coor[4] + 1; ++y)
            if (EnTablero(x, y) && disparos_[size_t(x)][size_t(y)] == 0) {
                disparos_[size_t(x)][size_t(y)] = CodigoAgua;
                res.Cambios.push_back({x, y, "Agua", ColorAzul});
            }
    --barcosEnemigos_;
    res.EstadoBarcos = true;
    res.Resultado = barcosEnemigos_ > 0 ? ResultadoDisparo::Hundido : ResultadoDisparo::Victoria;
}

Disparo ReglasBAR::Disparar(int c, int r, const EstadoPartida& partida) {
    if (auto rechazo = RechazoDisparo(c, r, partida)) return *rechazo;
    Disparo res;
    const int k = tableroEnemigo_[size_t(c)][size_t(r)];
    if (k < PrimerEnemigo || k > PrimerEnemigo + NumBarcos - 1) return DisparoAgua(c, r);
    disparos_[size_t(c)][size_t(r)] = CodigoImpacto;
    res.Cambios.push_back({c, r, "impacto", ColorRojo});
    res.Informe = {c, r, true};
    Barco& b = barcos_[size_t(k)];
    const int p = Posicion(k, c, r);
    // A cell hit before neither counts twice nor passes the turn, and the empty Estado leaves the
    // status line as it was.
    if (p == 0 || !b.Intactas[size_t(p)]) {
        res.Resultado = ResultadoDisparo::Repetido;
        return res;
    }
    b.Intactas[size_t(p)] = false;
    --b.SinTocar;
    if (b.SinTocar > 0) {
        res.Resultado = ResultadoDisparo::Tocado;
        res.Estado = "¡Impacto!, Barco tocado. Siga disparando.";
        b.Estado = "Tocado";
        return res;
    }
    Hundir(k, res);
    return res;
}

// Fair play's counterpart of Disparar: the result comes from the other player's answer, already
// checked by the caller, not from the enemy board.
Disparo ReglasBAR::AplicarRespuesta(int c, int r, char resultado, int barco, const std::array<int, 5>& coor) {
    if (!EnTablero(c, r)) return {};
    if (resultado == 'A') return DisparoAgua(c, r);
    Disparo res;
    // Read before the next line overwrites the mark, or every hit would look repeated.
    const bool repetido = disparos_[size_t(c)][size_t(r)] == CodigoImpacto;
    disparos_[size_t(c)][size_t(r)] = CodigoImpacto;
    res.Cambios.push_back({c, r, "impacto", ColorRojo});
    res.Informe = {c, r, true};
    // A hit that sinks nothing changes no enemy ship, because which one it belongs to is still
    // unknown.
    if (resultado != 'H' || barco < 1 || barco > NumBarcos) {
        res.Resultado = repetido ? ResultadoDisparo::Repetido : ResultadoDisparo::Tocado;
        if (!repetido) res.Estado = "¡Impacto!, Barco tocado. Siga disparando.";
        return res;
    }
    // Only now is the ship known: where it lay, all of it hit.
    const int k = 10 + barco;
    Barco& b = barcos_[size_t(k)];
    // Set before Hundir, which draws the water around these ends.
    b.Coor = coor;
    b.Intactas.fill(false);
    b.SinTocar = 0;
    for (int x = b.Coor[1]; x <= b.Coor[3]; ++x)
        for (int y = b.Coor[2]; y <= b.Coor[4]; ++y)
            if (EnTablero(x, y)) tableroEnemigo_[size_t(x)][size_t(y)] = k;
    Hundir(k, res);
    return res;
}

// Stands in for GuardarFlota when only commitments arrive: the enemy board stays empty, but the
// fleet counts as received, so the other player's readiness can be accepted.
void ReglasBAR::MarcarFlotaComprometida() {
    barcosEnemigos_ = NumBarcos;
    flotaRecibida_ = true;
}

// Serves both a report from the shooter and, in fair play, a shot whose hit the caller has read
// from the own board. An empty result means it was refused, and nothing has changed by then.
std::optional<Recepcion> ReglasBAR::RecibirDisparo(const InformeDisparo& informe, const EstadoPartida& partida) {
    if (partida.PartidaTerminada || colocando_ || !AmbosListos() || partida.TurnoActual == partida.MiIndice) return {};
    const int c = informe.Col;
    const int r = informe.Fila;
    if (!EnTablero(c, r)) return {};
    Recepcion res;
    std::string texto = "Disparo enemigo  en " + LetraColumna(c) + std::to_string(r);
    if (!informe.Impacto) {
        // Fired on the other player's turn: the water hands it to this one.
        texto += ": Agua. Le toca disparar.";
        res.Sonidos.push_back(Sonido::Agua);
        res.PasaTurno = true;
        res.Registro = std::move(texto);
        return res;
    }
    const int k = tablero_[size_t(c)][size_t(r)];
    if (k < 1 || k > NumBarcos) return {};  // no own ship there: the report cannot be right
    Barco& b = barcos_[size_t(k)];
    texto += ": Impacto en un " + b.NombreCorto();
    res.Sonidos.push_back(Sonido::Impacto);
    res.Cambios.push_back({c, r, "*", ColorRojo});
    const int q = Posicion(k, c, r);
    // A repeated hit is still painted and logged, but without "tocado" or "hundido" and without
    // lowering the count. RecibirTiro compares SinTocar before and after this call to tell whether
    // the shot sank the ship.
    if (q != 0 && b.Intactas[size_t(q)]) {
        b.Intactas[size_t(q)] = false;
        --b.SinTocar;
        if (b.SinTocar < 1) {
            texto += ", barco hundido.";
            b.Estado = "Hundido";
            res.Sonidos.push_back(Sonido::Hundido);
        } else {
            texto += ", barco tocado.";
            b.Estado = "Tocado";
        }
    }
    res.EstadoBarcos = true;
    res.Registro = std::move(texto);
    return res;
}

// Only the ends and the board are filled in; lengths and intact cells of 11..17 come from
// Reiniciar. A second fleet in the same game is refused.
bool ReglasBAR::GuardarFlota(const FlotaRival& flota) {
    if (flotaRecibida_) return false;
    for (int i = 1; i <= NumBarcos; ++i) {
        Barco& b = barcos_[size_t(10 + i)];
        b.Coor = flota.Coor[size_t(i)];
        for (int x = b.Coor[1]; x <= b.Coor[3]; ++x)
            for (int y = b.Coor[2]; y <= b.Coor[4]; ++y)
                if (EnTablero(x, y)) tableroEnemigo_[size_t(x)][size_t(y)] = 10 + i;
    }
    barcosEnemigos_ = NumBarcos;
    flotaRecibida_ = true;
    return true;
}

std::vector<Celda> ReglasBAR::InicialesPropias() const {
    std::vector<Celda> celdas;
    for (int i = 1; i <= NumBarcos; ++i) {
        const Barco& b = barcos_[size_t(i)];
        if (!b.Colocado) continue;
        for (int x = b.Coor[1]; x <= b.Coor[3]; ++x)
            for (int y = b.Coor[2]; y <= b.Coor[4]; ++y) celdas.push_back({x, y, b.Nombre.substr(0, 1), {}});
    }
    return celdas;
}

// A fresh fleet gives 5 + 4 + 3 + 3 + 3 + 2 + 2 = 22. RecibirVictoria accepts the other player's
// victory only when this reaches 0 on a copy of the rules that has taken the pending reports.
int ReglasBAR::CasillasPropiasIntactas() const {
    int n = 0;
    for (int i = 1; i <= NumBarcos; ++i)
        for (int p = 1; p <= 5; ++p) n += barcos_[size_t(i)].Intactas[size_t(p)] ? 1 : 0;
    return n;
}

}  // namespace quintaval::bar
