/*
 * Runs a game from deployment through combat to its end, driven by the window's clicks and keys
 * and by the other player's messages, which enter through Recibir. Both change the board in
 * reglas_ and the turn in estado_, then report through vista_ and interfaz_. Boxes and waiting
 * sends can let other events in or end with the window closed, so state is settled before them or
 * checked again after them. With fair play, commitments travel instead of armies, and an attack
 * takes two messages, Ataque and Defensa, before its result is known.
 */
#include "games/estratega/partida_estratega.h"

#include "comun/texto_vb.h"

namespace quintaval::estratega {

namespace {

std::string Nom(int rango) { return std::string(NombreRango(rango)); }

constexpr std::string_view PreguntaTerminado = "¿Ha terminado de colocar sus fichas?";
constexpr std::string_view TituloJuegoLimpio = "Juego limpio";

}  // namespace

// limpio_ reads the board through a reference to reglas_. Only the state is reset here and nothing
// is drawn, because the view passed in may itself still be under construction.
PartidaEstratega::PartidaEstratega(const Edicion& edicion, EstadoPartida& estado, Interfaz& interfaz,
                                   VistaEstratega& vista)
    : estado_(estado), interfaz_(interfaz), vista_(vista), reglas_(edicion, estado), limpio_(reglas_) {
    ReiniciarTablero();
}

void PartidaEstratega::Reiniciar() {
    // A winner means a game was finished, so everything is cleared; otherwise only the own
    // deployment starts again.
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
    // The mask keeps the index at 0 or 1, the two places of listo_.
    listo_[size_t(estado_.MiIndice & 1)] = false;
    LimpiarSeleccion();
}

// The check on the last game comes first because it reads the flags and the winner that the rest
// of the method clears.
void PartidaEstratega::NuevaPartida() {
    // A game that ended without the other army shown could not be checked.
    if (Limpio() && ganador_ >= 0 && !aperturaRecibida_ && !trampa_)
        interfaz_.Registrar(
            "El otro jugador no mostró su ejército al terminar la partida anterior: no se ha podido comprobar.");
    limpio_.Reiniciar();
    ataquePendiente_.reset();
    aperturaRecibida_ = trampa_ = finMostrado_ = veredictoTrampa_ = clicRegistrado_ = false;
    veredicto_.reset();
    listo_ = {false, false};
    esperando_ = false;
    ejercitoRecibido_ = listoRecibido_ = listoPendiente_ = false;
    ganador_ = -1;
    ReiniciarTablero();
    AnunciarModo();
}

void PartidaEstratega::EmpezarDespliegue() {
    AnunciarModo();
    interfaz_.Registrar("Coloque su ejército");
}

void PartidaEstratega::AnunciarModo() {
    interfaz_.Registrar(Limpio() ? "Partida con juego limpio: cada ejército queda comprometido sin enviarse, y al "
                                   "final se comprueba que ambos jugaron con el suyo."
                                 : "Partida sin juego limpio: no se ha acordado con el otro programa, y cada "
                                   "ejército se envía completo al otro al empezar.");
}

// ---- The player's clicks and keys ----

void PartidaEstratega::MostrarCasilla(int c, int r) {
    // A header cell is off the board, so the last real cell stays remembered for RefrescarEstado.
    if (!EnTablero(c, r)) return;
    colActual_ = c;
    filaActual_ = r;
    RefrescarEstado();
}

void PartidaEstratega::RefrescarEstado() { interfaz_.Estado(TextoCasilla(colActual_, filaActual_)); }

void PartidaEstratega::Pulsar(int c, int r, LugarMenu lugarMenu) {
    // Tested before the cell is, so that once the game is over a click anywhere on the grid offers
    // another one.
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
    // The own zone is rows 1 to FilasZona, at the bottom of the board on each player's own view.
    if (r > Ed().FilasZona) {
        interfaz_.Estado("No puede colocar fichas fuera de su zona");
        return;
    }
    // A click on a placed piece takes it back, which makes it available in the menu again.
    if (reglas_.Retirar(c, r)) {
        interfaz_.Registrar("Ficha retirada");
        vista_.DibujarCasillas(c, r, 0, 0);
        RefrescarEstado();
        return;
    }
    if (Valor(c, r) != 0) return;
    // The board can change while the menu is open, so Colocar checks the state again before
    // placing the piece.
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
    // Gives false once the deployment is closed, so an army is not sent twice.
    if (!TerminarDespliegue()) return;
    EnviarEjercito();
    if (redibujar && !interfaz_.Cerrada()) vista_.DibujarTablero();
}

// A move takes two clicks: the first selects a piece and the second names the target. selCol_ at 0
// means nothing is selected, as board columns start at 1.
void PartidaEstratega::PulsarCombate(int c, int r) {
    if (!EnCombate() || ataquePendiente_) return;  // waiting for the other army, or for his defence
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
        // The value is kept along with the cell so that a later click can tell whether the same
        // piece still stands there.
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
    // A target out of reach keeps the selection, so the player can try another cell; water and own
    // pieces cancel it.
    if (const auto motivo = reglas_.MotivoNoMueve(selCol_, selFila_, c, r)) return estado(*motivo);
    // Result 1 serves for a plain move; an attack replaces it below.
    Jugada j{selCol_, selFila_, c, r, 1};
    if (v != 0 && Dueno(v) == Dueno(selValor_)) {
        LimpiarSeleccion();
        return estado("No puede atacar a miembros de su propio ejército. Selección cancelada.");
    }
    // The defender's rank is hidden with fair play, so the result has to wait for his answer.
    if (v != 0 && Limpio()) return Atacar(j);
    if (v != 0) {
        // Without fair play both ranks are known here, so the attacker works out the result and
        // sends it with the move.
        const Ataque a = ResolverAtaque(Rango(selValor_), Rango(v));
        j.resultado = a.resultado;
        estado(a.texto);
        if (a.resultado == 3) {
            // A captured flag ends the game with its own message, so no move is sent.
            interfaz_.Enviar(TextoEtiqueta(EtiquetaEstratega::Haganado));
            AplicarCaptura();
            return;
        }
    }
    interfaz_.EnviarYEsperar(CodificarJugada(j));
    if (interfaz_.Cerrada()) return;
    // Applied only after the send, and checked again there against the board, the turn and the
    // selection.
    AplicarJugadaPropia(j);
}

void PartidaEstratega::AplicarJugadaPropia(const Jugada& j, int defensorMostrado) {
    // The send may have let other events in: apply only the move still on the board.
    if (!EnCombate() || estado_.TurnoActual != estado_.MiIndice || selCol_ != j.c1 || selFila_ != j.r1 ||
        Valor(j.c1, j.r1) != selValor_ || j.resultado < 0 || j.resultado > 2)
        return;
    // Read before the board changes: both the notes and the final texts depend on whether the
    // target was empty.
    const bool plana = Valor(j.c2, j.r2) == 0;
    // Taken now because the selection is cleared before the name is used.
    const std::string nombre = Nom(Rango(selValor_));
    if (Limpio()) {
        // The attacked piece as it showed itself, for the result to work on; an exploded bomb stays one.
        if (!plana && Rango(Valor(j.c2, j.r2)) != BombaExplotada) PonerValor(j.c2, j.r2, defensorMostrado);
        // The leading false marks an own step. A plain move notes 0 for both ranks, and an attack
        // the two ranks shown.
        limpio_.Anotar({false, j.c1, j.r1, j.c2, j.r2, plana ? 0 : Rango(selValor_),
                        plana ? 0 : Rango(defensorMostrado), j.resultado});
        // Goes together with AplicarResultado below: if one ran without the other, the starting
        // fields would no longer match the pieces on the board.
        limpio_.Mover(j);
    }
    reglas_.AplicarResultado(j);
    LimpiarSeleccion();
    estado_.PasarTurno();
    // The turn has just passed, so this is the other player's name.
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
    // The game is ended before the box opens, so moves or clicks that come in meanwhile find it
    // over.
    estado_.Terminar(ganador_);
    // Sent before the box, so the other side can check the army without waiting for this player to
    // close it.
    if (Limpio()) interfaz_.Enviar(limpio_.MensajeApertura());
    if (!interfaz_.Avisar("¡Enhorabuena, ha capturado la bandera enemiga!", "Ha ganado")) return;
    interfaz_.Registrar("Haga click en el tablero para continuar");
    // Keeps MostrarVeredicto from writing the same line a second time.
    clicRegistrado_ = true;
    FinMostrado();
}

bool PartidaEstratega::Escape() {
    if (estado_.PartidaTerminada) return true;  // a pass after the end would change who starts next
    if (ataquePendiente_) return true;          // the attack is under way
    if (colocando_) {
        // Escape can confirm a complete army, for instance after the player answered no to the
        // question.
        if (PorColocar() == 0) Confirmar(false);
        return true;
    }
    if (!EnCombate()) return true;
    if (estado_.TurnoActual != estado_.MiIndice) {
        interfaz_.Estado("No es su turno de jugar.");
        return false;
    }
    // Passing is allowed only when no own piece can move; otherwise one that can is suggested and
    // the turn stays.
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
    // A closed window ends it here, while a "no" leaves the deployment open for changes.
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
    // Entry k - 1 stands for rank k, and Colocar adds the 1 back: item 0 places rank 1. Used-up
    // ranks keep their entry but are hidden, so the positions do not shift.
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

// The only step from deployment to combat: it needs every piece placed, and a second call gives
// false.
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
    // The order of Ejercito() fixes the field number of each piece, which the commitments and the
    // final opening both rely on.
    interfaz_.EnviarYEsperar(Limpio() ? limpio_.Comprometer(reglas_.Ejercito()) : MensajeEjercito());
    if (interfaz_.Cerrada()) return;
    interfaz_.Enviar(TextoEtiqueta(EtiquetaEstratega::Listo));
    // Set only after the sends. If the other army arrives during the wait, TomarEjercito still
    // sees this side as not ready and just logs it; the test below then finds both ready and
    // announces the combat.
    listo_[size_t(estado_.MiIndice & 1)] = true;
    if (!listo_[size_t(estado_.Otro())]) {
        // Set before the box, because the army that clears it may arrive while the box is open.
        esperando_ = true;
        (void)interfaz_.Avisar("Espere a que el otro jugador termine de colocar su ejército", {});
        return;
    }
    esperando_ = false;
    // Built before the box, so it names the player whose turn it is now.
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
    case EtiquetaEstratega::Compromisos: RecibirCompromisos(m.Datos); break;
    case EtiquetaEstratega::Ataque: RecibirAtaque(m.Datos); break;
    case EtiquetaEstratega::Defensa: RecibirDefensa(m.Datos); break;
    case EtiquetaEstratega::Apertura: RecibirApertura(m.Datos); break;
    }
}

