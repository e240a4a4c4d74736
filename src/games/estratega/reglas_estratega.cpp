#include "games/estratega/reglas_estratega.h"

#include <cmath>
#include <cstdio>

#include "comun/texto_vb.h"

namespace quintaval::estratega {

namespace {

std::string Nom(int rango) { return std::string(NombreRango(rango)); }

Efecto Caja(std::string texto, std::string titulo = {}) {
    return {Efecto::Tipo::Caja, std::move(texto), std::move(titulo)};
}
Efecto Registro(std::string texto) { return {Efecto::Tipo::Registro, std::move(texto), {}}; }
Efecto LimpiarRegistro() { return {Efecto::Tipo::LimpiarRegistro, {}, {}}; }
Efecto Estado(std::string texto) { return {Efecto::Tipo::Estado, std::move(texto), {}}; }
Efecto DibujarTablero() { return {Efecto::Tipo::DibujarTablero, {}, {}}; }
Efecto DibujarCasillas(int c1, int r1, int c2 = 0, int r2 = 0) {
    return {Efecto::Tipo::DibujarCasillas, {}, {}, c1, r1, c2, r2};
}

std::string Letra(int c) { return std::string(1, char(64 + c)); }

// A whole number read at the start of a field, or nullopt.
std::optional<int> EnteroExacto(std::string_view campo) {
    const auto v = LeerNumeroInicial(campo);
    if (!v) return 0;  // no digits reads as 0
    if (!std::isfinite(*v) || *v != std::floor(*v) || std::fabs(*v) > 100000.0) return std::nullopt;
    return int(*v);
}

bool Movil(int rango) { return rango >= 3 && rango <= 12; }

}  // namespace

Ataque ResolverAtaque(int a, int d) {
    const std::string A = Nom(a);
    if (d == 1) return {3, "El " + A + " ha capturado la bandera!!!"};
    if (a == d) return {2, "El " + A + " se encuentra con un enemigo de su mismo rango y ambos son destruidos"};
    if ((d == 2 || d == BombaExplotada) && a != 5) return {0, "El " + A + " encuentra una bomba y muere."};
    if (d == 2 || d == BombaExplotada) return {1, "El " + A + " desactiva la bomba y sigue su camino"};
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

std::string MensajeJugada(const Jugada& j) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Jug|%02d,%02d,%02d,%02d,%02d,", j.c1, j.r1, j.c2, j.r2, j.resultado);
    return buf;
}

std::optional<std::vector<int>> DecodificarEjercito(std::string_view campos, const Edicion& ed, int dueno) {
    const size_t total = size_t(ed.TotalPiezas);
    if (campos.size() < total * 4) return std::nullopt;
    std::array<int, RangoMaximo + 1> cuenta{};
    std::vector<int> valores;
    valores.reserve(total);
    for (size_t k = 0; k < total; ++k) {
        const auto v = EnteroExacto(campos.substr(4 * k, 4));
        if (!v || *v <= 0 || Dueno(*v) != dueno) return std::nullopt;
        const int rango = Rango(*v);
        if (rango < 1 || rango > 12) return std::nullopt;
        if (++cuenta[size_t(rango)] > ed.Cantidad[size_t(rango)]) return std::nullopt;
        valores.push_back(*v);
    }
    // Every count is at most the edition's and the sum is the total, so all match.
    return valores;
}

// ---- Partida ----

Partida::Partida(const Edicion& edicion, int miIndice) : MiIndice(miIndice), ed_(&edicion) {
    ReiniciarTablero();
}

bool Partida::EnTablero(int c, int r) const { return c >= 1 && c <= ed_->NumColumnas && r >= 1 && r <= ed_->NumFilas; }

void Partida::ReiniciarTablero() {
    // The other army may already be here (it is sent as soon as it is ready);
    // a reset of the own deployment must not lose it.
    std::vector<int> rival;
    const int primeraRival = ed_->NumFilas - ed_->FilasZona + 1;
    if (EjercitoRecibido)
        for (int r = primeraRival; r <= ed_->NumFilas; ++r)
            for (int c = 1; c <= ed_->NumColumnas; ++c) rival.push_back(Valor(c, r));
    for (auto& columna : tablero_) columna.fill(0);
    for (const auto& [c, r] : ed_->Agua) PonerValor(c, r, Agua);
    if (EjercitoRecibido) {
        size_t i = 0;
        for (int r = primeraRival; r <= ed_->NumFilas; ++r)
            for (int c = 1; c <= ed_->NumColumnas; ++c) PonerValor(c, r, rival[i++]);
    }
    Restantes.fill(0);
    for (int k = 1; k <= 12; ++k) Restantes[size_t(k)] = ed_->Cantidad[size_t(k)];
    Colocando = true;
    PorColocar = ed_->TotalPiezas;
    Listo[size_t(MiIndice)] = false;
    LimpiarSeleccion();
}

void Partida::NuevaPartida() {
    Listo = {false, false};
    Esperando = false;
    EjercitoRecibido = ListoRecibido = ListoPendiente = false;
    ReiniciarTablero();
    PartidaTerminada = false;
}

RespuestaClic Partida::Pulsar(int c, int r) {
    RespuestaClic res;
    if (PartidaTerminada || !EnTablero(c, r)) return res;
    const int v = Valor(c, r);
    if (Colocando) {
        if (r > ed_->FilasZona) return {Accion::Estado, "No puede colocar fichas fuera de su zona", {}, {}};
        if (v == 0) return {Accion::Menu, {}, {}, {}};
        if (v > 0 && EsPropia(v)) {
            ++Restantes[size_t(Rango(v))];
            PonerValor(c, r, 0);
            ++PorColocar;
            return {Accion::Retirada, {}, {}, {}};
        }
        return res;
    }
    if (!EnCombate()) return res;  // waiting for the other army
    if (TurnoActual != MiIndice) return {Accion::Estado, "No es su turno de jugar.", {}, {}};
    if (SelCol == 0) {
        if (v > 0) {
            const int rango = Rango(v);
            if (!EsPropia(v)) return {Accion::Estado, "No puede mover fichas del otro jugador", {}, {}};
            if (rango == 1) return {Accion::Estado, "La bandera no se puede mover", {}, {}};
            if (rango == 2 || rango == BombaExplotada)
                return {Accion::Estado, "Las bombas no se pueden mover", {}, {}};
            SelCol = c;
            SelFila = r;
            SelValor = v;
            return {Accion::Estado, Nom(rango) + " seleccionado.", {}, {}};
        }
        return {Accion::Estado, "Casilla vacía", {}, {}};
    }
    if (Valor(SelCol, SelFila) != SelValor) {
        // The selected piece is gone; start again.
        LimpiarSeleccion();
        return {Accion::Estado, "Selección cancelada", {}, {}};
    }
    if (c == SelCol && r == SelFila) {
        LimpiarSeleccion();
        return {Accion::Estado, "Selección cancelada", {}, {}};
    }
    if (v == Agua) {
        LimpiarSeleccion();
        return {Accion::Estado, "No se pueden mover fichas al agua. selección cancelada.", {}, {}};
    }
    std::string motivo;
    if (!MovimientoValido(c, r, motivo)) return {Accion::Estado, motivo, {}, {}};
    const Jugada j{SelCol, SelFila, c, r, 1};
    if (v == 0) return {Accion::Mover, {}, j, MensajeJugada(j)};
    if (Dueno(v) == Dueno(SelValor)) {
        LimpiarSeleccion();
        return {Accion::Estado, "No puede atacar a miembros de su propio ejército. Selección cancelada.", {}, {}};
    }
    Ataque a = ResolverAtaque(Rango(SelValor), Rango(v));
    Jugada ja = j;
    ja.resultado = a.resultado;
    if (a.resultado == 3) return {Accion::Capturar, std::move(a.texto), ja, "Haganado|"};
    return {Accion::Atacar, std::move(a.texto), ja, MensajeJugada(ja)};
}

bool Partida::MovimientoValido(int c, int r, std::string& estado) const {
    const int dc = c - SelCol, dr = r - SelFila;
    const int rango = Rango(SelValor);
    if (rango != 4) {
        if (std::abs(dc) + std::abs(dr) <= 1) return true;
        estado = "Un " + Nom(rango) + " no puede moverse más de una casilla en un turno ni mover en diagonal.";
        return false;
    }
    if (dc != 0 && dr != 0) {
        estado = "No se puede mover en diagonal.";
        return false;
    }
    const int pc = dc > 0 ? 1 : dc < 0 ? -1 : 0, pr = dr > 0 ? 1 : dr < 0 ? -1 : 0;
    for (int x = SelCol + pc, y = SelFila + pr; x != c || y != r; x += pc, y += pr) {
        if (Valor(x, y) != 0) {
            estado = "Hay algún obstáculo en el camino a recorrer que impide llegar hasta ahí";
            return false;
        }
    }
    return true;
}

void Partida::AplicarResultado(const Jugada& j) {
    const int origen = Valor(j.c1, j.r1);
    switch (j.resultado) {
        case 0:
            if (Rango(Valor(j.c2, j.r2)) == 2) PonerValor(j.c2, j.r2, Valor(j.c2, j.r2) + 11);
            PonerValor(j.c1, j.r1, 0);
            break;
        case 1:
            PonerValor(j.c2, j.r2, origen);
            PonerValor(j.c1, j.r1, 0);
            break;
        case 2:
            PonerValor(j.c1, j.r1, 0);
            PonerValor(j.c2, j.r2, 0);
            break;
        default:
            break;
    }
}

Efectos Partida::AplicarJugadaPropia(const Jugada& j) {
    // The send may have let other events in: apply only the move still on the board.
    if (!EnCombate() || TurnoActual != MiIndice || SelCol != j.c1 || SelFila != j.r1 ||
        Valor(j.c1, j.r1) != SelValor || j.resultado < 0 || j.resultado > 2)
        return {};
    const bool plana = Valor(j.c2, j.r2) == 0;
    const std::string nombre = Nom(Rango(SelValor));
    AplicarResultado(j);
    LimpiarSeleccion();
    const int otro = 1 - TurnoActual;
    Efectos e{DibujarCasillas(j.c1, j.r1, j.c2, j.r2)};
    if (plana) {
        e.push_back(Estado(nombre + " movido"));
        e.push_back(Registro(nombre + " movido. Le toca jugar a" + Nombre[size_t(otro)]));
    } else {
        e.push_back(Registro("Le toca jugar a" + Nombre[size_t(otro)]));
    }
    TurnoActual = otro;
    return e;
}

Efectos Partida::AplicarCaptura() {
    if (!EnCombate()) return {};
    PartidaTerminada = true;
    ++Marcador[size_t(MiIndice)];
    return {Caja("¡Enhorabuena, ha capturado la bandera enemiga!", "Ha ganado"),
            Registro("Haga click en el tablero para continuar")};
}

Partida::Busqueda Partida::BuscarMovimiento() const {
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

RespuestaEsc Partida::Escape() {
    using T = RespuestaEsc::Tipo;
    if (PartidaTerminada) return {};  // a pass after the end would change who starts next
    if (Colocando) return {PorColocar == 0 ? T::Confirmar : T::Nada, {}, {}};
    if (!EnCombate()) return {};
    if (TurnoActual != MiIndice) return {T::NoEsTurno, "No es su turno de jugar.", {}};
    const Busqueda b = BuscarMovimiento();
    if (b.encontrado)
        return {T::Pista, "Puede mover el " + Nom(Rango(Valor(b.c, b.r))) + " de " + NombreCasilla(b.c, b.r) + ".", {}};
    const int otro = 1 - TurnoActual;
    std::string texto = "Pasa el turno al otro jugador. Le toca mover a " + Nombre[size_t(otro)];
    LimpiarSeleccion();
    TurnoActual = otro;
    return {T::Pasar, std::move(texto), "Pasaturno|"};
}

// ---- Deployment ----

std::vector<ElementoMenu> Partida::Menu() const {
    std::vector<ElementoMenu> m(12);
    for (int k = 1; k <= 12; ++k) {
        auto& e = m[size_t(k - 1)];
        e.visible = Restantes[size_t(k)] >= 1;
        e.texto = Nom(k) + " (" + std::to_string(Restantes[size_t(k)]) + ")";
    }
    return m;
}

bool Partida::Colocar(int c, int r, int item) {
    const int rango = item + 1;
    if (!Colocando || PartidaTerminada || rango < 1 || rango > 12 || !EnTablero(c, r) || r > ed_->FilasZona ||
        Valor(c, r) != 0 || Restantes[size_t(rango)] < 1)
        return false;
    PonerValor(c, r, 100 * MiIndice + rango);
    --Restantes[size_t(rango)];
    --PorColocar;
    return true;
}

bool Partida::ColocarAlAzar(const std::function<double()>& azar) {
    if (!Colocando || PartidaTerminada) return false;
    for (int r = 1; r <= ed_->FilasZona; ++r)
        for (int c = 1; c <= ed_->NumColumnas; ++c) PonerValor(c, r, 0);
    const auto indice = [&](int n) {
        const double x = azar();
        const int i = x >= 0.0 && x < 1.0 ? int(x * n) + 1 : 1;
        return i > n ? n : i;
    };
    for (int k = 1; k <= 12; ++k) {
        Restantes[size_t(k)] = 0;
        for (int n = 0; n < ed_->Cantidad[size_t(k)]; ++n) {
            int c = 0, r = 0;
            // Drawn again until the cell is empty; a generator that never finds one
            // (it cannot happen with a uniform one) falls back to the first free cell.
            for (int intento = 0; intento < 1000; ++intento) {
                c = indice(ed_->NumColumnas);
                r = indice(ed_->FilasZona);
                if (Valor(c, r) == 0) break;
            }
            for (int rr = 1; Valor(c, r) != 0 && rr <= ed_->FilasZona; ++rr)
                for (int cc = 1; cc <= ed_->NumColumnas; ++cc)
                    if (Valor(cc, rr) == 0) {
                        c = cc;
                        r = rr;
                        break;
                    }
            PonerValor(c, r, 100 * MiIndice + k);
        }
    }
    PorColocar = 0;
    return true;
}

bool Partida::TerminarDespliegue() {
    if (!Colocando || PorColocar != 0 || PartidaTerminada) return false;
    Colocando = false;
    return true;
}

std::string Partida::MensajeEjercito() const {
    std::string t = "Datos|";
    char buf[16];
    for (int r = ed_->FilasZona; r >= 1; --r)
        for (int c = ed_->NumColumnas; c >= 1; --c) {
            std::snprintf(buf, sizeof buf, "%03d,", Valor(c, r));
            t += buf;
        }
    return t;
}

Efectos Partida::TrasEnviarEjercito() {
    Listo[size_t(MiIndice)] = true;
    if (!Listo[size_t(Otro())]) {
        Esperando = true;
        return {Caja("Espere a que el otro jugador termine de colocar su ejército")};
    }
    Esperando = false;
    return {LimpiarRegistro(), Estado({}),
            Caja(std::string("Ambos jugadores están listos para empezar el combate, ") +
                 (TurnoActual == MiIndice ? " es su turno." : " le toca mover al otro jugador."))};
}

// ---- Display texts ----

std::string Partida::NombreCasilla(int c, int r) const {
    std::string s = Letra(c);
    s.append(std::to_string(r));
    return s;
}

std::string Partida::TextoCasilla(int c, int r) const {
    const int v = Valor(c, r);
    std::string nombre, color;
    if (v == Agua) {
        nombre = "Agua";
    } else if (v != 0) {
        if (EsPropia(v) || Rango(v) == BombaExplotada) nombre = Nom(Rango(v));
        color = v < 100 ? " rojo" : " azul";
        if (!nombre.empty() && nombre.front() == 'B' && nombre.back() == 'a' && color.back() == 'o') color = " roja";
    }
    if (!color.empty()) color += " . ";
    return nombre + color + NombreCasilla(c, r);
}

// ---- Received messages ----

Efectos Partida::RecibirEjercito(std::string_view campos) {
    // One army per game, and none once it is over.
    if (EjercitoRecibido || PartidaTerminada) return {};
    const auto valores = DecodificarEjercito(campos, *ed_, Otro());
    if (!valores) return {Caja("Error en el procedimiento de recepción  de datos.")};
    // The sender wrote its zone from its top right cell; seen from here that is
    // the left end of the first enemy row.
    const int primera = ed_->NumFilas - ed_->FilasZona + 1;
    for (size_t k = 0; k < valores->size(); ++k) {
        const int c = int(k) % ed_->NumColumnas + 1;
        const int r = primera + int(k) / ed_->NumColumnas;
        PonerValor(c, r, (*valores)[k]);
    }
    EjercitoRecibido = true;
    Listo[size_t(Otro())] = true;
    Efectos e{DibujarTablero()};
    if (!Listo[size_t(MiIndice)]) {
        e.push_back(Registro("El otro jugador ya ha colocado su ejército y está esperando"));
    } else {
        Esperando = false;
        e.push_back(LimpiarRegistro());
        e.push_back(Estado({}));
        e.push_back(Caja(std::string("Ambos jugadores están listos para empezar el combate, ") +
                         (TurnoActual == MiIndice ? " es su turno." : " le toca mover al otro jugador.")));
    }
    if (ListoPendiente) {
        ListoPendiente = false;
        for (auto& x : ReadinessCompleta()) e.push_back(std::move(x));
    }
    return e;
}

Efectos Partida::RecibirListo() {
    if (ListoRecibido || PartidaTerminada) return {};
    // Readiness means the army is here; one that comes first waits for it.
    if (!EjercitoRecibido) {
        ListoPendiente = true;
        return {};
    }
    return ReadinessCompleta();
}

Efectos Partida::ReadinessCompleta() {
    ListoRecibido = true;
    Listo[size_t(Otro())] = true;
    if (!Listo[size_t(MiIndice)])
        return {Registro("El otro jugador ha terminado de colocar su ejército y está esperando.")};
    Efectos e{LimpiarRegistro(), Estado({})};
    if (ed_->CajaListo)
        e.push_back(Caja(std::string("Ambos jugadores están listos para empezar a jugar, ") +
                         (TurnoActual == MiIndice ? " es su turno." : " le toca al otro jugador.")));
    Esperando = false;
    e.push_back(DibujarTablero());
    return e;
}

Efectos Partida::RecibirHaganado() {
    if (!EnCombate() || TurnoActual != Otro()) return {};
    PartidaTerminada = true;
    ++Marcador[size_t(Otro())];
    return {LimpiarRegistro(), Estado({}),
            Caja(Nombre[size_t(TurnoActual)] +
                     " ha conseguido capturar la bandera, ganando la partida.\r\nPulse sobre el tablero para continuar.",
                 "Ha perdido"),
            LimpiarRegistro()};
}

Efectos Partida::ProcesarJugada(std::string_view t) {
    if (!EnCombate() || TurnoActual != Otro() || t.size() < 15) return {};
    std::array<int, 4> n{};
    for (size_t k = 0; k < 4; ++k) {
        const auto v = EnteroExacto(t.substr(3 * k, 3));
        if (!v) return {};
        n[k] = *v;
    }
    const auto codigoLeido = LeerNumeroInicial(t.substr(12, 3));
    const double codigo = codigoLeido.value_or(0.0);
    auto [c1, r1] = Girar(n[0], n[1]);
    auto [c2, r2] = Girar(n[2], n[3]);
    if (!EnTablero(c1, r1) || !EnTablero(c2, r2)) return {};
    const int v1 = Valor(c1, r1), v2 = Valor(c2, r2);
    if (v1 <= 0 || Dueno(v1) != Otro() || !Movil(Rango(v1))) return {};
    if (v2 == Agua || (v2 > 0 && Dueno(v2) == Otro())) return {};
    if (v2 == 0 && codigo != 1.0) return {};

    const std::string quien = Nombre[size_t(Otro())];
    const std::string a = Nom(Rango(v1)), d = v2 > 0 ? Nom(Rango(v2)) : std::string();
    const std::string de = NombreCasilla(c1, r1), a2 = NombreCasilla(c2, r2);
    Efectos e;
    Jugada j{c1, r1, c2, r2, -1};
    if (codigo == 1.0) {
        j.resultado = 1;
        if (v2 == 0)
            e.push_back(Caja(quien + " mueve una ficha de " + de + " a " + a2 + ". Es su turno."));
        else
            e.push_back(Caja(quien + " ataca con un " + a + " de " + de + " al " + d + " de " + a2 +
                             " y le vence. Es su turno."));
    } else if (codigo == 0.0) {
        j.resultado = 0;
        if (Rango(v2) == 2)
            e.push_back(Caja(quien + " avanza con un " + a + " de " + de + " contra la bomba de " + a2 +
                             " y resulta muerto. Es su turno."));
        else
            e.push_back(Caja(quien + " ataca con un " + a + " de " + de + " al " + d + " de " + a2 +
                             " pero es derrotado. Es su turno."));
    } else if (codigo == 2.0) {
        j.resultado = 2;
        e.push_back(Caja(quien + " ataca con un " + a + " de " + de + " contra otro  " + d + " de " + a2 +
                         " y ambos son destruídos. Es su turno."));
    }
    AplicarResultado(j);
    TurnoActual = 1 - TurnoActual;
    e.push_back(DibujarCasillas(c1, r1, c2, r2));
    return e;
}

Efectos Partida::RecibirPasaturno() {
    if (!EnCombate() || TurnoActual != Otro()) return {};
    TurnoActual = 1 - TurnoActual;
    return {Registro("El otro jugador no puede mover y pasa el turno. " +
                     std::string(QuitarEspacios(Nombre[size_t(TurnoActual)])) + " es su turno.")};
}

// ---- Despacho ----

std::string Despacho::Empezar(std::string_view recibido) {
    std::string texto;
    // A held message goes on only with a text that continues its digits.
    const bool sigue = !pendiente_.empty() && !recibido.empty() &&
                       !((recibido[0] >= 'A' && recibido[0] <= 'Z') || (recibido[0] >= 'a' && recibido[0] <= 'z'));
    if (sigue) texto = pendiente_;
    texto += recibido;
    pendiente_.clear();

    size_t corte = std::string::npos;
    const size_t d = texto.find("Datos|");
    if (d != std::string::npos && texto.size() - (d + 6) < size_t(partida_->Ed().TotalPiezas) * 4) corte = d;
    const size_t j = texto.find("Jug|");
    if (j != std::string::npos && texto.size() - (j + 4) < 15 && j < corte) corte = j;
    if (corte != std::string::npos) {
        pendiente_ = texto.substr(corte);
        texto.resize(corte);
    }
    return texto;
}

Efectos Despacho::RamasAntes(std::string_view texto) {
    Efectos e;
    if (texto.find("Listo|") != std::string_view::npos) e = partida_->RecibirListo();
    if (texto.find("Haganado|") != std::string_view::npos)
        for (auto& x : partida_->RecibirHaganado()) e.push_back(std::move(x));
    return e;
}

Efectos Despacho::RamasDespues(std::string_view texto) {
    Efectos e;
    const auto anadir = [&](Efectos otros) {
        for (auto& x : otros) e.push_back(std::move(x));
    };
    if (const size_t j = texto.find("Jug|"); j != std::string_view::npos) anadir(partida_->ProcesarJugada(texto.substr(j + 4)));
    if (const size_t d = texto.find("Datos|"); d != std::string_view::npos)
        anadir(partida_->RecibirEjercito(texto.substr(d + 6)));
    if (texto.find("Pasaturno|") != std::string_view::npos) anadir(partida_->RecibirPasaturno());
    return e;
}

Efectos Despacho::Procesar(std::string_view recibido) {
    const std::string texto = Empezar(recibido);
    Efectos e = RamasAntes(texto);
    for (auto& x : RamasDespues(texto)) e.push_back(std::move(x));
    return e;
}

}  // namespace quintaval::estratega
