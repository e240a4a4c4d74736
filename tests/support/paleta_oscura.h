#pragma once

#include <QPalette>

namespace quintaval::pruebas {

// A dark desktop palette as a dark Fusion theme gives it.
inline QPalette PaletaOscura() {
    QPalette p;
    const QColor blanco(255, 255, 255);
    const QColor gris(127, 127, 127);
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, blanco);
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::Text, blanco);
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, blanco);
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Midlight, QColor(66, 66, 66));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(30, 30, 30));
    p.setColor(QPalette::Shadow, QColor(20, 20, 20));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, blanco);
    p.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
    p.setColor(QPalette::ToolTipText, blanco);
    p.setColor(QPalette::PlaceholderText, gris);
    for (const auto papel : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, papel, gris);
    return p;
}

// Another dark desktop, a cooler one as KDE's dark theme gives it.
inline QPalette PaletaOscuraFria() {
    QPalette p;
    const QColor claro(252, 252, 252);
    const QColor gris(110, 113, 117);
    p.setColor(QPalette::Window, QColor(42, 46, 50));
    p.setColor(QPalette::WindowText, claro);
    p.setColor(QPalette::Base, QColor(27, 30, 32));
    p.setColor(QPalette::AlternateBase, QColor(35, 38, 41));
    p.setColor(QPalette::Text, claro);
    p.setColor(QPalette::Button, QColor(49, 54, 59));
    p.setColor(QPalette::ButtonText, claro);
    p.setColor(QPalette::Light, QColor(64, 70, 76));
    p.setColor(QPalette::Midlight, QColor(55, 60, 66));
    p.setColor(QPalette::Mid, QColor(36, 40, 44));
    p.setColor(QPalette::Dark, QColor(24, 27, 29));
    p.setColor(QPalette::Shadow, QColor(17, 19, 21));
    p.setColor(QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(QPalette::HighlightedText, claro);
    p.setColor(QPalette::PlaceholderText, gris);
    for (const auto papel : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, papel, gris);
    return p;
}

}  // namespace quintaval::pruebas
