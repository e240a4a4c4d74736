#include "banco_comun.h"

namespace quintaval::banco {

namespace {
const TextosJuego& TextosEco() {
    static const TextosJuego textos = [] {
        TextosJuego t = TextosTresEnRaya();
        t.Pitido = false;  // a beep per message would be measured too
        return t;
    }();
    return textos;
}
}  // namespace

VentanaEco::VentanaEco(Programa& p, Dialogos& d) : VentanaJuego(TextosEco(), p, d, [](bool) {}) {}

void VentanaEco::RamasDespuesDeSeguir(const QString& texto) {
    if (texto.contains(QStringLiteral("Ping|"))) EnviarMensaje(QStringLiteral("Pong|"));
    if (texto.contains(QStringLiteral("Pong|"))) ++Pongs;
}

}  // namespace quintaval::banco
