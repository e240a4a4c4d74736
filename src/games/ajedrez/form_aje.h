#pragma once

#include <memory>

#include "connection/ventana_juego.h"
#include "games/ajedrez/sesion.h"

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTimer;

namespace quintaval {

// Chess: board view, play over the wire, clocks, move record, game end, position
// files and free mode. The game itself lives in ajedrez::SesionAjedrez; this window
// shows it, asks for it and sends for it.
class FormAje : public VentanaJuego {
    Q_OBJECT
public:
    FormAje(Programa& programa, Dialogos& dialogos, AlCerrar alCerrar, QWidget* padre = nullptr);
    ~FormAje() override;

    const ajedrez::SesionAjedrez& Sesion() const { return *sesion_; }
    ajedrez::SesionAjedrez& Sesion() { return *sesion_; }

    // Square under the grid cursor.
    int ColActual = 1;
    int FilaActual = 1;
    bool TableroGirado = false;

    QLineEdit* TBReloj = nullptr;
    QPlainTextEdit* TBJugadas = nullptr;
    QPlainTextEdit* TBEntorno = nullptr;
    QTimer* Timer1 = nullptr;
    QMenuBar* BarraMenus = nullptr;

    QAction* MnuArcAbr = nullptr;
    QAction* MnuArcGua = nullptr;
    QAction* MnuArcGuc = nullptr;
    QAction* MnuArcSal = nullptr;
    QAction* MnuOpcJaq = nullptr;
    QAction* MnuOpcAba = nullptr;
    QAction* MnuOpcSol = nullptr;
    QAction* MnuOpcGir = nullptr;
    QAction* MnuOpcLib = nullptr;
    QAction* MnuOpcApr = nullptr;
    QAction* MnuOpcPar = nullptr;
    QAction* MnuOpcEti = nullptr;
    QAction* MnuOpcVac = nullptr;
    QAction* MnuOpcEst = nullptr;

    // Back colours of the grid cells: dark when row + column is even.
    static constexpr qint32 ColorOscuro = 5600139;
    static constexpr qint32 ColorClaro = 8235725;
    static constexpr qint32 ColorBlanco = 16777215;

    // The default folder of the file dialogs.
    static QString CarpetaPorDefecto();
    // The file last used by a file dialog, "" when none.
    const QString& FicheroActual() const { return ficheroActual_; }
    // Writes the position atomically; false (after saying why) when it failed.
    bool GuardarPosicion(const QString& ruta);

    void GirarTablero();
    // The score with its half points: "1,5".
    QString TextoMarcador(int jugador) const override;

protected:
    void ReiniciarTablero() override;
    void EmpezarPrimeraPartida(LugarPrimerTurno lugar) override;
    QString RecomponerTexto(const QString& recibido) override;
    void RamasDespuesDeSeguir(const QString& texto) override;
    void PulsarTablero(Rejilla& rejilla) override;
    bool TeclaTablero(Rejilla& rejilla, int codigo) override;
    bool TeclaVentana(int codigo, Qt::KeyboardModifiers modificadores) override;
    bool CaracterTablero(Rejilla& rejilla, QChar caracter) override;

private:
    class PantallaAje;
    friend class PantallaAje;

    // Runs a session step with the frame's shared fields brought in and written back.
    template <typename Paso>
    void ConSesion(Paso&& paso);
    void TraerEstado();
    void DevolverEstado();

    QAction* Accion(QMenu* menu, const QString& texto, void (FormAje::*manejador)());
    void PrepararCuadricula();
    void EscribirCabeceras();
    void DibujarTablero();
    void DibujarCasilla(int col, int fila);
    void MoverCursor(ajedrez::Casilla casilla);
    void AlEntrarCelda();
    void MostrarRelojes();
    void MostrarEntorno();
    void ActualizarMenus();
    void SeguirColorPropio();
    int ElegirPromocion();
    void InsertarFicha();

    void AbrirPartida();
    void GuardarPartida();
    void GuardarPartidaComo();
    void Salir();
    void AceptarMate();
    void Abandonar();
    void SolicitarTablas();
    void ModoLibre();
    void ModoAprendizaje();
    void PararRelojes();
    void EstablecerTiempos();
    void VaciarTablero();
    void EstablecerDatos();

    std::unique_ptr<PantallaAje> pantalla_;
    std::unique_ptr<ajedrez::SesionAjedrez> sesion_;
    ajedrez::RecomposicionAjedrez recomposicion_;
    bool dibujando_ = false;
    bool primeraPartida_ = false;
    bool blancasPropias_ = true;  // the colour the board's orientation follows
    QString ficheroActual_;
};

}  // namespace quintaval
