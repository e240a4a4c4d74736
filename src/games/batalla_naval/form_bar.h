#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "games/batalla_naval/partida_bar.h"
#include "marco/ventana_juego.h"
#include "platform/reproductor.h"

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
    static constexpr int ColorFondoBarcos = 16777192;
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

    std::unique_ptr<Reproductores> reproductores_;
    bar::PartidaBAR partida_;
    bool avisoSonido_ = false;
    bool dibujando_ = false;
};

const DescriptorJuego& DescriptorBatallaNaval();

}  // namespace quintaval
