#pragma once

#include <QString>
#include <QStringList>

namespace quintaval {

inline constexpr int PuertoPorDefecto = 34567;
inline const QString NombreFicheroPuerto = QStringLiteral("Quintaval.ini");

// The only values the whole program shares; each game window gets them when created.
struct Programa {
    bool EsServidor = false;
    int Puerto = PuertoPorDefecto;
    QString DireccionServidor;
    // The server's address from the invitation link the program was started
    // with, checked; empty without one. The address question offers it.
    QString DireccionInvitacion = {};  // "= {}" keeps Programa{servidor, puerto, {}} free of warnings
    // The version of the extensions the invitation's server speaks; 0 when the
    // link does not say (an old link, or none).
    int ExtensionesInvitacion = 0;
};

// Port named by the first line of the file in `carpeta`. A missing, empty or
// unreadable file, a pipe or folder of that name, or a number that does not fit,
// keeps the default; a line that does not start with a number gives 0, which
// the windows then refuse to use.
int LeerPuerto(const QString& carpeta);

// Full path of `nombre` in the first of `carpetas` that holds it as a file; empty if none does.
QString BuscarFichero(const QString& nombre, const QStringList& carpetas);

// Where the port file is looked for, in order: the executable's folder, then the
// user's configuration folder (~/.config/quintaval). An installed program cannot
// usually write beside itself, hence the second place.
QStringList CarpetasConfiguracion();

// The port from the first of `carpetas` that has a port file, read as LeerPuerto
// does; a bad file there is not skipped for a later one. The default when none has one.
int LeerPuertoDe(const QStringList& carpetas);

// The user's settings file, in the user's configuration folder
// (~/.config/quintaval/ajustes.ini). It holds one thing: whether the naval battle
// sounds.
QString FicheroAjustes();
// On unless the settings file says off; a missing, unreadable or broken file, or
// something there that is not a plain file, leaves the sound on.
bool SonidoActivado();
// Kept for the next runs; false when it could not be written.
bool GuardarSonidoActivado(bool activado);

// Where data files (the naval battle's sounds) are looked for, in order: the
// executable's folder, the installed data folder beside it (../share/quintaval),
// then quintaval/ in each of the desktop's data folders (~/.local/share, /usr/share, ...).
QStringList CarpetasDatos();

// Full path of a data file such as "Agua.wav", or empty when no data folder has it.
QString BuscarDatos(const QString& nombre);

// Where the sound module is looked for, in order: the executable's folder (the
// build's), then the installed library folder beside it (../lib/quintaval).
QStringList CarpetasModulos();

}  // namespace quintaval
