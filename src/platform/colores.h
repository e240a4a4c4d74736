#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace quintaval {

// System colours are 0x80000000 plus the desktop's colour index; they follow the palette.
constexpr qint32 ColorSistemaSeleccionFondo = qint32(0x8000000Du);
constexpr qint32 ColorSistemaSeleccionTexto = qint32(0x8000000Eu);
// The face of buttons and headers.
constexpr qint32 ColorSistemaBoton = qint32(0x8000000Fu);
// The text of a window's controls.
constexpr qint32 ColorSistemaTexto = qint32(0x80000008u);

// A board colour: the design's on a light desktop, and the one that keeps its
// meaning readable on a dark desktop. Either may be a system colour.
struct ColorTablero {
    qint32 Claro;
    qint32 Oscuro;
};

// Whether the palette is a dark one: light text on a dark ground. Decided here only.
bool PaletaOscura(const QPalette& paleta);

// The value of a board colour for the palette the board is drawn in.
qint32 ColorSegunPaleta(const ColorTablero& color, const QPalette& paleta);

// The grid lines a board draws unless it sets its own: the palette's Mid, which
// on a dark desktop lies too close to the cells, so there a mix of text into them.
QColor ColorLineasRejilla(const QPalette& paleta);

bool EsColorSistema(qint32 bgr);

// 24-bit blue-green-red number (255 red, 65280 green, 16711680 blue) to a colour; 0 is black.
// System colours come from the palette; an unknown one gives an invalid QColor.
QColor ColorDesdeBGR(qint32 bgr, const QPalette& paleta = QPalette());

// Paints a control in the system's selection colours (a status line), as an
// active window shows them whatever the control's own state.
void PintarComoSeleccion(QWidget* control);

// Twips are 1/1440 inch; dpi is the logical resolution of the axis being measured.
int TwipsAPixeles(int twips, double dpi);

}  // namespace quintaval
