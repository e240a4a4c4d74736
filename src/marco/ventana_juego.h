#pragma once

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "comun/estado_partida.h"
#include "comun/extensiones.h"
#include "comun/interfaz.h"
#include "comun/separador.h"
#include "comun/sesion.h"
#include "marco/juego.h"
#include "marco/textos_juego.h"
#include "platform/colores.h"
#include "platform/conexion.h"
#include "platform/descubrimiento.h"
#include "platform/dialogos.h"
#include "platform/mapeo.h"
#include "platform/programa.h"
#include "platform/servicios.h"
#include "platform/teclas.h"

class QBoxLayout;
class QEventLoop;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quintaval {

class Controles;
class Rejilla;

inline const QString MensajeGuardiaSesion = QStringLiteral(
    "Se ha interrumpido la conexión, posiblemente porque el otro jugador haya elegido un juego diferente. "
    "Se va a cerrar la ventana.");
inline const QString MensajeGuardiaJuego = QStringLiteral(
    "Se ha interrumpido la conexión, posiblemente porque el otro jugador haya cerrado el juego actual. "
    "Se va a cerrar la ventana.");
// A link that died of silence rather than being closed by the other side.
inline const QString MensajeConexionPerdida = QStringLiteral(
    "Se ha perdido la conexión con el otro jugador: hace un minuto que no responde. Se va a cerrar la ventana.");
// Between two copies that agreed to reconnect, a drop only waits.
inline const QString MensajeEsperaReconexion =
    QStringLiteral("Se ha perdido la conexión con el otro jugador. Esperando a que vuelva…");
inline const QString MensajeReconectado = QStringLiteral("Se ha recuperado la conexión con el otro jugador.");
inline const QString PreguntaSeguirEsperando =
    QStringLiteral("El otro jugador no ha vuelto todavía. ¿Desea seguir esperando?");

// The frame every game window shares: connection panels, status line, log,
// board grid and socket; the connection, handshake, replay and closing steps; the
// game state; the cutting of received texts into messages; and the Interfaz
// through which the game's rules speak. A game adds its rules and its drawing
// through the virtual steps below.
class VentanaJuego : public QWidget {
    Q_OBJECT
public:
    VentanaJuego(const DescriptorJuego& juego, const Servicios& servicios, QWidget* padre = nullptr);
    ~VentanaJuego() override;

    const DescriptorJuego& Descriptor() const { return juego_; }
    const TextosJuego& Textos() const { return juego_.Textos; }
    bool Cerrada() const { return cerrada_; }

    // The match in play, handed by reference to the game's rules.
    EstadoPartida& Partida() { return estado_; }
    const EstadoPartida& Partida() const { return estado_; }
    // How the rules show, ask and send.
    Interfaz& InterfazJuego();
    // The first-turn answers of the handshake (1 me, 2 the other, 3 lot), -1 until given.
    const std::array<int, 2>& Eleccion() const { return eleccion_; }

    void CerrarJuego();

    // The peer protocol's version, announced with the game so that a client is
    // offered only servers it can play with.
    static constexpr int VersionProtocolo = 1;
    // The servers of this game found on the local network (client windows, with
    // a discovery service, until connected); null otherwise.
    const ServidoresEncontrados* ServidoresEnRed() const { return encontrados_.get(); }
    // This window is announced on the local network.
    bool Anunciada() const { return anuncio_ != nullptr; }
    // What both copies agreed to add to the protocol on this connection;
    // nothing with a peer that speaks only the documented one.
    const Extensiones& ExtensionesAcordadas() const { return acordadas_; }
    // The link dropped and the window waits for the other player to come back.
    bool EsperandoAlOtro() const { return esperando_; }
    // The session layer when both agreed to reconnect; null otherwise.
    const Sesion* SesionReanudable() const { return sesion_.get(); }
    // How often a dropped link was taken up again.
    int VecesReanudada() const { return vecesReanudada_; }

    // What the peer may add to the log: one text's share, and the whole log
    // (the oldest lines go first).
    static constexpr int MaximoLineaLog = 1000;
    static constexpr int MaximoLineasLog = 500;
    // Messages of the other player kept waiting for an open question.
    static constexpr std::size_t MaximoEnEspera = 16;

