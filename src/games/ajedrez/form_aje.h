#pragma once

#include <memory>
#include <string_view>

#include "games/ajedrez/partida_aje.h"
#include "games/ajedrez/visor_reloj.h"
#include "marco/ventana_juego.h"

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTimer;

namespace quintaval {

class ControlesAje;

// Chess: board view, clocks, move record, position files and the menus. The game
// itself lives in ajedrez::PartidaAje, which speaks through the frame's
// Interfaz; this window draws it and hands it the clicks, keys and menu actions.
// What the window itself shows in boxes and the status line goes through that
// Interfaz too.
class FormAje : public VentanaJuego, private ajedrez::VistaAjedrez {
    Q_OBJECT
public:
    explicit FormAje(const Servicios& servicios, QWidget* padre = nullptr);
    ~FormAje() override;

    // The game as it stands: position, clocks, modes, selection.
    const ajedrez::PartidaAje& Reglas() const { return *partida_; }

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

protected:
    void ReiniciarTablero() override;
    void EmpezarPrimeraPartida(LugarPrimerTurno lugar) override;
    void EnlaceEnEspera(bool enEspera) override;
    void RecibirMensaje(const Mensaje& mensaje) override;
    void PulsarTablero(Rejilla& rejilla) override;
    bool TeclaTablero(Rejilla& rejilla, int codigo) override;
    bool TeclaVentana(int codigo, Qt::KeyboardModifiers modificadores) override;
    bool CaracterTablero(Rejilla& rejilla, QChar caracter) override;

private:
    friend class ControlesAje;

    // Square under the grid cursor.
    int ColActual = 1;
    int FilaActual = 1;
    bool TableroGirado = false;

    VisorReloj* TBReloj = nullptr;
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

    // Runs a step of the game, then brings the board's orientation, the clocks and the menus up to date.
    template <typename Paso>
    void ConPartida(Paso&& paso);

    QAction* Accion(QMenu* menu, const QString& texto, void (FormAje::*manejador)());
    void PrepararCuadricula();
    void EscribirCabeceras();
    void DibujarCasilla(int col, int fila);
    void AlEntrarCelda();
    void MostrarRelojes();
    void ActualizarMenus();
    void SeguirColorPropio();

    // What the game draws.
    void DibujarTablero() override;
    void PonerCursor(ajedrez::Casilla casilla) override;
    void MostrarEntorno() override;
    void Jugadas(std::string_view texto, bool vaciar) override;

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

    std::unique_ptr<ajedrez::PartidaAje> partida_;
    bool dibujando_ = false;
    bool primeraPartida_ = false;
    bool blancasPropias_ = true;  // the colour the board's orientation follows
    QString ficheroActual_;
};

const DescriptorJuego& DescriptorAjedrez();

}  // namespace quintaval
