/*
 * Supplies a one-message game's descriptor, built once on first use, and its window, which the
 * descriptor's factory creates and whose constructor passes that same descriptor to its base.
 */
#include "juego_eco.h"

#include "platform/texto.h"

namespace quintaval::pruebas {

const DescriptorJuego& DescriptorEco() {
    static const DescriptorJuego juego{
        60,
        QStringLiteral("Eco"),
        TextosBase(QStringLiteral("ECO"), QStringLiteral("QUINTAVAL - Eco"), QStringLiteral(" - Eco"),
                   QStringLiteral("Eco"), QStringLiteral("Comienza jugando {N}.")),
        {{"Eco|", FormaMensaje::HastaElFinal}},
        [](const Servicios& servicios) -> VentanaJuego* { return new VentanaEco(servicios); },
    };
    return juego;
}

VentanaEco::VentanaEco(const Servicios& servicios) : VentanaJuego(DescriptorEco(), servicios) {}

void VentanaEco::RecibirMensaje(const Mensaje& mensaje) {
    // Other messages are ignored. For "Eco|hola", Datos is "hola".
    if (!mensaje.Es("Eco|")) return;
    Recibidos << Q(mensaje.Datos);
    InterfazJuego().Registrar("Eco: " + mensaje.Datos);
}

}  // namespace quintaval::pruebas
