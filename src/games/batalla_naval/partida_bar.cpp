#include "games/batalla_naval/partida_bar.h"

#include <variant>

#include "comun/texto_vb.h"

namespace quintaval::bar {

namespace {

std::string TextoTurno(bool mio) {
    return std::string("Ambos jugadores están listos para empezar a disparar, ") +
           (mio ? " es su turno." : " le toca al otro jugador.");
}

}  // namespace

void PartidaBAR::Reiniciar() {
    if (cierre_ == Cierre::EsperandoApertura) {
        // A new game before the other opened his fleet: he never will, and the
        // last game counts as lost for him.
        EstadoPartida ultima = estado_;
        ultima.PartidaTerminada = true;
        ultima.Resultado = resultadoFinal_;
        ultima.DarPorPerdida(estado_.Otro());
        estado_.MediosPuntos = ultima.MediosPuntos;
        interfaz_.Registrar(
            "El otro jugador no ha jugado limpio: no ha mostrado su flota al terminar la partida. La partida cuenta "
            "como perdida para él.");
    }
    reglas_.Reiniciar();
    enviandoFlota_ = false;
    secreto_ = {};
    comprobador_.Reiniciar();
    tiroPendiente_.reset();
    cierre_ = Cierre::EnJuego;
    resultadoFinal_ = EstadoPartida::Ninguno;
    aperturaEnviada_ = false;
    finMostrado_ = false;
    veredicto_.reset();
    vista_.MostrarBarcos(reglas_.ListaPorColocar());
}

void PartidaBAR::Empezar() {
    interfaz_.Registrar(Limpio() ? TextoJuegoLimpio : TextoSinJuegoLimpio);
    (void)interfaz_.Avisar("Coloque sus barcos", {});
}

void PartidaBAR::MostrarCasilla(int c, int r) { interfaz_.Estado(reglas_.MostrarCasilla(c, r)); }

// ---- Clicks and keys ----

void PartidaBAR::Pulsar(int c, int r) {
    if (!estado_.PrimerTurnoResuelto) return;
    if (estado_.PartidaTerminada) {
        interfaz_.OtraPartida();
        return;
    }
    if (enviandoFlota_) return;
    if (estado_.TurnoActual != estado_.MiIndice && !reglas_.Colocando()) {
        interfaz_.Estado("No es su turno de jugar.");
        return;
    }
    // A header cell is no cell of the sea.
    if (!ReglasBAR::EnTablero(c, r)) return;
    if (reglas_.Colocando())
        Colocar(c, r);
    else
        Disparar(c, r);
}

bool PartidaBAR::PuedeTeclear() const {
    return estado_.PrimerTurnoResuelto && reglas_.Colocando() && !estado_.PartidaTerminada;
}

bool PartidaBAR::PulsarEscape() {
    if (!PuedeTeclear()) return false;
    // While the fleet is being sent the key does nothing but still counts as used, so the window
    // does not give it another meaning.
    if (!enviandoFlota_) interfaz_.Estado(reglas_.BorrarInicio());
    return true;
}

bool PartidaBAR::PulsarT() {
    if (!PuedeTeclear()) return false;
    if (!enviandoFlota_) TerminarColocacion(true);
    return true;
}

// ---- Placing ----

void PartidaBAR::Colocar(int c, int r) {
    const Colocacion res = reglas_.Colocar(c, r);
    switch (res.Donde) {
    case Destino::Estado: interfaz_.Estado(res.Texto); break;
    case Destino::Caja:
        if (!interfaz_.Avisar(res.Texto, {})) return;
        break;
    case Destino::Registro: interfaz_.Registrar(res.Texto); break;
    case Destino::Ninguno: break;
    }
    // The rules have changed nothing yet and only name the ship in res.Barco. QuitarBarco checks
    // again that it is placed, since the question may have stayed open for a while.
    if (res.Resultado == ResultadoColocar::PreguntarQuitar) {
        if (interfaz_.Preguntar("¿Desea quitar ese barco?", Botones::SiNo, {}) != Respuesta::Si) return;
        const Colocacion quitado = reglas_.QuitarBarco(res.Barco);
        if (quitado.Resultado != ResultadoColocar::Quitado) return;
        vista_.PintarCeldas(Mar::Principal, quitado.Cambios);
        // The list says again that the ship is still to be placed.
        vista_.MostrarBarcos(reglas_.ListaPorColocar());
        interfaz_.Estado(quitado.Texto);
        return;
    }
    if (res.Resultado != ResultadoColocar::Colocado) return;
    vista_.PintarCeldas(Mar::Principal, res.Cambios);
    vista_.MostrarBarcos(reglas_.ListaPorColocar());
    if (!res.FlotaCompleta) return;
    // Asked when the last ship is placed. After a No the player goes on changing the fleet and
    // finishes with T; an answer that is neither Si nor No does nothing.
    const Respuesta terminado =
        interfaz_.Preguntar("¿Ha terminado de colocar los barcos?", Botones::SiNo, "Batalla naval");
    if (terminado == Respuesta::Si)
        TerminarColocacion(false);
    else if (terminado == Respuesta::No)
        interfaz_.Registrar("Haga  modificaciones en las posiciones de sus barcos o pulse t cuando haya terminado");
}

void PartidaBAR::TerminarColocacion(bool conTecla) {
    // The question may have stayed open while something changed.
    if (!reglas_.Colocando() || enviandoFlota_ || estado_.PartidaTerminada) return;
    if (reglas_.PorColocar() > 0) {
        if (conTecla) interfaz_.Registrar("Aún faltan barcos por colocar ");
        return;
    }
    if (reglas_.Recibiendo()) {
        (void)interfaz_.Avisar(std::string("Espere un momento, está recibiendo la posición de los barcos enemigos, "
                                           "pulse t cuando desee volver a intentar enviar los barcos") +
                                   (conTecla ? "." : ""),
                               {});
        return;
    }
    EnviarBarcos();
    if (interfaz_.Cerrada()) return;
    reglas_.TerminarColocacion();
}

void PartidaBAR::MostrarFlotaPropia() {
    // The own ships appear on Flota as initials, for example five cells with P for the
    // Portaaviones.
    vista_.VaciarMar(Mar::Principal);
    vista_.VaciarMar(Mar::Flota);
    vista_.PintarCeldas(Mar::Flota, reglas_.InicialesPropias());
}

void PartidaBAR::EnviarBarcos() {
    enviandoFlota_ = true;
    // Cleared however the sending ends, a lost link included.
    struct Fin {
        bool& bandera;
        ~Fin() { bandera = false; }
    } fin{enviandoFlota_};
    vista_.MostrarEnvio("Enviando barcos: ");
    if (Limpio()) {
        // Fresh salts for every game: a commitment of the last one opens nothing now.
        secreto_ = FlotaSecreta::De(reglas_);
        interfaz_.EnviarYEsperar(CodificarCompromisos(secreto_.Compromisos()));
    } else {
        interfaz_.EnviarYEsperar(CodificarFlota(reglas_));
    }
    if (interfaz_.Cerrada()) return;
    vista_.MostrarEnvio("barcos enviados ");
    MostrarFlotaPropia();
    interfaz_.Enviar(CodificarListo());
    reglas_.MarcarListo(estado_.MiIndice);
    if (!reglas_.Listo()[size_t(estado_.Otro())]) {
        reglas_.EstablecerEsperando(true);
        (void)interfaz_.Avisar("Espere a que el otro jugador termine de colocar sus barcos ", {});
        return;
    }
    AnunciarAmbosListos();
}

void PartidaBAR::AnunciarAmbosListos() {
    interfaz_.LimpiarRegistro();
    interfaz_.Estado({});
    reglas_.EstablecerEsperando(false);
    vista_.MostrarBarcos(reglas_.MostrarEstadoBarcos());
    (void)interfaz_.Avisar(TextoTurno(estado_.TurnoActual == estado_.MiIndice), {});
}

// ---- Firing ----

void PartidaBAR::Disparar(int c, int r) {
    // With fair play the other player says what the shot found; one at a time.
    if (Limpio() && tiroPendiente_) return;
    const std::optional<Disparo> d = Limpio() ? reglas_.RechazoDisparo(c, r, estado_) : reglas_.Disparar(c, r, estado_);
    if (d && d->Resultado == ResultadoDisparo::Ignorado) return;
    if (d && d->Resultado == ResultadoDisparo::Espere) {
        (void)interfaz_.Avisar("Por favor, Espere a que el otro jugador coloque sus barcos", {});
        return;
    }
    if (!d) {
        tiroPendiente_ = std::array<int, 2>{c, r};
        interfaz_.Enviar(CodificarTiro(c, r));
        return;
    }
    AplicarDisparo(*d);
}

void PartidaBAR::AplicarDisparo(const Disparo& d) {
    // Written before anything is shown or sent, so that nothing arriving meanwhile plays on.
    if (d.PasaTurno) estado_.PasarTurno();
    if (d.Resultado == ResultadoDisparo::Victoria) estado_.Terminar(estado_.MiIndice);
    if (!d.Estado.empty()) interfaz_.Estado(d.Estado);
    for (Sonido s : d.Sonidos) vista_.Sonar(s);
    vista_.PintarCeldas(Mar::Principal, d.Cambios);
    if (d.EstadoBarcos) vista_.MostrarBarcos(reglas_.MostrarEstadoBarcos());
    if (!Limpio()) interfaz_.Enviar(CodificarDisparo(d.Informe.Col, d.Informe.Fila, d.Informe.Impacto));
    if (d.Resultado != ResultadoDisparo::Victoria) return;
    interfaz_.Enviar(CodificarVictoria());
    if (Limpio()) FinLimpio();
    if (!interfaz_.Avisar("¡Enhorabuena, ha conseguido destruir todos los barcos enemigos!", "Ha ganado")) return;
    interfaz_.Registrar("Haga click en el tablero para continuar");
    FinMostrado();
}

// ---- Messages ----

void PartidaBAR::Recibir(const Mensaje& mensaje, const std::vector<Mensaje>& llegada) {
    const auto etiqueta = EtiquetaDe(mensaje);
    if (!etiqueta) return;
    // With fair play no fleet travels and the shooter reports nothing; without
    // it, the fair-play messages mean nothing.
    const bool limpio = Limpio();
    switch (*etiqueta) {
    case EtiquetaBAR::Listo: RecibirListo(); break;
    case EtiquetaBAR::HaGanado: RecibirVictoria(llegada); break;
    case EtiquetaBAR::Disparo:
        if (!limpio) RecibirDisparo(mensaje.Datos);
        break;
    case EtiquetaBAR::Flota:
        if (!limpio) RecibirFlota(mensaje.Datos);
        break;
    case EtiquetaBAR::Compromisos:
        if (limpio) RecibirCompromisos(mensaje.Datos);
        break;
    case EtiquetaBAR::Tiro:
        if (limpio) RecibirTiro(mensaje.Datos);
        break;
    case EtiquetaBAR::Respuesta:
        if (limpio) RecibirRespuesta(mensaje.Datos);
        break;
    case EtiquetaBAR::Apertura:
        if (limpio) RecibirApertura(mensaje.Datos);
        break;
    }
}

void PartidaBAR::RecibirListo() {
    // Once per game, not after it is over.
    if (estado_.PartidaTerminada || reglas_.Listo()[size_t(estado_.Otro())]) return;
    // Readiness means the fleet is here: firing at an empty sea would find only
    // water. One that comes first waits for the fleet.
    if (!reglas_.FlotaRecibida()) {
        reglas_.EstablecerListoPendiente(true);
        return;
    }
    TomarListo();
}

void PartidaBAR::TomarListo() {
    reglas_.EstablecerListoPendiente(false);
    reglas_.MarcarListo(estado_.Otro());
    if (reglas_.AmbosListos())
        AnunciarAmbosListos();
    else
        interfaz_.Registrar("El otro jugador ha terminado de colocar sus barcos y está esperando.");
}

void PartidaBAR::RecibirVictoria(const std::vector<Mensaje>& llegada) {
    // While firing, on the other player's turn, once.
    if (estado_.PartidaTerminada || reglas_.FaseActual() != Fase::Disparando || estado_.TurnoActual == estado_.MiIndice)
        return;
    // The victory goes before the shot reports of its text, the last hit among
    // them: it holds when those reports, taken in order, sink the fleet.
    ReglasBAR despues = reglas_;
    EstadoPartida estado = estado_;
    for (const Mensaje& m : llegada) {
        if (EtiquetaDe(m) != EtiquetaBAR::Disparo) continue;
        const auto informe = DecodificarDisparo(m.Datos);
        if (!informe) continue;
        const auto recibido = despues.RecibirDisparo(*informe, estado);
        if (recibido && recibido->PasaTurno) estado.PasarTurno();
    }
    if (despues.CasillasPropiasIntactas() > 0) return;
    estado_.Terminar(estado_.Otro());
    if (Limpio()) FinLimpio();
    interfaz_.LimpiarRegistro();
    interfaz_.Estado({});
    if (!interfaz_.Avisar(estado_.Nombre[size_t(estado_.TurnoActual & 1)] +
                              " ha destruído todos sus barcos.\r\nPulse sobre el tablero para continuar.",
                          "Ha perdido"))
        return;
    interfaz_.LimpiarRegistro();
    FinMostrado();
}

void PartidaBAR::RecibirDisparo(std::string_view datos) {
    const auto informe = DecodificarDisparo(datos);
    if (!informe) return;
    const auto recibido = reglas_.RecibirDisparo(*informe, estado_);
    if (!recibido) return;
    if (recibido->PasaTurno) estado_.PasarTurno();
    MostrarRecepcion(*recibido);
}

void PartidaBAR::MostrarRecepcion(const Recepcion& recibido) {
    for (Sonido s : recibido.Sonidos) vista_.Sonar(s);
    vista_.PintarCeldas(Mar::Flota, recibido.Cambios);
    if (recibido.EstadoBarcos) vista_.MostrarBarcos(reglas_.MostrarEstadoBarcos());
    interfaz_.Estado({});
    interfaz_.Registrar(recibido.Registro);
}

void PartidaBAR::RecibirFlota(std::string_view datos) {
    // Once per game, while placing or waiting.
    if (estado_.PartidaTerminada || reglas_.FlotaRecibida() || reglas_.FaseActual() == Fase::Disparando) return;
    auto flota = DecodificarFlota(datos);
    if (const auto* error = std::get_if<std::string>(&flota)) {
        // T waits while an error about a fleet is on screen; a further bad
        // fleet, logged while the first box is open, leaves that to the box.
        const bool antes = reglas_.Recibiendo();
        reglas_.EstablecerRecibiendo(true);
        if (!interfaz_.Avisar(*error, {})) return;
        reglas_.EstablecerRecibiendo(antes);
        return;
    }
    reglas_.GuardarFlota(std::get<FlotaRival>(flota));
    MostrarFlotaPropia();
    if (reglas_.ListoPendiente()) TomarListo();
}

// ---- Fair play ----

void PartidaBAR::RecibirCompromisos(std::string_view datos) {
    // Once per game, while placing or waiting, as a fleet would.
    if (estado_.PartidaTerminada || reglas_.FlotaRecibida() || reglas_.FaseActual() == Fase::Disparando) return;
    const auto compromisos = DecodificarCompromisos(datos);
    if (!compromisos) {
        TrampaProbada("los compromisos de su flota no son válidos");
        return;
    }
    comprobador_.Guardar(*compromisos);
    reglas_.MarcarFlotaComprometida();
    MostrarFlotaPropia();
    if (reglas_.ListoPendiente()) TomarListo();
}

void PartidaBAR::RecibirTiro(std::string_view datos) {
    const auto celda = DecodificarTiro(datos);
    if (!celda || !comprobador_.Comprometida()) return;
    const int c = (*celda)[0], r = (*celda)[1];
    const int k = reglas_.Tablero()[size_t(c)][size_t(r)];
    const bool impacto = k >= 1 && k <= NumBarcos;
    const int antes = impacto ? reglas_.Barcos()[size_t(k)].SinTocar : 0;
    // The rules check the phase and the turn as for a report.
    const auto recibido = reglas_.RecibirDisparo({c, r, impacto}, estado_);
    if (!recibido) return;
    const bool hundio = impacto && antes > 0 && reglas_.Barcos()[size_t(k)].SinTocar == 0;
    if (recibido->PasaTurno) estado_.PasarTurno();
    interfaz_.Enviar(CodificarRespuesta(ResponderTiro(reglas_, secreto_, c, r, hundio)));
    MostrarRecepcion(*recibido);
}

void PartidaBAR::RecibirRespuesta(std::string_view datos) {
    // Only to the own shot awaiting it, while firing on the own turn.
    if (!tiroPendiente_ || estado_.PartidaTerminada || reglas_.FaseActual() != Fase::Disparando ||
        estado_.TurnoActual != estado_.MiIndice)
        return;
    const auto [c, r] = *tiroPendiente_;
    tiroPendiente_.reset();
    const auto respuesta = DecodificarRespuesta(datos);
    if (!respuesta) {
        TrampaProbada("su respuesta al disparo en " + LetraColumna(c) + std::to_string(r) + " no se entiende");
        return;
    }
    if (const auto falta = comprobador_.Respuesta(c, r, *respuesta)) {
        TrampaProbada(*falta);
        return;
    }
    AplicarDisparo(
        reglas_.AplicarRespuesta(c, r, static_cast<char>(respuesta->Resultado), respuesta->Barco, respuesta->Coor));
}

void PartidaBAR::FinLimpio() {
    cierre_ = Cierre::EsperandoApertura;
    resultadoFinal_ = estado_.Resultado;
    EnviarApertura();
}

void PartidaBAR::EnviarApertura() {
    if (aperturaEnviada_) return;
    aperturaEnviada_ = true;
    interfaz_.Enviar(CodificarApertura(secreto_.Casillas));
}

void PartidaBAR::RecibirApertura(std::string_view datos) {
    // Once, at the end of a game that ended on the board.
    if (!estado_.PartidaTerminada || cierre_ != Cierre::EsperandoApertura) return;
    cierre_ = Cierre::Resuelto;
    const auto apertura = DecodificarApertura(datos);
    veredicto_ = apertura ? comprobador_.Auditar(*apertura).value_or(std::string())
                          : std::string("su flota, mostrada al terminar, no se entiende");
    MostrarVeredicto();
}

void PartidaBAR::FinMostrado() {
    finMostrado_ = true;
    MostrarVeredicto();
}

void PartidaBAR::MostrarVeredicto() {
    // After the own end box, so that the verdict is neither hidden by it nor cleared with the log.
    if (!finMostrado_ || !veredicto_) return;
    const std::string veredicto = *veredicto_;
    veredicto_.reset();
    if (veredicto.empty())
        interfaz_.Registrar(TextoFlotaComprobada);
    else
        TrampaProbada(veredicto);
}

void PartidaBAR::TrampaProbada(const std::string& motivo) {
    cierre_ = Cierre::Resuelto;
    tiroPendiente_.reset();
    estado_.DarPorPerdida(estado_.Otro());
    (void)interfaz_.Avisar(
        "El otro jugador no ha jugado limpio: " + motivo + ". La partida cuenta como perdida para él.", "Juego limpio");
}

}  // namespace quintaval::bar
