#include "platform/ficheros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace quintaval {

namespace {

std::atomic<FalloEscritura> falloSimulado{FalloEscritura::Ninguno};

QString SinEspacio() { return QStringLiteral("no queda espacio libre en el disco"); }

// A QSaveFile that tests can make run out of room halfway through a write.
class FicheroAparte : public QSaveFile {
public:
    using QSaveFile::QSaveFile;

protected:
    qint64 writeData(const char* datos, qint64 longitud) override {
        if (falloSimulado.load() != FalloEscritura::Escribir) return QSaveFile::writeData(datos, longitud);
        return QSaveFile::writeData(datos, longitud / 2);
    }
};

QString Nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// Qt's own texts are in English and its error codes coarse: the places are looked at again to say why.
QString Motivo(const QFileDevice& fichero, const QString& ruta, bool abierto) {
    const QFileInfo destino(ruta);
    const QFileInfo carpeta(destino.absolutePath());
    if (!carpeta.isDir()) return QStringLiteral("la carpeta %1 no existe").arg(Nativa(carpeta.filePath()));
    if (destino.isDir()) return QStringLiteral("ese nombre es el de una carpeta");
    if (destino.exists() && !destino.isWritable()) return QStringLiteral("el archivo es de solo lectura");
    if (!carpeta.isWritable())
        return QStringLiteral("no se puede escribir en la carpeta %1").arg(Nativa(carpeta.filePath()));
    switch (fichero.error()) {
    case QFileDevice::ResourceError: return SinEspacio();
    case QFileDevice::RenameError:
        return QStringLiteral("no se ha podido poner el archivo nuevo en lugar del anterior");
    default: break;
    }
    if (!abierto) return QStringLiteral("no se ha podido crear el archivo");
    return QStringLiteral("no se ha podido escribir entero en el disco; puede que esté lleno");
}

}  // namespace

void SimularFalloEscritura(FalloEscritura fallo) { falloSimulado.store(fallo); }

ResultadoEscritura EscribirFichero(const QString& ruta, const QByteArray& contenido) {
    FicheroAparte fichero(ruta);
    // Unbuffered, so that a full disk shows at the write it stops, not in a flush
    // hidden inside commit() that would let the cut copy replace the old file.
    if (!fichero.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return {false, Motivo(fichero, ruta, false)};
    const bool escrito =
        fichero.write(contenido) == contenido.size() && fichero.flush() && fichero.error() == QFileDevice::NoError;
#ifdef Q_OS_UNIX
    // Some file systems (network ones, quotas) report a full disk only when the data reaches it.
    if (escrito && ::fsync(fichero.handle()) != 0) {
        const bool lleno = errno == ENOSPC || errno == EDQUOT;
        fichero.cancelWriting();
        return {false, lleno ? SinEspacio() : Motivo(fichero, ruta, true)};
    }
#endif
    if (!escrito) {
        const QString motivo = Motivo(fichero, ruta, true);
        fichero.cancelWriting();  // the copy aside is removed with the object, never renamed
        return {false, motivo};
    }
    if (falloSimulado.load() == FalloEscritura::Confirmar) fichero.cancelWriting();
    if (!fichero.commit()) return {false, Motivo(fichero, ruta, true)};
    return {true, {}};
}

std::optional<QByteArray> LeerFicheroRegular(const QString& ruta, qint64 maximo) {
    if (ruta.isEmpty() || maximo < 0) return std::nullopt;
    QFile fichero;
#ifdef Q_OS_UNIX
    // Opened without waiting and judged by the open descriptor, so that a file
    // replaced by a pipe after a look at its name cannot slip through.
    const int descriptor = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat estado {};
    if (::fstat(descriptor, &estado) != 0 || !S_ISREG(estado.st_mode) ||
        !fichero.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::nullopt;
    }
#else
    fichero.setFileName(ruta);
    if (!QFileInfo(ruta).isFile() || !fichero.open(QIODevice::ReadOnly)) return std::nullopt;
#endif
    QByteArray datos = fichero.read(maximo);
    if (fichero.error() != QFileDevice::NoError) return std::nullopt;
    return datos;
}

}  // namespace quintaval
