#include "platform/programa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <limits>

#include "platform/ficheros.h"
#include "platform/texto.h"
#include "quintaval_version.h"

namespace quintaval {

namespace {
const QString CarpetaPropia = QStringLiteral("quintaval");
const QString ClaveSonido = QStringLiteral("BatallaNaval/Sonido");
// A settings file is a few lines: anything bigger is not ours and is not read.
constexpr qint64 AjustesMaximo = 64 * 1024;

// Whether QSettings may open the file: missing, or a plain file of a sane size.
// A named pipe would hold the program while it waits for a writer.
bool AjustesLegibles(const QString& ruta) {
    const QFileInfo info(ruta);
    if (!info.exists() && !info.isSymLink()) return true;
    return info.isFile() && info.size() <= AjustesMaximo;
}

// Cleaning comes before the comparison, so "/opt/q/" and "/opt/q" count as one folder, which keeps
// its first and highest place.
void Agregar(QStringList& carpetas, const QString& carpeta) {
    if (carpeta.isEmpty()) return;
    const QString limpia = QDir::cleanPath(carpeta);
    if (!carpetas.contains(limpia)) carpetas.append(limpia);
}
}  // namespace

int LeerPuerto(const QString& carpeta) {
    // A port needs only a few characters; never read a huge line whole.
    std::optional<QByteArray> linea = LeerFicheroRegular(QDir(carpeta).filePath(NombreFicheroPuerto), 4096);
    if (!linea || linea->isEmpty()) return PuertoPorDefecto;
    // Only the first line counts; whatever follows it is ignored.
    const qsizetype fin = linea->indexOf('\n');
    if (fin >= 0) linea->truncate(fin);
    const auto valor = RedondearPar(NumeroInicial(QString::fromUtf8(*linea)));
    // Checked before the cast, since a value outside the 32-bit range would not fit the int
    // returned.
    if (!valor || *valor < std::numeric_limits<qint32>::min() || *valor > std::numeric_limits<qint32>::max())
        return PuertoPorDefecto;
    return static_cast<int>(*valor);
}

QString BuscarFichero(const QString& nombre, const QStringList& carpetas) {
    for (const QString& carpeta : carpetas) {
        // QDir takes an empty path as the current directory, which would then be searched unasked.
        if (carpeta.isEmpty()) continue;
        const QString ruta = QDir(carpeta).filePath(nombre);
        if (QFileInfo(ruta).isFile()) return ruta;
    }
    return {};
}

QStringList CarpetasConfiguracion() {
    QStringList carpetas;
    Agregar(carpetas, QCoreApplication::applicationDirPath());
    // Not AppConfigLocation: that one moves whenever the application or organisation name changes.
    const QString usuario = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!usuario.isEmpty()) Agregar(carpetas, QDir(usuario).filePath(CarpetaPropia));
    return carpetas;
}

int LeerPuertoDe(const QStringList& carpetas) {
    const QString ruta = BuscarFichero(NombreFicheroPuerto, carpetas);
    // The first file found decides: if it has no usable number the default is returned, and later
    // folders are not tried.
    return ruta.isEmpty() ? PuertoPorDefecto : LeerPuerto(QFileInfo(ruta).path());
}

QString FicheroAjustes() {
    const QString usuario = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (usuario.isEmpty()) return {};
    return QDir(usuario).filePath(CarpetaPropia + QStringLiteral("/ajustes.ini"));
}

bool SonidoActivado() {
    const QString ruta = FicheroAjustes();
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile() || !AjustesLegibles(ruta)) return true;
    const QSettings ajustes(ruta, QSettings::IniFormat);
    if (ajustes.status() != QSettings::NoError) return true;
    return ajustes.value(ClaveSonido).toString() != QStringLiteral("false");
}

bool GuardarSonidoActivado(bool activado) {
    const QString ruta = FicheroAjustes();
    if (ruta.isEmpty() || !AjustesLegibles(ruta) || !QDir().mkpath(QFileInfo(ruta).path())) return false;
    {
        // QSettings leaves a file it cannot parse as it is: this one holds nothing else worth keeping.
        const QSettings leido(ruta, QSettings::IniFormat);
        if (leido.status() == QSettings::FormatError) QFile::remove(ruta);
    }
    QSettings ajustes(ruta, QSettings::IniFormat);
    ajustes.setValue(ClaveSonido, activado);
    ajustes.sync();
    return ajustes.status() == QSettings::NoError;
}

QStringList CarpetasDatos() {
    QStringList carpetas;
    const QString propia = QCoreApplication::applicationDirPath();
    Agregar(carpetas, propia);
    // Relative to the executable, not to the current directory, so the result does not depend on
    // where the program was started.
    Agregar(carpetas, QDir(propia).filePath(QStringLiteral(QUINTAVAL_DATOS_RELATIVOS)));
    for (const QString& datos : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        Agregar(carpetas, QDir(datos).filePath(CarpetaPropia));
    return carpetas;
}

QString BuscarDatos(const QString& nombre) { return BuscarFichero(nombre, CarpetasDatos()); }

QStringList CarpetasModulos() {
    QStringList carpetas;
    const QString propia = QCoreApplication::applicationDirPath();
    Agregar(carpetas, propia);
    Agregar(carpetas, QDir(propia).filePath(QStringLiteral(QUINTAVAL_MODULOS_RELATIVOS)));
    return carpetas;
}

}  // namespace quintaval
