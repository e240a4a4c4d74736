#include "platform/programa.h"

#include <QDir>
#include <QFile>
#include <limits>

#include "platform/texto.h"

namespace quintaval {

int LeerPuerto(const QString& carpeta) {
    QFile fichero(QDir(carpeta).filePath(NombreFicheroPuerto));
    if (!fichero.exists() || !fichero.open(QIODevice::ReadOnly | QIODevice::Text)) return PuertoPorDefecto;
    if (fichero.atEnd()) return PuertoPorDefecto;
    // A port needs only a few characters; never read a huge line whole.
    const QByteArray linea = fichero.readLine(4096);
    if (fichero.error() != QFileDevice::NoError) return PuertoPorDefecto;
    const auto valor = RedondearPar(NumeroInicial(QString::fromUtf8(linea)));
    if (!valor || *valor < std::numeric_limits<qint32>::min() || *valor > std::numeric_limits<qint32>::max())
        return PuertoPorDefecto;
    return static_cast<int>(*valor);
}

}  // namespace quintaval
