#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "marco/ventana_juego.h"
#include "platform/dialogos.h"
#include "platform/programa.h"
#include "platform/servicios.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quintaval {

// Role choice.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(const Programa& programa, QWidget* padre = nullptr);

    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1[2] = {nullptr, nullptr};
    QPlainTextEdit* Text2 = nullptr;

signals:
    void RolElegido(bool esServidor);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    const Programa& programa_;
};

// Game choice.
class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(QWidget* padre = nullptr);

    QPlainTextEdit* Text1 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr;

signals:
    void JuegoElegido(int juego);
    void Salir();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// Keeps exactly one of the launcher windows or one game window open.
class Lanzador : public QObject {
    Q_OBJECT
public:
    // Every game the build offers is registered when the game list is first
    // needed; a test may register more before that.
    explicit Lanzador(const Servicios& servicios);
    ~Lanzador() override;

    // With an invitation link (the program's argument), the client window of
    // its game opens at once; a link that is not valid is explained and the
    // role window opens as without one.
    void Empezar(const QString& invitacion = QString());
    void MostrarForm2();
    void AbrirJuego(int juego);

    Form1* VentanaRol() const { return form1_; }
    Form2* VentanaJuegos() const { return form2_; }
    VentanaJuego* JuegoAbierto() const { return juego_; }

signals:
    void VentanaMostrada(QWidget* ventana);

private:
    // False when the link is refused (after saying why) or names no game window.
    bool AbrirInvitacion(const QString& invitacion);

    Servicios servicios_;
    Programa& programa_;
    QPointer<Form1> form1_;
    QPointer<Form2> form2_;
    QPointer<VentanaJuego> juego_;
};

}  // namespace quintaval
