#pragma once

#include <QPalette>

namespace quintaval::pruebas {

// The colours a desktop theme chooses; the rest of a palette follows from them.
struct Tema {
    QColor ventana, base, alterna, boton, texto, apagado, resalte;
    QColor luz, media, sombra;
};

inline QPalette PaletaDeTema(const Tema& t) {
    QPalette p;
    p.setColor(QPalette::Window, t.ventana);
    p.setColor(QPalette::Base, t.base);
    p.setColor(QPalette::AlternateBase, t.alterna);
    p.setColor(QPalette::Button, t.boton);
    p.setColor(QPalette::ToolTipBase, t.ventana);
    for (const auto papel :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText, QPalette::ToolTipText})
        p.setColor(papel, t.texto);
    p.setColor(QPalette::Highlight, t.resalte);
    p.setColor(QPalette::Light, t.luz);
    p.setColor(QPalette::Midlight, t.alterna);
    p.setColor(QPalette::Mid, t.media);
    p.setColor(QPalette::Dark, t.sombra);
    p.setColor(QPalette::Shadow, t.sombra.darker(150));
    p.setColor(QPalette::PlaceholderText, t.apagado);
    for (const auto papel : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, papel, t.apagado);
    return p;
}

// A dark desktop palette as a dark Fusion theme gives it.
inline QPalette PaletaOscura() {
    return PaletaDeTema({QColor(53, 53, 53), QColor(42, 42, 42), QColor(66, 66, 66), QColor(53, 53, 53),
                         QColor(255, 255, 255), QColor(127, 127, 127), QColor(42, 130, 218), QColor(80, 80, 80),
                         QColor(40, 40, 40), QColor(30, 30, 30)});
}

// Another dark desktop, a cooler one as KDE's dark theme gives it.
inline QPalette PaletaOscuraFria() {
    return PaletaDeTema({QColor(42, 46, 50), QColor(27, 30, 32), QColor(35, 38, 41), QColor(49, 54, 59),
                         QColor(252, 252, 252), QColor(110, 113, 117), QColor(61, 174, 233), QColor(64, 70, 76),
                         QColor(36, 40, 44), QColor(24, 27, 29)});
}

}  // namespace quintaval::pruebas
