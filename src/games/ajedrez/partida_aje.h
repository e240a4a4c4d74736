// The chess game as the window plays it, without the window: the click handler,
// the received messages with their state checks, game end, draw offers, resuming
// a saved position, free mode and clocks. It alone writes its position, clocks
// and modes; the window reads them. Turn, score and names are the frame's
// EstadoPartida; the session shows, asks and sends through the frame's Interfaz
// and draws through a VistaAjedrez. Tests and the fuzz target supply their own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comun/estado_partida.h"
#include "comun/interfaz.h"
#include "games/ajedrez/mensajes_aje.h"
#include "games/ajedrez/pgn.h"
#include "games/ajedrez/posicion.h"
#include "games/ajedrez/reloj.h"

namespace quintaval::ajedrez {

// What the chess game draws; the window implements it. What it shows in boxes,
// the status line and the log, what it asks and what it sends go through the
// frame's Interfaz instead.
class VistaAjedrez {
public:
    virtual ~VistaAjedrez() = default;
    virtual void DibujarTablero() = 0;
    // Puts the grid cursor on the square; the window then describes it in the status line.
    virtual void PonerCursor(Casilla casilla) = 0;
    // The summary of the position: move number, colour to move, castling, en passant.
    virtual void MostrarEntorno() = 0;
    // The move record: appended to, or replaced when `vaciar`.
    virtual void Jugadas(std::string_view texto, bool vaciar) = 0;
};

// The first line of a position file; nullopt when it cannot be read.
using LectorFichero = std::function<std::optional<std::string>(const std::string& ruta)>;

// "Peón", "Torre" ... with " blanco", " blanca", " negro", " negra".
std::string NombreConColor(int codigo);
// Two letters of a piece in the grid: "PB" ... "RB", "pn" ... "rn"; "" for an empty square.
std::string TextoCasilla(int codigo);
// Captions of the insert pop-up by piece code: "&Peón blanco", "Torre blanca", ... "Rey negro".
std::vector<std::pair<int, std::string>> OpcionesInsertar();

// Grid cell (row, column) of a board square and back, in either orientation.
struct Celda {
    int Fila = 0;
    int Columna = 0;
};
Celda CeldaDeCasilla(Casilla casilla, bool girado);
// ColActual and FilaActual of a grid cell, clamped onto the board as the cell-enter handler does.
Casilla CasillaDeCelda(Celda celda, bool girado);

class PartidaAje {
public:
    PartidaAje(EstadoPartida& estado, Interfaz& interfaz, VistaAjedrez& vista, LectorFichero leer,
               FuenteTiempo fuente = MilisegundosMonotonos)
        : relojes_(std::move(fuente)), estado_(estado), interfaz_(interfaz), vista_(vista), leer_(std::move(leer)) {}

    const PosicionAjedrez& Posicion() const { return posicion_; }
    const RelojAjedrez& Relojes() const { return relojes_; }
    // The game so far as a PGN file records it.
    const RegistroPgn& Pgn() const { return pgn_; }
    // That file, with the players' names by colour and the date given ("2027.01.03").
    std::string TextoPgn(std::string_view fecha) const;
    // The player (0 or 1) who has White.
    int JugadorBlancas() const { return jugadorBlancas_; }
    bool ModoLibre() const { return modoLibre_; }
    bool ModoAprendizaje() const { return modoAprendizaje_; }

    // The piece picked on the board and the squares it may go to; Ficha is 0 when none is.
    struct Seleccion {
        Casilla Origen{1, 1};
        int16_t Ficha = 0;
        ListaCasillas Destinos;
    };
    const Seleccion& Seleccionada() const { return seleccion_; }
    void CancelarSeleccion() { seleccion_ = {}; }

    bool OfertaTablasPendiente() const { return ofertaTablas_; }
    bool SolicitudPropiaPendiente() const { return !rutaPartida_.empty(); }
    bool EsperandoDatos() const { return esperaDatos_; }
    bool EsperandoTurnos() const { return esperaTurnos_; }
    const std::string& RutaPartida() const { return rutaPartida_; }

    // The reset of a new game: position, clocks and pending offers.
    void NuevaPartida();
    // Who has White from now on: the player who starts a new game.
    void DarBlancas(int jugador) { jugadorBlancas_ = jugador; }
    // A game that goes on from this position, as it is: nothing else changes and
    // nothing is drawn (the tests' and the fuzz targets' boards).
    void SeguirDesde(const PosicionAjedrez& posicion) { posicion_ = posicion; }