void PartidaEstratega::RecibirEjercito(std::string_view campos) {
    // One army per game, none once it is over, and none in the clear with fair play.
    if (ejercitoRecibido_ || estado_.PartidaTerminada || Limpio()) return;
    const auto valores = DecodificarEjercito(campos, Ed(), estado_.Otro());
    // ejercitoRecibido_ stays false after a malformed army, so a later good one is still accepted.
    if (!valores) {
        (void)interfaz_.Avisar("Error en el procedimiento de recepción  de datos.", {});
        return;
    }
    TomarEjercito(*valores);
}

// Shared by both modes: without fair play the values are the real army, with it they are
// placeholders of hidden rank. The board and the flags are settled first, and drawing and boxes
// come after.
void PartidaEstratega::TomarEjercito(const std::vector<int>& valores) {
    reglas_.PonerEjercitoRival(valores);
    ejercitoRecibido_ = true;
    listo_[size_t(estado_.Otro())] = true;
    const bool ambos = listo_[size_t(estado_.MiIndice & 1)];
    if (ambos) esperando_ = false;
    // Written now because the turn may have changed by the time a box closes.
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
    // Announced after the combat box, although its state was already taken above.
    if (listo) AnunciarListo(*listo);
}

void PartidaEstratega::RecibirListo() {
    if (listoRecibido_ || estado_.PartidaTerminada) return;
    // Readiness means the army is here; one that comes first waits for it.
    if (!ejercitoRecibido_) {
        // TomarEjercito picks this up as soon as the army is there.
        listoPendiente_ = true;
        return;
    }
    AnunciarListo(TomarListo());
}

