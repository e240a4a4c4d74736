// What a recorded side of a link said to the game, the envelopes of a
// reconnecting session taken off: a test that searches a capture for plain
// encodings reads the same text whether or not the two copies agreed to
// reconnect. Read by the wire format itself, not by the session class, so that
// a fault there does not hide in the test.
#pragma once

#include <QByteArray>

#include "comun/sesion.h"

namespace quintaval::pruebas {

inline QByteArray TextoDelJuego(const QByteArray& grabado) {
    const QByteArray marca = QByteArray(1, MarcaSesion) + "Sesion|";
    const qsizetype inicio = grabado.indexOf(marca);
    if (inicio < 0) return grabado;
    QByteArray texto = grabado.left(inicio);
    qsizetype p = inicio + marca.size() + qsizetype(LargoAzar);
    while (p < grabado.size()) {
        const char tipo = grabado[p];
        if (tipo == 'D' && p + 21 <= grabado.size()) {
            bool bien = false;
            const int largo = grabado.mid(p + 17, 4).toInt(&bien, 16);
            if (!bien) break;
            texto += grabado.mid(p + 21, largo);
            p += 21 + largo;
        } else if (tipo == 'A') {
            p += 9;
        } else if (tipo == 'F') {
            p += 1;
        } else {
            break;  // not an envelope: the rest is kept as it came, for the test to see
        }
    }
    return texto + grabado.mid(p);
}

}  // namespace quintaval::pruebas
