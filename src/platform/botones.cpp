/*
 * Makes Enter press the focused button of one window, through a filter on the whole application
 * that lets all other events pass.
 */
#include "platform/botones.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace quintaval {

namespace {
class FiltroIntro : public QObject {
public:
    // As a child of the window the filter is destroyed with it, which also removes it from the
    // application.
    explicit FiltroIntro(QWidget* ventana) : QObject(ventana), ventana_(ventana) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
        auto* boton = qobject_cast<QAbstractButton*>(objeto);
        // The filter sees the keys of every window, so buttons elsewhere must be left alone.
        if (!boton || boton->window() != ventana_ || !boton->hasFocus() || !boton->isEnabled()) return false;
        boton->click();
        return true;
    }

private:
    QWidget* ventana_;
};
}  // namespace

void IntroPulsaBotones(QWidget* ventana) {
    // At the application, ahead of the window's own key handling.
    qApp->installEventFilter(new FiltroIntro(ventana));
}

}  // namespace quintaval
