#pragma once

#include <QString>

class QWidget;

namespace quintaval {

enum class Botones { Aceptar, AceptarCancelar, SiNo };
enum class Respuesta { Aceptar, Cancelar, Si, No };

// Title of any message box that names none.
inline const QString TituloAplicacion = QStringLiteral("Quintaval13");

// Every question the program asks goes through here, so that tests can answer
// them. Both calls block until answered and keep the event loop running.
class Dialogos {
public:
    virtual ~Dialogos() = default;
    virtual Respuesta Mensaje(QWidget* padre, const QString& texto, Botones botones,
                              const QString& titulo) = 0;
    // A cancelled box gives the empty answer.
    virtual QString Entrada(QWidget* padre, const QString& pregunta, const QString& titulo,
                            const QString& porDefecto) = 0;
};

// Modal Qt boxes; every text is shown as plain text.
class DialogosQt : public Dialogos {
public:
    Respuesta Mensaje(QWidget* padre, const QString& texto, Botones botones, const QString& titulo) override;
    QString Entrada(QWidget* padre, const QString& pregunta, const QString& titulo,
                    const QString& porDefecto) override;
};

}  // namespace quintaval