    // A player's name as stored (padded to 15 characters), and without its padding.
    QString NombreGuardado(int jugador) const;
    QString NombreVisible(int jugador) const;

protected:
    // Controls, named as the game code refers to them.
    QGroupBox* FrCliente = nullptr;
    QGroupBox* FrServidor = nullptr;
    QWidget* FrJuego = nullptr;
    QPushButton* CBConLocal = nullptr;
    QPushButton* CbConectar = nullptr;
    QPlainTextEdit* TbCli1 = nullptr;
    QPlainTextEdit* TbServ1 = nullptr;
    // Under the server's help: the address and port to give the other player.
    QLabel* LbDireccion = nullptr;
    QPushButton* CbInvitacion = nullptr;
    // Shown while the window waits for the other player to come back.
    QPushButton* CbDejarEsperar = nullptr;
    QLineEdit* TBEstado = nullptr;
    QPlainTextEdit* TBMensajes = nullptr;
    Rejilla* FG1 = nullptr;
    Conexion Winsock1;

    // ---- What a game supplies ----

    // The game's reset of its board, run by the handshake and by every new game,
    // after the frame has reset the shared state.
    virtual void ReiniciarTablero() = 0;
    // Who starts the next game of a replay; by default the player the last one
    // left on turn.
    virtual int EmpiezaLaSiguiente() const { return estado_.TurnoActual; }
    // Right after the first turn has been logged.
    virtual void EmpezarPrimeraPartida(LugarPrimerTurno) {}
    // The link dropped and the window waits for the other player (true), or he
    // is back (false): what runs against time stops meanwhile.
    virtual void EnlaceEnEspera(bool) {}
    // When a wait began: how long before it the other side was last heard from,
    // which is time the link was already gone (0 without signs of life).
    qint64 MsSinNoticias() const { return sinNoticiasMs_; }
    // One whole message of the game's table, in the order they came; only once
    // both sides know who starts, but for kinds marked AntesDelPrimerTurno.
    virtual void RecibirMensaje(const Mensaje&) {}
    // A board grid (FG1, or one added with AgregarRejilla) was clicked, or Enter
    // or Space pressed on it.
    virtual void PulsarTablero(Rejilla&) {}
    // A key (desktop code, see Tecla) on a board grid; true when it was used.
    // Enter and Space click by default.
    virtual bool TeclaTablero(Rejilla& rejilla, int codigo);
    // The character a key typed on a board grid ("." or "]"); true when it was used.
    virtual bool CaracterTablero(Rejilla&, QChar) { return false; }
    // A key (desktop code) anywhere in the window, before its controls see it;
    // true consumes it. By default any key brings the keyboard back to FG1.
    virtual bool TeclaVentana(int codigo, Qt::KeyboardModifiers modificadores);
    // The palette changed, as when the desktop switches theme: the board's own colours follow it.
    virtual void SeguirPaleta() {}
    // ---- What the frame offers ----

    // Runs an event handler: keeps the window alive until the outermost handler
    // returns, and turns a send on a lost link into `mensajeGuardia` and the
    // closing of the window. Nothing runs once the window has closed.
    void Atender(const QString& mensajeGuardia, const std::function<void()>& manejador);

    // Connects any signal (a timer, a menu action, a second grid) through Atender.
    // The handler takes the signal's arguments, or none.
    template <typename Emisor, typename Senal, typename Manejador>
    QMetaObject::Connection ConectarAtendido(Emisor* emisor, Senal senal, Manejador manejador,
                                             const QString& mensajeGuardia = MensajeGuardiaJuego) {
        return connect(emisor, senal, this, [this, manejador, mensajeGuardia](auto&&... argumentos) {
            Atender(mensajeGuardia, [&] {
                if constexpr (std::is_invocable_v<const Manejador&, decltype(argumentos)...>)
                    manejador(argumentos...);
                else
                    manejador();
            });
        });
    }

    // A further board grid whose clicks and keys reach PulsarTablero and TeclaTablero.
    void AgregarRejilla(Rejilla* rejilla);

    // File dialogs; nullopt when cancelled or the window closed.
    [[nodiscard]] std::optional<QString> AbrirFichero(const OpcionesFichero& opciones);
    [[nodiscard]] std::optional<QString> GuardarFichero(const OpcionesFichero& opciones);

