#pragma once

// A transport's streams and listeners with their news as Qt signals, for the
// program's Qt code. Each object holds one and is nothing but its signals: the
// operations are the plain interface's own.
#include <QObject>
#include <QString>
#include <memory>

#include "red/modulo_red.h"

namespace quintaval {

class FlujoQt final : public QObject, private AvisosFlujo {
    Q_OBJECT
public:
    FlujoQt(std::unique_ptr<Flujo> flujo, QObject* padre);

    const std::unique_ptr<Flujo> flujo;

signals:
    void DatosLlegados();
    void BytesEscritos(qint64 bytes);
    void Conectado();
    void Desconectado();
    void Error(const QString& motivo, CausaFallo causa);

private:
    void AlLlegar() override { emit DatosLlegados(); }
    void AlEscribir(qint64 bytes) override { emit BytesEscritos(bytes); }
    void AlConectar() override { emit Conectado(); }
    void AlDesconectar() override { emit Desconectado(); }
    void AlFallar(const QString& motivo, CausaFallo causa) override { emit Error(motivo, causa); }
};

class EscuchaQt final : public QObject {
    Q_OBJECT
public:
    EscuchaQt(std::unique_ptr<Escucha> escucha, QObject* padre);

    const std::unique_ptr<Escucha> escucha;

signals:
    void NuevaConexion();
};

}  // namespace quintaval
