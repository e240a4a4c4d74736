#include "games/estratega/reglas_estratega.h"

#include <cmath>
#include <cstdio>

#include "comun/texto_vb.h"

namespace quintaval::estratega {

namespace {

std::string Nom(int rango) { return std::string(NombreRango(rango)); }

// A whole number read at the start of a field, or nullopt.
std::optional<int> EnteroExacto(std::string_view campo) {
    const auto v = LeerNumeroInicial(campo);
    if (!v) return 0;  // no digits reads as 0
    if (!std::isfinite(*v) || *v != std::floor(*v) || std::fabs(*v) > 100000.0) return std::nullopt;
    return int(*v);
}

bool Movil(int rango) { return rango >= 3 && rango <= 12; }

constexpr std::string_view PreguntaTerminado = "¿Ha terminado de colocar sus fichas?";

}  // namespace

std::vector<TipoMensaje> MensajesEstratega(const Edicion& ed) {
    return {
        {.Clave = "Listo|", .Forma = FormaMensaje::Fija, .Orden = OrdenAntesDeSeguir, .AntesDelPrimerTurno = true},
        {"Haganado|", FormaMensaje::Fija, 0, OrdenAntesDeSeguir + 1},
        {"Jug|", FormaMensaje::Fija, 15, OrdenTrasSeguir},
        {.Clave = "Datos|",
         .Forma = FormaMensaje::Fija,
         .Largo = ed.TotalPiezas * 4,
         .Orden = OrdenTrasSeguir + 1,
         .AntesDelPrimerTurno = true},
        {"Pasaturno|", FormaMensaje::Fija, 0, OrdenTrasSeguir + 2},
    };
}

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

Partida::Partida(const Edicion& edicion, EstadoPartida& estado, Interfaz& interfaz, VistaEstratega& vista)
    : ed_(&edicion), estado_(estado), interfaz_(interfaz), vista_(vista) {
    ReiniciarTablero();
}

bool Partida::EnTablero(int c, int r) const { return c >= 1 && c <= ed_->NumColumnas && r >= 1 && r <= ed_->NumFilas; }

void Partida::Reiniciar() {
    if (ganador_ >= 0)
        NuevaPartida();
    else
        ReiniciarTablero();
    vista_.DibujarTablero();
}

void Partida::ReiniciarTablero() {
    // The other army may already be here (it is sent as soon as it is ready);
    // a reset of the own deployment must not lose it. Only its pieces stay: an
    // own piece that had advanced into its rows goes with the rest of the own army.
    std::vector<int> rival;
    const int primeraRival = ed_->NumFilas - ed_->FilasZona + 1;
    if (EjercitoRecibido)
        for (int r = primeraRival; r <= ed_->NumFilas; ++r)
            for (int c = 1; c <= ed_->NumColumnas; ++c) {
                const int v = Valor(c, r);
                rival.push_back(v > 0 && EsPropia(v) ? 0 : v);
            }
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
    Listo[size_t(estado_.MiIndice & 1)] = false;
    LimpiarSeleccion();
}

void Partida::NuevaPartida() {
    Listo = {false, false};
    Esperando = false;
    EjercitoRecibido = ListoRecibido = ListoPendiente = false;
    ganador_ = -1;
    ReiniciarTablero();
}

void Partida::EmpezarDespliegue() { interfaz_.Registrar("Coloque su ejército"); }

// ---- The player's clicks and keys ----

void Partida::MostrarCasilla(int c, int r) {
    if (!EnTablero(c, r)) return;
    ColActual = c;
    FilaActual = r;
    RefrescarEstado();
}

void Partida::RefrescarEstado() { interfaz_.Estado(TextoCasilla(ColActual, FilaActual)); }

void Partida::Pulsar(int c, int r, LugarMenu lugarMenu) {
    if (estado_.PartidaTerminada) {
        interfaz_.OtraPartida();
        return;
    }
    if (!EnTablero(c, r)) return;
    // The cell the player sees highlighted is the one acted on.
    MostrarCasilla(c, r);
    if (Colocando)
        PulsarDespliegue(c, r, lugarMenu);
    else
        PulsarCombate(c, r);
}

void Partida::PulsarDespliegue(int c, int r, LugarMenu lugarMenu) {
    if (r > ed_->FilasZona) {
        interfaz_.Estado("No puede colocar fichas fuera de su zona");
        return;
    }
    const int v = Valor(c, r);
    if (v > 0 && EsPropia(v)) {
        ++Restantes[size_t(Rango(v))];
        PonerValor(c, r, 0);
        ++PorColocar;
        interfaz_.Registrar("Ficha retirada");
        vista_.DibujarCasillas(c, r, 0, 0);
        RefrescarEstado();
        return;
    }
    if (v != 0) return;
    const auto elegido = interfaz_.Menu(Menu(), lugarMenu);
    // The piece goes on the cell the menu was opened for, if it is still free.
    if (!elegido || !Colocar(c, r, *elegido)) return;
    vista_.DibujarCasillas(c, r, 0, 0);
    RefrescarEstado();
    if (PorColocar == 0) PreguntarTerminado();
}

void Partida::PreguntarTerminado() {
    if (interfaz_.Preguntar(PreguntaTerminado, Botones::SiNo, ed_->TituloDespliegue) == Respuesta::Si) Confirmar(true);
}

void Partida::Confirmar(bool redibujar) {
    if (!TerminarDespliegue()) return;
    EnviarEjercito();
    if (redibujar && !interfaz_.Cerrada()) vista_.DibujarTablero();
}

void Partida::PulsarCombate(int c, int r) {
    if (!EnCombate()) return;  // waiting for the other army
    const auto estado = [this](const std::string& texto) { interfaz_.Estado(texto); };
    if (estado_.TurnoActual != estado_.MiIndice) return estado("No es su turno de jugar.");
    const int v = Valor(c, r);
    if (SelCol == 0) {
        if (v <= 0) return estado("Casilla vacía");
        const int rango = Rango(v);
        if (!EsPropia(v)) return estado("No puede mover fichas del otro jugador");
        if (rango == 1) return estado("La bandera no se puede mover");
        if (rango == 2 || rango == BombaExplotada) return estado("Las bombas no se pueden mover");
        SelCol = c;
        SelFila = r;
        SelValor = v;
        return estado(Nom(rango) + " seleccionado.");
    }
    // A selected piece that is gone, or a second click on it, starts again.
    if (Valor(SelCol, SelFila) != SelValor || (c == SelCol && r == SelFila)) {
        LimpiarSeleccion();
        return estado("Selección cancelada");
    }
    if (v == Agua) {
        LimpiarSeleccion();
        return estado("No se pueden mover fichas al agua. selección cancelada.");
    }
    std::string motivo;
    if (!MovimientoValido(c, r, motivo)) return estado(motivo);
    Jugada j{SelCol, SelFila, c, r, 1};
    if (v != 0 && Dueno(v) == Dueno(SelValor)) {
        LimpiarSeleccion();
        return estado("No puede atacar a miembros de su propio ejército. Selección cancelada.");
    }
    if (v != 0) {
        const Ataque a = ResolverAtaque(Rango(SelValor), Rango(v));
        j.resultado = a.resultado;
        estado(a.texto);
        if (a.resultado == 3) {
            interfaz_.Enviar("Haganado|");
            AplicarCaptura();
            return;
        }
    }
    interfaz_.EnviarYEsperar(MensajeJugada(j));
    if (interfaz_.Cerrada()) return;
    AplicarJugadaPropia(j);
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
    default: break;
    }
}

