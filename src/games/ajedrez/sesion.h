// The chess game as the window plays it, without the window: whose turn, the click
// handler, the received messages with their state checks, game end, draw offers,
// resuming a saved position, free mode, clocks and score. The window supplies a
// `Pantalla` that shows, asks and sends; tests and the fuzz target supply their own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "games/ajedrez/mensajes.h"
#include "games/ajedrez/posicion.h"
#include "games/ajedrez/reloj.h"

namespace quintaval::ajedrez {

// What the session needs from its window. Every box and question may let other
// events run; after each one the session asks `Cerrada` and stops when it is true.
class Pantalla {
public:
    virtual ~Pantalla() = default;
    virtual bool Cerrada() const = 0;
    // A message box with an OK button and the application title.
    virtual void Avisar(const std::string& texto) = 0;
    // Yes/No; false also when the window closed meanwhile.
    virtual bool PreguntarSiNo(const std::string& texto, const std::string& titulo) = 0;
    // A one-line input box; "" when cancelled.
    virtual std::string PedirTexto(const std::string& pregunta, const std::string& titulo,
                                   const std::string& porDefecto) = 0;
    // The promotion pop-up: 2..5, or anything else when closed without a choice.
    virtual int ElegirPromocion() = 0;
    virtual void Enviar(const std::string& texto, bool esperar) = 0;
    virtual void AgregarMensaje(const std::string& linea) = 0;
    virtual void Estado(const std::string& texto) = 0;
    virtual void Pitido() = 0;
    // The move record: appended to, or replaced when `vaciar`.
    virtual void Jugadas(const std::string& texto, bool vaciar) = 0;
    virtual void DibujarTablero() = 0;
    // Puts the grid cursor on the square; the window then describes it in the status line.
    virtual void PonerCursor(Casilla casilla) = 0;
    virtual void MostrarEntorno() = 0;
    virtual void MostrarMarcador() = 0;
    // The replay question of a finished game.
    virtual void OtraPartida() = 0;
    // The first line of a position file; nullopt when it cannot be read.
    virtual std::optional<std::string> LeerFichero(const std::string& ruta) = 0;
};

// "Peón", "Torre" ... with " blanco", " blanca", " negro", " negra".
std::string NombreConColor(int codigo);
// Two letters of a piece in the grid: "PB" ... "RB", "pn" ... "rn"; "" for an empty square.
std::string TextoCasilla(int codigo);
// Captions of the insert pop-up by piece code: "&Peón blanco", "Torre blanca", ... "Rey negro".
std::vector<std::pair<int, std::string>> OpcionesInsertar();
// Half points as the score line shows them: "0", "0,5", "1,5".
std::string TextoPuntos(int mediosPuntos);

// Grid cell (row, column) of a board square and back, in either orientation.
struct Celda {
    int Fila = 0;
    int Columna = 0;
};
Celda CeldaDeCasilla(Casilla casilla, bool girado);
// ColActual and FilaActual of a grid cell, clamped onto the board as the cell-enter handler does.
Casilla CasillaDeCelda(Celda celda, bool girado);

class SesionAjedrez {
public:
    explicit SesionAjedrez(Pantalla& pantalla, FuenteTiempo fuente = MilisegundosMonotonos)
        : Relojes(std::move(fuente)), pantalla_(pantalla) {}

    PosicionAjedrez Posicion;
    RelojAjedrez Relojes;
    int MiIndice = 0;
    int TurnoActual = 0;
    int JugadorBlancas = 0;
    bool PartidaTerminada = false;
    bool ModoLibre = false;
    bool ModoAprendizaje = true;
    // Stored names, 15 characters padded with blanks.
    std::array<std::string, 2> Nombre{"Servidor       ", "Cliente        "};
    std::array<int, 2> MediosPuntos{0, 0};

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

    // The reset of a new game: position, clocks, game over and pending offers.
    void NuevaPartida();

    // A click, Enter or Space on the board square under the cursor.
    void Pulsar(Casilla casilla);
    // The received text: every chess tag it holds, in the dispatcher's order.
    void Recibir(std::string_view texto);
    // One tag of a received text, with its state checks; false when ignored.
    bool Atender(EtiquetaAjedrez etiqueta, std::string_view texto);

    // Menu actions.
    void AceptarMate();
    void Abandonar();
    void SolicitarTablas();
    // The player chose a file to offer: "cargpartida|" with its name.
    void OfrecerPartida(const std::string& ruta, const std::string& nombreFichero);
    void AlternarModoLibre();
    void AlternarAprendizaje() { ModoAprendizaje = !ModoAprendizaje; }
    void PararEncenderRelojes();
    void EstablecerTiempos();
    void EstablecerDatos();
    // Free-mode edits on a square.
    void Quitar(Casilla casilla);
    void Insertar(Casilla casilla, int codigo);
    void VaciarTablero();

    // The status text of the square under the cursor.
    std::string DescribirCasilla(Casilla casilla) const;
    std::string TextoF1() const;
    std::string OtroNombre() const { return Nombre[static_cast<std::size_t>(1 - (MiIndice & 1))]; }

private:
    void PulsarCasilla(Casilla casilla, const JugadaRecibida* remota);
    // The selected piece to the square, when listed and the own king stays safe; the piece a
    // pawn becomes is asked only then.
    MovimientoHecho MoverSeleccionada(Casilla destino, const JugadaRecibida* remota);
    void CompletarMovimiento(const MovimientoHecho& hecho, bool remota);
    void AplicarJugadaRemota(std::string_view datos);
    void TerminarEnTablas();
    void Terminar(int ganador);
    bool CargarTexto(const std::string& texto);
    void SeguirColor() { Relojes.Mover(Posicion.ColorMueve); }

    Pantalla& pantalla_;
    Seleccion seleccion_;
    bool moviendo_ = false;  // a local move is being made (the promotion pop-up may be open)
    bool ofertaTablas_ = false;
    bool preguntandoTablas_ = false;    // the draw question is open
    bool preguntandoReanudar_ = false;  // the resume question is open
    bool esperaDatos_ = false;
    bool esperaTurnos_ = false;
    std::string rutaPartida_;
};

}  // namespace quintaval::ajedrez
