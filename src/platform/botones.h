#pragma once

class QWidget;

namespace quintaval {

// Enter on a focused button of `ventana` presses it, as Space does.
void IntroPulsaBotones(QWidget* ventana);

}  // namespace quintaval
