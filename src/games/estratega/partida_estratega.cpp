#include "games/estratega/partida_estratega.h"

#include "comun/texto_vb.h"

namespace quintaval::estratega {

namespace {

std::string Nom(int rango) { return std::string(NombreRango(rango)); }

constexpr std::string_view PreguntaTerminado = "¿Ha terminado de colocar sus fichas?";

}  // namespace

PartidaEstratega::PartidaEstratega(const Edicion& edicion, EstadoPartida& estado, Interfaz& interfaz,
                                   VistaEstratega& vista)
    : estado_(estado), interfaz_(interfaz), vista_(vista), reglas_(edicion, estado) {
    ReiniciarTablero();
}

void PartidaEstratega::Reiniciar() {
    if (ganador_ >= 0)
        NuevaPartida();
    else
        ReiniciarTablero();
    vista_.DibujarTablero();
}

void PartidaEstratega::ReiniciarTablero() {
    // The other army may already be here (it is sent as soon as it is ready);
    // a reset of the own deployment must not lose it.
    reglas_.Vaciar(ejercitoRecibido_);
    colocando_ = true;
    listo_[size_t(estado_.MiIndice & 1)] = false;
    LimpiarSeleccion();
}

void PartidaEstratega::NuevaPartida() {
    listo_ = {false, false};
    esperando_ = false;
    ejercitoRecibido_ = listoRecibido_ = listoPendiente_ = false;
    ganador_ = -1;
    ReiniciarTablero();
}

void PartidaEstratega::EmpezarDespliegue() { interfaz_.Registrar("Coloque su ejército"); }

// ---- The player's clicks and keys ----

void PartidaEstratega::MostrarCasilla(int c, int r) {
    if (!EnTablero(c, r)) return;
    colActual_ = c;
    filaActual_ = r;
    RefrescarEstado();
}

void PartidaEstratega::RefrescarEstado() { interfaz_.Estado(TextoCasilla(colActual_, filaActual_)); }

void PartidaEstratega::Pulsar(int c, int r, LugarMenu lugarMenu) {
    if (estado_.PartidaTerminada) {
        interfaz_.OtraPartida();
        return;
    }
    if (!EnTablero(c, r)) return;
    // The cell the player sees highlighted is the one acted on.
    MostrarCasilla(c, r);
    if (colocando_)
        PulsarDespliegue(c, r, lugarMenu);
    else
        PulsarCombate(c, r);
}

void PartidaEstratega::PulsarDespliegue(int c, int r, LugarMenu lugarMenu) {
    if (r > Ed().FilasZona) {
        interfaz_.Estado("No puede colocar fichas fuera de su zona");
        return;
    }
    if (reglas_.Retirar(c, r)) {
        interfaz_.Registrar("Ficha retirada");
        vista_.DibujarCasillas(c, r, 0, 0);
        RefrescarEstado();
        return;
    }
    if (Valor(c, r) != 0) return;
    const auto elegido = interfaz_.Menu(Menu(), lugarMenu);
    // The piece goes on the cell the menu was opened for, if it is still free.
    if (!elegido || !Colocar(c, r, *elegido)) return;
    vista_.DibujarCasillas(c, r, 0, 0);
    RefrescarEstado();
    if (PorColocar() == 0) PreguntarTerminado();
}

void PartidaEstratega::PreguntarTerminado() {
    if (interfaz_.Preguntar(PreguntaTerminado, Botones::SiNo, Ed().TituloDespliegue) == Respuesta::Si) Confirmar(true);
}

void PartidaEstratega::Confirmar(bool redibujar) {
    if (!TerminarDespliegue()) return;
    EnviarEjercito();
    if (redibujar && !interfaz_.Cerrada()) vista_.DibujarTablero();
}

void PartidaEstratega::PulsarCombate(int c, int r) {
    if (!EnCombate()) return;  // waiting for the other army
    const auto estado = [this](const std::string& texto) { interfaz_.Estado(texto); };
    if (estado_.TurnoActual != estado_.MiIndice) return estado("No es su turno de jugar.");
    const int v = Valor(c, r);
    if (selCol_ == 0) {
        if (v <= 0) return estado("Casilla vacía");
        const int rango = Rango(v);
        if (!EsPropia(v)) return estado("No puede mover fichas del otro jugador");
        if (rango == 1) return estado("La bandera no se puede mover");
        if (rango == 2 || rango == BombaExplotada) return estado("Las bombas no se pueden mover");
        selCol_ = c;
        selFila_ = r;
        selValor_ = v;
        return estado(Nom(rango) + " seleccionado.");
    }
    // A selected piece that is gone, or a second click on it, starts again.
    if (Valor(selCol_, selFila_) != selValor_ || (c == selCol_ && r == selFila_)) {
        LimpiarSeleccion();
        return estado("Selección cancelada");
    }
    if (v == Agua) {
        LimpiarSeleccion();
        return estado("No se pueden mover fichas al agua. selección cancelada.");
    }
    if (const auto motivo = reglas_.MotivoNoMueve(selCol_, selFila_, c, r)) return estado(*motivo);
    Jugada j{selCol_, selFila_, c, r, 1};
    if (v != 0 && Dueno(v) == Dueno(selValor_)) {
        LimpiarSeleccion();
        return estado("No puede atacar a miembros de su propio ejército. Selección cancelada.");
    }
    if (v != 0) {
        const Ataque a = ResolverAtaque(Rango(selValor_), Rango(v));
        j.resultado = a.resultado;
        estado(a.texto);
        if (a.resultado == 3) {
            interfaz_.Enviar(TextoEtiqueta(EtiquetaEstratega::Haganado));
            AplicarCaptura();
            return;
        }
    }
    interfaz_.EnviarYEsperar(CodificarJugada(j));
    if (interfaz_.Cerrada()) return;
    AplicarJugadaPropia(j);
}

void PartidaEstratega::AplicarJugadaPropia(const Jugada& j) {
    // The send may have let other events in: apply only the move still on the board.
    if (!EnCombate() || estado_.TurnoActual != estado_.MiIndice || selCol_ != j.c1 || selFila_ != j.r1 ||
        Valor(j.c1, j.r1) != selValor_ || j.resultado < 0 || j.resultado > 2)
        return;
    const bool plana = Valor(j.c2, j.r2) == 0;
    const std::string nombre = Nom(Rango(selValor_));
    reglas_.AplicarResultado(j);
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

void PartidaEstratega::AplicarCaptura() {
    if (!EnCombate()) return;
    ganador_ = estado_.MiIndice;
    estado_.Terminar(ganador_);
    if (!interfaz_.Avisar("¡Enhorabuena, ha capturado la bandera enemiga!", "Ha ganado")) return;
    interfaz_.Registrar("Haga click en el tablero para continuar");
}

bool PartidaEstratega::Escape() {
    if (estado_.PartidaTerminada) return true;  // a pass after the end would change who starts next
    if (colocando_) {
        if (PorColocar() == 0) Confirmar(false);
        return true;
    }
    if (!EnCombate()) return true;
    if (estado_.TurnoActual != estado_.MiIndice) {
        interfaz_.Estado("No es su turno de jugar.");
        return false;
    }
    if (const auto b = reglas_.BuscarMovimiento(); b.encontrado) {
        interfaz_.Registrar("Puede mover el " + Nom(Rango(Valor(b.c, b.r))) + " de " + NombreCasilla(b.c, b.r) + ".");
        return true;
    }
    LimpiarSeleccion();
    estado_.PasarTurno();
    interfaz_.Registrar("Pasa el turno al otro jugador. Le toca mover a " +
                        estado_.Nombre[size_t(estado_.TurnoActual)]);
    interfaz_.Enviar(TextoEtiqueta(EtiquetaEstratega::Pasaturno));
    return true;
}

void PartidaEstratega::MostrarRangos() { (void)interfaz_.Avisar(ListaRangos(), {}); }

void PartidaEstratega::AlAzar(const std::function<double()>& azar) {
    if (!ColocarAlAzar(azar)) return;
    vista_.DibujarTablero();
    const Respuesta r = interfaz_.Preguntar(PreguntaTerminado, Botones::SiNo, Ed().TituloDespliegue);
    if (r == Respuesta::Cerrada) return;
    if (r != Respuesta::Si) {
        interfaz_.Estado("Realice algún cambio en la posición actual.");
        return;
    }
    interfaz_.LimpiarRegistro();
    Confirmar(true);
}

// ---- Deployment ----

std::vector<OpcionMenu> PartidaEstratega::Menu() const {
    std::vector<OpcionMenu> m(12);
    for (int k = 1; k <= 12; ++k) {
        auto& e = m[size_t(k - 1)];
        e.Visible = e.Habilitado = Restantes(k) >= 1;
        e.Texto = Nom(k) + " (" + std::to_string(Restantes(k)) + ")";
    }
    return m;
}

bool PartidaEstratega::Colocar(int c, int r, int item) {
    if (!colocando_ || estado_.PartidaTerminada) return false;
    return reglas_.Colocar(c, r, item + 1);
}

bool PartidaEstratega::ColocarAlAzar(const std::function<double()>& azar) {
    if (!colocando_ || estado_.PartidaTerminada) return false;
    reglas_.ColocarAlAzar(azar);
    return true;
}

bool PartidaEstratega::TerminarDespliegue() {
    if (!colocando_ || PorColocar() != 0 || estado_.PartidaTerminada) return false;
    colocando_ = false;
    return true;
}

std::string PartidaEstratega::CajaCombate() const {
    return std::string("Ambos jugadores están listos para empezar el combate, ") +
           (estado_.TurnoActual == estado_.MiIndice ? " es su turno." : " le toca mover al otro jugador.");
}

void PartidaEstratega::EnviarEjercito() {
    interfaz_.EnviarYEsperar(MensajeEjercito());
    if (interfaz_.Cerrada()) return;
    interfaz_.Enviar(TextoEtiqueta(EtiquetaEstratega::Listo));
    listo_[size_t(estado_.MiIndice & 1)] = true;
    if (!listo_[size_t(estado_.Otro())]) {
        esperando_ = true;
        (void)interfaz_.Avisar("Espere a que el otro jugador termine de colocar su ejército", {});
        return;
    }
    esperando_ = false;
    const std::string caja = CajaCombate();
    interfaz_.LimpiarRegistro();
    interfaz_.Estado({});
    (void)interfaz_.Avisar(caja, {});
}

// ---- Received messages ----

void PartidaEstratega::Recibir(const Mensaje& m) {
    const auto etiqueta = EtiquetaDe(m);
    if (!etiqueta) return;
    switch (*etiqueta) {
    case EtiquetaEstratega::Listo: RecibirListo(); break;
    case EtiquetaEstratega::Haganado: RecibirHaganado(); break;
    case EtiquetaEstratega::Jugada: RecibirJugada(m.Datos); break;
    case EtiquetaEstratega::Datos: RecibirEjercito(m.Datos); break;
    case EtiquetaEstratega::Pasaturno: RecibirPasaturno(); break;
    }
}

void PartidaEstratega::RecibirEjercito(std::string_view campos) {
    // One army per game, and none once it is over.
    if (ejercitoRecibido_ || estado_.PartidaTerminada) return;
    const auto valores = DecodificarEjercito(campos, Ed(), estado_.Otro());
    if (!valores) {
        (void)interfaz_.Avisar("Error en el procedimiento de recepción  de datos.", {});
        return;
    }
    reglas_.PonerEjercitoRival(*valores);
    ejercitoRecibido_ = true;
    listo_[size_t(estado_.Otro())] = true;
    const bool ambos = listo_[size_t(estado_.MiIndice & 1)];
    if (ambos) esperando_ = false;
    const std::string caja = ambos ? CajaCombate() : std::string();
    // A readiness that came first is taken now, before any box lets the other player's moves in.
    std::optional<AvisoListo> listo;
    if (listoPendiente_) {
        listoPendiente_ = false;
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

void PartidaEstratega::RecibirListo() {
    if (listoRecibido_ || estado_.PartidaTerminada) return;
    // Readiness means the army is here; one that comes first waits for it.
    if (!ejercitoRecibido_) {
        listoPendiente_ = true;
        return;
    }
    AnunciarListo(TomarListo());
}

PartidaEstratega::AvisoListo PartidaEstratega::TomarListo() {
    listoRecibido_ = true;
    listo_[size_t(estado_.Otro())] = true;
    AvisoListo aviso;
    aviso.ambos = listo_[size_t(estado_.MiIndice & 1)];
    if (aviso.ambos) {
        esperando_ = false;
        aviso.caja = std::string("Ambos jugadores están listos para empezar a jugar, ") +
                     (estado_.TurnoActual == estado_.MiIndice ? " es su turno." : " le toca al otro jugador.");
    }
    return aviso;
}

void PartidaEstratega::AnunciarListo(const AvisoListo& aviso) {
    if (!aviso.ambos) {
        interfaz_.Registrar("El otro jugador ha terminado de colocar su ejército y está esperando.");
        return;
    }
    interfaz_.LimpiarRegistro();
    interfaz_.Estado({});
    if (Ed().CajaListo && !interfaz_.Avisar(aviso.caja, {})) return;
    vista_.DibujarTablero();
}

void PartidaEstratega::RecibirHaganado() {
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

void PartidaEstratega::RecibirJugada(std::string_view campos) {
    if (!EnCombate() || estado_.TurnoActual != estado_.Otro()) return;
    const auto enviada = DecodificarJugada(campos);
    if (!enviada) return;
    const auto rival = reglas_.JugadaDelOtro(*enviada, estado_.NombreOtro());
    if (!rival) return;
    const Jugada& j = rival->jugada;
    reglas_.AplicarResultado(j);
    estado_.PasarTurno();
    if (!rival->caja.empty() && !interfaz_.Avisar(rival->caja, {})) return;
    vista_.DibujarCasillas(j.c1, j.r1, j.c2, j.r2);
}

void PartidaEstratega::RecibirPasaturno() {
    if (!EnCombate() || estado_.TurnoActual != estado_.Otro()) return;
    estado_.PasarTurno();
    interfaz_.Registrar("El otro jugador no puede mover y pasa el turno. " +
                        std::string(QuitarEspacios(estado_.MiNombre())) + " es su turno.");
}

}  // namespace quintaval::estratega
