#pragma once

#include <array>

#include "connection/ventana_juego.h"
#include "games/tres_en_raya/reglas_ter.h"

namespace quintaval {

// Three in a row with a moving phase.
class FormTER : public VentanaJuego {
    Q_OBJECT
public:
    FormTER(Programa& programa, Dialogos& dialogos, AlCerrar alCerrar, QWidget* padre = nullptr);

    const ter::ReglasTER& Reglas() const { return reglas_; }

    static constexpr std::array<qint32, 2> ColorFicha{255, 65280};

protected:
    void ReiniciarTablero() override;
    void RamasAntesDeSeguir(const QString& texto) override;
    void RamasDespuesDeSeguir(const QString& texto) override;
    void PulsarTablero(Rejilla& rejilla) override;

private:
    void AplicarJugada(const QString& r);
    void RecibirVictoria();
    void PintarCasilla(int i);
    void AlEntrarCelda();
    void AlSalirCelda();

    ter::ReglasTER reglas_;
};

}  // namespace quintaval