void Partida::AplicarJugadaPropia(const Jugada& j) {
    // The send may have let other events in: apply only the move still on the board.
    if (!EnCombate() || estado_.TurnoActual != estado_.MiIndice || SelCol != j.c1 || SelFila != j.r1 ||
        Valor(j.c1, j.r1) != SelValor || j.resultado < 0 || j.resultado > 2)
        return;
    const bool plana = Valor(j.c2, j.r2) == 0;
    const std::string nombre = Nom(Rango(SelValor));
    AplicarResultado(j);
    LimpiarSeleccion();
    estado_.PasarTurno();
    const std::string& otro = estado_.Nombre[size_t(estado_.TurnoActual)];
    vista_.DibujarCasillas(j.c1, j.r1, j.c2, j.r2);
    if (plana) {
        interfaz_.Estado(nombre + " movido");
        interfaz_.Registrar(nombre + " movido. Le toca jugar a" + otro);
    } else {
        interfaz_.Registrar("Le toca jugar a" + otro);
    }
}

void Partida::AplicarCaptura() {
    if (!EnCombate()) return;
    ganador_ = estado_.MiIndice;
    estado_.Terminar(ganador_);
    if (!interfaz_.Avisar("¡Enhorabuena, ha capturado la bandera enemiga!", "Ha ganado")) return;
    interfaz_.Registrar("Haga click en el tablero para continuar");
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

bool Partida::Escape() {
    if (estado_.PartidaTerminada) return true;  // a pass after the end would change who starts next
    if (Colocando) {
        if (PorColocar == 0) Confirmar(false);
        return true;
    }
    if (!EnCombate()) return true;
    if (estado_.TurnoActual != estado_.MiIndice) {
        interfaz_.Estado("No es su turno de jugar.");
        return false;
    }
    if (const Busqueda b = BuscarMovimiento(); b.encontrado) {
        interfaz_.Registrar("Puede mover el " + Nom(Rango(Valor(b.c, b.r))) + " de " + NombreCasilla(b.c, b.r) + ".");
        return true;
    }
    LimpiarSeleccion();
    estado_.PasarTurno();
    interfaz_.Registrar("Pasa el turno al otro jugador. Le toca mover a " +
                        estado_.Nombre[size_t(estado_.TurnoActual)]);
    interfaz_.Enviar("Pasaturno|");
    return true;
}

void Partida::MostrarRangos() { (void)interfaz_.Avisar(ListaRangos(), {}); }

void Partida::AlAzar(const std::function<double()>& azar) {
    if (!ColocarAlAzar(azar)) return;
    vista_.DibujarTablero();
    const Respuesta r = interfaz_.Preguntar(PreguntaTerminado, Botones::SiNo, ed_->TituloDespliegue);
    if (r == Respuesta::Cerrada) return;
    if (r != Respuesta::Si) {
        interfaz_.Estado("Realice algún cambio en la posición actual.");
        return;
    }
    interfaz_.LimpiarRegistro();
    Confirmar(true);
}

// ---- Deployment ----

std::vector<OpcionMenu> Partida::Menu() const {
    std::vector<OpcionMenu> m(12);
    for (int k = 1; k <= 12; ++k) {
        auto& e = m[size_t(k - 1)];
        e.Visible = e.Habilitado = Restantes[size_t(k)] >= 1;
        e.Texto = Nom(k) + " (" + std::to_string(Restantes[size_t(k)]) + ")";
    }
    return m;
}

bool Partida::Colocar(int c, int r, int item) {
    const int rango = item + 1;
    if (!Colocando || estado_.PartidaTerminada || rango < 1 || rango > 12 || !EnTablero(c, r) || r > ed_->FilasZona ||
        Valor(c, r) != 0 || Restantes[size_t(rango)] < 1)
        return false;
    PonerValor(c, r, 100 * estado_.MiIndice + rango);
    --Restantes[size_t(rango)];
    --PorColocar;
    return true;
}

bool Partida::ColocarAlAzar(const std::function<double()>& azar) {
    if (!Colocando || estado_.PartidaTerminada) return false;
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
            PonerValor(c, r, 100 * estado_.MiIndice + k);
        }
    }
    PorColocar = 0;
    return true;
}

