#include "games/ajedrez/partida_aje.h"

#include <algorithm>

#include "comun/temporal.h"
#include "comun/texto_vb.h"
#include "games/ajedrez/fen_estandar.h"

namespace quintaval::ajedrez {

namespace {

constexpr std::string_view NoEsSuTurno = "No es su turno de mover";
constexpr std::string_view HaPerdido = "Ha perdido la partida. Pulse sobre el tablero para continuar.";
constexpr std::string_view HaGanado = "Ha ganado la partida, pulse en el tablero para continuar.";

// The player who has the colour, given who has White.
int TieneElColor(int jugadorBlancas, int color) { return color == 0 ? jugadorBlancas : 1 - jugadorBlancas; }

// The turns sent with a resumed board agree among themselves: the player on turn has the colour to move.
bool Concuerdan(const TurnosRecibidos& t) { return t.TurnoActual == TieneElColor(t.JugadorBlancas, t.ColorMueve); }

std::string NombreDelColor(int color) { return color == 0 ? "blancas" : "negras"; }

// The status of a piece picked on the board: "Peón seleccionado", "Torre seleccionada".
std::string TextoSeleccionada(int codigo) {
    return std::string(NombreFicha(codigo)) + " seleccionad" + std::string(SufijoGenero(codigo));
}

// The box for a piece of the colour that is not to move.
std::string LeTocaMover(int colorMueve) {
    return std::string("Le toca mover a las ") + (colorMueve == 0 ? "blancas." : "negras.");
}

}  // namespace

std::string NombreConColor(int codigo) {
    if (!EsCodigoFicha(codigo)) return {};
    return std::string(NombreFicha(codigo)) + (codigo < 10 ? " blanc" : " negr") + std::string(SufijoGenero(codigo));
}

std::string TextoCasilla(int codigo) {
    if (!EsCodigoFicha(codigo)) return {};
    const std::string_view nombre = NombreFicha(codigo);
    std::string texto;
    texto += nombre[0];
    if (codigo < 10) return texto + "B";
    texto[0] = static_cast<char>(texto[0] - 'A' + 'a');
    return texto + "n";
}

std::vector<std::pair<int, std::string>> OpcionesInsertar() {
    std::vector<std::pair<int, std::string>> opciones;
    opciones.emplace_back(1, "&Peón blanco");
    for (int codigo = 2; codigo <= 6; ++codigo) opciones.emplace_back(codigo, NombreConColor(codigo));
    for (int codigo = 11; codigo <= 16; ++codigo) opciones.emplace_back(codigo, NombreConColor(codigo));
    return opciones;
}

Celda CeldaDeCasilla(Casilla c, bool girado) {
    if (girado) return {c.Fila, 9 - c.Col};
    return {9 - c.Fila, c.Col};
}

Casilla CasillaDeCelda(Celda celda, bool girado) {
    int col = celda.Columna;
    int fila = 9 - celda.Fila;
    if (girado) {
        col = 9 - col;
        fila = 9 - fila;
    }
    // Header cells name no square: the nearest one on the board stands for them.
    return {static_cast<int16_t>(std::clamp(col, 1, 8)), static_cast<int16_t>(std::clamp(fila, 1, 8))};
}

void PartidaAje::NuevaPartida() {
    posicion_.PosicionInicial();
    ++tableros_;
    relojes_.Reiniciar();
    CancelarSeleccion();
    ofertaTablas_ = esperaDatos_ = esperaTurnos_ = false;
    rutaPartida_.clear();
    textoOfrecido_.reset();
    pgn_.Empezar(posicion_, false);
}

std::string PartidaAje::TextoPgn(std::string_view fecha) const {
    const auto nombre = [this](int jugador) {
        const std::string& n = estado_.Nombre[std::size_t(jugador & 1)];
        const std::size_t inicio = n.find_first_not_of(' ');
        if (inicio == std::string::npos) return std::string{};
        return n.substr(inicio, n.find_last_not_of(' ') - inicio + 1);
    };
    return EscribirPgn(pgn_, {nombre(jugadorBlancas_), nombre(1 - jugadorBlancas_), std::string(fecha)});
}

std::string PartidaAje::DescribirCasilla(Casilla c) const {
    std::string texto;
    const PosicionAjedrez& p = posicion_;
    if (seleccion_.Ficha != 0 && seleccion_.Destinos.Contiene(c.Col, c.Fila) && modoAprendizaje_) {
        texto = "Disponible ";
    }
    if (EnTablero(c.Col, c.Fila)) texto += NombreConColor(p.Tablero[c.Col][c.Fila]);
    return texto + " " + LetraColumna(c.Col) + std::to_string(c.Fila);
}

std::string PartidaAje::DescripcionCasilla(Casilla c) const {
    if (!EnTablero(c.Col, c.Fila)) return {};
    return CasillaHablada(LetraColumna(c.Col) + std::to_string(c.Fila),
                          NombreConColor(posicion_.Tablero[c.Col][c.Fila]));
}

std::string PartidaAje::TextoF1() const {
    return "jugador: " + std::to_string(estado_.MiIndice) + " Turno actual:" + std::to_string(estado_.TurnoActual) +
           "; mueven: " + std::to_string(posicion_.ColorMueve);
}

void PartidaAje::Pulsar(Casilla c) {
    if (moviendo_) return;
    if (estado_.PartidaTerminada) {
        interfaz_.OtraPartida();
        return;
    }
    // A resumed board is nobody's to move on until the other side says who has which colour.
    if (TurnoDelOtro() || esperaTurnos_) {
        (void)Avisar(NoEsSuTurno);
        return;
    }
    if (!EnTablero(c.Col, c.Fila)) return;
    if (seleccion_.Ficha != 0) {
        if (c == seleccion_.Origen) {
            interfaz_.Estado("Selección cancelada");
            CancelarSeleccion();
            return;
        }
        MovimientoHecho hecho;
        {
            const Temporal enCurso(moviendo_, true);
            hecho = MoverSeleccionada(c);
        }
        if (hecho.Hecha.Resultado == ResultadoJugada::ReyEnJaque) {
            CancelarSeleccion();
            // Redrawn first: the cursor's description must not replace the reason.
            vista_.DibujarTablero();
            interfaz_.Estado("Movimiento incorrecto. El rey quedaría en jaque.");
            return;
        }
        if (!hecho.Jugado()) {
            interfaz_.Estado("Movimiento incorrecto. ");
            return;
        }
        CancelarSeleccion();
        CompletarMovimiento(hecho, false);
        return;
    }
    const int codigo = posicion_.Tablero[c.Col][c.Fila];
    if (codigo == Vacia) return;
    if (PuedeMover(codigo)) {
        seleccion_ = {c, static_cast<int16_t>(codigo), posicion_.Destinos(c)};
        interfaz_.Estado(TextoSeleccionada(codigo));
        return;
    }
    (void)Avisar(LeTocaMover(posicion_.ColorMueve));
}

MovimientoHecho PartidaAje::MoverSeleccionada(Casilla destino) {
    Jugada jugada{seleccion_.Origen, destino, 0};
    const Casilla o = seleccion_.Origen;
    // The list is the one the player was shown, for the piece that was picked.
    if (!seleccion_.Destinos.Contiene(destino.Col, destino.Fila) ||
        posicion_.Tablero[o.Col][o.Fila] != seleccion_.Ficha) {
        return {};
    }
    if (const ResultadoJugada r = posicion_.Comprobar(jugada); r != ResultadoJugada::Aceptada) {
        MovimientoHecho rechazado;
        rechazado.Hecha.Resultado = r;
        return rechazado;
    }
    if (posicion_.RequierePromocion(jugada)) {
        interfaz_.Estado("Indique por qué ficha desea sustituir el peón promocionado");
        // Rook, knight, bishop, queen: the piece codes 2 to 5.
        static const std::vector<OpcionMenu> piezas = {{"&Torre"}, {"&Caballo"}, {"&Alfil"}, {"&Dama"}};
        // Shown again until a piece is chosen; a closed window gets the queen.
        jugada.Promocion = 5;
        while (!interfaz_.Cerrada()) {
            const std::optional<int> elegida = interfaz_.Menu(piezas, LugarMenu::CeldaActual);
            if (elegida && *elegida >= 0 && *elegida < 4) {
                jugada.Promocion = static_cast<int16_t>(*elegida + 2);
                break;
            }
        }
    }
    // Played on the position as it is after the pop-up: whatever changed meanwhile is checked again.
    return posicion_.Jugar(jugada);
}

void PartidaAje::CompletarMovimiento(const MovimientoHecho& hecho, bool remota) {
    const int movio = 1 - posicion_.ColorMueve;  // the entry has already passed the turn
    if (hecho.PosibilidadAlPaso) interfaz_.Estado("posibilidad al paso");
    estado_.PasarTurno();
    SeguirColor();
    if (movio == 0 && !relojes_.Encendido()) relojes_.Encender();
    // The mover's clock stands still from now until its next turn: what the window shows.
    pgn_.Anotar({hecho.Hecha.Origen, hecho.Hecha.Destino, hecho.Promocion}, relojes_.Segundos(movio), posicion_);
    vista_.DibujarTablero();
    vista_.PonerCursor(hecho.Hecha.Destino);
    interfaz_.Registrar(hecho.Anotada.Frase);
    vista_.Jugadas(hecho.Anotada.Registro, false);
    vista_.MostrarEntorno();
    if (!remota) {
        interfaz_.Enviar(CodificarJugada(hecho.Hecha.Origen, hecho.Hecha.Destino, hecho.Hecha.AlPaso, hecho.Promocion));
    }
}

// ---- Received messages ----

bool PartidaAje::Recibir(const Mensaje& mensaje) {
    const std::optional<EtiquetaAjedrez> etiqueta = EtiquetaDe(mensaje);
    if (!etiqueta) return false;
    switch (*etiqueta) {
    case EtiquetaAjedrez::Jugada: return RecibirJugada(mensaje);
    case EtiquetaAjedrez::JMate: return RecibirJMate();
    case EtiquetaAjedrez::Abandona: return RecibirAbandona();
    case EtiquetaAjedrez::SolTablas: return RecibirSolTablas();
    case EtiquetaAjedrez::SolTablasSi: return RecibirSolTablasSi();
    case EtiquetaAjedrez::SolTablasNo: return RecibirSolTablasNo();
    case EtiquetaAjedrez::CargPartida: return RecibirCargPartida(mensaje);
    case EtiquetaAjedrez::CargPSi: return RecibirCargPSi();
    case EtiquetaAjedrez::CargPNo: return RecibirCargPNo();
    case EtiquetaAjedrez::DatosPartida: return RecibirDatosPartida(mensaje);
    case EtiquetaAjedrez::CargPTurnos: return RecibirCargPTurnos(mensaje);
    case EtiquetaAjedrez::ModoLibre: return RecibirModoLibre();
    }
    return false;
}

// The other side's move, checked as a click of this side's would be: a piece it may move, then a
// listed target that leaves its king safe. What this side shows of it is what it showed when the
// move was replayed as two clicks: the cursor on the origin, the status or box of the piece there,
// the cursor on the target, then the refusal or the move.
bool PartidaAje::RecibirJugada(const Mensaje& mensaje) {
    if (estado_.PartidaTerminada || !TurnoDelOtro() || moviendo_ || esperaTurnos_) return false;
    const std::optional<JugadaRecibida> recibida = DecodificarJugada(mensaje.Datos);
    if (!recibida) return true;
    // Whatever this side had picked is not part of the other side's move.
    CancelarSeleccion();
    const Casilla origen = recibida->Origen;
    const Casilla destino = recibida->Destino;
    vista_.PonerCursor(origen);
    const int codigo = posicion_.Tablero[origen.Col][origen.Fila];
    if (codigo == Vacia) return true;
    if (!PuedeMover(codigo)) {
        (void)Avisar(LeTocaMover(posicion_.ColorMueve));
        return true;
    }
    interfaz_.Estado(TextoSeleccionada(codigo));
    if (interfaz_.Cerrada()) return true;
    vista_.PonerCursor(destino);
    if (destino == origen) {
        interfaz_.Estado("Selección cancelada");
        return true;
    }
    // The piece a pawn becomes counts only when it reaches the far row.
    const Jugada jugada{origen, destino, recibida->Promocion};
    const ResultadoJugada resultado = posicion_.Comprobar(jugada);
    if (resultado == ResultadoJugada::ReyEnJaque) {
        vista_.DibujarTablero();
        interfaz_.Estado("Movimiento incorrecto. El rey quedaría en jaque.");
        return true;
    }
    if (resultado != ResultadoJugada::Aceptada) {
        interfaz_.Estado("Movimiento incorrecto. ");
        return true;
    }
    CompletarMovimiento(posicion_.Jugar(jugada), true);
    return true;
}

bool PartidaAje::RecibirJMate() {
    if (estado_.PartidaTerminada || !TurnoDelOtro()) return false;
    Terminar(estado_.MiIndice);
    if (Avisar(estado_.NombreOtro() + " se ha declarado en jaque mate.")) (void)Avisar(HaGanado);
    return true;
}

bool PartidaAje::RecibirAbandona() {
    if (estado_.PartidaTerminada || !TurnoDelOtro()) return false;
    const int yo = estado_.MiIndice;
    Terminar(yo);
    vista_.Jugadas(std::string(" y las ") + (yo != jugadorBlancas_ ? "blancas" : "negras") + " abandonan.  ", false);
    if (Avisar(estado_.NombreOtro() + " abandona la partida.")) (void)Avisar(HaGanado);
    return true;
}

bool PartidaAje::RecibirSolTablas() {
    // One question at a time: a repeated offer does not stack boxes.
    if (estado_.PartidaTerminada || !TurnoDelOtro() || preguntandoTablas_) return false;
    Respuesta respuesta = Respuesta::No;
    const int tablero = tableros_;
    {
        const Temporal abierta(preguntandoTablas_, true);
        respuesta =
            interfaz_.Preguntar("El otro jugador le propone terminar la partida en tablas. ¿Acepta su propuesta?",
                                Botones::SiNo, "Quintaval - ajedrez");
    }
    // The game may have ended, or a resumed board replaced it, while the question was open.
    if (respuesta == Respuesta::Cerrada || estado_.PartidaTerminada || tableros_ != tablero) return true;
    if (respuesta == Respuesta::Si) {
        TerminarEnTablas();
        interfaz_.Enviar(TextoEtiqueta(EtiquetaAjedrez::SolTablasSi));
        (void)Avisar("La partida termina en tablas, pulse en el tablero para continuar.");
    } else {
        interfaz_.Enviar(TextoEtiqueta(EtiquetaAjedrez::SolTablasNo));
        interfaz_.Registrar("Le toca mover al otro jugador.");
    }
    return true;
}

bool PartidaAje::RecibirSolTablasSi() {
    if (!ofertaTablas_) return false;
    ofertaTablas_ = false;
    TerminarEnTablas();
    (void)Avisar(
        "El otro jugador ha aceptado su propuesta. La partida termina en tablas, pulse en el tablero para "
        "continuar.");
    return true;
}

bool PartidaAje::RecibirSolTablasNo() {
    if (!ofertaTablas_) return false;
    ofertaTablas_ = false;
    (void)Avisar("El otro jugador no ha aceptado su propuesta. Realice su siguiente movimiento.");
    return true;
}

bool PartidaAje::RecibirCargPartida(const Mensaje& mensaje) {
    // One resume at a time, from its question to its turns: a request that came
    // meanwhile must not make this side drop the board it agreed to.
    const std::string fichero = DecodificarFichero(mensaje.Datos);
    if (preguntandoReanudar_ || esperaDatos_ || esperaTurnos_) {
        interfaz_.Registrar("El otro jugador ha pedido reanudar la partida " + fichero +
                            " mientras se atendía la petición anterior; se ha descartado.");
        return true;
    }
    Respuesta respuesta = Respuesta::No;
    {
        const Temporal abierta(preguntandoReanudar_, true);
        respuesta = interfaz_.Preguntar(estado_.NombreOtro() + " desea reanudar la partida " + fichero +
                                            " . ¿Quiere usted también continuar jugando esa partida?",
                                        Botones::SiNo, "Reanudar partida");
    }
    if (respuesta == Respuesta::Cerrada) return true;
    const bool acepta = respuesta == Respuesta::Si;
    // Set before the wait: the position may arrive while the answer is still leaving.
    esperaDatos_ = acepta;
    interfaz_.EnviarYEsperar(TextoEtiqueta(acepta ? EtiquetaAjedrez::CargPSi : EtiquetaAjedrez::CargPNo));
    return true;
}

bool PartidaAje::RecibirCargPSi() {
    if (rutaPartida_.empty()) return false;
    const std::string ruta = std::move(rutaPartida_);
    rutaPartida_.clear();
    interfaz_.Registrar("Se aceptó la solicitud, cargando la partida.");
    std::optional<std::string> linea = textoOfrecido_ ? textoOfrecido_ : leer_(ruta);
    textoOfrecido_.reset();
    PosicionAjedrez leida = posicion_;
    const ResultadoCarga carga = linea ? leida.CargarPosicion(*linea) : ResultadoCarga{};
    // Sent as this side writes it, not as the file has it: a peer that reads the side letter as the
    // protocol says may take a file's "b" for White. The other side waits for the position: a file
    // not read or refused sends an empty one, which it refuses too.
    const std::string escrita = carga.Cargada ? leida.GuardarPosicion() : std::string{};
    interfaz_.EnviarYEsperar(Codificar(EtiquetaAjedrez::DatosPartida, escrita));
    if (interfaz_.Cerrada()) return true;
    if (!linea) {
        (void)Avisar("No se ha podido leer el archivo " + ruta + ". Continúa la partida actual.");
        return true;
    }
    if (!carga.Cargada) {
        (void)Avisar(carga.Motivo + " Continúa la partida actual.");
        return true;
    }
    if (!CargarTexto(escrita) || interfaz_.Cerrada()) return true;
    std::optional<double> respuesta;
    while (!respuesta || *respuesta < 1 || *respuesta > 2) {
        const std::optional<std::string> texto =
            interfaz_.PedirTexto("¿Quién juega con blancas?: 1=Yo, 2=El otro jugador", "Asignación de bandos", "");
        if (!texto) return true;
        respuesta = LeerNumeroInicial(*texto);
    }
    const int yo = estado_.MiIndice;
    jugadorBlancas_ = *respuesta == 1 ? yo : 1 - yo;
    estado_.TurnoActual = TieneElColor(jugadorBlancas_, posicion_.ColorMueve);
    estado_.PartidaTerminada = false;
    ofertaTablas_ = false;
    interfaz_.EnviarYEsperar(CodificarTurnos(
        {static_cast<int16_t>(jugadorBlancas_), posicion_.ColorMueve, static_cast<int16_t>(estado_.TurnoActual)}));
    return true;
}

bool PartidaAje::RecibirCargPNo() {
    if (rutaPartida_.empty()) return false;
    rutaPartida_.clear();
    textoOfrecido_.reset();
    (void)Avisar(estado_.NombreOtro() +
                 " rechazó la solicitud de jugar la partida guardada en el disco. Continúa la partida actual.");
    return true;
}

bool PartidaAje::RecibirDatosPartida(const Mensaje& mensaje) {
    if (!esperaDatos_ || moviendo_) return false;
    esperaDatos_ = false;
    esperaTurnos_ = CargarTexto(mensaje.Datos);
    return true;
}

bool PartidaAje::RecibirCargPTurnos(const Mensaje& mensaje) {
    if (!esperaTurnos_ || moviendo_) return false;
    // Whatever comes, the resume ends here: waiting on would leave the board to nobody.
    esperaTurnos_ = false;
    // A resumed game is a game in progress, even when the last one had ended.
    estado_.PartidaTerminada = false;
    ofertaTablas_ = false;
    const int yo = estado_.MiIndice;
    const std::optional<TurnosRecibidos> turnos = DecodificarTurnos(mensaje.Datos);
    if (!turnos || !Concuerdan(*turnos)) {
        // Only a broken peer sends these: this board stays, with the colours this side had.
        estado_.TurnoActual = TieneElColor(jugadorBlancas_, posicion_.ColorMueve);
        interfaz_.Registrar(
            "La asignación de bandos del otro jugador no concuerda con la partida cargada; se "
            "sigue jugando en este tablero. Usted juega con " +
            NombreDelColor(jugadorBlancas_ == yo ? 0 : 1) + ". Mueven " + NombreDelColor(posicion_.ColorMueve) + ".");
        vista_.MostrarEntorno();
        return true;
    }
    if (turnos->ColorMueve != posicion_.ColorMueve) {
        // Both loaded the same text and read its side letter differently (a peer may take "b" for White):
        // the opener's reading is the one its turns were chosen for.
        posicion_.PonerColorMueve(turnos->ColorMueve);
        Editado();
        vista_.Jugadas(posicion_.RegistroDeCarga(), true);
        interfaz_.Registrar("Los dos tableros no coincidían en el color que mueve; se sigue el del otro jugador.");
    }
    jugadorBlancas_ = turnos->JugadorBlancas;
    estado_.TurnoActual = turnos->TurnoActual;
    SeguirColor();
    interfaz_.Registrar(std::string("Posición cargada. Usted juega con ") +
                        (jugadorBlancas_ == yo ? " blancas" : " negras") + ". Mueven " +
                        (posicion_.ColorMueve == 0 ? " blancas" : " negras") + ".");
    vista_.MostrarEntorno();
    return true;
}

bool PartidaAje::RecibirModoLibre() {
    (void)Avisar(estado_.NombreOtro() + " ha activado el modo libre.");
    return true;
}

bool PartidaAje::CargarTexto(const std::string& texto) {
    const ResultadoCarga carga = posicion_.CargarPosicion(texto);
    if (!carga.Cargada) {
        (void)Avisar(carga.Motivo + " Continúa la partida actual.");
        return false;
    }
    ++tableros_;
    pgn_.Empezar(posicion_, true);
    // The old selection does not belong to this board.
    CancelarSeleccion();
    SeguirColor();
    vista_.Jugadas(carga.Registro, true);
    vista_.DibujarTablero();
    vista_.MostrarEntorno();
    return true;
}

void PartidaAje::Terminar(int ganador) {
    ofertaTablas_ = false;
    estado_.Terminar(ganador);
    pgn_.Terminar(ganador == jugadorBlancas_ ? "1-0" : "0-1");
}

void PartidaAje::TerminarEnTablas() {
    ofertaTablas_ = false;
    estado_.Empatar();
    pgn_.Terminar("1/2-1/2");
    vista_.Jugadas(" y los jugadores acuerdan tablas.", false);
}

void PartidaAje::AceptarMate() {
    if (TurnoDelOtro()) {
        (void)Avisar(NoEsSuTurno);
        return;
    }
    // Once per game: the other side takes no second win for the same game.
    if (estado_.PartidaTerminada) return;
    if (!posicion_.PuedeAceptarMate()) {
        (void)Avisar("Su rey no está en jaque, por lo que no puede ser jaque mate. ");
        return;
    }
    Terminar(estado_.Otro());
    interfaz_.Enviar(TextoEtiqueta(EtiquetaAjedrez::JMate));
    (void)Avisar(HaPerdido);
}

void PartidaAje::Abandonar() {
    if (TurnoDelOtro()) {
        (void)Avisar(NoEsSuTurno);
        return;
    }
    if (estado_.PartidaTerminada) return;
    Terminar(estado_.Otro());
    interfaz_.Enviar(TextoEtiqueta(EtiquetaAjedrez::Abandona));
    (void)Avisar(HaPerdido);
}

void PartidaAje::SolicitarTablas() {
    if (TurnoDelOtro()) {
        (void)Avisar(NoEsSuTurno);
        return;
    }
    if (estado_.PartidaTerminada || ofertaTablas_) return;
    ofertaTablas_ = true;
    interfaz_.Enviar(TextoEtiqueta(EtiquetaAjedrez::SolTablas));
    interfaz_.Registrar(
        "Ha solicitado al otro jugador que la partida termine en tablas. Por favor, espere a que él responda antes "
        "de realizar cualquier otra acción.");
}

void PartidaAje::OfrecerTexto(std::string_view texto, const std::string& nombre) {
    PosicionAjedrez leida = posicion_;
    const ResultadoCarga carga = CargarTextoPegado(leida, texto);
    if (!carga.Cargada) {
        (void)Avisar(carga.Motivo + " Continúa la partida actual.");
        return;
    }
    // What goes to the other side is the program's own text, which any copy reads.
    Ofrecer(nombre, nombre, leida.GuardarPosicion());
}

void PartidaAje::OfrecerPartida(const std::string& ruta, const std::string& nombreFichero) {
    Ofrecer(ruta, nombreFichero, std::nullopt);
}

void PartidaAje::Ofrecer(const std::string& ruta, const std::string& nombreFichero, std::optional<std::string> texto) {
    if (ruta.empty()) return;
    // Set before the wait: the answer may arrive while the request is still leaving.
    rutaPartida_ = ruta;
    textoOfrecido_ = std::move(texto);
    interfaz_.EnviarYEsperar(Codificar(EtiquetaAjedrez::CargPartida, nombreFichero));
    if (interfaz_.Cerrada()) return;
    (void)Avisar("Se ha enviado a " + estado_.NombreOtro() +
                 " un mensaje preguntándole si desea continuar jugando contra usted la partida " + nombreFichero +
                 ". Si responde que sí, se cargará automáticamente la partida.");
}

void PartidaAje::AlternarModoLibre() {
    if (!modoLibre_) {
        const Respuesta seguro = interfaz_.Preguntar(
            "¿Seguro que desea activar el modo libre? Este modo permite reajustar las fichas que hay sobre el "
            "tablero, establecer valores sobre enroques y otros aspectos, así como parar y modificar los "
            "relojes,pero si está en medio de una partida contra otra persona es posible que aparezcan errores por "
            "discordancias entre los dos tableros, ya que los cambios que haga no se transmitirán. Si activa el "
            "modo libre se informará de ello a su rival.",
            Botones::SiNo, "Activar modo libre");
        if (seguro != Respuesta::Si) return;
    }
    modoLibre_ = !modoLibre_;
    if (modoLibre_) interfaz_.EnviarYEsperar(TextoEtiqueta(EtiquetaAjedrez::ModoLibre));
}

void PartidaAje::PararEncenderRelojes() {
    if (!modoLibre_) return;
    if (relojes_.Encendido()) {
        relojes_.Parar();
    } else {
        relojes_.Encender();
    }
    interfaz_.Estado(std::string("Relojes ") + (relojes_.Encendido() ? " activados." : " parados."));
}

void PartidaAje::SuspenderRelojes(bool suspender, int64_t sinNoticiasMs) {
    if (suspender) {
        relojesSuspendidos_ = relojesSuspendidos_ || relojes_.Encendido();
        relojes_.PararHace(sinNoticiasMs);
    } else if (relojesSuspendidos_) {
        relojesSuspendidos_ = false;
        relojes_.Encender();
    }
}

void PartidaAje::EstablecerTiempos() {
    if (!modoLibre_) return;
    const auto preguntar = [&](std::string_view pregunta, int color) -> std::optional<int32_t> {
        const std::optional<std::string> texto =
            interfaz_.PedirTexto(pregunta, "Establecer tiempos", TiempoPropuesto(relojes_.Segundos(color)));
        if (!texto) return std::nullopt;
        return LeerTiempo(*texto);
    };
    const std::optional<int32_t> blancas = preguntar("Establezca el tiempo de las blancas(minutos:segundos)", 0);
    if (!blancas) return;
    const std::optional<int32_t> negras = preguntar("Establezca el tiempo de las negras(minutos:segundos)", 1);
    if (!negras) return;
    relojes_.Establecer(*blancas, *negras);
    interfaz_.Registrar("Establecido " + relojes_.Texto());
}

void PartidaAje::EstablecerDatos() {
    if (!modoLibre_) return;
    const std::string titulo = "Establecer datos";
    PosicionAjedrez& p = posicion_;
    const auto preguntar = [&](std::string_view pregunta, int actual, double minimo,
                               double maximo) -> std::optional<long long> {
        const std::optional<std::string> texto = interfaz_.PedirTexto(pregunta, titulo, std::to_string(actual));
        if (!texto) return std::nullopt;
        const std::optional<double> valor = LeerNumeroInicial(*texto);
        if (!valor || *valor < minimo || *valor > maximo) return std::nullopt;
        return RedondearPar(*valor);
    };
    constexpr double SinLimite = 1e300;
    const auto jugada = preguntar("Número de jugada actual: ", p.NumeroJugada, 1, SinLimite);
    if (!jugada) return;
    p.PonerNumeroJugada(*jugada);
    Editado();
    vista_.MostrarEntorno();
    const auto color = preguntar("Color que mueve ficha (0 blancas, 1 negras):", p.ColorMueve, 0, 1);
    if (!color) return;
    p.PonerColorMueve(*color);
    Editado();
    SeguirColor();
    vista_.MostrarEntorno();
    const auto medios = preguntar("Número de medios movimientos:", p.MediosMovimientos, 0, SinLimite);
    if (!medios) return;
    p.PonerMediosMovimientos(*medios);
    Editado();
    vista_.MostrarEntorno();
}

void PartidaAje::Quitar(Casilla c) {
    if (!modoLibre_) {
        interfaz_.Pitido();
        return;
    }
    if (!posicion_.PonerFicha(c.Col, c.Fila, Vacia)) return;
    Editado();
    CancelarSeleccion();
    vista_.DibujarTablero();
}

void PartidaAje::Insertar(Casilla c, int codigo) {
    if (!modoLibre_) return;
    if (!posicion_.PonerFicha(c.Col, c.Fila, codigo)) return;
    Editado();
    CancelarSeleccion();
    vista_.DibujarTablero();
}

void PartidaAje::InsertarDelMenu(Casilla c) {
    if (!modoLibre_) return;
    const std::vector<std::pair<int, std::string>> fichas = OpcionesInsertar();
    std::vector<OpcionMenu> opciones;
    for (const auto& [codigo, texto] : fichas) opciones.push_back({texto});
    const std::optional<int> elegida = interfaz_.Menu(opciones, LugarMenu::CeldaActual);
    if (!elegida || *elegida < 0 || std::size_t(*elegida) >= fichas.size()) return;
    Insertar(c, fichas[std::size_t(*elegida)].first);
}

void PartidaAje::VaciarTablero() {
    if (!modoLibre_) return;
    posicion_.VaciarTablero();
    Editado();
    CancelarSeleccion();
    vista_.DibujarTablero();
}

}  // namespace quintaval::ajedrez
