#pragma once

#include <array>

#include "games/tres_en_raya/partida_ter.h"
#include "marco/ventana_juego.h"

namespace quintaval {

// Three in a row with a moving phase: the board's drawing on the frame.
class FormTER : public VentanaJuego, private ter::VistaTER {
    Q_OBJECT
public:
    explicit FormTER(const Servicios& servicios, QWidget* padre = nullptr);

    const ter::ReglasTER& Reglas() const { return partida_.Reglas(); }

    static constexpr std::array<qint32, 2> ColorFicha{255, 65280};

protected:
    void ReiniciarTablero() override;
    int EmpiezaLaSiguiente() const override { return 1 - Partida().PrimerTurno; }
    void RecibirMensaje(const Mensaje& mensaje) override { partida_.Recibir(mensaje); }
    void PulsarTablero(Rejilla& rejilla) override;
    bool TeclaVentana(int codigo, Qt::KeyboardModifiers modificadores) override;

private:
    void PintarCasilla(int i) override;
    void AlEntrarCelda();
    void AlSalirCelda();

    ter::PartidaTER partida_;
};

const DescriptorJuego& DescriptorTresEnRaya();

}  // namespace quintaval
