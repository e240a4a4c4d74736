#pragma once

#include <QStringList>

#include "marco/ventana_juego.h"

namespace quintaval::pruebas {

// A game with one message, "Eco|" and a text up to the end, that its window
// writes in the log.
class VentanaEco : public VentanaJuego {
    Q_OBJECT
public:
    explicit VentanaEco(const Servicios& servicios);
    QStringList Recibidos;

protected:
    void ReiniciarTablero() override {}
    void RecibirMensaje(const Mensaje& mensaje) override;
};

const DescriptorJuego& DescriptorEco();

}  // namespace quintaval::pruebas
