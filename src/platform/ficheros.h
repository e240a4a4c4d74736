#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quintaval {

// How a write ended; when it failed, Motivo says why in words for the user
// ("no queda espacio libre en el disco").
struct ResultadoEscritura {
    bool Hecha = false;
    QString Motivo;
};

// Writes `contenido` aside and puts it in place of `ruta` whole, or not at all:
// when any write or the final rename fails, what was at `ruta` stays byte for byte.
ResultadoEscritura EscribirFichero(const QString& ruta, const QByteArray& contenido);

// At most the first `maximo` bytes of the file at `ruta`; nullopt when it is
// missing, unreadable or not a regular file. A named pipe or a device is never
// waited on: opening one for reading could block until someone writes into it.
std::optional<QByteArray> LeerFicheroRegular(const QString& ruta, qint64 maximo);

// For tests: from now on every EscribirFichero fails at that step, as a full disk
// or a failed rename would, until set back to Ninguno. Escribir writes half of
// the data and reports the rest as not written.
enum class FalloEscritura { Ninguno, Escribir, Confirmar };
void SimularFalloEscritura(FalloEscritura fallo);

}  // namespace quintaval
