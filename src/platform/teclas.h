#pragma once

// Desktop virtual key codes: the one vocabulary of keys inside the program.
// Qt's key numbers are turned into these once, where a key enters a grid or a window.
namespace quintaval::Tecla {

inline constexpr int Intro = 13;
inline constexpr int Mayusculas = 16;
inline constexpr int Escape = 27;
inline constexpr int Espacio = 32;
inline constexpr int Izquierda = 37;
inline constexpr int Arriba = 38;
inline constexpr int Derecha = 39;
inline constexpr int Abajo = 40;
inline constexpr int Suprimir = 46;
inline constexpr int T = 84;
inline constexpr int F1 = 112;
inline constexpr int F2 = 113;
inline constexpr int F3 = 114;
// Letters and digits keep their upper-case ASCII codes ('A' is 65, '0' is 48).
inline constexpr int Letra(char mayuscula) { return mayuscula; }

// Desktop code of a Qt key (Qt::Key_F1 gives 112); 0 when it has none.
int DesdeQt(int teclaQt);

}  // namespace quintaval::Tecla
