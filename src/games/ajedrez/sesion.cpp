#include "games/ajedrez/sesion.h"

#include <algorithm>

#include "comun/texto_vb.h"

namespace quintaval::ajedrez {

namespace {

const std::string kNoEsSuTurno = "No es su turno de mover";
const std::string kHaPerdido = "Ha perdido la partida. Pulse sobre el tablero para continuar.";
const std::string kHaGanado = "Ha ganado la partida, pulse en el tablero para continuar.";

std::string Letra(int col) { return std::string(1, static_cast<char>(64 + col)); }

// Sets a flag for the length of a scope, whatever leaves it.
class Bandera {
public:
    explicit Bandera(bool& b) : b_(b), antes_(b) { b_ = true; }
    ~Bandera() { b_ = antes_; }
    Bandera(const Bandera&) = delete;
    Bandera& operator=(const Bandera&) = delete;

private:
    bool& b_;
    bool antes_;
};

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

std::string TextoPuntos(int mediosPuntos) {
    const bool negativo = mediosPuntos < 0;
    const long long m = negativo ? -static_cast<long long>(mediosPuntos) : mediosPuntos;
    std::string texto = negativo ? "-" : "";
    texto += std::to_string(m / 2);
    if (m % 2 != 0) texto += ",5";
    return texto;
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

void SesionAjedrez::NuevaPartida() {
    Posicion.PosicionInicial();
    Relojes.Reiniciar();
    CancelarSeleccion();
    PartidaTerminada = false;
    ofertaTablas_ = esperaDatos_ = esperaTurnos_ = false;
    rutaPartida_.clear();
}

std::string SesionAjedrez::DescribirCasilla(Casilla c) const {
    std::string texto;
    const PosicionAjedrez& p = Posicion;
    if (seleccion_.Ficha != 0 && seleccion_.Destinos.Contiene(c.Col, c.Fila) && ModoAprendizaje) {
        texto = "Disponible ";
    }
    if (EnTablero(c.Col, c.Fila)) texto += NombreConColor(p.Tablero[c.Col][c.Fila]);
    return texto + " " + Letra(c.Col) + std::to_string(c.Fila);
}

std::string SesionAjedrez::TextoF1() const {
    return "jugador: " + std::to_string(MiIndice) + " Turno actual:" + std::to_string(TurnoActual) +
           "; mueven: " + std::to_string(Posicion.ColorMueve);
}

void SesionAjedrez::Pulsar(Casilla casilla) {
    if (moviendo_) return;
    PulsarCasilla(casilla, nullptr);
}

void SesionAjedrez::PulsarCasilla(Casilla c, const JugadaRecibida* remota) {
    if (PartidaTerminada) {
        pantalla_.OtraPartida();
        return;
    }
    if (TurnoActual != MiIndice && remota == nullptr) {
        pantalla_.Avisar(kNoEsSuTurno);
        return;
    }
    if (!EnTablero(c.Col, c.Fila)) return;
    PosicionAjedrez& p = Posicion;
    if (seleccion_.Ficha != 0) {
        if (c == seleccion_.Origen) {
            pantalla_.Estado("Selección cancelada");
            CancelarSeleccion();
            return;
        }
        MovimientoHecho hecho;
        {
            const Bandera enCurso(moviendo_);
            hecho = MoverSeleccionada(c, remota);
        }
        if (hecho.Hecha.Resultado == ResultadoJugada::ReyEnJaque) {
            CancelarSeleccion();
            // Redrawn first: the cursor's description must not replace the reason.
            pantalla_.DibujarTablero();
            pantalla_.Estado("Movimiento incorrecto. El rey quedaría en jaque.");
            return;
        }
        if (!hecho.Jugado()) {
            pantalla_.Estado("Movimiento incorrecto. ");
            return;
        }
        CancelarSeleccion();
        CompletarMovimiento(hecho, remota != nullptr);
        return;
    }
    const int codigo = p.Tablero[c.Col][c.Fila];
    if (codigo == Vacia) return;
    if (codigo / 10 == p.ColorMueve || ModoLibre) {
        seleccion_ = {c, static_cast<int16_t>(codigo), p.Destinos(c)};
        pantalla_.Estado(std::string(NombreFicha(codigo)) + " seleccionad" + std::string(SufijoGenero(codigo)));
        return;
    }
    pantalla_.Avisar(std::string("Le toca mover a las ") + (p.ColorMueve == 0 ? "blancas." : "negras."));
}

MovimientoHecho SesionAjedrez::MoverSeleccionada(Casilla destino, const JugadaRecibida* remota) {
    Jugada jugada{seleccion_.Origen, destino, 0};
    const Casilla o = seleccion_.Origen;
    // The list is the one the player was shown, for the piece that was picked.
    if (!seleccion_.Destinos.Contiene(destino.Col, destino.Fila) || Posicion.Tablero[o.Col][o.Fila] != seleccion_.Ficha) {
        return {};
    }
    if (const ResultadoJugada r = Posicion.Comprobar(jugada); r != ResultadoJugada::Aceptada) {
        MovimientoHecho rechazado;
        rechazado.Hecha.Resultado = r;
        return rechazado;
    }
    if (Posicion.RequierePromocion(jugada)) {
        if (remota != nullptr) {
            jugada.Promocion = remota->Promocion;
        } else {
            pantalla_.Estado("Indique por qué ficha desea sustituir el peón promocionado");
            // Shown again until a piece is chosen; a closed window gets the queen.
            jugada.Promocion = 5;
            while (!pantalla_.Cerrada()) {
                const int pieza = pantalla_.ElegirPromocion();
                if (pieza >= 2 && pieza <= 5) {
                    jugada.Promocion = static_cast<int16_t>(pieza);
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
    if (hecho.PosibilidadAlPaso) pantalla_.Estado("posibilidad al paso");
    TurnoActual = 1 - TurnoActual;
    SeguirColor();
    if (movio == 0 && !Relojes.Encendido()) Relojes.Encender();
    pantalla_.DibujarTablero();
    pantalla_.PonerCursor(hecho.Hecha.Destino);
    pantalla_.AgregarMensaje(hecho.Anotada.Frase);
    pantalla_.Jugadas(hecho.Anotada.Registro, false);
    pantalla_.MostrarEntorno();
    if (!remota) {
        pantalla_.Enviar(CodificarJugada(hecho.Hecha.Origen, hecho.Hecha.Destino, hecho.Hecha.AlPaso, hecho.Promocion),
                         false);
    }
}

void SesionAjedrez::AplicarJugadaRemota(std::string_view datos) {
    const std::optional<JugadaRecibida> jugada = DecodificarJugada(datos);
    if (!jugada) return;
    CancelarSeleccion();
    pantalla_.PonerCursor(jugada->Origen);
    PulsarCasilla(jugada->Origen, &*jugada);
    if (pantalla_.Cerrada() || seleccion_.Ficha == 0) return;
    const int antes = TurnoActual;
    pantalla_.PonerCursor(jugada->Destino);
    PulsarCasilla(jugada->Destino, &*jugada);
    // A refused replay must not leave its piece selected for the next one.
    if (TurnoActual == antes) CancelarSeleccion();
}

void SesionAjedrez::Recibir(std::string_view texto) {
    for (std::size_t i = 0; i < kEtiquetasAjedrez.size(); ++i) {
        const auto etiqueta = static_cast<EtiquetaAjedrez>(i);
        if (!Contiene(texto, etiqueta)) continue;
        Atender(etiqueta, texto);
        if (pantalla_.Cerrada()) return;
    }
}

bool SesionAjedrez::Atender(EtiquetaAjedrez etiqueta, std::string_view texto) {
    const bool turnoDelOtro = TurnoActual != MiIndice;
    switch (etiqueta) {
    case EtiquetaAjedrez::Jugada:
        if (PartidaTerminada || !turnoDelOtro || moviendo_) return false;
        AplicarJugadaRemota(DatosDe(texto, etiqueta));
        return true;
    case EtiquetaAjedrez::JMate:
        if (PartidaTerminada || !turnoDelOtro) return false;
        Terminar(MiIndice);
        pantalla_.Avisar(OtroNombre() + " se ha declarado en jaque mate.");
        if (!pantalla_.Cerrada()) pantalla_.Avisar(kHaGanado);
        return true;
    case EtiquetaAjedrez::Abandona:
        if (PartidaTerminada || !turnoDelOtro) return false;
        Terminar(MiIndice);
        pantalla_.Jugadas(std::string(" y las ") + (MiIndice != JugadorBlancas ? "blancas" : "negras") +
                              " abandonan.  ",
                          false);
        pantalla_.Avisar(OtroNombre() + " abandona la partida.");
        if (!pantalla_.Cerrada()) pantalla_.Avisar(kHaGanado);
        return true;
    case EtiquetaAjedrez::SolTablas: {
        // One question at a time: a repeated offer does not stack boxes.
        if (PartidaTerminada || !turnoDelOtro || preguntandoTablas_) return false;
        bool acepta = false;
        {
            const Bandera abierta(preguntandoTablas_);
            acepta = pantalla_.PreguntarSiNo(
                "El otro jugador le propone terminar la partida en tablas. ¿Acepta su propuesta?",
                "Quintaval - ajedrez");
        }
        // The game may have ended while the question was open.
        if (pantalla_.Cerrada() || PartidaTerminada) return true;
        if (acepta) {
            TerminarEnTablas();
            pantalla_.Enviar("SolTablasSi|", false);
            pantalla_.Avisar("La partida termina en tablas, pulse en el tablero para continuar.");
        } else {
            pantalla_.Enviar("SolTablasNo|", false);
            pantalla_.AgregarMensaje("Le toca mover al otro jugador.");
        }
        return true;
    }
    case EtiquetaAjedrez::SolTablasSi:
        if (!ofertaTablas_) return false;
        ofertaTablas_ = false;
        TerminarEnTablas();
        pantalla_.Avisar(
            "El otro jugador ha aceptado su propuesta. La partida termina en tablas, pulse en el tablero para "
            "continuar.");
        return true;
    case EtiquetaAjedrez::SolTablasNo:
        if (!ofertaTablas_) return false;
        ofertaTablas_ = false;
        pantalla_.Avisar("El otro jugador no ha aceptado su propuesta. Realice su siguiente movimiento.");
        return true;
    case EtiquetaAjedrez::CargPartida: {
        if (preguntandoReanudar_) return false;
        const std::string fichero = DecodificarFichero(DatosDe(texto, etiqueta));
        esperaDatos_ = esperaTurnos_ = false;
        bool acepta = false;
        {
            const Bandera abierta(preguntandoReanudar_);
            acepta = pantalla_.PreguntarSiNo(OtroNombre() + " desea reanudar la partida " + fichero +
                                                 " . ¿Quiere usted también continuar jugando esa partida?",
                                             "Reanudar partida");
        }
        if (pantalla_.Cerrada()) return true;
        // Set before the wait: the position may arrive while the answer is still leaving.
        esperaDatos_ = acepta;
        pantalla_.Enviar(acepta ? "cargpsi|" : "cargpno|", true);
        return true;
    }
    case EtiquetaAjedrez::CargPSi: {
        if (rutaPartida_.empty()) return false;
        const std::string ruta = std::move(rutaPartida_);
        rutaPartida_.clear();
        pantalla_.AgregarMensaje("Se aceptó la solicitud, cargando la partida.");
        const std::optional<std::string> linea = pantalla_.LeerFichero(ruta);
        if (pantalla_.Cerrada()) return true;
        // The other side waits for the position: an unreadable file sends an empty one it refuses too.
        pantalla_.Enviar("datospartida|" + linea.value_or(std::string{}), true);
        if (pantalla_.Cerrada()) return true;
        if (!linea) {
            pantalla_.Avisar("No se ha podido leer el archivo " + ruta + ". Continúa la partida actual.");
            return true;
        }
        if (!CargarTexto(*linea) || pantalla_.Cerrada()) return true;
        std::optional<double> respuesta;
        while (!respuesta || *respuesta < 1 || *respuesta > 2) {
            respuesta = LeerNumeroInicial(
                pantalla_.PedirTexto("¿Quién juega con blancas?: 1=Yo, 2=El otro jugador", "Asignación de bandos", ""));
            if (pantalla_.Cerrada()) return true;
        }
        JugadorBlancas = *respuesta == 1 ? MiIndice : 1 - MiIndice;
        TurnoActual = Posicion.ColorMueve == 0 ? JugadorBlancas : 1 - JugadorBlancas;
        PartidaTerminada = false;
        ofertaTablas_ = false;
        pantalla_.Enviar(CodificarTurnos({static_cast<int16_t>(JugadorBlancas), Posicion.ColorMueve,
                                          static_cast<int16_t>(TurnoActual)}),
                         true);
        return true;
    }
    case EtiquetaAjedrez::CargPNo:
        if (rutaPartida_.empty()) return false;
        rutaPartida_.clear();
        pantalla_.Avisar(OtroNombre() +
                         " rechazó la solicitud de jugar la partida guardada en el disco. Continúa la partida actual.");
        return true;
    case EtiquetaAjedrez::DatosPartida:
        if (!esperaDatos_ || moviendo_) return false;
        esperaDatos_ = false;
        esperaTurnos_ = CargarTexto(std::string(DatosDe(texto, etiqueta)));
        return true;
    case EtiquetaAjedrez::CargPTurnos: {
        if (!esperaTurnos_ || moviendo_) return false;
        const std::optional<TurnosRecibidos> turnos = DecodificarTurnos(DatosDe(texto, etiqueta));
        if (!turnos) return false;
        esperaTurnos_ = false;
        JugadorBlancas = turnos->JugadorBlancas;
        Posicion.PonerColorMueve(turnos->ColorMueve);
        TurnoActual = turnos->TurnoActual;
        SeguirColor();
        // A resumed game is a game in progress, even when the last one had ended.
        PartidaTerminada = false;
        ofertaTablas_ = false;
        pantalla_.AgregarMensaje(std::string("Posición cargada. Usted juega con ") +
                                 (JugadorBlancas == MiIndice ? " blancas" : " negras") + ". Mueven " +
                                 (Posicion.ColorMueve == 0 ? " blancas" : " negras") + ".");
        pantalla_.MostrarEntorno();
        return true;
    }
    case EtiquetaAjedrez::ModoLibre:
        pantalla_.Avisar(OtroNombre() + " ha activado el modo libre.");
        return true;
    }
    return false;
}

bool SesionAjedrez::CargarTexto(const std::string& texto) {
    const ResultadoCarga carga = Posicion.CargarPosicion(texto);
    if (!carga.Cargada) {
        pantalla_.Avisar(carga.Motivo + " Continúa la partida actual.");
        return false;
    }
    // The old selection does not belong to this board.
    CancelarSeleccion();
    SeguirColor();
    pantalla_.Jugadas(carga.Registro, true);
    pantalla_.DibujarTablero();
    pantalla_.MostrarEntorno();
    return true;
}

void SesionAjedrez::Terminar(int ganador) {
    PartidaTerminada = true;
    ofertaTablas_ = false;
    MediosPuntos[static_cast<std::size_t>(ganador & 1)] += 2;
    pantalla_.MostrarMarcador();
}

void SesionAjedrez::TerminarEnTablas() {
    PartidaTerminada = true;
    ofertaTablas_ = false;
    MediosPuntos[0] += 1;
    MediosPuntos[1] += 1;
    pantalla_.Jugadas(" y los jugadores acuerdan tablas.", false);
    pantalla_.MostrarMarcador();
}

void SesionAjedrez::AceptarMate() {
    if (TurnoActual != MiIndice) {
        pantalla_.Avisar(kNoEsSuTurno);
        return;
    }
    // Once per game: the other side takes no second win for the same game.
    if (PartidaTerminada) return;
    if (!Posicion.PuedeAceptarMate()) {
        pantalla_.Avisar("Su rey no está en jaque, por lo que no puede ser jaque mate. ");
        return;
    }
    Terminar(1 - MiIndice);
    pantalla_.Enviar("JMate|", false);
    pantalla_.Avisar(kHaPerdido);
}

void SesionAjedrez::Abandonar() {
    if (TurnoActual != MiIndice) {
        pantalla_.Avisar(kNoEsSuTurno);
        return;
    }
    if (PartidaTerminada) return;
    Terminar(1 - MiIndice);
    pantalla_.Enviar("Abandona|", false);
    pantalla_.Avisar(kHaPerdido);
}

void SesionAjedrez::SolicitarTablas() {
    if (TurnoActual != MiIndice) {
        pantalla_.Avisar(kNoEsSuTurno);
        return;
    }
    if (PartidaTerminada || ofertaTablas_) return;
    ofertaTablas_ = true;
    pantalla_.Enviar("SolTablas|", false);
    pantalla_.AgregarMensaje(
        "Ha solicitado al otro jugador que la partida termine en tablas. Por favor, espere a que él responda antes "
        "de realizar cualquier otra acción.");
}

void SesionAjedrez::OfrecerPartida(const std::string& ruta, const std::string& nombreFichero) {
    if (ruta.empty()) return;
    // Set before the wait: the answer may arrive while the request is still leaving.
    rutaPartida_ = ruta;
    pantalla_.Enviar("cargpartida|" + nombreFichero, true);
    if (pantalla_.Cerrada()) return;
    pantalla_.Avisar("Se ha enviado a " + OtroNombre() +
                     " un mensaje preguntándole si desea continuar jugando contra usted la partida " + nombreFichero +
                     ". Si responde que sí, se cargará automáticamente la partida.");
}

void SesionAjedrez::AlternarModoLibre() {
    if (!ModoLibre) {
        const bool seguro = pantalla_.PreguntarSiNo(
            "¿Seguro que desea activar el modo libre? Este modo permite reajustar las fichas que hay sobre el "
            "tablero, establecer valores sobre enroques y otros aspectos, así como parar y modificar los "
            "relojes,pero si está en medio de una partida contra otra persona es posible que aparezcan errores por "
            "discordancias entre los dos tableros, ya que los cambios que haga no se transmitirán. Si activa el "
            "modo libre se informará de ello a su rival.",
            "Activar modo libre");
        if (pantalla_.Cerrada() || !seguro) return;
    }
    ModoLibre = !ModoLibre;
    if (ModoLibre) pantalla_.Enviar("modolibre|", true);
}

void SesionAjedrez::PararEncenderRelojes() {
    if (!ModoLibre) return;
    if (Relojes.Encendido()) {
        Relojes.Parar();
    } else {
        Relojes.Encender();
    }
    pantalla_.Estado(std::string("Relojes ") + (Relojes.Encendido() ? " activados." : " parados."));
}

void SesionAjedrez::EstablecerTiempos() {
    if (!ModoLibre) return;
    const std::string titulo = "Establecer tiempos";
    const std::optional<int32_t> blancas = LeerTiempo(pantalla_.PedirTexto(
        "Establezca el tiempo de las blancas(minutos:segundos)", titulo, TiempoPropuesto(Relojes.Segundos(0))));
    if (pantalla_.Cerrada() || !blancas) return;
    const std::optional<int32_t> negras = LeerTiempo(pantalla_.PedirTexto(
        "Establezca el tiempo de las negras(minutos:segundos)", titulo, TiempoPropuesto(Relojes.Segundos(1))));
    if (pantalla_.Cerrada() || !negras) return;
    Relojes.Establecer(*blancas, *negras);
    pantalla_.AgregarMensaje("Establecido " + Relojes.Texto());
}

void SesionAjedrez::EstablecerDatos() {
    if (!ModoLibre) return;
    const std::string titulo = "Establecer datos";
    PosicionAjedrez& p = Posicion;
    const auto preguntar = [&](const std::string& pregunta, int actual, double minimo,
                               double maximo) -> std::optional<long long> {
        const std::optional<double> valor = LeerNumeroInicial(pantalla_.PedirTexto(pregunta, titulo, std::to_string(actual)));
        if (pantalla_.Cerrada() || !valor || *valor < minimo || *valor > maximo) return std::nullopt;
        return RedondearPar(*valor);
    };
    constexpr double kSinLimite = 1e300;
    const auto jugada = preguntar("Número de jugada actual: ", p.NumeroJugada, 1, kSinLimite);
    if (!jugada) return;
    p.PonerNumeroJugada(*jugada);
    pantalla_.MostrarEntorno();
    const auto color = preguntar("Color que mueve ficha (0 blancas, 1 negras):", p.ColorMueve, 0, 1);
    if (!color) return;
    p.PonerColorMueve(*color);
    SeguirColor();
    pantalla_.MostrarEntorno();
    const auto medios = preguntar("Número de medios movimientos:", p.MediosMovimientos, 0, kSinLimite);
    if (!medios) return;
    p.PonerMediosMovimientos(*medios);
    pantalla_.MostrarEntorno();
}

void SesionAjedrez::Quitar(Casilla c) {
    if (!ModoLibre) {
        pantalla_.Pitido();
        return;
    }
    if (!Posicion.PonerFicha(c.Col, c.Fila, Vacia)) return;
    CancelarSeleccion();
    pantalla_.DibujarTablero();
}

void SesionAjedrez::Insertar(Casilla c, int codigo) {
    if (!ModoLibre) return;
    if (!Posicion.PonerFicha(c.Col, c.Fila, codigo)) return;
    CancelarSeleccion();
    pantalla_.DibujarTablero();
}

void SesionAjedrez::VaciarTablero() {
    if (!ModoLibre) return;
    Posicion.VaciarTablero();
    CancelarSeleccion();
    pantalla_.DibujarTablero();
}

}  // namespace quintaval::ajedrez
