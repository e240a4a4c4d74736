#include "banco_comun.h"

namespace quintaval::banco {

namespace {
const DescriptorJuego& JuegoEco() {
    static const DescriptorJuego juego = [] {
        DescriptorJuego j;
        j.NombreLista = QStringLiteral("Eco");
        j.Textos = TextosBase(QStringLiteral("ECO"), QStringLiteral("Eco"), QStringLiteral(" - Eco"),
                              QStringLiteral("Eco"), QStringLiteral("Comienza jugando {N}."));
        j.Textos.Pitido = false;  // a beep per message would be measured too
        j.Mensajes = {{"Ping|", FormaMensaje::Fija, 0}, {"Pong|", FormaMensaje::Fija, 0}};
        return j;
    }();
    return juego;
}

Servicios ServiciosDe(Programa& p, Dialogos& d) {
    Servicios s;
    s.Valores = &p;
    s.Cajas = &d;
    return s;
}
}  // namespace

VentanaEco::VentanaEco(Programa& p, Dialogos& d) : VentanaJuego(JuegoEco(), ServiciosDe(p, d)) {}

void VentanaEco::RecibirMensaje(const Mensaje& mensaje) {
    if (mensaje.Es("Ping|")) EnviarMensaje(QStringLiteral("Pong|"));
    if (mensaje.Es("Pong|")) ++Pongs;
}

}  // namespace quintaval::banco