// Changes the state and prepares the text without showing anything, so a caller can settle the
// readiness first and announce it later.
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
    // Only some editions show this box; without it the board is simply redrawn.
    if (Ed().CajaListo && !interfaz_.Avisar(aviso.caja, {})) return;
    vista_.DibujarTablero();
}

void PartidaEstratega::RecibirHaganado() {
    // With fair play a flag falls only to an attack this side has seen.
    if (Limpio() || !EnCombate() || estado_.TurnoActual != estado_.Otro()) return;
    Perder();
}

// Reached from the Haganado message without fair play, or from an attack on the flag that this
// side resolved itself.
void PartidaEstratega::Perder() {
    ganador_ = estado_.Otro();
    estado_.Terminar(ganador_);
    // The loser shows his army too, since each side checks the other's.
    if (Limpio()) interfaz_.Enviar(limpio_.MensajeApertura());
    interfaz_.LimpiarRegistro();
    interfaz_.Estado({});
    if (!interfaz_.Avisar(estado_.NombreOtro() + " ha conseguido capturar la bandera, ganando la partida.\r\n"
                                                 "Pulse sobre el tablero para continuar.",
                          "Ha perdido"))
        return;
    interfaz_.LimpiarRegistro();
    FinMostrado();
}

void PartidaEstratega::RecibirJugada(std::string_view campos) {
    // A move out of turn is dropped without an answer, and the turn stays as it is.
    if (!EnCombate() || estado_.TurnoActual != estado_.Otro()) return;
    const auto enviada = DecodificarJugada(campos);
    if (!enviada) return;
    // The fields are in the sender's orientation; this turns them to the own board and gives
    // nothing when the move does not fit it.
    const auto rival = reglas_.JugadaDelOtro(*enviada, estado_.NombreOtro());
    if (!rival) return;
    if (Limpio()) {
        // Only plain moves, and only where some piece could go; attacks come as such.
        const Jugada& j = rival->jugada;
        // A piece whose rank was shown in a battle is held to that rank. One still hidden is
        // tested as rank 4, its real rank being unknown until the end.
        const int rango = Rango(Valor(j.c1, j.r1));
        if (j.resultado != 1 || Valor(j.c2, j.r2) != 0 ||
            reglas_.MotivoNoMueve(j.c1, j.r1, j.c2, j.r2, rango == RangoOculto ? 4 : rango))
            return;
        // True marks the other player's step; its ranks stay 0 because none was shown.
        limpio_.Anotar({true, j.c1, j.r1, j.c2, j.r2, 0, 0, 1});
        limpio_.Mover(j);
    }
    AplicarJugadaDelOtro(*rival);
}

