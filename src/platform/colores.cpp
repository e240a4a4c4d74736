/*
 * Turns stored colour numbers and twip measures into what Qt draws with. A number with its top bit
 * set is looked up in the palette, while others are split into red, green and blue from the lowest
 * byte up. One lightness test decides between light and dark variants, for board colours and grid
 * lines alike.
 */
#include "platform/colores.h"

#include <QWidget>

#include <cmath>

namespace quintaval {

// Made unsigned first, because as a qint32 a system colour is a negative number.
bool EsColorSistema(qint32 bgr) { return (quint32(bgr) & 0x80000000u) != 0; }

QColor ColorDesdeBGR(qint32 bgr, const QPalette& paleta) {
    const quint32 valor = quint32(bgr);
    if (EsColorSistema(bgr)) {
        switch (valor & 0xFFu) {
        case 0x05: return paleta.color(QPalette::Base);  // window background
        case 0x08: return paleta.color(QPalette::Text);  // window text
        case 0x0D: return paleta.color(QPalette::Highlight);
        case 0x0E: return paleta.color(QPalette::HighlightedText);
        case 0x0F: return paleta.color(QPalette::Button);
        case 0x12: return paleta.color(QPalette::ButtonText);
        default: return QColor();
        }
    }
    // The top byte carries no colour.
    return QColor(int(valor & 0xFFu), int((valor >> 8) & 0xFFu), int((valor >> 16) & 0xFFu));
}

bool PaletaOscura(const QPalette& paleta) {
    // What the boards draw on by default against what they write with by default.
    return paleta.color(QPalette::Active, QPalette::Base).lightness() <
           paleta.color(QPalette::Active, QPalette::Text).lightness();
}

qint32 ColorSegunPaleta(const ColorTablero& color, const QPalette& paleta) {
    return PaletaOscura(paleta) ? color.Oscuro : color.Claro;
}

QColor ColorLineasRejilla(const QPalette& paleta) {
    if (!PaletaOscura(paleta)) return paleta.color(QPalette::Mid);
    const QColor base = paleta.color(QPalette::Active, QPalette::Base);
    const QColor texto = paleta.color(QPalette::Active, QPalette::Text);
    // About 3:1 against the cells on the usual dark grounds.
    const auto mezcla = [](int b, int t) { return b + (t - b) * 2 / 5; };
    // Each channel moves two fifths of the way from ground to text: 30 and 230 give 110.
    return QColor(mezcla(base.red(), texto.red()), mezcla(base.green(), texto.green()),
                  mezcla(base.blue(), texto.blue()));
}

// Rounds to the nearest pixel: at 96 dpi a pixel is 15 twips, so 7 give 0 and 8 give 1.
int TwipsAPixeles(int twips, double dpi) { return int(std::lround(double(twips) * dpi / 1440.0)); }

void PintarComoSeleccion(QWidget* control) {
    QPalette paleta = control->palette();
    for (const auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Read from the active group for all three, so the control looks the same when disabled or
        // in an inactive window.
        paleta.setColor(grupo, QPalette::Base, paleta.color(QPalette::Active, QPalette::Highlight));
        paleta.setColor(grupo, QPalette::Text, paleta.color(QPalette::Active, QPalette::HighlightedText));
    }
    control->setPalette(paleta);
}

}  // namespace quintaval
