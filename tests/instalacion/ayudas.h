// Running a program and the environment variables a test changes for a while.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

namespace quintaval::pruebas {

struct Salida {
    bool termino = false;
    int codigo = -1;
    QString texto;    // standard output
    QString errores;  // standard error
};

inline Salida Ejecutar(const QString& programa, const QStringList& argumentos,
                       const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment(), int ms = 60000) {
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.start(programa, argumentos);
    Salida salida;
    salida.termino = proceso.waitForFinished(ms) && proceso.exitStatus() == QProcess::NormalExit;
    if (!salida.termino) {
        proceso.kill();
        proceso.waitForFinished();
    }
    salida.codigo = proceso.exitCode();
    salida.texto = QString::fromUtf8(proceso.readAllStandardOutput());
    salida.errores = QString::fromUtf8(proceso.readAllStandardError());
    return salida;
}

// Sets an environment variable for the test's lifetime and puts the old value back.
class VariableTemporal {
public:
    VariableTemporal(const char* nombre, const QString& valor) : nombre_(nombre) {
        if (qEnvironmentVariableIsSet(nombre)) antes_ = qgetenv(nombre);
        qputenv(nombre, valor.toUtf8());
    }
    ~VariableTemporal() {
        if (antes_)
            qputenv(nombre_, *antes_);
        else
            qunsetenv(nombre_);
    }
    VariableTemporal(const VariableTemporal&) = delete;
    VariableTemporal& operator=(const VariableTemporal&) = delete;

private:
    const char* nombre_;
    std::optional<QByteArray> antes_;
};

}  // namespace quintaval::pruebas
