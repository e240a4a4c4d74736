#pragma once

#include <array>

#include "games/tres_en_raya/partida_ter.h"
#include "marco/ventana_juego.h"
#include "platform/colores.h"

namespace quintaval {

// Three in a row with a moving phase: the board's drawing on the frame.
class FormTER : public VentanaJuego, private ter::VistaTER {
    Q_OBJECT
public:
    explicit FormTER(const Servicios& servicios, QWidget* padre = nullptr);

    const ter::ReglasTER& Reglas() const { return partida_.Reglas(); }

    // The board's colours. Its black ground suits both desktops; on a dark one
    // the selected cell is a deep blue that both marks and white read on.
    struct Colores {
        static constexpr std::array<ColorTablero, 2> Ficha{ColorTablero{255, 0x8787FF}, ColorTablero{65280, 65280}};
        // The empty mark is written in the ground's colour: it shows nothing.
        static constexpr ColorTablero Fondo{0, 0};
        static constexpr ColorTablero SeleccionFondo{ColorSistemaSeleccionFondo, 0x783C14};
        static constexpr ColorTablero SeleccionTexto{ColorSistemaSeleccionTexto, 0xFFFFFF};
    };

protected:
    void ReiniciarTablero() override;
    // Taking the last opener from 1 swaps 0 and 1: after a game opened by 0, player 1 opens.
    int EmpiezaLaSiguiente() const override { return 1 - Partida().PrimerTurno; }
    void RecibirMensaje(const Mensaje& mensaje) override { partida_.Recibir(mensaje); }
    void PulsarTablero(Rejilla& rejilla) override;
    bool TeclaVentana(int codigo, Qt::KeyboardModifiers modificadores) override;

private:
    void PintarCasilla(int i) override;
    void AlEntrarCelda();
    void AlSalirCelda();
    void SeguirPaleta() override;
    qint32 ColorDe(char t) const;

    ter::PartidaTER partida_;
};

const DescriptorJuego& DescriptorTresEnRaya();

}  // namespace quintaval
