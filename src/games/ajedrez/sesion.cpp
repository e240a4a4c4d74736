/*
 * Runs one player's side of a chess game between two: presses on the board, commands and the other
 * side's messages act on one shared position, turn state and pair of clocks. A local move and a
 * replayed remote one take the same path, from selection through MoverSeleccionada to
 * CompletarMovimiento, and only the local one is sent. Other events may come in while a box is
 * open or a message is leaving, so flags record what is pending and are set before the wait.
 * Resuming a saved game is a chain of messages: request, answer, position and turns.
 */
#include "games/ajedrez/sesion.h"

#include <algorithm>

#include "comun/texto_vb.h"

namespace quintaval::ajedrez {

namespace {

constexpr std::string_view NoEsSuTurno = "No es su turno de mover";
constexpr std::string_view HaPerdido = "Ha perdido la partida. Pulse sobre el tablero para continuar.";
constexpr std::string_view HaGanado = "Ha ganado la partida, pulse en el tablero para continuar.";

// Sets a flag for the length of a scope, whatever leaves it.
class Bandera {
public:
    // Keeps the earlier value and puts that back, not plain false, so a nested use does not clear
    // a flag that an outer scope still holds.
    explicit Bandera(bool& b) : b_(b), antes_(b) { b_ = true; }
    ~Bandera() { b_ = antes_; }
    Bandera(const Bandera&) = delete;
    Bandera& operator=(const Bandera&) = delete;

private:
    bool& b_;
    bool antes_;
};

// The player who has the colour, given who has White.
int TieneElColor(int jugadorBlancas, int color) { return color == 0 ? jugadorBlancas : 1 - jugadorBlancas; }

// The turns sent with a resumed board agree among themselves: the player on turn has the colour to move.
bool Concuerdan(const TurnosRecibidos& t) { return t.TurnoActual == TieneElColor(t.JugadorBlancas, t.ColorMueve); }

std::string NombreDelColor(int color) { return color == 0 ? "blancas" : "negras"; }

}  // namespace

// Codes below 10 are White's and the rest Black's; the gender ending completes "blanc" or "negr".
// A code that is not a piece gives an empty string.
std::string NombreConColor(int codigo) {
    if (!EsCodigoFicha(codigo)) return {};
    return std::string(NombreFicha(codigo)) + (codigo < 10 ? " blanc" : " negr") + std::string(SufijoGenero(codigo));
}

// Two letters for a square: a piece whose name starts with T reads "TB" for White and "tn" for
// Black. The lower-casing is plain arithmetic, so it needs names that start with an unaccented
// capital.
std::string TextoCasilla(int codigo) {
    if (!EsCodigoFicha(codigo)) return {};
    const std::string_view nombre = NombreFicha(codigo);
    std::string texto;
    texto += nombre[0];
    if (codigo < 10) return texto + "B";
    texto[0] = static_cast<char>(texto[0] - 'A' + 'a');
    return texto + "n";
}

// Each text travels with its piece code because menu position and code differ: codes 1 to 6 are
// followed by 11 to 16, so the entry at index 6 is code 11.
std::vector<std::pair<int, std::string>> OpcionesInsertar() {
    std::vector<std::pair<int, std::string>> opciones;
    opciones.emplace_back(1, "&Peón blanco");
    for (int codigo = 2; codigo <= 6; ++codigo) opciones.emplace_back(codigo, NombreConColor(codigo));
    for (int codigo = 11; codigo <= 16; ++codigo) opciones.emplace_back(codigo, NombreConColor(codigo));
    return opciones;
}

// Grid rows grow downwards, so White's view inverts the row and the turned view inverts the
// column. Column 5, row 2 is cell row 7, column 5, or cell row 2, column 4 when turned.
Celda CeldaDeCasilla(Casilla c, bool girado) {
    if (girado) return {c.Fila, 9 - c.Col};
    return {9 - c.Fila, c.Col};
}

Casilla CasillaDeCelda(Celda celda, bool girado) {
    int col = celda.Columna;
    int fila = 9 - celda.Fila;
    // Turning undoes the subtraction made for the row, so cell row 2, column 4 leads back to
    // column 5, row 2.
    if (girado) {
        col = 9 - col;
        fila = 9 - fila;
    }
    // Header cells name no square: the nearest one on the board stands for them.
    return {static_cast<int16_t>(std::clamp(col, 1, 8)), static_cast<int16_t>(std::clamp(fila, 1, 8))};
}

// Resets the position, the clocks and every pending exchange listed here. Who has White and whose
// turn it is are not set in this method, so the caller has to see to `JugadorBlancas` and
// `estado_`.
void SesionAjedrez::NuevaPartida() {
    Posicion.PosicionInicial();
    ++tableros_;
    Relojes.Reiniciar();
    CancelarSeleccion();
    ofertaTablas_ = esperaDatos_ = esperaTurnos_ = false;
    rutaPartida_.clear();
}

std::string SesionAjedrez::DescribirCasilla(Casilla c) const {
    std::string texto;
    const PosicionAjedrez& p = Posicion;
    // The prefix depends on the destination list stored when the piece was picked, and is given
    // only in learning mode.
    if (seleccion_.Ficha != 0 && seleccion_.Destinos.Contiene(c.Col, c.Fila) && ModoAprendizaje) {
        texto = "Disponible ";
    }
    if (EnTablero(c.Col, c.Fila)) texto += NombreConColor(p.Tablero[c.Col][c.Fila]);
    return texto + " " + LetraColumna(c.Col) + std::to_string(c.Fila);
}

std::string SesionAjedrez::TextoF1() const {
    return "jugador: " + std::to_string(estado_.MiIndice) + " Turno actual:" + std::to_string(estado_.TurnoActual) +
           "; mueven: " + std::to_string(Posicion.ColorMueve);
}

void SesionAjedrez::Pulsar(Casilla casilla) {
    // The promotion menu can be open at this point with the old selection still in place; a second
    // press would start another move inside the first.
    if (moviendo_) return;
    PulsarCasilla(casilla, nullptr);
}

// The first press picks a piece, the second plays it or, on the same square, drops it. A null
// `remota` means the local player, who must be on turn; a replayed move skips that test because
// Recibir has already made it.
void SesionAjedrez::PulsarCasilla(Casilla c, const JugadaRecibida* remota) {
    if (estado_.PartidaTerminada) {
        interfaz_.OtraPartida();
        return;
    }
    // A resumed board is nobody's to move on until the other side says who has which colour.
    if ((TurnoDelOtro() || esperaTurnos_) && remota == nullptr) {
        (void)Avisar(NoEsSuTurno);
        return;
    }
    if (!EnTablero(c.Col, c.Fila)) return;
    PosicionAjedrez& p = Posicion;
    if (seleccion_.Ficha != 0) {
        if (c == seleccion_.Origen) {
            interfaz_.Estado("Selección cancelada");
            CancelarSeleccion();
            return;
        }
        MovimientoHecho hecho;
        {
            // Covers the move and its promotion menu only. It is released before
            // CompletarMovimiento, which works on a move already played.
            const Bandera enCurso(moviendo_);
            hecho = MoverSeleccionada(c, remota);
        }
        if (hecho.Hecha.Resultado == ResultadoJugada::ReyEnJaque) {
            CancelarSeleccion();
            // Redrawn first: the cursor's description must not replace the reason.
            vista_.DibujarTablero();
            interfaz_.Estado("Movimiento incorrecto. El rey quedaría en jaque.");
            return;
        }
        // The selection is kept here, unlike after a king left in check, so the player can try
        // another destination at once.
        if (!hecho.Jugado()) {
            interfaz_.Estado("Movimiento incorrecto. ");
            return;
        }
        CancelarSeleccion();
        CompletarMovimiento(hecho, remota != nullptr);
        return;
    }
    const int codigo = p.Tablero[c.Col][c.Fila];
    if (codigo == Vacia) return;
    // The tens digit of the code is the colour: 5 gives 0, White, and 15 gives 1, Black. Free mode
    // lets either colour be picked.
    if (codigo / 10 == p.ColorMueve || ModoLibre) {
        // The destinations are worked out once, now. Whatever changes the board afterwards has to
        // cancel the selection, or this list would describe an older position.
        seleccion_ = {c, static_cast<int16_t>(codigo), p.Destinos(c)};
        interfaz_.Estado(std::string(NombreFicha(codigo)) + " seleccionad" + std::string(SufijoGenero(codigo)));
        return;
    }
    (void)Avisar(std::string("Le toca mover a las ") + (p.ColorMueve == 0 ? "blancas." : "negras."));
}

MovimientoHecho SesionAjedrez::MoverSeleccionada(Casilla destino, const JugadaRecibida* remota) {
    Jugada jugada{seleccion_.Origen, destino, 0};
    const Casilla o = seleccion_.Origen;
    // The list is the one the player was shown, for the piece that was picked.
    if (!seleccion_.Destinos.Contiene(destino.Col, destino.Fila) ||
        Posicion.Tablero[o.Col][o.Fila] != seleccion_.Ficha) {
        return {};
    }
    // Checked before the promotion menu, so an illegal move asks the player nothing. The reason
    // goes back in the result, which is how PulsarCasilla tells a king left in check from other
    // refusals.
    if (const ResultadoJugada r = Posicion.Comprobar(jugada); r != ResultadoJugada::Aceptada) {
        MovimientoHecho rechazado;
        rechazado.Hecha.Resultado = r;
        return rechazado;
    }
    if (Posicion.RequierePromocion(jugada)) {
        // The other player has already chosen; the piece comes in the message and no menu opens on
        // this side.
        if (remota != nullptr) {
            jugada.Promocion = remota->Promocion;
        } else {
            interfaz_.Estado("Indique por qué ficha desea sustituir el peón promocionado");
            // Rook, knight, bishop, queen: the piece codes 2 to 5.
            static const std::vector<OpcionMenu> piezas = {{"&Torre"}, {"&Caballo"}, {"&Alfil"}, {"&Dama"}};
            // Shown again until a piece is chosen; a closed window gets the queen.
            jugada.Promocion = 5;
            while (!interfaz_.Cerrada()) {
                const std::optional<int> elegida = interfaz_.Menu(piezas, LugarMenu::CeldaActual);
                if (elegida && *elegida >= 0 && *elegida < 4) {
                    // Menu indexes start at 0 and the codes at 2, so the third entry, index 2,
                    // gives code 4.
                    jugada.Promocion = static_cast<int16_t>(*elegida + 2);
                    break;
                }
            }
        }
    }
    // Played on the position as it is after the pop-up: whatever changed meanwhile is checked again.
    return Posicion.Jugar(jugada);
}

void SesionAjedrez::CompletarMovimiento(const MovimientoHecho& hecho, bool remota) {
    const int movio = 1 - Posicion.ColorMueve;  // the entry has already passed the turn
    if (hecho.PosibilidadAlPaso) interfaz_.Estado("posibilidad al paso");
    estado_.PasarTurno();
    SeguirColor();
    // White's move starts clocks that are not running, so the time White takes over the first move
    // is not counted. Clocks stopped by hand in free mode also start again here.
    if (movio == 0 && !Relojes.Encendido()) Relojes.Encender();
    vista_.DibujarTablero();
    vista_.PonerCursor(hecho.Hecha.Destino);
    interfaz_.Registrar(hecho.Anotada.Frase);
    vista_.Jugadas(hecho.Anotada.Registro, false);
    vista_.MostrarEntorno();
    // A replayed move must not go back to the side that sent it, which would receive its own move
    // as if it were an answer.
    if (!remota) {
        interfaz_.Enviar(CodificarJugada(hecho.Hecha.Origen, hecho.Hecha.Destino, hecho.Hecha.AlPaso, hecho.Promocion));
    }
}

// Replays the other side's move as two presses, origin and then destination, so it goes through
// the same legality checks as a local one. The local selection is dropped first; otherwise the
// first press would count as its destination.
void SesionAjedrez::AplicarJugadaRemota(std::string_view datos) {
    const std::optional<JugadaRecibida> jugada = DecodificarJugada(datos);
    if (!jugada) return;
    CancelarSeleccion();
    vista_.PonerCursor(jugada->Origen);
    PulsarCasilla(jugada->Origen, &*jugada);
    if (interfaz_.Cerrada() || seleccion_.Ficha == 0) return;
    // A move that is played passes the turn in CompletarMovimiento, so the same player on turn
    // after the second press means that it was refused.
    const int antes = estado_.TurnoActual;
    vista_.PonerCursor(jugada->Destino);
    PulsarCasilla(jugada->Destino, &*jugada);
    // A refused replay must not leave its piece selected for the next one.
    if (estado_.TurnoActual == antes) CancelarSeleccion();
}

// True means that the message was dealt with, even when its contents were of no use, as with a
// move that cannot be decoded. False means that it has no chess tag or does not fit the present
// state, such as a move from a player who is not on turn.
bool SesionAjedrez::Recibir(const Mensaje& mensaje) {
    const std::optional<EtiquetaAjedrez> etiqueta = EtiquetaDe(mensaje);
    if (!etiqueta) return false;
    const bool turnoDelOtro = TurnoDelOtro();
    const int yo = estado_.MiIndice;
    switch (*etiqueta) {
    case EtiquetaAjedrez::Jugada:
        if (estado_.PartidaTerminada || !turnoDelOtro || moviendo_ || esperaTurnos_) return false;
        AplicarJugadaRemota(mensaje.Datos);
        return true;
    case EtiquetaAjedrez::JMate:
        if (estado_.PartidaTerminada || !turnoDelOtro) return false;
        // The game is closed before the boxes open, so a message or press handled meanwhile
        // already finds it finished.
        Terminar(yo);
        if (Avisar(estado_.NombreOtro() + " se ha declarado en jaque mate.")) (void)Avisar(HaGanado);
        return true;
    case EtiquetaAjedrez::Abandona:
        if (estado_.PartidaTerminada || !turnoDelOtro) return false;
        Terminar(yo);
        // The other side resigns, so the colour named is the one this player does not have.
        vista_.Jugadas(std::string(" y las ") + (yo != JugadorBlancas ? "blancas" : "negras") + " abandonan.  ", false);
        if (Avisar(estado_.NombreOtro() + " abandona la partida.")) (void)Avisar(HaGanado);
        return true;
    case EtiquetaAjedrez::SolTablas: {
        // One question at a time: a repeated offer does not stack boxes.
        if (estado_.PartidaTerminada || !turnoDelOtro || preguntandoTablas_) return false;
        Respuesta respuesta = Respuesta::No;
        // NuevaPartida and CargarTexto raise `tableros_`; a different count after the question
        // shows that the answer was meant for another board.
        const int tablero = tableros_;
        {
            const Bandera abierta(preguntandoTablas_);
            respuesta =
                interfaz_.Preguntar("El otro jugador le propone terminar la partida en tablas. ¿Acepta su propuesta?",
                                    Botones::SiNo, "Quintaval - ajedrez");
        }
        // The game may have ended, or a resumed board replaced it, while the question was open.
        if (respuesta == Respuesta::Cerrada || estado_.PartidaTerminada || tableros_ != tablero) return true;
        if (respuesta == Respuesta::Si) {
            TerminarEnTablas();
            interfaz_.Enviar("SolTablasSi|");
            (void)Avisar("La partida termina en tablas, pulse en el tablero para continuar.");
        } else {
            interfaz_.Enviar("SolTablasNo|");
            interfaz_.Registrar("Le toca mover al otro jugador.");
        }
        return true;
    }
    case EtiquetaAjedrez::SolTablasSi:
        // Counts only while an offer from this side is open. Since the end of a game and a new
        // game both clear the offer, a late acceptance changes nothing.
        if (!ofertaTablas_) return false;
        ofertaTablas_ = false;
        TerminarEnTablas();
        (void)Avisar(
            "El otro jugador ha aceptado su propuesta. La partida termina en tablas, pulse en el tablero para "
            "continuar.");
        return true;
    case EtiquetaAjedrez::SolTablasNo:
        if (!ofertaTablas_) return false;
        ofertaTablas_ = false;
        (void)Avisar("El otro jugador no ha aceptado su propuesta. Realice su siguiente movimiento.");
        return true;
    case EtiquetaAjedrez::CargPartida: {
        // One resume at a time, from its question to its turns: a request that came
        // meanwhile must not make this side drop the board it agreed to.
        const std::string fichero = DecodificarFichero(mensaje.Datos);
        // The three flags follow the stages of a resume: question open, position awaited, turns
        // awaited. A request that arrives during any of them is only noted in the log.
        if (preguntandoReanudar_ || esperaDatos_ || esperaTurnos_) {
            interfaz_.Registrar("El otro jugador ha pedido reanudar la partida " + fichero +
                                " mientras se atendía la petición anterior; se ha descartado.");
            return true;
        }
        Respuesta respuesta = Respuesta::No;
        {
            const Bandera abierta(preguntandoReanudar_);
            respuesta = interfaz_.Preguntar(estado_.NombreOtro() + " desea reanudar la partida " + fichero +
                                                " . ¿Quiere usted también continuar jugando esa partida?",
                                            Botones::SiNo, "Reanudar partida");
        }
        if (respuesta == Respuesta::Cerrada) return true;
        const bool acepta = respuesta == Respuesta::Si;
        // Set before the wait: the position may arrive while the answer is still leaving.
        esperaDatos_ = acepta;
        interfaz_.EnviarYEsperar(acepta ? "cargpsi|" : "cargpno|");
        return true;
    }
    case EtiquetaAjedrez::CargPSi: {
        // A stored path means that a request from this side awaits its answer. It is taken out at
        // once, so a second acceptance finds nothing to load.
        if (rutaPartida_.empty()) return false;
        const std::string ruta = std::move(rutaPartida_);
        // A moved-from string has no guaranteed contents, and the empty test above depends on this
        // one being empty.
        rutaPartida_.clear();
        interfaz_.Registrar("Se aceptó la solicitud, cargando la partida.");
        const std::optional<std::string> linea = leer_(ruta);
        // The file is tried on a copy, so the game on the board stays as it is until the text is
        // known to load and has been sent.
        PosicionAjedrez leida = Posicion;
        const ResultadoCarga carga = linea ? leida.CargarPosicion(*linea) : ResultadoCarga{};
        // Sent as this side writes it, not as the file has it: a peer that reads the side letter as the
        // protocol says may take a file's "b" for White. The other side waits for the position: a file
        // not read or refused sends an empty one, which it refuses too.
        const std::string escrita = carga.Cargada ? leida.GuardarPosicion() : std::string{};
        interfaz_.EnviarYEsperar("datospartida|" + escrita);
        if (interfaz_.Cerrada()) return true;
        if (!linea) {
            (void)Avisar("No se ha podido leer el archivo " + ruta + ". Continúa la partida actual.");
            return true;
        }
        if (!carga.Cargada) {
            (void)Avisar(carga.Motivo + " Continúa la partida actual.");
            return true;
        }
        // Loads the text that was sent and not the file's own line, so both sides build their
        // board from the same string.
        if (!CargarTexto(escrita) || interfaz_.Cerrada()) return true;
        std::optional<double> respuesta;
        // Repeats until the number lies between 1 and 2. Only exactly 1 gives White to this
        // player; anything else in the range, even 1.5, gives it to the other.
        while (!respuesta || *respuesta < 1 || *respuesta > 2) {
            const std::optional<std::string> texto =
                interfaz_.PedirTexto("¿Quién juega con blancas?: 1=Yo, 2=El otro jugador", "Asignación de bandos", "");
            if (!texto) return true;
            respuesta = LeerNumeroInicial(*texto);
        }
        JugadorBlancas = *respuesta == 1 ? yo : 1 - yo;
        // The loaded position decides who moves: if player 1 has White and Black is to move,
        // player 1 - 1 = 0 is on turn.
        estado_.TurnoActual = TieneElColor(JugadorBlancas, Posicion.ColorMueve);
        estado_.PartidaTerminada = false;
        ofertaTablas_ = false;
        interfaz_.EnviarYEsperar(CodificarTurnos(
            {static_cast<int16_t>(JugadorBlancas), Posicion.ColorMueve, static_cast<int16_t>(estado_.TurnoActual)}));
        return true;
    }
    case EtiquetaAjedrez::CargPNo:
        if (rutaPartida_.empty()) return false;
        rutaPartida_.clear();
        (void)Avisar(estado_.NombreOtro() +
                     " rechazó la solicitud de jugar la partida guardada en el disco. Continúa la partida actual.");
        return true;
    case EtiquetaAjedrez::DatosPartida:
        // Taken only after this side said yes, and not in the middle of a move, whose promotion
        // menu may be open over the position that would be replaced.
        if (!esperaDatos_ || moviendo_) return false;
        esperaDatos_ = false;
        // Turns are awaited only if the position loaded. An empty or refused text ends the resume
        // here, and the board is not left blocked waiting for them.
        esperaTurnos_ = CargarTexto(mensaje.Datos);
        return true;
    case EtiquetaAjedrez::CargPTurnos: {
        if (!esperaTurnos_ || moviendo_) return false;
        // Whatever comes, the resume ends here: waiting on would leave the board to nobody.
        esperaTurnos_ = false;
        // A resumed game is a game in progress, even when the last one had ended.
        estado_.PartidaTerminada = false;
        ofertaTablas_ = false;
        const std::optional<TurnosRecibidos> turnos = DecodificarTurnos(mensaje.Datos);
        if (!turnos || !Concuerdan(*turnos)) {
            // Only a broken peer sends these: this board stays, with the colours this side had.
            estado_.TurnoActual = TieneElColor(JugadorBlancas, Posicion.ColorMueve);
            interfaz_.Registrar(
                "La asignación de bandos del otro jugador no concuerda con la partida cargada; se "
                "sigue jugando en este tablero. Usted juega con " +
                NombreDelColor(JugadorBlancas == yo ? 0 : 1) + ". Mueven " + NombreDelColor(Posicion.ColorMueve) + ".");
            vista_.MostrarEntorno();
            return true;
        }
        if (turnos->ColorMueve != Posicion.ColorMueve) {
            // Both loaded the same text and read its side letter differently (a peer may take "b" for White):
            // the opener's reading is the one its turns were chosen for.
            Posicion.PonerColorMueve(turnos->ColorMueve);
            vista_.Jugadas(Posicion.RegistroDeCarga(), true);
            interfaz_.Registrar("Los dos tableros no coincidían en el color que mueve; se sigue el del otro jugador.");
        }
        // Player numbers mean the same on both sides, so they are stored as sent; only the
        // comparison with `yo` tells which colour this player has.
        JugadorBlancas = turnos->JugadorBlancas;
        estado_.TurnoActual = turnos->TurnoActual;
        SeguirColor();
        interfaz_.Registrar(std::string("Posición cargada. Usted juega con ") +
                            (JugadorBlancas == yo ? " blancas" : " negras") + ". Mueven " +
                            (Posicion.ColorMueve == 0 ? " blancas" : " negras") + ".");
        vista_.MostrarEntorno();
        return true;
    }
    // Just a notice: the `ModoLibre` of this side keeps its own value.
    case EtiquetaAjedrez::ModoLibre: (void)Avisar(estado_.NombreOtro() + " ha activado el modo libre."); return true;
    }
    return false;
}

// Both sides of a resume load through here. When the text is refused the reason is shown and the
// selection, the board count and the view are left alone. On success the callers still have to
// settle who has White and who is on turn.
bool SesionAjedrez::CargarTexto(const std::string& texto) {
    const ResultadoCarga carga = Posicion.CargarPosicion(texto);
    if (!carga.Cargada) {
        (void)Avisar(carga.Motivo + " Continúa la partida actual.");
        return false;
    }
    ++tableros_;
    // The old selection does not belong to this board.
    CancelarSeleccion();
    SeguirColor();
    vista_.Jugadas(carga.Registro, true);
    vista_.DibujarTablero();
    vista_.MostrarEntorno();
    return true;
}

void SesionAjedrez::Terminar(int ganador) {
    // Withdraws this side's open offer, so an acceptance that arrives after the end cannot turn a
    // win or a loss into a draw.
    ofertaTablas_ = false;
    estado_.Terminar(ganador);
}

void SesionAjedrez::TerminarEnTablas() {
    ofertaTablas_ = false;
    estado_.Empatar();
    vista_.Jugadas(" y los jugadores acuerdan tablas.", false);
}

// The player on turn declares their own defeat, so the winner recorded is the other one. The
// receiver of "JMate" records itself as winner, and the two sides agree without sending a result.
void SesionAjedrez::AceptarMate() {
    if (TurnoDelOtro()) {
        (void)Avisar(NoEsSuTurno);
        return;
    }
    // Once per game: the other side takes no second win for the same game.
    if (estado_.PartidaTerminada) return;
    if (!Posicion.PuedeAceptarMate()) {
        (void)Avisar("Su rey no está en jaque, por lo que no puede ser jaque mate. ");
        return;
    }
    Terminar(estado_.Otro());
    interfaz_.Enviar("JMate|");
    (void)Avisar(HaPerdido);
}

// Asks nothing of the position, unlike AceptarMate. Being on turn is required because the other
// side takes "Abandona" only from the player who has the turn.
void SesionAjedrez::Abandonar() {
    if (TurnoDelOtro()) {
        (void)Avisar(NoEsSuTurno);
        return;
    }
    if (estado_.PartidaTerminada) return;
    Terminar(estado_.Otro());
    interfaz_.Enviar("Abandona|");
    (void)Avisar(HaPerdido);
}

void SesionAjedrez::SolicitarTablas() {
    if (TurnoDelOtro()) {
        (void)Avisar(NoEsSuTurno);
        return;
    }
    if (estado_.PartidaTerminada || ofertaTablas_) return;
    // This flag is what lets Recibir accept the reply, and it also holds back a second offer until
    // the first is answered or the game ends.
    ofertaTablas_ = true;
    interfaz_.Enviar("SolTablas|");
    interfaz_.Registrar(
        "Ha solicitado al otro jugador que la partida termine en tablas. Por favor, espere a que él responda antes "
        "de realizar cualquier otra acción.");
}

// Only the request leaves now, with the file's name; the path stays here and the file is read when
// the other side accepts. A new offer replaces the path of one still unanswered.
void SesionAjedrez::OfrecerPartida(const std::string& ruta, const std::string& nombreFichero) {
    if (ruta.empty()) return;
    // Set before the wait: the answer may arrive while the request is still leaving.
    rutaPartida_ = ruta;
    interfaz_.EnviarYEsperar("cargpartida|" + nombreFichero);
    if (interfaz_.Cerrada()) return;
    (void)Avisar("Se ha enviado a " + estado_.NombreOtro() +
                 " un mensaje preguntándole si desea continuar jugando contra usted la partida " + nombreFichero +
                 ". Si responde que sí, se cargará automáticamente la partida.");
}

// Turning the mode on needs a confirmation and is announced to the other side; turning it off does
// neither.
void SesionAjedrez::AlternarModoLibre() {
    if (!ModoLibre) {
        const Respuesta seguro = interfaz_.Preguntar(
            "¿Seguro que desea activar el modo libre? Este modo permite reajustar las fichas que hay sobre el "
            "tablero, establecer valores sobre enroques y otros aspectos, así como parar y modificar los "
            "relojes,pero si está en medio de una partida contra otra persona es posible que aparezcan errores por "
            "discordancias entre los dos tableros, ya que los cambios que haga no se transmitirán. Si activa el "
            "modo libre se informará de ello a su rival.",
            Botones::SiNo, "Activar modo libre");
        if (seguro != Respuesta::Si) return;
    }
    ModoLibre = !ModoLibre;
    if (ModoLibre) interfaz_.EnviarYEsperar("modolibre|");
}

void SesionAjedrez::PararEncenderRelojes() {
    if (!ModoLibre) return;
    if (Relojes.Encendido()) {
        Relojes.Parar();
    } else {
        Relojes.Encender();
    }
    interfaz_.Estado(std::string("Relojes ") + (Relojes.Encendido() ? " activados." : " parados."));
}

// Both answers are read before either clock is touched, so cancelling or mistyping the second
// leaves both as they were.
void SesionAjedrez::EstablecerTiempos() {
    if (!ModoLibre) return;
    const auto preguntar = [&](std::string_view pregunta, int color) -> std::optional<int32_t> {
        const std::optional<std::string> texto =
            interfaz_.PedirTexto(pregunta, "Establecer tiempos", TiempoPropuesto(Relojes.Segundos(color)));
        if (!texto) return std::nullopt;
        return LeerTiempo(*texto);
    };
    const std::optional<int32_t> blancas = preguntar("Establezca el tiempo de las blancas(minutos:segundos)", 0);
    if (!blancas) return;
    const std::optional<int32_t> negras = preguntar("Establezca el tiempo de las negras(minutos:segundos)", 1);
    if (!negras) return;
    Relojes.Establecer(*blancas, *negras);
    interfaz_.Registrar("Establecido " + Relojes.Texto());
}

// Each answer is applied before the next question, unlike in EstablecerTiempos: cancelling at the
// colour keeps the move number already entered. An answer out of range ends the questions just as
// cancelling does.
void SesionAjedrez::EstablecerDatos() {
    if (!ModoLibre) return;
    const std::string titulo = "Establecer datos";
    PosicionAjedrez& p = Posicion;
    const auto preguntar = [&](std::string_view pregunta, int actual, double minimo,
                               double maximo) -> std::optional<long long> {
        const std::optional<std::string> texto = interfaz_.PedirTexto(pregunta, titulo, std::to_string(actual));
        if (!texto) return std::nullopt;
        const std::optional<double> valor = LeerNumeroInicial(*texto);
        if (!valor || *valor < minimo || *valor > maximo) return std::nullopt;
        return RedondearPar(*valor);
    };
    // Leaves only the lower bound in force for the two counters.
    constexpr double SinLimite = 1e300;
    const auto jugada = preguntar("Número de jugada actual: ", p.NumeroJugada, 1, SinLimite);
    if (!jugada) return;
    p.PonerNumeroJugada(*jugada);
    vista_.MostrarEntorno();
    const auto color = preguntar("Color que mueve ficha (0 blancas, 1 negras):", p.ColorMueve, 0, 1);
    if (!color) return;
    p.PonerColorMueve(*color);
    SeguirColor();
    vista_.MostrarEntorno();
    const auto medios = preguntar("Número de medios movimientos:", p.MediosMovimientos, 0, SinLimite);
    if (!medios) return;
    p.PonerMediosMovimientos(*medios);
    vista_.MostrarEntorno();
}

void SesionAjedrez::Quitar(Casilla c) {
    if (!ModoLibre) {
        interfaz_.Pitido();
        return;
    }
    if (!Posicion.PonerFicha(c.Col, c.Fila, Vacia)) return;
    // The stored destinations were worked out with the removed piece still on the board.
    CancelarSeleccion();
    vista_.DibujarTablero();
}

void SesionAjedrez::Insertar(Casilla c, int codigo) {
    if (!ModoLibre) return;
    if (!Posicion.PonerFicha(c.Col, c.Fila, codigo)) return;
    CancelarSeleccion();
    vista_.DibujarTablero();
}

void SesionAjedrez::InsertarDelMenu(Casilla c) {
    if (!ModoLibre) return;
    const std::vector<std::pair<int, std::string>> fichas = OpcionesInsertar();
    std::vector<OpcionMenu> opciones;
    for (const auto& [codigo, texto] : fichas) opciones.push_back({texto});
    const std::optional<int> elegida = interfaz_.Menu(opciones, LugarMenu::CeldaActual);
    // The menu index is checked against the list before it is used to look up the piece code; no
    // choice leaves the board unchanged.
    if (!elegida || *elegida < 0 || std::size_t(*elegida) >= fichas.size()) return;
    Insertar(c, fichas[std::size_t(*elegida)].first);
}

void SesionAjedrez::VaciarTablero() {
    if (!ModoLibre) return;
    Posicion.VaciarTablero();
    // The picked piece has gone with the others, so a selection kept here would point at an empty
    // square.
    CancelarSeleccion();
    vista_.DibujarTablero();
}

}  // namespace quintaval::ajedrez