void PartidaEstratega::AplicarJugadaDelOtro(const JugadaRival& rival) {
    const Jugada& j = rival.jugada;
    // The board and the turn change before the box, so an event that comes in while it is open
    // meets the new position.
    reglas_.AplicarResultado(j);
    estado_.PasarTurno();
    if (!rival.caja.empty() && !interfaz_.Avisar(rival.caja, {})) return;
    vista_.DibujarCasillas(j.c1, j.r1, j.c2, j.r2);
}

void PartidaEstratega::RecibirPasaturno() {
    if (!EnCombate() || estado_.TurnoActual != estado_.Otro()) return;
    estado_.PasarTurno();
    interfaz_.Registrar("El otro jugador no puede mover y pasa el turno. " +
                        std::string(QuitarEspacios(estado_.MiNombre())) + " es su turno.");
}

// ---- Fair play ----

void PartidaEstratega::Atacar(const Jugada& j) {
    const auto propia = limpio_.Abrir(j.c1, j.r1);
    // Nothing is sent without an opening of the own piece to show.
    if (!propia) return;
    // Set before the send, which lets the defence in.
    ataquePendiente_ = j;
    // The selection is kept while waiting, because RecibirDefensa needs selValor_ to resolve the
    // battle. Clicks and Escape do nothing until the answer comes.
    interfaz_.EnviarYEsperar(CodificarAtaque(j, *propia));
}

