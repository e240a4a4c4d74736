#pragma once

class QLineEdit;

namespace quintaval {

// Has a line edit draw its panel (frame and background) once for each size
// and state and copy it from then on. For a box whose text changes every
// second, such as a clock, the panel is most of what each repaint costs; the
// box looks and behaves the same. Call it once the box has its style.
void GuardarPanel(QLineEdit* caja);

}  // namespace quintaval
