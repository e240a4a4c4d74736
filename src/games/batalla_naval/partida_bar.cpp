#include "games/batalla_naval/partida_bar.h"

#include <variant>

namespace quintaval::bar {

namespace {

std::string TextoTurno(bool mio) {
    return std::string("Ambos jugadores están listos para empezar a disparar, ") +
           (mio ? " es su turno." : " le toca al otro jugador.");
}

}  // namespace

void PartidaBAR::Reiniciar() {
    reglas_.Reiniciar();
    enviandoFlota_ = false;
    vista_.MostrarBarcos(reglas_.ListaPorColocar());
}

void PartidaBAR::Empezar() { (void)interfaz_.Avisar("Coloque sus barcos", {}); }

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
    interfaz_.EnviarYEsperar(CodificarFlota(reglas_));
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
    const Disparo d = reglas_.Disparar(c, r, estado_);
    if (d.Resultado == ResultadoDisparo::Ignorado) return;
    if (d.Resultado == ResultadoDisparo::Espere) {
        (void)interfaz_.Avisar("Por favor, Espere a que el otro jugador coloque sus barcos", {});
        return;
    }
    // Written before anything is shown or sent, so that nothing arriving meanwhile plays on.
    if (d.PasaTurno) estado_.PasarTurno();
    if (d.Resultado == ResultadoDisparo::Victoria) estado_.Terminar(estado_.MiIndice);
    if (!d.Estado.empty()) interfaz_.Estado(d.Estado);
    for (Sonido s : d.Sonidos) vista_.Sonar(s);
    vista_.PintarCeldas(Mar::Principal, d.Cambios);
    if (d.EstadoBarcos) vista_.MostrarBarcos(reglas_.MostrarEstadoBarcos());
    interfaz_.Enviar(CodificarDisparo(d.Informe.Col, d.Informe.Fila, d.Informe.Impacto));
    if (d.Resultado != ResultadoDisparo::Victoria) return;
    interfaz_.Enviar(CodificarVictoria());
    if (!interfaz_.Avisar("¡Enhorabuena, ha conseguido destruir todos los barcos enemigos!", "Ha ganado")) return;
    interfaz_.Registrar("Haga click en el tablero para continuar");
}

// ---- Messages ----

void PartidaBAR::Recibir(const Mensaje& mensaje, const std::vector<Mensaje>& llegada) {
    const auto etiqueta = EtiquetaDe(mensaje);
    if (!etiqueta) return;
    switch (*etiqueta) {
    case EtiquetaBAR::Listo: RecibirListo(); break;
    case EtiquetaBAR::HaGanado: RecibirVictoria(llegada); break;
    case EtiquetaBAR::Disparo: RecibirDisparo(mensaje.Datos); break;
    case EtiquetaBAR::Flota: RecibirFlota(mensaje.Datos); break;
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
    interfaz_.LimpiarRegistro();
    interfaz_.Estado({});
    if (!interfaz_.Avisar(estado_.Nombre[size_t(estado_.TurnoActual & 1)] +
                              " ha destruído todos sus barcos.\r\nPulse sobre el tablero para continuar.",
                          "Ha perdido"))
        return;
    interfaz_.LimpiarRegistro();
}

void PartidaBAR::RecibirDisparo(std::string_view datos) {
    const auto informe = DecodificarDisparo(datos);
    if (!informe) return;
    const auto recibido = reglas_.RecibirDisparo(*informe, estado_);
    if (!recibido) return;
    if (recibido->PasaTurno) estado_.PasarTurno();
    for (Sonido s : recibido->Sonidos) vista_.Sonar(s);
    vista_.PintarCeldas(Mar::Flota, recibido->Cambios);
    if (recibido->EstadoBarcos) vista_.MostrarBarcos(reglas_.MostrarEstadoBarcos());
    interfaz_.Estado({});
    interfaz_.Registrar(recibido->Registro);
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

}  // namespace quintaval::bar