void PartidaEstratega::RecibirCompromisos(std::string_view campos) {
    if (!Limpio() || ejercitoRecibido_ || estado_.PartidaTerminada) return;
    if (!limpio_.TomarCompromisos(campos)) {
        (void)interfaz_.Avisar("Error en el procedimiento de recepción  de datos.", {});
        return;
    }
    // Values are 100 times the owner plus the rank, so 105 is rank 5 of player 1. Each of his
    // pieces gets the hidden rank, and the game goes on as if an army had come.
    TomarEjercito(std::vector<int>(size_t(Ed().TotalPiezas), 100 * estado_.Otro() + RangoOculto));
}

namespace {

// A value the other player may have committed to: one of his pieces.
bool FichaDe(int valor, int dueno) { return Dueno(valor) == dueno && Rango(valor) >= 1 && Rango(valor) <= 12; }

std::string NoEsSuya(int c, int r) {
    return "El otro jugador mostró en " + NombreCasilla(c, r) + " una ficha que no es de su ejército.";
}

}  // namespace

// Messages that are malformed, out of turn or do not fit the board are ignored; a piece that
// contradicts its commitment or a step against the rules ends the game through Trampa.
void PartidaEstratega::RecibirAtaque(std::string_view campos) {
    if (!Limpio() || !EnCombate() || estado_.TurnoActual != estado_.Otro()) return;
    const auto ataque = DecodificarAtaque(campos);
    if (!ataque) return;
    // The cells come as the sender sees them and are turned to this side's board.
    const auto [c1, r1] = Girar(ataque->jugada.c1, ataque->jugada.r1);
    const auto [c2, r2] = Girar(ataque->jugada.c2, ataque->jugada.r2);
    if (!EnTablero(c1, r1) || !EnTablero(c2, r2)) return;
    const int v1 = Valor(c1, r1), v2 = Valor(c2, r2);
    // Not an attack on this board: it does not count, as a bad move does not.
    if (v1 <= 0 || Dueno(v1) != estado_.Otro() || v2 <= 0 || !EsPropia(v2)) return;
    const FichaAbierta& f = ataque->atacante;
    if (!limpio_.AbreRival(c1, r1, f)) return Trampa(ControlLimpio::NoComprometida(c1, r1, f.valor, false));
    // Tested apart, because a commitment opens on whatever value it was made for, even one that is
    // no piece of his.
    if (!FichaDe(f.valor, estado_.Otro())) return Trampa(NoEsSuya(c1, r1));
    const auto propia = limpio_.Abrir(c2, r2);
    if (!propia) return;
    // The move checked on a board that holds the rank shown; the real one takes
    // it only with the move, which draws it.
    ReglasEstratega mostrado = reglas_;
    mostrado.PonerValor(c1, r1, f.valor);
    const int a = Rango(f.valor), d = Rango(v2);
    // The defender works out the result himself, as the attack carries none.
    const PasoPartida paso{true, c1, r1, c2, r2, a, d, ResolverAtaque(a, d).resultado};
    if (auto motivo = MotivoPaso(mostrado, paso)) return Trampa(*motivo);
    limpio_.Anotar(paso);
    // Sent before the flag is handled: the attacker ends his game on this answer, and only then
    // accepts the army that Perder sends.
    interfaz_.Enviar(CodificarDefensa(*propia));
    if (paso.resultado == 3) return Perder();
    // Built with the sender's cells again, since JugadaDelOtro does the turning itself.
    const Jugada enviada{ataque->jugada.c1, ataque->jugada.r1, ataque->jugada.c2, ataque->jugada.r2, paso.resultado};
    const auto rival = mostrado.JugadaDelOtro(enviada, estado_.NombreOtro());
    if (!rival) return;
    PonerValor(c1, r1, f.valor);
    // Follows the piece before the board applies the same move just below.
    limpio_.Mover(rival->jugada);
    AplicarJugadaDelOtro(*rival);
}