bool Partida::TerminarDespliegue() {
    if (!Colocando || PorColocar != 0 || estado_.PartidaTerminada) return false;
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

std::string Partida::CajaCombate() const {
    return std::string("Ambos jugadores están listos para empezar el combate, ") +
           (estado_.TurnoActual == estado_.MiIndice ? " es su turno." : " le toca mover al otro jugador.");
}

void Partida::EnviarEjercito() {
    interfaz_.EnviarYEsperar(MensajeEjercito());
    if (interfaz_.Cerrada()) return;
    interfaz_.Enviar("Listo|");
    Listo[size_t(estado_.MiIndice & 1)] = true;
    if (!Listo[size_t(estado_.Otro())]) {
        Esperando = true;
        (void)interfaz_.Avisar("Espere a que el otro jugador termine de colocar su ejército", {});
        return;
    }
    Esperando = false;
    const std::string caja = CajaCombate();
    interfaz_.LimpiarRegistro();
    interfaz_.Estado({});
    (void)interfaz_.Avisar(caja, {});
}

// ---- Display texts ----

std::string Partida::NombreCasilla(int c, int r) const { return LetraColumna(c) + std::to_string(r); }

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

void Partida::Recibir(const Mensaje& m) {
    if (m.Es("Listo|"))
        RecibirListo();
    else if (m.Es("Haganado|"))
        RecibirHaganado();
    else if (m.Es("Jug|"))
        RecibirJugada(m.Datos);
    else if (m.Es("Datos|"))
        RecibirEjercito(m.Datos);
    else if (m.Es("Pasaturno|"))
        RecibirPasaturno();
}

void Partida::RecibirEjercito(std::string_view campos) {
    // One army per game, and none once it is over.
    if (EjercitoRecibido || estado_.PartidaTerminada) return;
    const auto valores = DecodificarEjercito(campos, *ed_, estado_.Otro());
    if (!valores) {
        (void)interfaz_.Avisar("Error en el procedimiento de recepción  de datos.", {});
        return;
    }
    // The sender wrote its zone from its top right cell; seen from here that is
    // the left end of the first enemy row.
    const int primera = ed_->NumFilas - ed_->FilasZona + 1;
    for (size_t k = 0; k < valores->size(); ++k) {
        const int c = int(k) % ed_->NumColumnas + 1;
        const int r = primera + int(k) / ed_->NumColumnas;
        PonerValor(c, r, (*valores)[k]);
    }
    EjercitoRecibido = true;
    Listo[size_t(estado_.Otro())] = true;
    const bool ambos = Listo[size_t(estado_.MiIndice & 1)];
    if (ambos) Esperando = false;
    const std::string caja = ambos ? CajaCombate() : std::string();
    // A readiness that came first is taken now, before any box lets the other player's moves in.
    std::optional<AvisoListo> listo;
    if (ListoPendiente) {
        ListoPendiente = false;
        listo = TomarListo();
    }
    vista_.DibujarTablero();
    if (!ambos) {
        interfaz_.Registrar("El otro jugador ya ha colocado su ejército y está esperando");
    } else {
        interfaz_.LimpiarRegistro();
        interfaz_.Estado({});
        if (!interfaz_.Avisar(caja, {})) return;
    }
    if (listo) AnunciarListo(*listo);
}

void Partida::RecibirListo() {
    if (ListoRecibido || estado_.PartidaTerminada) return;
    // Readiness means the army is here; one that comes first waits for it.
    if (!EjercitoRecibido) {
        ListoPendiente = true;
        return;
    }
    AnunciarListo(TomarListo());
}

Partida::AvisoListo Partida::TomarListo() {
    ListoRecibido = true;
    Listo[size_t(estado_.Otro())] = true;
    AvisoListo aviso;
    aviso.ambos = Listo[size_t(estado_.MiIndice & 1)];
    if (aviso.ambos) {
        Esperando = false;
        aviso.caja = std::string("Ambos jugadores están listos para empezar a jugar, ") +
                     (estado_.TurnoActual == estado_.MiIndice ? " es su turno." : " le toca al otro jugador.");
    }
    return aviso;
}

void Partida::AnunciarListo(const AvisoListo& aviso) {
    if (!aviso.ambos) {
        interfaz_.Registrar("El otro jugador ha terminado de colocar su ejército y está esperando.");
        return;
    }
    interfaz_.LimpiarRegistro();
    interfaz_.Estado({});
    if (ed_->CajaListo && !interfaz_.Avisar(aviso.caja, {})) return;
    vista_.DibujarTablero();
}

void Partida::RecibirHaganado() {
    if (!EnCombate() || estado_.TurnoActual != estado_.Otro()) return;
    ganador_ = estado_.Otro();
    estado_.Terminar(ganador_);
    interfaz_.LimpiarRegistro();
    interfaz_.Estado({});
    if (!interfaz_.Avisar(estado_.NombreOtro() + " ha conseguido capturar la bandera, ganando la partida.\r\n"
                                                 "Pulse sobre el tablero para continuar.",
                          "Ha perdido"))
        return;
    interfaz_.LimpiarRegistro();
}

void Partida::RecibirJugada(std::string_view t) {
    if (!EnCombate() || estado_.TurnoActual != estado_.Otro() || t.size() < 15) return;
    std::array<int, 4> n{};
    for (size_t k = 0; k < 4; ++k) {
        const auto v = EnteroExacto(t.substr(3 * k, 3));
        if (!v) return;
        n[k] = *v;
    }
    const double codigo = LeerNumeroInicial(t.substr(12, 3)).value_or(0.0);
    auto [c1, r1] = Girar(n[0], n[1]);
    auto [c2, r2] = Girar(n[2], n[3]);
    if (!EnTablero(c1, r1) || !EnTablero(c2, r2)) return;
    const int v1 = Valor(c1, r1), v2 = Valor(c2, r2);
    if (v1 <= 0 || Dueno(v1) != estado_.Otro() || !Movil(Rango(v1))) return;
    if (v2 == Agua || (v2 > 0 && Dueno(v2) == estado_.Otro())) return;
    if (v2 == 0 && codigo != 1.0) return;

    const std::string& quien = estado_.NombreOtro();
    const std::string a = Nom(Rango(v1)), d = v2 > 0 ? Nom(Rango(v2)) : std::string();
    const std::string de = NombreCasilla(c1, r1), a2 = NombreCasilla(c2, r2);
    std::string caja;
    Jugada j{c1, r1, c2, r2, -1};
    if (codigo == 1.0) {
        j.resultado = 1;
        if (v2 == 0)
            caja = quien + " mueve una ficha de " + de + " a " + a2 + ". Es su turno.";
        else
            caja = quien + " ataca con un " + a + " de " + de + " al " + d + " de " + a2 + " y le vence. Es su turno.";
    } else if (codigo == 0.0) {
        j.resultado = 0;
        if (Rango(v2) == 2)
            caja = quien + " avanza con un " + a + " de " + de + " contra la bomba de " + a2 +
                   " y resulta muerto. Es su turno.";
        else
            caja = quien + " ataca con un " + a + " de " + de + " al " + d + " de " + a2 +
                   " pero es derrotado. Es su turno.";
    } else if (codigo == 2.0) {
        j.resultado = 2;
        caja = quien + " ataca con un " + a + " de " + de + " contra otro  " + d + " de " + a2 +
               " y ambos son destruídos. Es su turno.";
    }
    AplicarResultado(j);
    estado_.PasarTurno();
    if (!caja.empty() && !interfaz_.Avisar(caja, {})) return;
    vista_.DibujarCasillas(c1, r1, c2, r2);
}

void Partida::RecibirPasaturno() {
    if (!EnCombate() || estado_.TurnoActual != estado_.Otro()) return;
    estado_.PasarTurno();
    interfaz_.Registrar("El otro jugador no puede mover y pasa el turno. " +
                        std::string(QuitarEspacios(estado_.MiNombre())) + " es su turno.");
}

}  // namespace quintaval::estratega
