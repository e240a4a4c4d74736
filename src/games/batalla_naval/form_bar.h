#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "games/batalla_naval/partida_bar.h"
#include "marco/ventana_juego.h"
#include "platform/colores.h"
#include "platform/reproductor.h"

class QAction;
class QMenuBar;
class QPlainTextEdit;

namespace quintaval {

class ControlesBAR;

// The naval battle: own sea and enemy sea on FG1, own fleet on FG2, ship lists
// in TBBarcos.
class FormBAR : public VentanaJuego, private bar::VistaBAR {
    Q_OBJECT
public:
    // The sounds come from servicios.CrearSonidos when it is set.
    explicit FormBAR(const Servicios& servicios, QWidget* padre = nullptr);
    ~FormBAR() override;

    const bar::ReglasBAR& Reglas() const { return partida_.Reglas(); }

    static constexpr int Mp1 = 1;
    static constexpr int MP2 = 2;
    // The shots' marks on the seas and the fleet box. On a dark desktop the marks
    // lighten and the box darkens, each keeping its hue.
    struct Colores {
        static constexpr ColorTablero Agua{16711680, 0xFFAA6E};         // RGB(0, 0, 255); dark RGB(110, 170, 255)
        static constexpr ColorTablero Impacto{255, 0x6E6EFF};           // RGB(255, 0, 0); dark RGB(255, 110, 110)
        static constexpr ColorTablero FondoBarcos{16777192, 0x383000};  // RGB(232, 255, 255); dark RGB(0, 48, 56)
        static constexpr ColorTablero TextoBarcos{ColorSistemaTexto, 0xFFFFFF};
    };
    static QString AvisoSinSonido() { return QStringLiteral("No se pueden reproducir los sonidos."); }

protected:
    bool event(QEvent* evento) override;
    void ReiniciarTablero() override;
    void EmpezarPrimeraPartida(LugarPrimerTurno) override { partida_.Empezar(); }
    void RecibirMensaje(const Mensaje& mensaje) override { partida_.Recibir(mensaje, MensajesDeLaLlegada()); }
    void PulsarTablero(Rejilla& rejilla) override;
    bool TeclaTablero(Rejilla& rejilla, int codigo) override;

private:
    friend class ControlesBAR;

    QWidget* FRJuego = nullptr;
    Rejilla* FG2 = nullptr;
    QPlainTextEdit* TBBarcos = nullptr;
    QMenuBar* BarraMenus = nullptr;
    // "Sonido": the three sounds on or off, kept in the user's settings.
    QAction* MnuOpcSon = nullptr;

    void PintarCeldas(bar::Mar mar, const std::vector<bar::Celda>& celdas) override;
    void VaciarMar(bar::Mar mar) override;
    void MostrarBarcos(std::string_view texto) override;
    void MostrarEnvio(std::string_view texto) override;
    void Sonar(bar::Sonido sonido) override;

    void Disponer();
    void PrepararRejilla(Rejilla* rejilla, int twips);
    Rejilla* RejillaDe(bar::Mar mar) const { return mar == bar::Mar::Principal ? FG1 : FG2; }
    void AlEntrarCelda();
    void SinSonido();
    void SeguirPaleta() override;
    void PintarBarcos();
    qint32 ColorDe(bar::Marca marca) const;
    void AlternarSonido();

    std::unique_ptr<Reproductores> reproductores_;
    bar::PartidaBAR partida_;
    bool avisoSonido_ = false;
    bool dibujando_ = false;
    // What a shot found on each cell (row × 11 + column) of FG1 and FG2, for a new palette.
    std::array<std::array<std::optional<bar::Marca>, 121>, 2> marcas_{};
};

const DescriptorJuego& DescriptorBatallaNaval();

}  // namespace quintaval