    // Asks "¿Desea jugar otra partida?" and runs the replay steps.
    void PreguntarOtraPartida();

    // A colour of the game's board table in the window's palette, light or dark.
    qint32 ColorDeTablero(const ColorTablero& color) const { return ColorSegunPaleta(color, palette()); }

    QBoxLayout* DisposicionJuego() const { return disposicionJuego_; }
    // The window's generator, seeded from the clock at creation.
    QRandomGenerator& Azar() { return azar_; }
    // Every whole message of the text being handed over, in the order they go:
    // what else came with the one RecibirMensaje has now. Empty when no text is
    // being handed over.
    const std::vector<Mensaje>& MensajesDeLaLlegada() const;

    void closeEvent(QCloseEvent* evento) override;
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    class InterfazMarco;
    friend class Controles;

    // The one voice of the frame, behind InterfazJuego(): log, status and
    // questions, each ending as closed (Respuesta::Cerrada, false or nullopt)
    // when the window closed while it was open.
    void AgregarMensaje(const QString& linea);
    void LimpiarMensajes();
    void EstablecerEstado(const QString& texto);
    void EnviarMensaje(const QString& texto);   // throws ErrorEnvio
    void EnviarYEsperar(const QString& texto);  // throws ErrorEnvio
    // The client's two buttons.
    void ConectarCliente(bool local);
    [[nodiscard]] Respuesta Preguntar(const QString& texto, Botones botones, const QString& titulo = {});
    // An OK box; false when the window closed meanwhile.
    [[nodiscard]] bool Avisar(const QString& texto, const QString& titulo = {});
    // A cancelled box gives the empty text; nullopt when the window closed.
    [[nodiscard]] std::optional<QString> PedirTexto(const QString& pregunta, const QString& titulo,
                                                    const QString& porDefecto);
    // Pop-up menus at a grid cell or at the mouse; nullopt when nothing was chosen.
    [[nodiscard]] std::optional<int> MenuEnCelda(Rejilla& rejilla, int fila, int columna,
                                                 const std::vector<ElementoMenu>& elementos);
    [[nodiscard]] std::optional<int> MenuEnRaton(const std::vector<ElementoMenu>& elementos);

    void AceptarConexion(int idSolicitud);
    void Anunciar();
    // What a listening window's player must give the other one: the router's
    // address when a mapping service opens the port, the machine's own otherwise.
    void DarDireccion();
    void RecibirMapeo(const ResultadoMapeo& resultado);
    void MostrarDireccion();
    void CopiarInvitacion();
    // "CONECTAR"'s list of the servers found; nullopt when the user left it or
    // the window closed.
    std::optional<EleccionLista> ElegirServidorEnRed();
    void RecibirDatos();
    void ProcesarMensaje(const std::string& recibido);
    void RecibirAceptacion(const std::string& etiqueta);
    void Despachar(const Mensaje& mensaje);
    void RecibirDelOtro(const Mensaje& mensaje);
    void AtenderEnEspera();
    void ReiniciarPartida();
    void IniciarSesion();
    // Grows the window, never shrinks it, to show the game panel's boards at
    // their natural size; then lets it be made smaller.
    void AjustarAlTablero();
    void ResolverPrimerTurno(LugarPrimerTurno lugar);
    void AnunciarPrimerTurno(LugarPrimerTurno lugar, bool sorteo);
    void NuevaPartida();
    void RecibirNombre(const std::string& nombre);
    void RecibirTurno(const std::string& eleccion);
    void RecibirTurnoDefinitivo(const std::string& datos);
    void RecibirSeguirSi();
    void RecibirSeguirNo();
    // The client's offer, the server's answer, and the client's reading of it.
    void OfrecerExtensiones();
    void ResponderOferta();
    void RecibirExtensiones(const std::string& datos);
    // Whether the server the client is about to call is known to speak the extensions.
    int ExtensionesDelServidor(const std::optional<ServidorRed>& elegido, const QString& direccion, int puerto) const;
    void ConexionPerdida();
    // ---- Reconnecting ----
    Sesion::FuncionHmac FuncionHmac() const;
    void EscribirCrudo(const std::string& bytes);
    // The link is given up from this side (malformed bytes, a failed proof).
    void SoltarEnlace();
    void EmpezarEspera(const QString& motivo);
    void EmpezarLatido();
    void Latir();
    // An attempt or a caller came to nothing: the next one.
    void SeguirEsperando();
    void VolverAEscuchar();
    void ProgramarIntento();
    void IntentarReconectar();
    void ExaminarLlamada(int idSolicitud);
    // A caller that did not open as the other player coming back.
    void LlamadaExtrana();
    void TerminarEspera();
    void ReanudarPartida();
    void AbandonarEspera();
    void PreguntarSiSeguirEsperando();
    // A new game with a new caller, the old one given up.
    void EmpezarDeNuevo();
    // A client's attempt that ended before the server accepted it.
    void IntentoFallido();
    QString MensajeGuardiaActual() const;