void PartidaEstratega::RecibirDefensa(std::string_view campos) {
    if (!Limpio() || !ataquePendiente_ || !EnCombate() || estado_.TurnoActual != estado_.MiIndice) return;
    // Copied and cleared at once, so a second defence finds no attack pending.
    Jugada j = *ataquePendiente_;
    ataquePendiente_.reset();
    const auto f = DecodificarFicha(campos);
    const int v2 = Valor(j.c2, j.r2);
    // An answer that cannot be read counts like one that does not open, with 0 as its value.
    if (!f || !limpio_.AbreRival(j.c2, j.r2, *f))
        return Trampa(ControlLimpio::NoComprometida(j.c2, j.r2, f ? f->valor : 0, false));
    if (!FichaDe(f->valor, estado_.Otro())) return Trampa(NoEsSuya(j.c2, j.r2));
    // An exploded bomb stays one.
    const Ataque a = ResolverAtaque(Rango(selValor_), Rango(v2) == BombaExplotada ? BombaExplotada : Rango(f->valor));
    j.resultado = a.resultado;
    interfaz_.Estado(a.texto);
    if (a.resultado == 3) {
        // Noted here because AplicarJugadaPropia, which notes the other results, refuses a 3.
        limpio_.Anotar({false, j.c1, j.r1, j.c2, j.r2, Rango(selValor_), Rango(f->valor), 3});
        AplicarCaptura();
        return;
    }
    AplicarJugadaPropia(j, f->valor);
}

void PartidaEstratega::RecibirApertura(std::string_view campos) {
    // Once, at the end of a game that a flag ended, and only with both armies committed.
    if (!Limpio() || !estado_.PartidaTerminada || ganador_ < 0 || trampa_ || aperturaRecibida_ ||
        !limpio_.CompromisosRecibidos() || !limpio_.Comprometido())
        return;
    // Marked before the check, so a second opening is ignored whatever the first one gives.
    aperturaRecibida_ = true;
    if (const auto motivo = limpio_.ComprobarApertura(campos)) return Trampa(*motivo);
    // Stored instead of shown, because the box that announces the end may still be open.
    veredicto_ = "El otro jugador jugó con el ejército que comprometió, y sus jugadas cumplen las reglas.";
    MostrarVeredicto();
}

void PartidaEstratega::Trampa(const std::string& motivo) {
    trampa_ = true;
    ataquePendiente_.reset();
    LimpiarSeleccion();
    // No other box ends a game that the cheat itself ends.
    if (!estado_.PartidaTerminada) finMostrado_ = true;
    // Follows the test of PartidaTerminada above, which must see whether the game was still
    // running before this call settles it.
    estado_.DarPorPerdida(estado_.Otro());
    // Replaces the winner even if a flag had already decided the game.
    ganador_ = estado_.MiIndice;
    veredicto_ = motivo + "\r\nLa partida se cuenta como perdida para " +
                 std::string(QuitarEspacios(estado_.NombreOtro())) + ".";
    veredictoTrampa_ = true;
    MostrarVeredicto();
}

void PartidaEstratega::FinMostrado() {
    finMostrado_ = true;
    MostrarVeredicto();
}

// Needs both the end shown and a verdict, and whichever comes last brings it up. An opening that
// arrives while the end box is open stores its verdict and returns; closing the box then calls
// FinMostrado, which shows it.
void PartidaEstratega::MostrarVeredicto() {
    if (!finMostrado_ || !veredicto_) return;
    // Moved out and cleared before the box opens, so a call made meanwhile does not show it again.
    const std::string texto = std::move(*veredicto_);
    veredicto_.reset();
    // A good verdict is just a line in the log; one of cheating gets a box of its own.
    if (!veredictoTrampa_) {
        interfaz_.Registrar(texto);
        return;
    }
    if (!interfaz_.Avisar(texto, TituloJuegoLimpio) || clicRegistrado_) return;
    interfaz_.Registrar("Haga click en el tablero para continuar");
    clicRegistrado_ = true;
}

}  // namespace quintaval::estratega
