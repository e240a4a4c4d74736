#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/dialogos.h"

namespace quintaval::pruebas {

// One expected dialog and how it is answered.
struct Paso {
    bool entrada = false;  // input box rather than message box
    QString texto;         // message, or the input box's prompt
    QString titulo;
    Botones botones = Botones::Aceptar;
    QString porDefecto;    // input boxes
    Respuesta respuesta = Respuesta::Aceptar;
    QString textoRespuesta;
    bool soloPrincipio = false;  // the text need only start with `texto`
    // Runs when the dialog opens, before waiting (a peer message to send, say).
    std::function<void()> alAbrir;
    // Keeps the dialog open, with the event loop running, until this holds.
    std::function<bool()> esperarHasta;
};

Paso Caja(const QString& texto, const QString& titulo, Botones botones = Botones::Aceptar,
          Respuesta respuesta = Respuesta::Aceptar);
Paso Pregunta(const QString& pregunta, const QString& titulo, const QString& porDefecto, const QString& respuesta);

// Answers each dialog with the next scripted step after checking its exact text,
// title and buttons. Like a person, it takes a moment before answering, during
// which the peer's messages are processed.
class DialogosGuion : public Dialogos {
public:
    explicit DialogosGuion(QString quien) : quien_(std::move(quien)) {}

    void Agregar(Paso paso) { pasos_.push_back(std::move(paso)); }
    bool Pendientes() const { return !pasos_.empty(); }
    const QStringList& Vistos() const { return vistos_; }
    int LatenciaMs = 25;

    Respuesta Mensaje(QWidget* padre, const QString& texto, Botones botones, const QString& titulo) override;
    QString Entrada(QWidget* padre, const QString& pregunta, const QString& titulo,
                    const QString& porDefecto) override;

private:
    bool Siguiente(Paso* paso, const QString& descripcion);
    void Esperar(const Paso& paso);

    QString quien_;
    std::deque<Paso> pasos_;
    QStringList vistos_;
};

}  // namespace quintaval::pruebas