    const DescriptorJuego& juego_;
    Servicios servicios_;
    Programa& programa_;
    Dialogos& dialogos_;
    EstadoPartida estado_;
    std::array<int, 2> eleccion_{-1, -1};
    Separador separador_;
    const std::vector<Mensaje>* llegada_ = nullptr;
    std::unique_ptr<InterfazMarco> interfaz_;
    // The grid last clicked or keyed: where a menu at the current cell opens.
    Rejilla* rejillaActiva_ = nullptr;
    // Boxes the other player causes never stack: the keyword of the message being
    // handled (and whether an earlier one of its arrival showed a box of its kind),
    // the kinds whose box is open, the open questions he caused, and the
    // messages that wait for those questions to be answered.
    std::string causa_;
    bool causaRepetida_ = false;
    std::set<std::string> avisosDelOtro_;
    // Kinds that have shown a box during the arrival being handed over.
    std::set<std::string>* cajasDeLaLlegada_ = nullptr;
    int preguntasDelOtro_ = 0;
    std::deque<Mensaje> enEspera_;
    // The negotiation of extensions: on the server, the reading of the client's
    // first bytes; on the client, the version its server is known to speak and
    // what it offered; on both, what was agreed.
    SaludoCliente saludo_;
    int extensionesServidor_ = 0;
    std::optional<Extensiones> ofrecidas_;
    bool respuestaLeida_ = false;
    Extensiones acordadas_;
    std::unique_ptr<AnuncioRed> anuncio_;
    std::unique_ptr<ServidoresEncontrados> encontrados_;
    // Held while the window listens or plays: the router keeps the port open.
    std::unique_ptr<LicenciaMapeo> licenciaMapeo_;
    // The server panel's line, in parts: the router's answer, the own
    // addresses, the last invitation copied.
    QString textoMapeo_;
    QString textoPropias_;
    QString textoCopiada_;
    // What an invitation names; no address when there is none to give.
    QString direccionInvitacion_;
    int puertoInvitacion_ = 0;
    bool envioCompletado_ = false;
    // The address a client's attempt is calling; empty when none is under way.
    QString intento_;
    // Longest EnviarYEsperar waits for the send to complete.
    int esperaMaximaMs_ = 10000;
    QBoxLayout* disposicionJuego_ = nullptr;
    QRandomGenerator azar_;
    QEventLoop* esperaActiva_ = nullptr;
    int profundidad_ = 0;
    bool cerrada_ = false;
    // The log lines written while the other player's move is read, told to a screen reader at its end.
    QString* lineasDelOtro_ = nullptr;
    bool atendiendoSolicitud_ = false;
    bool sesionIniciada_ = false;
    bool despedidaRecibida_ = false;
    bool tecladoInstalado_ = false;
    // Reconnection: the session, the wait, and what the loss would have said.
    std::unique_ptr<Sesion> sesion_;
    bool esperando_ = false;
    bool examinando_ = false;
    bool finRecibido_ = false;
    // The user said no to another game: the window closes once the other side has it.
    bool saliendo_ = false;
    QString motivoCaida_;
    int pausaReconexion_ = 0;
    int vecesReanudada_ = 0;
    int puertoEscucha_ = 0;
    QTimer reintento_;
    QTimer plazoPrueba_;
    QTimer avisoEspera_;
    // Signs of life on a reconnecting link: sent on `latido_`, heard on `noticias_`.
    QTimer latido_;
    QElapsedTimer noticias_;
    qint64 sinNoticiasMs_ = 0;
};

}  // namespace quintaval
