#include "support/dialogos_guion.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTest>

namespace quintaval::pruebas {

namespace {
QString NombreBotones(Botones b) {
    switch (b) {
        case Botones::Aceptar: return QStringLiteral("Aceptar");
        case Botones::AceptarCancelar: return QStringLiteral("Aceptar/Cancelar");
        case Botones::SiNo: return QStringLiteral("Sí/No");
    }
    return {};
}
}  // namespace

Paso Caja(const QString& texto, const QString& titulo, Botones botones, Respuesta respuesta) {
    Paso p;
    p.texto = texto;
    p.titulo = titulo;
    p.botones = botones;
    p.respuesta = respuesta;
    return p;
}

Paso Pregunta(const QString& pregunta, const QString& titulo, const QString& porDefecto, const QString& respuesta) {
    Paso p;
    p.entrada = true;
    p.texto = pregunta;
    p.titulo = titulo;
    p.porDefecto = porDefecto;
    p.textoRespuesta = respuesta;
    return p;
}

bool DialogosGuion::Siguiente(Paso* paso, const QString& descripcion) {
    vistos_ << descripcion;
    if (pasos_.empty()) {
        ADD_FAILURE() << quien_.toStdString() << ": diálogo inesperado: " << descripcion.toStdString();
        return false;
    }
    *paso = std::move(pasos_.front());
    pasos_.pop_front();
    return true;
}

void DialogosGuion::Esperar(const Paso& paso) {
    if (paso.alAbrir) paso.alAbrir();
    QTest::qWait(LatenciaMs);
    if (paso.esperarHasta && !QTest::qWaitFor(paso.esperarHasta, 5000))
        ADD_FAILURE() << quien_.toStdString() << ": la condición de espera no se cumplió en «"
                      << paso.texto.toStdString() << "»";
}

Respuesta DialogosGuion::Mensaje(QWidget*, const QString& texto, Botones botones, const QString& titulo) {
    Paso p;
    if (!Siguiente(&p, QStringLiteral("[%1] %2 (%3)").arg(titulo, texto, NombreBotones(botones))))
        return botones == Botones::SiNo ? Respuesta::No
               : botones == Botones::AceptarCancelar ? Respuesta::Cancelar
                                                     : Respuesta::Aceptar;
    EXPECT_FALSE(p.entrada) << quien_.toStdString() << ": se esperaba un cuadro de entrada, llegó «"
                            << texto.toStdString() << "»";
    if (p.soloPrincipio)
        EXPECT_TRUE(texto.startsWith(p.texto)) << quien_.toStdString() << ": «" << texto.toStdString() << "»";
    else
        EXPECT_EQ(p.texto, texto) << quien_.toStdString();
    EXPECT_EQ(p.titulo, titulo) << quien_.toStdString() << " en «" << texto.toStdString() << "»";
    EXPECT_EQ(NombreBotones(p.botones), NombreBotones(botones)) << quien_.toStdString();
    Esperar(p);
    return p.respuesta;
}

QString DialogosGuion::Entrada(QWidget*, const QString& pregunta, const QString& titulo, const QString& porDefecto) {
    Paso p;
    if (!Siguiente(&p, QStringLiteral("[%1] %2 <%3>").arg(titulo, pregunta, porDefecto))) return {};
    EXPECT_TRUE(p.entrada) << quien_.toStdString() << ": se esperaba un mensaje, llegó «" << pregunta.toStdString()
                           << "»";
    EXPECT_EQ(p.texto, pregunta) << quien_.toStdString();
    EXPECT_EQ(p.titulo, titulo) << quien_.toStdString();
    EXPECT_EQ(p.porDefecto, porDefecto) << quien_.toStdString();
    Esperar(p);
    return p.textoRespuesta;
}

}  // namespace quintaval::pruebas
