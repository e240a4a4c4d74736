/*
 * Plays the desktop's beep through Qt's application class, without a window.
 */
#include "platform/sonido.h"

#include <QApplication>

namespace quintaval {

void Pitido() { QApplication::beep(); }

}  // namespace quintaval
