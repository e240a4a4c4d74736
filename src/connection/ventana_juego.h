#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "connection/textos_juego.h"
#include "platform/programa.h"
#include "platform/conexion.h"
#include "platform/dialogos.h"

class QBoxLayout;
class QEventLoop;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quintaval {

class Rejilla;

inline const QString MensajeGuardiaSesion = QStringLiteral(
    "Se ha interrumpido la conexión, posiblemente porque el otro jugador haya elegido un juego diferente. "
    "Se va a cerrar la ventana.");
inline const QString MensajeGuardiaJuego = QStringLiteral(
    "Se ha interrumpido la conexión, posiblemente porque el otro jugador haya cerrado el juego actual. "
    "Se va a cerrar la ventana.");

// The frame every game window shares: connection panels, status line, log,
// board grid and socket, and the connection, handshake, replay and closing steps.
// A game adds its board rules through the virtual steps below.
class VentanaJuego : public QWidget {
    Q_OBJECT
public:
    // Called once the window has closed; true when the whole program should end.
    using AlCerrar = std::function<void(bool terminarPrograma)>;

    VentanaJuego(const TextosJuego& textos, Programa& programa, Dialogos& dialogos, AlCerrar alCerrar,
                 QWidget* padre = nullptr);
    ~VentanaJuego() override;

    const TextosJuego& Textos() const { return textos_; }
    bool Cerrada() const { return cerrada_; }

    // Controls, named as the game code refers to them.
    QGroupBox* FrCliente = nullptr;
    QGroupBox* FrServidor = nullptr;
    QWidget* FrJuego = nullptr;
    QPushButton* CBConLocal = nullptr;
    QPushButton* CbConectar = nullptr;
    QPlainTextEdit* TbCli1 = nullptr;
    QPlainTextEdit* TbServ1 = nullptr;
    QLineEdit* TBEstado = nullptr;
    QPlainTextEdit* TBMensajes = nullptr;
    Rejilla* FG1 = nullptr;
    Conexion Winsock1;

    // Shared state, indexed by player: 0 server, 1 client.
    int MiIndice = 0;
    std::array<QString, 2> Nombre;
    std::array<int, 2> Eleccion{-1, -1};
    int TurnoActual = 0;
    int PrimerTurno = 0;
    std::array<int, 2> Marcador{0, 0};
    bool PartidaTerminada = false;
    std::array<bool, 2> Seguir{false, false};
    bool EnvioCompletado = false;

    void AgregarMensaje(const QString& linea);
    void LimpiarMensajes();
    void EstablecerEstado(const QString& texto);

    void ConectarCliente(bool local);
    void EnviarMensaje(const QString& texto);      // throws ErrorEnvio
    void EnviarYEsperar(const QString& texto);     // throws ErrorEnvio
    void CerrarJuego();

    // Longest EnviarYEsperar waits for the send to complete.
    int EsperaMaximaMs = 10000;

    // The first-turn answer is settled on this side and the game can begin.
    bool PrimerTurnoResuelto() const { return primerTurnoResuelto_; }

protected:
    // The game's reset of board and state, run by the handshake and by NuevaPartida.
    virtual void ReiniciarTablero() = 0;
    // Right after the first turn has been logged.
    virtual void EmpezarPrimeraPartida(LugarPrimerTurno) {}
    // The game's own dispatcher branches, before and after the replay ones.
    virtual void RamasAntesDeSeguir(const QString&) {}
    virtual void RamasDespuesDeSeguir(const QString&) {}
    // A key on the board grid; true when it was used. Enter and Space click by default.
    virtual bool TeclaTablero(int codigo);
    // The board was clicked, or Enter or Space pressed on it.
    virtual void PulsarTablero() {}

    // Asks through the window's dialogs. Afterwards check Cerrada(): the window may
    // have closed while the question was open.
    Respuesta Preguntar(const QString& texto, Botones botones, const QString& titulo = {});
    QString PedirTexto(const QString& pregunta, const QString& titulo, const QString& porDefecto);

    void PreguntarOtraPartida();

    // Runs an event handler: keeps the window alive until the outermost handler
    // returns, and turns a send on a lost link into the closing message.
    void Atender(const QString& mensajeGuardia, const std::function<void()>& manejador);

    QBoxLayout* DisposicionJuego() const { return disposicionJuego_; }

    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void AceptarConexion(int idSolicitud);
    void RecibirDatos();
    void RecibirAceptacion(const QString& texto);
    void ProcesarMensaje(const QString& texto);
    void IniciarSesion();
    void ResolverPrimerTurno(LugarPrimerTurno lugar);
    void AnunciarPrimerTurno(LugarPrimerTurno lugar, bool sorteo);
    void NuevaPartida();
    void RecibirNombre(const QString& texto);
    void RecibirTurno(const QString& texto);
    void RecibirTurnoDefinitivo(const QString& texto);
    void RecibirSeguirSi();
    void RecibirSeguirNo();
    bool TeclaVentana(int tecla);
    QString NombreVisible(int jugador) const;

    const TextosJuego& textos_;
    Programa& programa_;
    Dialogos& dialogos_;
    AlCerrar alCerrar_;
    QBoxLayout* disposicionJuego_ = nullptr;
    QRandomGenerator azar_;
    QEventLoop* esperaActiva_ = nullptr;
    int profundidad_ = 0;
    bool cerrada_ = false;
    bool atendiendoSolicitud_ = false;
    bool sesionIniciada_ = false;
    bool primerTurnoResuelto_ = false;
    bool despedidaRecibida_ = false;
    bool tecladoInstalado_ = false;
};

}  // namespace quintaval
