#include "platform/dialogos.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace quintaval {

Respuesta DialogosQt::Mensaje(QWidget* padre, const QString& texto, Botones botones, const QString& titulo) {
    QMessageBox caja(padre);
    caja.setWindowTitle(titulo.isEmpty() ? TituloAplicacion : titulo);
    caja.setTextFormat(Qt::PlainText);
    caja.setText(texto);
    caja.setIcon(botones == Botones::SiNo ? QMessageBox::Question : QMessageBox::Information);
    QPushButton* si = nullptr;
    QPushButton* no = nullptr;
    QPushButton* aceptar = nullptr;
    QPushButton* cancelar = nullptr;
    switch (botones) {
        case Botones::Aceptar:
            aceptar = caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
            caja.setEscapeButton(aceptar);
            break;
        case Botones::AceptarCancelar:
            aceptar = caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
            cancelar = caja.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
            caja.setEscapeButton(cancelar);
            break;
        case Botones::SiNo:
            si = caja.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
            no = caja.addButton(QStringLiteral("No"), QMessageBox::NoRole);
            caja.setEscapeButton(no);
            break;
    }
    caja.setDefaultButton(aceptar ? aceptar : si);
    caja.exec();
    const auto* pulsado = caja.clickedButton();
    if (botones == Botones::SiNo) return pulsado == si ? Respuesta::Si : Respuesta::No;
    if (botones == Botones::AceptarCancelar) return pulsado == aceptar ? Respuesta::Aceptar : Respuesta::Cancelar;
    return Respuesta::Aceptar;
}

QString DialogosQt::Entrada(QWidget* padre, const QString& pregunta, const QString& titulo,
                            const QString& porDefecto) {
    QInputDialog caja(padre);
    caja.setWindowTitle(titulo.isEmpty() ? TituloAplicacion : titulo);
    caja.setInputMode(QInputDialog::TextInput);
    caja.setLabelText(pregunta);
    caja.setTextValue(porDefecto);
    caja.setOkButtonText(QStringLiteral("Aceptar"));
    caja.setCancelButtonText(QStringLiteral("Cancelar"));
    // QInputDialog renders its label as rich text unless told otherwise.
    for (auto* etiqueta : caja.findChildren<QLabel*>()) etiqueta->setTextFormat(Qt::PlainText);
    if (caja.exec() != QDialog::Accepted) return {};
    return caja.textValue();
}

}  // namespace quintaval