    // A click, Enter or Space on the board square under the cursor.
    void Pulsar(Casilla casilla);
    // One chess message of a received text, with its state checks; false when ignored.
    bool Recibir(const Mensaje& mensaje);

    // Menu actions.
    void AceptarMate();
    void Abandonar();
    void SolicitarTablas();
    // The player chose a file to offer to the other side, by its name.
    void OfrecerPartida(const std::string& ruta, const std::string& nombreFichero);
    // The player pasted a position: refused with the reason, or offered to the other side as
    // a file is, under that name, in the program's own text.
    void OfrecerTexto(std::string_view texto, const std::string& nombre);
    void AlternarModoLibre();
    void AlternarAprendizaje() { modoAprendizaje_ = !modoAprendizaje_; }
    void PararEncenderRelojes();
    // The link is down (true): the clocks stop, and run again once it is back
    // (false) if they ran before.
    // `sinNoticiasMs`: how long the link had already been gone when the wait began.
    void SuspenderRelojes(bool suspender, int64_t sinNoticiasMs = 0);
    void EstablecerTiempos();
    void EstablecerDatos();
    // Free-mode edits on a square.
    void Quitar(Casilla casilla);
    void Insertar(Casilla casilla, int codigo);
    // The insert pop-up at the cursor, then the chosen piece on the square.
    void InsertarDelMenu(Casilla casilla);
    void VaciarTablero();

    // The status text of the square under the cursor.
    std::string DescribirCasilla(Casilla casilla) const;
    // The square for a screen reader, in the status line's words ("E4, peón blanco").
    std::string DescripcionCasilla(Casilla casilla) const;
    std::string TextoF1() const;

private:
    bool TurnoDelOtro() const { return estado_.TurnoActual != estado_.MiIndice; }
    // A piece of the colour to move, or any piece in free mode.
    bool PuedeMover(int codigo) const { return codigo / 10 == posicion_.ColorMueve || modoLibre_; }
    // A box with the application's title; false when the window closed meanwhile.
    bool Avisar(std::string_view texto) { return interfaz_.Avisar(texto, {}); }
    // The selected piece to the square, when listed and the own king stays safe; the piece a
    // pawn becomes is asked only then.
    MovimientoHecho MoverSeleccionada(Casilla destino);
    // What follows a move played on the board, this side's or the other's: turn, clocks,
    // drawing, record; this side's is sent.
    void CompletarMovimiento(const MovimientoHecho& hecho, bool remota);
    void TerminarEnTablas();
    // Asks the other side to resume the file, or the text when given instead.
    void Ofrecer(const std::string& ruta, const std::string& nombreFichero, std::optional<std::string> texto);
    void Terminar(int ganador);
    bool CargarTexto(const std::string& texto);
    void SeguirColor() { relojes_.Mover(posicion_.ColorMueve); }
    // The board was changed by hand: the record goes on from it.
    void Editado() { pgn_.Empezar(posicion_, true); }

    // One handler per received message, each with its own state checks; false when ignored.
    bool RecibirJugada(const Mensaje& mensaje);
    bool RecibirJMate();
    bool RecibirAbandona();
    bool RecibirSolTablas();
    bool RecibirSolTablasSi();
    bool RecibirSolTablasNo();
    bool RecibirCargPartida(const Mensaje& mensaje);
    bool RecibirCargPSi();
    bool RecibirCargPNo();
    bool RecibirDatosPartida(const Mensaje& mensaje);
    bool RecibirCargPTurnos(const Mensaje& mensaje);
    bool RecibirModoLibre();

    PosicionAjedrez posicion_;
    RelojAjedrez relojes_;
    bool relojesSuspendidos_ = false;
    int jugadorBlancas_ = 0;
    bool modoLibre_ = false;
    bool modoAprendizaje_ = true;
    EstadoPartida& estado_;
    Interfaz& interfaz_;
    VistaAjedrez& vista_;
    LectorFichero leer_;
    Seleccion seleccion_;
    bool moviendo_ = false;  // a local move is being made (the promotion pop-up may be open)
    bool ofertaTablas_ = false;
    bool preguntandoTablas_ = false;    // the draw question is open
    bool preguntandoReanudar_ = false;  // the resume question is open
    bool esperaDatos_ = false;
    bool esperaTurnos_ = false;
    int tableros_ = 0;  // boards set up: new games and loaded positions
    std::string rutaPartida_;
    std::optional<std::string> textoOfrecido_;  // a pasted position offered instead of a file
    RegistroPgn pgn_;
};

}  // namespace quintaval::ajedrez
