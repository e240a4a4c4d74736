#pragma once

#include <memory>
#include <string>
#include <vector>

#include "connection/ventana_juego.h"
#include "games/batalla_naval/despacho_bar.h"
#include "games/batalla_naval/reglas_bar.h"
#include "platform/reproductor.h"

class QPlainTextEdit;

namespace quintaval {

// The naval battle: own sea and enemy sea on FG1, own fleet on FG2, ship lists
// in TBBarcos.
class FormBAR : public VentanaJuego {
    Q_OBJECT
public:
    FormBAR(Programa& programa, Dialogos& dialogos, AlCerrar alCerrar, QWidget* padre = nullptr);
    ~FormBAR() override;

    const bar::ReglasBAR& Reglas() const { return reglas_; }
    // Tests record the sounds instead of playing them.
    void UsarReproductores(std::unique_ptr<Reproductores> reproductores);

    static constexpr int Mp1 = 1;
    static constexpr int MP2 = 2;
    static constexpr int ColorFondoBarcos = 16777192;
    inline static const QString AvisoSinSonido = QStringLiteral("No se pueden reproducir los sonidos.");

    QWidget* FRJuego = nullptr;
    Rejilla* FG2 = nullptr;
    QPlainTextEdit* TBBarcos = nullptr;

protected:
    void ReiniciarTablero() override;
    void EmpezarPrimeraPartida(LugarPrimerTurno lugar) override;
    void RamasAntesDeSeguir(const QString& texto) override;
    void RamasDespuesDeSeguir(const QString& texto) override;
    void PulsarTablero(Rejilla& rejilla) override;
    bool TeclaTablero(Rejilla& rejilla, int codigo) override;

private:
    void Disponer();
    void PrepararRejilla(Rejilla* rejilla, int twips);
    void PasoColocar(int c, int r);
    void TerminarColocacion(bool conTecla);
    void EnviarBarcos();
    void AnunciarAmbosListos();
    void Disparar(int c, int r);
    void RecibirBarcos(const std::string& texto);
    void RecibirListo(const std::string& texto);
    void RecibirVictoria(const std::string& texto);
    void RecibirDisparos(const std::string& texto);
    void Sonar(bar::Sonido tipo);
    void Pintar(Rejilla* rejilla, const std::vector<bar::Celda>& celdas);
    void VaciarMar(Rejilla* rejilla);
    void MostrarBarcos(const std::string& texto);
    void AlEntrarCelda();
    void SinSonido();
    bar::EstadoMarco Marco() const;
    void Volcar(const bar::EstadoMarco& marco);

    bar::ReglasBAR reglas_;
    bar::DespachoBAR despacho_;
    // Text the naval branches see for each arrival being dispatched (nested
    // arrivals come in while a box is open).
    std::vector<std::string> enCurso_;
    std::unique_ptr<Reproductores> reproductores_;
    bool avisoSonido_ = false;
    bool dibujando_ = false;
    bool enviandoFlota_ = false;
};

}  // namespace quintaval
