#pragma once

#include <QString>

namespace quintaval {

inline constexpr int PuertoPorDefecto = 34567;
inline const QString NombreFicheroPuerto = QStringLiteral("Quintaval.ini");

// The only values the whole program shares; each game window gets them when created.
struct Programa {
    bool EsServidor = false;
    int Puerto = PuertoPorDefecto;
    QString DireccionServidor;
};

// Port named by the first line of the file in `carpeta`. A missing, empty or
// unreadable file, or a number that does not fit, keeps the default; a line that
// does not start with a number gives 0, which the windows then refuse to use.
int LeerPuerto(const QString& carpeta);

}  // namespace quintaval
