#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <vector>

namespace quintaval {

class Rejilla;

// What a screen reader sees of the program, through Qt's accessibility
// framework: every board grid as a table whose cells say what they hold, and
// the read-only text boxes as named texts that cannot be edited.
//
// Installs the interfaces and the event filter once; later calls do nothing.
void InstalarAccesibilidad();

// A read-only box with its name for screen readers. `texto` reads what it
// shows, for a box whose widget text may lag behind (the clocks); without it
// the widget's own text is read.
void NombrarCajaLectura(QWidget* caja, const QString& nombre, std::function<QString()> texto = {});
// Its text changes are not told (a clock rewritten every second); the text is
// still read on request.
void SilenciarCaja(QWidget* caja);

// While one lives, the own text events of these boxes are held back, so that
// their owner can tell what changed once (`AvisarTexto`).
class RetenerAvisos {
public:
    explicit RetenerAvisos(std::initializer_list<QWidget*> cajas);
    ~RetenerAvisos();
    RetenerAvisos(const RetenerAvisos&) = delete;
    RetenerAvisos& operator=(const RetenerAvisos&) = delete;

private:
    std::vector<QPointer<QWidget>> cajas_;
};
// One text event: at `posicion` of the box, `quitado` gave way to `insertado`.
void AvisarTexto(QWidget* caja, int posicion, const QString& quitado, const QString& insertado);

// What the grid tells: its current cell is the focused one (while it has the
// focus), and a cell's text changed.
void AvisarCeldaActual(Rejilla& rejilla);
void AvisarCeldaCambiada(Rejilla& rejilla, int fila, int columna);

}  // namespace quintaval
