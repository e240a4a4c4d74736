#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "games/ajedrez/partida_aje.h"
#include "games/ajedrez/visor_reloj.h"
#include "marco/ventana_juego.h"
#include "platform/colores.h"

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

    // Back colours of the grid cells (dark when row + column is even), the pieces'
    // text and the headers'. White and black text both reach 4.5:1 only on a
    // ground of middle lightness, so on a dark desktop the two browns share one
    // lightness and differ in hue: a grey walnut and an orange caramel.
    struct Colores {
        static constexpr ColorTablero CasillaOscura{5600139, 0x556F8C};  // RGB(139, 115, 85); dark RGB(140, 111, 85)
        static constexpr ColorTablero CasillaClara{8235725, 0x2864AC};   // RGB(205, 170, 125); dark RGB(172, 100, 40)
        static constexpr ColorTablero Blancas{16777215, 16777215};
        static constexpr ColorTablero Negras{0, 0};  // the grid's text colour, black
        static constexpr ColorTablero Cabecera{0, ColorSistemaTexto};
    };

    // The default folder of the file dialogs.
    static QString CarpetaPorDefecto();
    // The file last used by a file dialog, "" when none.
    const QString& FicheroActual() const { return ficheroActual_; }
    // Writes the position atomically; false (after saying why) when it failed.
    bool GuardarPosicion(const QString& ruta);
    // Writes the game so far as PGN, the same way.
    bool GuardarPgn(const QString& ruta);
    // What a pasted position is offered to the other player as.
    static QString NombrePegada() { return QStringLiteral("pegada del portapapeles"); }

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
    QAction* MnuArcPgn = nullptr;
    QAction* MnuArcCop = nullptr;
    QAction* MnuArcPeg = nullptr;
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
    void PintarColores(int col, int fila);
    void SeguirPaleta() override;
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
    void GuardarComoPgn();
    void CopiarFen();
    void PegarFen();
    // The safe write of a file of the game; the same box for every failure.
    bool Escribir(const QString& ruta, const QByteArray& contenido);
    // The save dialog, proposing the last file of its kind (`ultimo`, then set to the
    // choice) or the players' names; nullopt when cancelled.
    std::optional<QString> ElegirDondeGuardar(const QString& titulo, const QString& filtro, const QString& extension,
                                              QString& ultimo);
    // "Ana-Luis _ 3-1-2027" plus the extension: the name the save dialogs propose first.
    QString NombrePropuesto(const QString& extension) const;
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
    QString ficheroPgn_;
};

const DescriptorJuego& DescriptorAjedrez();

}  // namespace quintaval
